// SPDX-License-Identifier: GPL-2.0-or-later
// Sharing the working table by link: `Copy link` puts a link holding it in the `Link` field and
// on the clipboard. A page opened on such a link adds the palette to the folder under a name of
// its own and loads it through the editor, as pload would, asking first when loading would lose
// edits not saved. The link's part after `#` is taken off the address once read, so that a
// reload does not add it again.
import {hasUnsavedEdits} from './leaving.js';
import {fragmentOf, LinkError, mapFileOf, tableOf} from './palette_link.js';

const byId = (id) => document.getElementById(id);
// The folder's names for palettes from links, each fitting the screen's palette-name field.
const kLinkNames = ['link.map'];
for (let n = 2; n < 100; ++n) kLinkNames.push(`link-${n}.map`);
const kLinkName = /^link(-\d+)?\.map$/i;

function say(line) { byId('link-status').textContent = line; }

function sameBytes(a, b) { return a.length === b.length && a.every((byte, i) => byte === b[i]); }

// The page's address without its part after `#`.
function pageAddress() { return location.href.replace(/#.*$/, ''); }

async function copyLink(readWorking) {
    const values = readWorking();
    if (!values) {
        say('No link yet: the editor is not running.');
        return;
    }
    if (values.some((value) => value < 0 || value > 255)) {
        say('The working table has components outside 0..255, which a link cannot hold: save it ' +
            'with psave and share the MAP file instead.');
        return;
    }
    const url = `${pageAddress()}#${await fragmentOf(values)}`;
    const field = byId('link');
    field.value = url;
    byId('link-line').hidden = false;
    try {
        await navigator.clipboard.writeText(url);
        say(`Link copied (${url.length.toLocaleString('en')} characters).`);
    } catch {
        field.focus();
        field.select();
        say('The browser did not let the page copy: the link is selected in the Link field.');
    }
}

// A file of the folder that holds these bytes already, from an earlier opening of the link. Its
// bytes may not have been read yet in this visit.
async function earlierCopy(folder, bytes) {
    for (const name of folder.names) {
        if (!kLinkName.test(name)) continue;
        const held = await folder.bytesToGive(name).catch(() => null);
        if (held && sameBytes(held, bytes)) return name;
    }
    return null;
}

// The folder is made before the editor starts, and opens as it does.
async function openedFolder(page) {
    await page.folder.opened;
    return page.folder;
}

// Resolves once the editor waits at its menu bar, where a load may start: in a task of its own,
// outside the program's drawing, which tells the page what its screen says.
function atMenuBar(page) {
    if (page.atMenuBar) return Promise.resolve();
    return new Promise((resolve) => {
        const look = () => {
            if (!page.atMenuBar) return;
            document.removeEventListener('krombix-screen', look);
            setTimeout(resolve, 0);
        };
        document.addEventListener('krombix-screen', look);
    });
}

async function openLink(page, fragment) {
    let bytes;
    try {
        bytes = mapFileOf(await tableOf(fragment));
    } catch (error) {
        if (!(error instanceof LinkError)) throw error;
        say(`The address's part after # was not loaded: ${error.message}.`);
        return;
    }
    const folder = await openedFolder(page);
    let name = await earlierCopy(folder, bytes);
    if (!name) {
        const kept = await folder.keepUnderFreeName(kLinkNames, bytes);
        if (!kept.name) {
            say(`The link's palette was not added: ${kept.why}.`);
            return;
        }
        name = kept.name;
    }
    await atMenuBar(page);
    if (hasUnsavedEdits(page) &&
        !window.confirm(
            `Load ${name}, the palette of the link? The working table has edits that are not ` +
            'saved, which loading it would lose.')) {
        say(`The link's palette is in the folder as ${name}; it was not loaded.`);
        return;
    }
    await atMenuBar(page);
    say(page.loadFile(name) ?
            `The link's palette is in the folder as ${name}, and loaded.` :
            `The link's palette is in the folder as ${name}: load it with pload.`);
}

// Reads the address's part after `#` now and whenever it changes.
export function watchSharedLinks(page, readWorking) {
    byId('copy-link').addEventListener('click', () => copyLink(readWorking));
    const take = () => {
        const fragment = location.hash.slice(1);
        if (!fragment) return;
        history.replaceState(history.state, '', pageAddress());
        openLink(page, fragment);
    };
    window.addEventListener('hashchange', take);
    take();
}
