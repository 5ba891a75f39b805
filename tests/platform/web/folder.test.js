// SPDX-License-Identifier: GPL-2.0-or-later
// The page's folder loses nothing: two tabs of one profile, storage that is full, cannot be
// opened or is cleared under the page, a reload in the middle of a save, names that leave the
// folder, names from the user's disk that PLOAD cannot take, and leaving with unsaved edits.
import assert from 'node:assert/strict';
import {mkdtempSync, symlinkSync, writeFileSync} from 'node:fs';
import path from 'node:path';
import {test} from 'node:test';

import {asked, expectDownload, failingLoad, failingSave, kColour, load, mapFile, news, reload, save, startFolderSession, storedNames} from './folder_session.js';
import * as web from './harness.js';

const {needs, server, origin, browser, scratch, nativeSave, openContext} =
    await startFolderSession('krombix-web-folder-');
// A save that fails natively too (its folder is missing) shows the same write-failure frame.
const kFailingName = 'no/such.map';
const kZeros = nativeSave([], 'zeros.map');
const kColoured = nativeSave(kColour, 'coloured.map');



test('two tabs of one profile never erase each other\'s files', async () => {
    const {context, page: a, errors: aErrors} = await openContext();
    const {page: b, errors: bErrors} = await web.openPage(context, server.url);
    // A tab in the background has its timers slowed down: the one typed in is in front.
    const typeIn = async (page, keys) => {
        await page.bringToFront();
        await web.pressKeys(page, keys);
    };

    // Different names in each tab: both are kept, and each strip shows the other's.
    await typeIn(a, save('a.map'));
    await typeIn(b, save('b.map'));
    await web.waitForListed(a, 'b.map');
    await web.waitForListed(b, 'a.map');

    // A removal in one tab stays removed when the other saves.
    await a.bringToFront();
    await a.click('#files li[data-name="a.map"] button.remove');
    await web.waitForListed(b, 'a.map', {hidden: true});
    await typeIn(b, save('c.map'));

    // A file added through one tab's strip is kept when the other saves.
    await web.dropFiles(a, [['added.map', mapFile(40)]]);
    await web.waitForListed(b, 'added.map');
    await typeIn(b, save('d.map'));

    // A file saved again in one tab keeps its new contents when the other saves, and the other
    // loads it as it is now, whether or not it has heard of the change yet.
    await typeIn(a, [...kColour, ...save('b.map')]);
    const loadB = load('b.map');
    await typeIn(b, loadB);
    const copy = path.join(scratch, 'b.map');
    writeFileSync(copy, kColoured);
    await web.expectCanvas(b, web.headlessRun(needs.tool, loadB, {'b.map': copy}).frame);
    await typeIn(b, save('e.map'));

    const kept = ['added.map', 'b.map', 'c.map', 'd.map', 'e.map'];
    for (const page of [a, b]) {
        await page.bringToFront();
        await reload(page);
        assert.deepEqual(await web.listedFiles(page), kept);
        await expectDownload(page, 'b.map', kColoured, 'the file saved last');
        await expectDownload(page, 'added.map', mapFile(40), 'the file added');
    }

    // Two saves of one name at once leave one of them whole.
    await typeIn(a, kColour);
    await typeIn(b, ['text:0', 'text:Y']);
    await typeIn(a, asked(web.kMenu.psave, 'same.map'));
    await typeIn(b, asked(web.kMenu.psave, 'same.map'));
    await Promise.all([a.keyboard.press('Enter'), b.keyboard.press('Enter')]);
    await web.waitForListed(a, 'same.map');
    await web.waitForListed(b, 'same.map');
    await Promise.all([web.folderSettled(a), web.folderSettled(b)]);
    await a.bringToFront();
    await reload(a);
    const same = (await web.download(a, 'same.map')).bytes;
    assert.ok(same.equals(kZeros) || same.equals(kColoured), 'same.map is a mix of two saves');
    assert.deepEqual([...aErrors, ...bErrors], []);
    await context.close();
});

