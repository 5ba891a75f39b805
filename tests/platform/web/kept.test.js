// SPDX-License-Identifier: GPL-2.0-or-later
// What the page keeps for the user when something is taken away: a removed file for an Undo,
// edits left unsaved when the editor ends, the files of an earlier build's folder, and the strip
// of every tab when the browser clears the site's data.
import assert from 'node:assert/strict';
import {readFileSync, writeFileSync} from 'node:fs';
import path from 'node:path';
import {test} from 'node:test';

import {expectDownload, failingLoad, failingSave, kColour, load, mapFile, news, reload, save, startFolderSession, storedNames} from './folder_session.js';
import * as web from './harness.js';

const {needs, server, origin, browser, scratch, nativeSave, openContext} =
    await startFolderSession('krombix-web-kept-');
const kZeros = nativeSave([], 'zeros.map');



test('storage cleared under two tabs empties both strips at once', async () => {
    const {page: a, errors: aErrors, context} = await openContext();
    const {page: b, errors: bErrors} = await web.openPage(context, server.url);
    await a.bringToFront();
    await web.pressKeys(a, save('cleared.map'));
    await web.waitForListed(b, 'cleared.map');
    const session = await a.createCDPSession();
    await session.send('Storage.clearDataForOrigin', {origin, storageTypes: 'indexeddb'});
    // No key and no click: each tab hears that its storage went.
    for (const page of [a, b]) await web.waitForListed(page, 'cleared.map', {hidden: true});
    await web.pressKeys(a, save('later.map'));
    await web.waitForListed(b, 'later.map');
    assert.deepEqual(await web.listedFiles(b), ['later.map']);
    assert.deepEqual([...aErrors, ...bErrors], []);
    await context.close();
});


// What earlier builds of the page kept, as emscripten's IDBFS stores a folder: palettes, a
// save's temporary file and the folder itself, and records that are no file: names the folder
// cannot hold, and contents that are a number (5 GB of zeros, made as bytes) or a string.
async function makeEarlierFolder(bytes) {
    await new Promise((resolve, reject) => {
        const request = indexedDB.open('/krombix', 21);
        request.onupgradeneeded = () => {
            const files = request.result.createObjectStore('FILE_DATA');
            files.createIndex('timestamp', 'timestamp', {unique: false});
            const timestamp = new Date();
            const file = (contents) => ({timestamp, mode: 0o100666, contents});
            files.put({timestamp, mode: 0o40777}, '/krombix');
            files.put(file(new Uint8Array(bytes)), '/krombix/old.map');
            files.put(file(new Uint8Array(bytes).reverse()), '/krombix/my palette.map');
            files.put(
                {timestamp, mode: 0o100600, contents: new Uint8Array(3)},
                '/krombix/.krombix-42-0123456789abcdef.tmp');
            files.put(file(new Uint8Array(bytes)), '/krombix/.');
            files.put(file(new Uint8Array(bytes)), '/krombix/..');
            files.put(file(5e9), '/krombix/number.map');
            files.put(file('0 0 0'), '/krombix/string.map');
        };
        request.onsuccess = () => {
            request.result.close();
            resolve();
        };
        request.onerror = () => reject(request.error);
    });
}

// The first visit's move fails as it is committed; the next visit moves the files in.
function failFirstMove() {
    if (sessionStorage.getItem('krombix-test-failed-move')) return;
    const transaction = IDBDatabase.prototype.transaction;
    IDBDatabase.prototype.transaction = function(names, ...rest) {
        if (Array.isArray(names) && names.length > 1) {
            sessionStorage.setItem('krombix-test-failed-move', 'yes');
            throw new DOMException('refused', 'UnknownError');
        }
        return transaction.call(this, names, ...rest);
    };
}

test('the good files of an earlier build\'s folder come over, the rest said', async () => {
    const context = await browser.createBrowserContext();
    const before = await context.newPage();
    // Any document of the site's origin will do, so long as it is not the page itself.
    await before.goto(server.url + 'speaker.js');
    await before.evaluate(makeEarlierFolder, [...mapFile(7)]);
    await before.close();
    const {page, errors} = await web.openPage(context, server.url, {before: failFirstMove});
    await page.waitForFunction(
        () => document.getElementById('folder-news').textContent.includes('tries again'),
        {timeout: 10000});
    assert.deepEqual(await storedNames(page), []);

    await reload(page);
    const moved = ['my_palette.map', 'old.map'];
    for (const name of moved) await web.waitForListed(page, name);
    assert.deepEqual(await web.listedFiles(page), moved);
    assert.deepEqual(await storedNames(page), moved);
    await expectDownload(page, 'old.map', mapFile(7), 'the earlier folder\'s file');
    await expectDownload(
        page, 'my_palette.map', Buffer.from(mapFile(7)).reverse(), 'the file renamed');
    const said = (await news(page)).join('\n');
    for (const name of ['.', '..', 'number.map', 'string.map'])
        assert.ok(said.includes(`earlier folder: ${name}: `), `nothing said of ${name}: ${said}`);

    // Each loads by its name, and files still come in.
    const copy = path.join(scratch, 'old.map');
    writeFileSync(copy, mapFile(7));
    await web.pressKeys(page, load('old.map'));
    await web.expectCanvas(
        page, web.headlessRun(needs.tool, load('old.map'), {'old.map': copy}).frame);
    await web.dropFiles(page, [['new.map', mapFile(3)]]);
    await web.waitForListed(page, 'new.map');

    // Moved once: a file removed since stays removed.
    await page.click('#files li[data-name="old.map"] button.remove');
    await web.waitForListed(page, 'old.map', {hidden: true});
    await reload(page);
    await web.waitForListed(page, 'new.map');
    assert.deepEqual(await web.listedFiles(page), ['my_palette.map', 'new.map']);
    assert.deepEqual(errors, []);
    await context.close();
});

