// SPDX-License-Identifier: GPL-2.0-or-later
// A folder of a thousand files: the first frame waits for their names only, the strip makes
// their items as they come into view or are reached from the keyboard, and a file that was
// never shown nor read loads and downloads whole.
import assert from 'node:assert/strict';
import {writeFileSync} from 'node:fs';
import path from 'node:path';
import {test} from 'node:test';

import {expectDownload, load, mapFile, startFolderSession} from './folder_session.js';
import * as web from './harness.js';

const {needs, server, scratch, openContext} = await startFolderSession('krombix-web-big-folder-');

const kCount = 1000;
const nameOf = (i) => `file${String(i).padStart(4, '0')}.map`;
// Every file alike but two, which a load then shows.
const valueOf = (i) => (i === 500 ? 40 : i === 600 ? 50 : 10);

// Before the page's own scripts: when the folder's bytes were first read and when the strip got
// its first item, on the page's clock.
function watchFirstUses() {
    window.krombixTestFirstUses = {bytesRead: null, itemMade: null};
    const uses = window.krombixTestFirstUses;
    for (const method of ['get', 'getAll', 'openCursor']) {
        const real = IDBObjectStore.prototype[method];
        IDBObjectStore.prototype[method] = function(...args) {
            if (this.name === 'files' && uses.bytesRead === null)
                uses.bytesRead = performance.now();
            return real.apply(this, args);
        };
    }
    new MutationObserver((changes) => {
        if (uses.itemMade !== null) return;
        const isItem = (node) => node.dataset?.name !== undefined;
        if (changes.some(
                (change) => change.target.id === 'files' && [...change.addedNodes].some(isItem)))
            uses.itemMade = performance.now();
    }).observe(document, {childList: true, subtree: true});
}

test('a big folder opens on its names and shows its files as they are reached', async () => {
    const {context, page: filling} = await openContext();
    await filling.evaluate(async (count, values) => {
        const names =
            Array.from({length: count}, (_, i) => `file${String(i).padStart(4, '0')}.map`);
        await window.krombixPage.folder.store.change((files) => {
            names.forEach((name, i) => {
                files.put(new TextEncoder().encode(`${values[i]} 0 0\r\n`.repeat(256)), name);
            });
        });
    }, kCount, Array.from({length: kCount}, (_, i) => valueOf(i)));
    await filling.close();

    const {page, errors} = await web.openPage(context, server.url, {before: watchFirstUses});
    const {firstFrameAt, bytesRead, itemMade} =
        await page.evaluate(() => ({
                                firstFrameAt: window.krombixPage.firstFrameAt,
                                ...window.krombixTestFirstUses,
                            }));
    assert.ok(
        bytesRead === null || bytesRead > firstFrameAt, 'a file was read for the first frame');
    assert.ok(itemMade > firstFrameAt, 'the strip had an item before the first frame');

    // Only the items in view, each saying where it stands among all the files.
    const shown = await web.listedFiles(page);
    assert.ok(shown.length > 0 && shown.length <= 100, `${shown.length} items made`);
    assert.deepEqual(shown, shown.map((_, i) => nameOf(i)));
    assert.deepEqual(
        await page.$eval(
            `#files li[data-name="${nameOf(1)}"]`,
            (item) => [item.getAttribute('aria-posinset'), item.getAttribute('aria-setsize')]),
        ['2', String(kCount)]);

    // Tab from the last item made goes on to the next file, which is made for it.
    const last = shown.length - 1;
    await page.focus(`#files li[data-name="${nameOf(last)}"] .formats a:last-child`);
    await page.keyboard.press('Tab');
    assert.equal(
        await page.evaluate(() => document.activeElement.closest('li')?.dataset.name),
        nameOf(last + 1));

    // Scrolled to its end, the strip makes the last files.
    await page.evaluate(() => {
        const end = document.querySelector('#files').lastElementChild;
        end.scrollIntoView({block: 'end'});
    });
    await web.waitForListed(page, nameOf(kCount - 1));
    assert.equal(
        await page.$eval(
            `#files li[data-name="${nameOf(kCount - 1)}"]`,
            (item) => item.getAttribute('aria-posinset')),
        String(kCount));

    // A file neither shown nor read loads as it is, also by its name in capitals.
    const exact = load(nameOf(500));
    const copy = path.join(scratch, nameOf(500));
    writeFileSync(copy, mapFile(40));
    await web.pressKeys(page, exact);
    await web.expectCanvas(page, web.headlessRun(needs.tool, exact, {[nameOf(500)]: copy}).frame);
    const red = async () => page.evaluate(() => window.krombixPage.paletteView.read().table[0]);
    const fortyRed = await red();
    await web.pressKeys(page, load(nameOf(600).toUpperCase()));
    assert.ok(await red() > fortyRed, 'FILE0600.MAP did not load file0600.map');

    // And downloads whole once shown.
    await expectDownload(page, nameOf(kCount - 2), mapFile(10), 'the file kept');
    assert.deepEqual(errors, []);
    await context.close();
});

// Files changed by a build that kept no list of the names beside them: the strip shows what the
// files are once it has looked, and the list then says the same.
test('the names kept beside the files follow the files themselves', async () => {
    const {context, page, errors} = await openContext();
    await web.dropFiles(page, [['kept.map', mapFile(10)], ['gone.map', mapFile(20)]]);
    await web.waitForListed(page, 'gone.map');
    await page.evaluate(async () => {
        const db = await new Promise((resolve) => {
            indexedDB.open(`krombix ${location.pathname}`).onsuccess = (event) =>
                resolve(event.target.result);
        });
        await new Promise((resolve) => {
            const files = db.transaction('files', 'readwrite').objectStore('files');
            files.put(new TextEncoder().encode('30 0 0\r\n'.repeat(256)), 'unlisted.map');
            files.delete('gone.map').onsuccess = resolve;
        });
        db.close();
    });
    await page.reload();
    await web.waitForState(page, 'running');
    await web.waitForListed(page, 'unlisted.map');
    await web.waitForListed(page, 'gone.map', {hidden: true});
    await expectDownload(page, 'unlisted.map', mapFile(30), 'the file put beside the list');
    // Listed at once on the next visit.
    await page.reload();
    await web.waitForState(page, 'running');
    assert.deepEqual(await web.listedFiles(page), ['kept.map', 'unlisted.map']);
    assert.deepEqual(errors, []);
    await context.close();
});