// The failure frame of a save, after the keys before it, as the native program shows it.
function failedSaveFrame(before) {
    return web.headlessRun(needs.tool, [...before, ...failingSave(kFailingName)]).frame;
}

// Chromium takes a lowered quota only before the first write of a visit: the old file is saved
// in a browser of its own, and the next browser, on the same profile, starts with the quota low.
test('a save into full storage fails, the editor goes on and the old file is whole', async () => {
    const profile = path.join(scratch, 'profile');
    const flags = ['--autoplay-policy=no-user-gesture-required'];
    const earlier =
        await web.startBrowser(needs.puppeteer, needs.chromium, flags, {keptProfile: profile});
    const visit = await web.openPage(earlier, server.url);
    await web.pressKeys(visit.page, save('kept.map'));
    assert.deepEqual(visit.errors, []);
    await earlier.close();

    const later =
        await web.startBrowser(needs.puppeteer, needs.chromium, flags, {keptProfile: profile});
    try {
        const {page, errors} = await web.openPage(later, server.url);
        const session = await page.createCDPSession();
        await session.send('Storage.overrideQuotaForOrigin', {origin, quotaSize: 1});
        await page.evaluate(() => navigator.storage.estimate());

        await web.pressKeys(page, [...kColour, ...failingSave('kept.map')]);
        await web.expectCanvas(page, failedSaveFrame(kColour));
        assert.match((await news(page)).join('\n'), /kept\.map could not be saved: .* full/);
        const goingOn = [...kColour, ...failingSave(kFailingName), 'Up', 'Up'];
        await web.pressKeys(page, ['Up', 'Up']);
        await web.expectCanvas(page, web.headlessRun(needs.tool, goingOn).frame);
        assert.equal(await web.leavingAsks(page), true, 'the unsaved table may be lost on leaving');

        // A file added through the strip is not listed when it cannot be kept.
        await web.dropFiles(page, [['big.map', mapFile(1)]]);
        await page.waitForFunction(
            () => document.querySelector('#folder-news li')?.textContent.includes('big.map'),
            {timeout: 10000});
        assert.match((await news(page)).join('\n'), /big\.map not added: .* full/);
        assert.deepEqual(await web.listedFiles(page), ['kept.map']);

        await session.send('Storage.overrideQuotaForOrigin', {origin});
        await reload(page);
        assert.deepEqual(await web.listedFiles(page), ['kept.map']);
        await expectDownload(page, 'kept.map', kZeros, 'the file as first saved');
        assert.deepEqual(errors.filter((error) => !error.startsWith('asked before unload')), []);
    } finally {
        await later.close();
    }
});

// Storage that the page cannot open: IndexedDB's open throws, or its request fails.
function breakStorage(how) {
    const factory = window.indexedDB;
    const open = factory.open.bind(factory);
    window.krombixTestRepairStorage = () => {
        factory.open = open;
    };
    factory.open = (...rest) => {
        if (how === 'throws') throw new DOMException('refused', 'SecurityError');
        const request = new EventTarget();
        setTimeout(() => {
            request.error = new DOMException('refused', 'UnknownError');
            request.onerror?.(new Event('error', {cancelable: true}));
        }, 0);
        return request;
    };
}

test('storage that cannot be opened fails each save until it can be again', async (t) => {
    for (const how of ['throws', 'fails']) {
        await t.test(`when the open ${how}`, async () => {
            const {page, errors, context} =
                await openContext({before: breakStorage, argument: how});
            assert.match((await news(page)).join('\n'), /storage cannot be opened/);
            await web.pressKeys(page, failingSave('x.map'));
            await web.expectCanvas(page, failedSaveFrame([]));
            assert.deepEqual(await web.listedFiles(page), []);

            // A key for the message, and the same save again, now that the storage opens.
            const again = ['Enter', 'Enter', 'text:x.map', 'Enter'];
            await web.pressKeys(page, again.slice(0, 1));
            await page.evaluate(() => window.krombixTestRepairStorage());
            await web.pressKeys(page, again.slice(1));
            await web.expectCanvas(
                page, web.headlessRun(needs.tool, [...failingSave(kFailingName), ...again]).frame);
            await web.waitForListed(page, 'x.map');
            const other = await context.newPage();
            await other.goto(server.url);
            await web.waitForState(other, 'running');
            assert.deepEqual(await web.listedFiles(other), ['x.map']);
            assert.deepEqual(errors, []);
            await context.close();
        });
    }
});