// A removal keeps the file's bytes in its line for an Undo; the record goes at once, so that
// every tab and every later visit agree on what the folder holds.
const kOdd = Buffer.concat([mapFile(33), Buffer.from([0, 255, 26, 13])]);
const undoLine = (name) => `#files li[data-removed="${name}"]`;

test('Undo brings a removed file back whole, in every tab', async () => {
    const {page: a, errors: aErrors, context} = await openContext();
    const {page: b, errors: bErrors} = await web.openPage(context, server.url);
    assert.ok(await a.evaluate(() => window.krombixPage.folder.undoMs) >= 10000);
    await a.bringToFront();
    await web.dropFiles(a, [['odd.map', kOdd]]);
    await web.waitForListed(b, 'odd.map');

    await a.click('#files li[data-name="odd.map"] button.remove');
    await a.waitForSelector(`${undoLine('odd.map')} button.undo`);
    assert.equal(await a.evaluate(() => document.activeElement.textContent), 'Undo');
    await web.waitForListed(b, 'odd.map', {hidden: true});
    assert.deepEqual(await storedNames(a), []);
    await a.click(`${undoLine('odd.map')} button.undo`);
    for (const page of [a, b]) {
        await web.waitForListed(page, 'odd.map');
        await expectDownload(page, 'odd.map', kOdd, 'the file removed');
    }
    assert.equal(await a.$(undoLine('odd.map')), null);

    // A file of that name that comes meanwhile is not replaced: the Undo goes.
    await a.click('#files li[data-name="odd.map"] button.remove');
    await a.waitForSelector(undoLine('odd.map'));
    await b.bringToFront();
    await web.pressKeys(b, save('odd.map'));
    await a.waitForSelector(undoLine('odd.map'), {hidden: true});
    await web.waitForListed(a, 'odd.map');
    await expectDownload(a, 'odd.map', kZeros, 'the file saved after the removal');
    assert.deepEqual([...aErrors, ...bErrors], []);
    await context.close();
});

test('a removal left alone is final once its time is up, in both tabs', async () => {
    const {page: a, errors: aErrors, context} = await openContext();
    const {page: b, errors: bErrors} = await web.openPage(context, server.url);
    await a.bringToFront();
    await a.evaluate(() => (window.krombixPage.folder.undoMs = 300));
    await web.dropFiles(a, [['gone.map', kOdd]]);
    await web.waitForListed(b, 'gone.map');
    await a.click('#files li[data-name="gone.map"] button.remove');
    await a.waitForSelector(`${undoLine('gone.map')} button.undo`);
    await a.waitForSelector(undoLine('gone.map'), {hidden: true, timeout: 5000});
    for (const page of [a, b]) {
        assert.deepEqual(await web.listedFiles(page), []);
        assert.deepEqual(await storedNames(page), []);
    }
    await b.bringToFront();
    await reload(b);
    assert.deepEqual(await web.listedFiles(b), []);
    assert.deepEqual([...aErrors, ...bErrors], []);
    await context.close();
});


// Esc at the menu bar ends the editor at once, as it should; the page keeps what it would lose.
test('Esc with unsaved edits keeps them as a file that the next start loads', async () => {
    const {page, errors, context} = await openContext();
    const taken = path.join(scratch, 'unsaved.map');
    writeFileSync(taken, '1 2 3\r\n'.repeat(256));
    await web.dropFiles(page, [['unsaved.map', readFileSync(taken)]]);
    await web.waitForListed(page, 'unsaved.map');
    await web.pressKeys(page, [...kColour, 'Esc']);
    await web.waitForState(page, 'ended');
    await page.waitForSelector('#unsaved-kept', {visible: true});
    assert.match(
        await page.$eval('#unsaved-kept', (line) => line.textContent), /kept .* as unsaved2\.map/);
    assert.equal(await page.$eval('#load-unsaved', (box) => box.checked), true);
    assert.deepEqual(await web.listedFiles(page), ['unsaved.map', 'unsaved2.map']);
    const native = web.headlessRun(needs.tool, [...kColour, ...failingSave('unsaved2.map')]);
    const kept = native.files['unsaved2.map'];
    assert.ok(
        (await web.download(page, 'unsaved2.map')).bytes.equals(kept), 'not the table as saved');
    assert.ok((await web.download(page, 'unsaved.map')).bytes.equals(readFileSync(taken)));

    await page.click('#restart');
    const copy = path.join(scratch, 'unsaved2.map');
    writeFileSync(copy, kept);
    await web.expectCanvas(
        page,
        web.headlessRun(needs.tool, failingLoad('unsaved2.map'), {'unsaved2.map': copy}).frame);
    // The table loaded is no unsaved edit, so the next Esc keeps nothing.
    await web.pressKeys(page, ['Esc']);
    await web.waitForState(page, 'ended');
    assert.equal(await page.$eval('#unsaved-kept', (line) => line.hidden), true);
    assert.deepEqual(await web.listedFiles(page), ['unsaved.map', 'unsaved2.map']);
    assert.deepEqual(errors, []);
    await context.close();
});
