// SPDX-License-Identifier: GPL-2.0-or-later
// The page's working folder: MAP files copied in through the file input, saves given back as
// downloads with the native program's bytes and the success tones, files kept over a reload,
// the read failure, and Esc with the page starting the editor again.
import assert from 'node:assert/strict';
import {mkdtempSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import path from 'node:path';
import {after, describe, test} from 'node:test';

import * as web from './harness.js';

const needs = await web.requirements({maps: true});
const server = await web.serveSite(needs.site);
const browser = await web.startBrowser(needs.puppeteer, needs.chromium, [
    '--autoplay-policy=no-user-gesture-required',
]);
const scratch = mkdtempSync(path.join(tmpdir(), 'krombix-web-files-'));
after(async () => {
    await browser.close();
    server.close();
    rmSync(scratch, {recursive: true, force: true});
});

const kTimerRate = 1193180;        // Hz
const kTick = 65536 / kTimerRate;  // seconds
const load = (name) => [...web.right(web.kMenu.pload), 'Enter', `text:${name}`, 'Enter'];
const save = (name) => [...web.right(web.kMenu.psave), 'Enter', `text:${name}`, 'Enter'];
const kColour = [
    ...web.right(web.kMenu.ray), 'Enter', 'text:0.9', 'Enter', 'text:0.45', 'Enter', 'text:0.1',
    'Enter', ...web.left(web.kMenu.ray)
];

// Each case in a browser context of its own, so that no folder is shared between cases.
async function openFreshPage() {
    const context = await browser.createBrowserContext();
    const opened = await web.openPage(context, server.url);
    return {...opened, context};
}

const {listedFiles, waitForListed, download} = web;

// A file dropped on the page, as a user's drag from the desktop gives it.
async function dropFile(page, file) {
    const encoded = readFileSync(file).toString('base64');
    await page.evaluate((name, encoded) => {
        const bytes = Uint8Array.from(atob(encoded), (c) => c.charCodeAt(0));
        const transfer = new DataTransfer();
        transfer.items.add(new File([bytes], name));
        for (const type of ['dragenter', 'dragover', 'drop']) {
            document.body.dispatchEvent(
                new DragEvent(type, {dataTransfer: transfer, bubbles: true, cancelable: true}));
        }
    }, path.basename(file), encoded);
}

test('a real MAP file copied into the folder loads by its name', async (t) => {
    if (!needs.maps) return t.skip('no real MAP files beside the project (../shared/maps)');
    const ways = [
        [
            'through the file input', 'blues.map',
            async (page, file) => (await page.$('#map-input')).uploadFile(file)
        ],
        ['dropped on the page', 'anenome.map', dropFile],
    ];
    for (const [way, name, copyIn] of ways) {
        await t.test(way, async () => {
            const file = path.join(needs.maps, name);
            const {page, errors, context} = await openFreshPage();
            await copyIn(page, file);
            await waitForListed(page, name);
            const keys = [...load(name), ...web.left(2), ...web.up(40)];
            await web.pressKeys(page, keys);
            await web.expectCanvas(page, web.headlessRun(needs.tool, keys, {[name]: file}).frame);
            assert.deepEqual(errors, []);
            await context.close();
        });
    }
});

describe('a save', () => {
    let page, errors, context, native;
    const keys = [...kColour, ...save('saved.map')];

    test('gives a download with the bytes that the native program writes', async () => {
        native = web.headlessRun(needs.tool, keys).files['saved.map'];
        assert.ok(native, 'the headless run saved no file');
        ({page, errors, context} = await openFreshPage());
        // Timers fire late on a loaded machine: the tones must stay back to back all the same.
        await page.evaluate(() => {
            const setTimer = window.setTimeout;
            window.setTimeout = (run, ms, ...rest) => setTimer(run, ms > 0 ? ms + 60 : ms, ...rest);
        });
        // Sound starts with the first key, once the browser lets it: then the save sounds.
        await web.pressKeys(page, kColour);
        await page.waitForFunction(() => window.krombixPage.speaker.allowed);
        await web.pressKeys(page, save('saved.map'));
        await waitForListed(page, 'saved.map');
        const {bytes, downloadName} = await download(page, 'saved.map');
        assert.equal(downloadName, 'saved.map');
        assert.ok(
            bytes.equals(native),
            `the download differs from the native file (${bytes.length} and ${
                native.length} bytes)`);
    });

    test('sounds the nine success tones through Web Audio, back to back', async () => {
        assert.ok(page, 'the save did not run');
        const tones = await page.evaluate(() => window.krombixTestOscillators);
        assert.equal(tones.length, 9, `tones: ${JSON.stringify(tones)}`);
        tones.forEach((tone, i) => {
            assert.equal(tone.type, 'square', `tone ${i}`);
            // The speaker's pitch comes from a whole divisor of the timer's rate, so it may
            // miss the frequency by up to one divisor step.
            const wanted = 100 + 50 * i;
            assert.equal(tone.frequencies.length, 1, `tone ${i}: ${JSON.stringify(tone)}`);
            const {value, time} = tone.frequencies[0];
            assert.ok(
                Math.abs(value - wanted) <= (wanted * wanted) / kTimerRate,
                `tone ${i} sounds at ${value} Hz, not ${wanted} Hz`);
            assert.equal(time, tone.start, `tone ${i} takes its pitch when it starts`);
            assert.ok(
                Math.abs(tone.stop - tone.start - kTick) < 0.001,
                `tone ${i} lasts ${tone.stop - tone.start} s, not a tick (${kTick} s)`);
            if (i > 0) {
                const gap = tone.start - tones[i - 1].stop;
                assert.ok(
                    Math.abs(gap) < 0.001,
                    `tone ${i} starts ${gap * 1000} ms after the one before ends`);
            }
        });
    });

    test('is still in the folder after a reload, and loads', async () => {
        assert.ok(page, 'the save did not run');
        await web.folderSettled(page);
        await page.reload();
        await web.waitForState(page, 'running');
        await waitForListed(page, 'saved.map');
        const reloadKeys = load('saved.map');
        await web.pressKeys(page, reloadKeys);
        const copy = path.join(scratch, 'saved.map');
        writeFileSync(copy, native);
        await web.expectCanvas(
            page, web.headlessRun(needs.tool, reloadKeys, {'saved.map': copy}).frame);
        assert.deepEqual(errors, []);
    });

    test('is gone from the folder once removed, over a reload too', async () => {
        assert.ok(page, 'the save did not run');
        await page.click('#files li[data-name="saved.map"] button.remove');
        await page.waitForSelector('#files li[data-name="saved.map"]', {hidden: true});
        await web.folderSettled(page);
        await page.reload();
        await web.waitForState(page, 'running');
        assert.deepEqual(await listedFiles(page), []);
        await web.pressKeys(page, load('saved.map'));
        await web.expectCanvas(page, web.headlessRun(needs.tool, load('saved.map')).frame);
        assert.deepEqual(errors, []);
        await context.close();
    });
});

test('a load of a missing file shows the read failure and the loop goes on', async () => {
    const {page, errors, context} = await openFreshPage();
    const failing = load('missing.map');
    await web.pressKeys(page, failing);
    await web.expectCanvas(page, web.headlessRun(needs.tool, failing).frame);
    const goingOn = [...failing, 'Up', 'Left', 'Left', 'Up'];
    await web.pressKeys(page, goingOn.slice(failing.length));
    await web.expectCanvas(page, web.headlessRun(needs.tool, goingOn).frame);
    assert.deepEqual(await listedFiles(page), []);
    assert.deepEqual(errors, []);
    await context.close();
});

// The two ends a user can ask for: Esc in the menu, and Ctrl+C while typing a line, which also
// says *Break* where the native program prints it.
const kEnds = [
    ['Esc in the menu', null, (page) => web.pressKeys(page, ['Esc'])],
    [
        'Ctrl+C while a file name is typed', '*Break*',
        async (page) => {
            await web.pressKeys(page, ['Enter', 'text:ab']);
            await page.keyboard.down('Control');
            await page.keyboard.press('c');
            await page.keyboard.up('Control');
        }
    ],
];

test('the editor ends and the page starts it again with the folder kept', async (t) => {
    for (const [how, said, end] of kEnds) {
        await t.test(how, async () => {
            const {page, errors, context} = await openFreshPage();
            const logged = [];
            page.on('console', (message) => logged.push(message.text()));
            await web.pressKeys(page, save('kept.map'));
            await waitForListed(page, 'kept.map');
            await end(page);
            await web.waitForState(page, 'ended');
            await page.waitForSelector('#ended', {visible: true});
            if (said) assert.ok(logged.includes(said), `the console has ${JSON.stringify(logged)}`);
            await page.click('#restart');
            await web.waitForState(page, 'running');
            assert.equal(await page.$eval('#ended', (element) => element.hidden), true);
            await web.expectCanvas(page, web.headlessRun(needs.tool, []).frame);
            assert.deepEqual(await listedFiles(page), ['kept.map']);
            // The program that runs again takes keys as the first one did.
            await web.pressKeys(page, ['Up']);
            await web.expectCanvas(page, web.headlessRun(needs.tool, ['Up']).frame);
            assert.deepEqual(errors, []);
            await context.close();
        });
    }
});

// Closing the page while a save is still on its way to IndexedDB would lose it: the page asks
// first, and stops asking once the save is kept.
test('leaving while a save is being kept asks first', async () => {
    const {page, errors, context} = await openFreshPage();
    const leavingAsks = () => web.leavingAsks(page);
    // Hold the folder's writes back until the test lets them go.
    await page.evaluate(() => {
        const store = window.krombixPage.folder.store;
        const realPut = store.put.bind(store);
        window.krombixTestHeldWrites = [];
        store.put = (...rest) => new Promise(
            (resolve) => window.krombixTestHeldWrites.push(() => realPut(...rest).then(resolve)));
    });
    assert.equal(await leavingAsks(), false, 'the page asks with nothing to keep');
    // The save's Enter, without waiting for a frame: the save is held before its end.
    await web.pressKeys(page, save('held.map').slice(0, -1));
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => window.krombixTestHeldWrites.length > 0, {timeout: 10000});
    assert.equal(await leavingAsks(), true, 'the page lets go of a save not yet kept');

    await page.evaluate(() => {
        for (const write of window.krombixTestHeldWrites.splice(0)) write();
    });
    await web.folderSettled(page);
    assert.equal(await leavingAsks(), false, 'the page still asks once the save is kept');
    await page.reload();
    await web.waitForState(page, 'running');
    await waitForListed(page, 'held.map');
    assert.deepEqual(errors, []);
    await context.close();
});