test('storage cleared under the page is opened again for the next save', async () => {
    const {page, errors, context} = await openContext();
    await web.pressKeys(page, save('before.map'));
    const session = await page.createCDPSession();
    await session.send('Storage.clearDataForOrigin', {origin, storageTypes: 'indexeddb'});
    await web.pressKeys(page, save('after.map'));
    await web.expectCanvas(
        page, web.headlessRun(needs.tool, [...save('before.map'), ...save('after.map')]).frame);
    // The strip shows what the browser still keeps.
    await web.waitForListed(page, 'before.map', {hidden: true});
    assert.deepEqual(await web.listedFiles(page), ['after.map']);
    await reload(page);
    assert.deepEqual(await web.listedFiles(page), ['after.map']);
    assert.deepEqual(errors, []);
    await context.close();
});

// Reloads at moments of a save of the coloured table over a file of zeros: the page asks until
// the save is kept, and afterwards the file is the old one or the new one, whole, and no new
// file of the program is listed or kept.
// Each moment is held until the reload: the tones' waits, or the storage's commit.
const kMoments = [
    ['during the tones, before the file is closed', 'tones', true],
    ['while the browser\'s storage is committing it', 'commit', true],
    ['once it is kept', null, false],
];

function hold(what) {
    const page = window.krombixPage;
    if (what === 'commit') {
        page.folder.store.put = () => new Promise(() => {});
    } else {
        // A wait that no key ends is a tone's.
        const wait = page.wait.bind(page);
        page.wait = (deadline, wakeOnKey) =>
            wakeOnKey ? wait(deadline, wakeOnKey) : new Promise(() => {
                window.krombixTestHeldTone = true;
            });
    }
}

test('a reload in the middle of a save loses neither file', async (t) => {
    for (const [moment, held, asks] of kMoments) {
        await t.test(moment, async () => {
            const {page, errors, context} = await openContext();
            await web.pressKeys(page, save('over.map'));
            if (held) await page.evaluate(hold, held);
            await web.pressKeys(page, [...kColour, ...asked(web.kMenu.psave, 'over.map')]);
            if (held) {
                await page.keyboard.press('Enter');
                await page.waitForFunction(
                    (held) => held === 'tones' ? window.krombixTestHeldTone :
                                                 window.krombixPage.folder.changing > 0,
                    {timeout: 10000}, held);
            } else {
                await web.pressKeys(page, ['Enter']);
                await web.folderSettled(page);
            }
            assert.equal(await web.leavingAsks(page), asks);
            await reload(page);
            assert.deepEqual(await web.listedFiles(page), ['over.map']);
            assert.deepEqual(await storedNames(page), ['over.map']);
            const {bytes} = await web.download(page, 'over.map');
            assert.ok(
                bytes.equals(held ? kZeros : kColoured),
                `over.map is not the ${held ? 'old' : 'new'} file, whole`);
            assert.deepEqual(
                errors.filter((error) => !error.startsWith('asked before unload')), []);
            await context.close();
        });
    }
});

test('a name that leaves the folder is a missing folder', async () => {
    const {page, errors, context} = await openContext();
    // Each failure as the native program shows a missing folder's, after the same keys.
    let keys = [];
    const expectFailure = async (failing, name) => {
        await web.pressKeys(page, failing(name));
        keys = [...keys, ...failing('no/x.map')];
        await web.expectCanvas(page, web.headlessRun(needs.tool, keys).frame);
        const back =
            ['Enter', ...web.left(failing === failingSave ? web.kMenu.psave : web.kMenu.pload)];
        await web.pressKeys(page, back);
        keys = [...keys, ...back];
    };
    for (const name of ['../x.map', '/root.map', '/home/t.map', 'sub/x.map']) {
        await expectFailure(failingSave, name);
        await expectFailure(failingLoad, name);
    }
    assert.deepEqual(await web.listedFiles(page), []);
    assert.deepEqual(await storedNames(page), []);
    assert.deepEqual(errors, []);
    await context.close();
});

// Names that line entry cannot give, each with the name that it can, and a file that cannot be
// read among them.
const kLong = 'a'.repeat(300) + '.map';
const kDiskNames = [
    ['blues.map', 'blues.map'],
    ['my palette.map', 'my_palette.map'],
    ['blues (1).map', 'blues_(1).map'],
    ['star*.map', 'star_.map'],
    ['€.map', '_.map'],
    ['日本.map', '__.map'],
    ['cafe\u0301.map', 'café.map'],
    [kLong, 'a'.repeat(251) + '.map'],
];

// Keys as pressKeys takes them, where a typed text may hold a character that no key of
// puppeteer's own keyboard gives (é): that one comes as a key of a French keyboard would.
async function typeKeys(page, keys) {
    for (const key of keys) {
        const text = key.startsWith('text:') ? key.slice(5) : null;
        if (text === null || /^[\x20-\x7e]*$/.test(text)) {
            await web.pressKeys(page, [key]);
            continue;
        }
        for (const character of text) {
            if (/[\x20-\x7e]/.test(character)) {
                await web.pressKeys(page, [`text:${character}`]);
                continue;
            }
            const frames = await page.evaluate(() => window.krombixPage.keyToFrameMs.length);
            const session = await page.createCDPSession();
            await session.send(
                'Input.dispatchKeyEvent',
                {type: 'keyDown', key: character, code: 'Digit2', text: character});
            await session.send(
                'Input.dispatchKeyEvent', {type: 'keyUp', key: character, code: 'Digit2'});
            await session.detach();
            await page.waitForFunction(
                (count) => window.krombixPage.keyToFrameMs.length > count, {timeout: 5000}, frames);
        }
    }
}

function unreadable() {
    const read = Blob.prototype.arrayBuffer;
    Blob.prototype.arrayBuffer = function() {
        if (this.name === 'unreadable.map') {
            return Promise.reject(new DOMException('gone', 'NotReadableError'));
        }
        return read.call(this);
    };
}

test('files from the disk come in under names that PLOAD takes', async () => {
    const answers = [];
    const {page, errors, context} = await openContext({
        before: unreadable,
        answer: (dialog) => (answers.shift() ?? false) ? dialog.accept() : dialog.dismiss(),
    });
    const files = kDiskNames.map(([name], i) => [name, mapFile(10 + i)]);
    files.splice(3, 0, ['unreadable.map', mapFile(1)]);
    await web.dropFiles(page, files);
    await web.waitForListed(page, kDiskNames.at(-1)[1]);
    const said = await news(page);
    assert.ok(said.includes('unreadable.map could not be read, so it was not added.'), said);
    for (const [disk, folder] of kDiskNames) {
        const line = disk === folder ? `${folder} added.` : `${disk} added as ${folder}.`;
        assert.ok(said.includes(line), `no "${line}" in ${JSON.stringify(said)}`);
    }
    assert.deepEqual(await web.listedFiles(page), kDiskNames.map(([, folder]) => folder).sort());
    assert.equal(
        await page.$eval('#folder-news', (list) => list.getAttribute('aria-live')), 'polite');

    // Each loads by the name the strip gave, as the native program loads the same file.
    for (const i of [1, 5, 6, 7]) {
        const name = kDiskNames[i][1];
        const copy = path.join(scratch, name);
        writeFileSync(copy, mapFile(10 + i));
        await typeKeys(page, load(name));
        if (/^[\x20-\x7e]*$/.test(name)) {
            await web.expectCanvas(
                page, web.headlessRun(needs.tool, load(name), {[name]: copy}).frame);
            continue;
        }
        // The frame tool types bytes of code page 437 only: the table loaded is saved instead,
        // and compared with the native save of the same file loaded under a plain name.
        await web.pressKeys(page, save('check.map'));
        const native =
            web.headlessRun(
                   needs.tool, [...load('plain.map'), ...save('check.map')], {'plain.map': copy})
                .files['check.map'];
        await expectDownload(page, 'check.map', native, `the table of ${name}`);
        await page.click('#files li[data-name="check.map"] button.remove');
        await web.waitForListed(page, 'check.map', {hidden: true});
    }

    // Adding a name that the folder holds asks first: no keeps the old file, yes replaces it.
    for (const [yes, kept] of [[false, mapFile(11)], [true, mapFile(99)]]) {
        answers.push(yes);
        await web.dropFiles(page, [['my palette.map', mapFile(99)]]);
        await page.waitForFunction(
            (said) => [...document.querySelectorAll('#folder-news li')].some(
                (line) => line.textContent.includes(said)),
            {timeout: 10000}, yes ? 'replacing' : 'kept as it was');
        await expectDownload(page, 'my_palette.map', kept, yes ? 'the new file' : 'the old file');
    }
    assert.deepEqual(
        await news(page),
        ['my palette.map added as my_palette.map, replacing the one in the folder.']);
    assert.deepEqual(errors, []);
    await context.close();
});

test('copies of the page under two paths of one site keep folders of their own', async () => {
    const sites = mkdtempSync(path.join(scratch, 'sites-'));
    for (const copy of ['krombix', 'krombix-beta'])
        symlinkSync(path.resolve(needs.site), path.join(sites, copy));
    const both = await web.serveSite(sites);
    try {
        const context = await browser.createBrowserContext();
        const {page: stable, errors} = await web.openPage(context, both.url + 'krombix/');
        await web.pressKeys(stable, save('stable.map'));
        const {page: beta} = await web.openPage(context, both.url + 'krombix-beta/');
        assert.deepEqual(await web.listedFiles(beta), []);
        await web.pressKeys(beta, save('beta.map'));
        await stable.bringToFront();
        await reload(stable);
        assert.deepEqual(await web.listedFiles(stable), ['stable.map']);
        assert.deepEqual(errors, []);
        await context.close();
    } finally {
        both.close();
    }
});

// The browser's promise to keep the files is asked for at the first save.
function recordPersist() {
    window.krombixTestPersistAsked = 0;
    navigator.storage.persisted = async () => false;
    navigator.storage.persist = async () => {
        window.krombixTestPersistAsked += 1;
        return true;
    };
}

test('leaving asks only while the working table is not kept', async () => {
    const {page, errors, context} = await openContext({before: recordPersist});
    const kept = () => page.$eval('#folder-kept', (line) => line.textContent);
    assert.match(await kept(), /may clear these files .* download/);
    const steps = [
        ['the page just opened', [], false],
        ['a value stepped', ['Up'], true],
        ['the table saved', save('table.map'), false],
        ['a value stepped again', ['Up'], true],
        ['the saved file loaded', load('table.map'), false],
        ['a value stepped back and saved', ['Down', ...save('table.map')], false],
    ];
    for (const [after, keys, asks] of steps) {
        await web.pressKeys(page, keys);
        assert.equal(await web.leavingAsks(page), asks, `after ${after}`);
    }
    assert.equal(await page.evaluate(() => window.krombixTestPersistAsked), 1);
    assert.match(await kept(), /has promised to keep these files/);
    assert.deepEqual(errors, []);
    await context.close();
});
