// SPDX-License-Identifier: GPL-2.0-or-later
// The page around the screen for everyone: the keyboard's way to the strip and back, the
// screen reader's line, the Load buttons and names in another case, and what the page says
// when it cannot run (from file://, a failed fetch), under a strict Content-Security-Policy.
import assert from 'node:assert/strict';
import * as fs from 'node:fs';
import {tmpdir} from 'node:os';
import path from 'node:path';
import {after, test} from 'node:test';
import {pathToFileURL} from 'node:url';

import * as web from './harness.js';

const needs = await web.requirements();
const kPolicy = 'default-src \'self\'; script-src \'self\' \'wasm-unsafe-eval\'';
const server = await web.serveSite(needs.site, {headers: {'Content-Security-Policy': kPolicy}});
const browser = await web.startBrowser(needs.puppeteer, needs.chromium);
const fixtures = fs.mkdtempSync(path.join(tmpdir(), 'krombix-page-'));
after(async () => {
    await browser.close();
    server.close();
    fs.rmSync(fixtures, {recursive: true, force: true});
});

const fire = web.writeMap(fixtures, 'fire.map', 7);
const ice = web.writeMap(fixtures, 'ice.map', 3);

// A page in a context of its own, so that no folder is shared between tests; every violation
// of the page's Content-Security-Policy is an error.
async function openFreshPage() {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    const errors = web.watchErrors(page);
    await page.evaluateOnNewDocument(() => {
        document.addEventListener('securitypolicyviolation', (event) => {
            console.error(`CSP violation: ${event.violatedDirective} ${event.blockedURI}`);
        });
    });
    await page.goto(server.url);
    await web.waitForState(page, 'running');
    return {page, errors, context};
}

const focused = (page) => page.evaluate(() => {
    const element = document.activeElement;
    if (element.id) return `#${element.id}`;
    const item = element.closest('li[data-name]');
    const kind = element.tagName === 'A' ? 'link' : element.className;
    return item ? `${kind} ${item.dataset.name}` : element.tagName.toLowerCase();
});

test('from the keyboard alone: to the strip and back, and Enter on Load loads', async () => {
    const {page, errors, context} = await openFreshPage();
    assert.equal(await focused(page), '#screen', 'the screen holds the focus at start');
    await web.addFiles(page, [fire]);
    // Tab leaves the menu bar for the strip's first control, and Shift+Tab from there comes back.
    const atFirst = () => page.evaluate(() => {
        const controls = document.querySelectorAll(
            '#strip :is(a[href], button, input, select, summary, [tabindex]:not([tabindex="-1"]))');
        return document.activeElement ===
            [...controls].find((control) => control.checkVisibility());
    });
    await page.focus('#screen');
    await page.keyboard.press('Tab');
    assert.ok(await atFirst(), `Tab from the menu bar went to ${await focused(page)}`);
    await page.keyboard.down('Shift');
    await page.keyboard.press('Tab');
    await page.keyboard.up('Shift');
    assert.equal(await focused(page), '#screen', 'Shift+Tab from the strip\'s first control');
    await page.focus('#map-input');
    const seen = [];
    for (let i = 0; i < 3; ++i) {
        await page.keyboard.press('Tab');
        seen.push(await focused(page));
    }
    // With nothing loaded yet the strip leads with the way into the library.
    assert.deepEqual(
        seen, ['load fire.map', 'link fire.map', 'remove fire.map'], `Tab went ${seen}`);
    const back = [];
    for (let i = 0; i < 3; ++i) {
        await page.keyboard.down('Shift');
        await page.keyboard.press('Tab');
        await page.keyboard.up('Shift');
        back.push(await focused(page));
    }
    assert.deepEqual(
        back, ['link fire.map', 'load fire.map', '#map-input'], `Shift+Tab went ${back}`);

    // Enter on Load: the file loads as pload with its name does, and the screen has the focus.
    await page.focus('#files li[data-name="fire.map"] button.load');
    const before = await page.evaluate(() => window.krombixPage.keyToFrameMs.length);
    await page.keyboard.press('Enter');
    await page.waitForFunction(
        (count) => window.krombixPage.atMenuBar && window.krombixPage.keyToFrameMs.length > count,
        {}, before);
    assert.equal(await focused(page), '#screen');
    const loaded = web.headlessRun(
        needs.tool, [...web.right(web.kMenu.pload), 'Enter', 'text:fire.map', 'Enter'],
        {'fire.map': fire});
    await web.expectCanvas(page, loaded.frame);

    // In line entry Tab types blanks, Shift+Tab still leaves.
    await web.pressKeys(page, ['Enter', 'text:x']);
    await page.keyboard.press('Tab');
    assert.equal(await focused(page), '#screen', 'Tab left a line being typed');
    await page.keyboard.down('Shift');
    await page.keyboard.press('Tab');
    await page.keyboard.up('Shift');
    assert.ok(await atFirst(), `Shift+Tab in line entry went to ${await focused(page)}`);
    assert.equal(
        await page.$eval('button.load', (button) => button.disabled), true,
        'Load is offered while a line is being typed');
    assert.deepEqual(errors, []);
    await context.close();
});

test('the screen reader hears what the screen says', async () => {
    const {page, errors, context} = await openFreshPage();
    const region = async () => page.$eval('#reader', (element) => ({
                                                         live: element.getAttribute('aria-live'),
                                                         text: element.textContent,
                                                     }));
    const start = await region();
    assert.equal(start.live, 'polite');
    assert.equal(
        start.text,
        'HIT 0 TO ZERO OUT A PALETTE. RED. colour 0: red 0 of 63, green 0 of 63, blue 0 of 63; ' +
            'ray trace 0, 0, 0.');
    assert.ok(await page.$eval('#screen', (canvas) => canvas.getAttribute('aria-label')));

    await web.pressKeys(page, ['Up', 'Up']);
    assert.equal(
        (await region()).text,
        'colour 0: red 2 of 63, green 0 of 63, blue 0 of 63; ray trace 0.03174603, 0, 0.');
    await web.pressKeys(page, ['Right']);
    assert.equal((await region()).text, 'GREEN.');
    await web.pressKeys(
        page,
        [...web.right(web.kMenu.pload - web.kMenu.green), 'Enter', 'text:absent.map', 'Enter']);
    assert.equal((await region()).text, 'UNABLE TO READ FILE FROM DISK - HIT ANY KEY.');
    assert.deepEqual(errors, []);
    await context.close();
});

test('a held key is read out when its repeat pauses, not at every repeat', async () => {
    const {page, errors, context} = await openFreshPage();
    // The pause ends when the test says so, whatever the machine's timers do meanwhile.
    await page.evaluate(() => {
        window.pauses = [];
        window.krombixPage.reader.clock = {
            setTimeout: (run, ms) => window.pauses.push({run, ms}),
            clearTimeout: (id) => (window.pauses[id - 1].run = null),
        };
        window.spoken = [];
        const region = document.getElementById('reader');
        new MutationObserver(() => window.spoken.push(region.textContent))
            .observe(region, {childList: true, characterData: true, subtree: true});
    });
    // 5 s of a held Up at 30 a second: the press and 150 repeats.
    await page.focus('#screen');
    const before = await page.evaluate(() => window.krombixPage.keyToFrameMs.length);
    for (let i = 0; i <= 150; ++i) await page.keyboard.down('ArrowUp');
    await page.keyboard.up('ArrowUp');
    await page.waitForFunction(
        (count) => window.krombixPage.keyToFrameMs.length >= count, {timeout: 10000}, before + 151);
    assert.deepEqual(
        await page.evaluate(() => window.spoken),
        ['colour 0: red 1 of 63, green 0 of 63, blue 0 of 63; ray trace 0.01587302, 0, 0.']);
    const pauses = await page.evaluate(
        () => window.pauses.map((pause) => ({ms: pause.ms, waiting: pause.run !== null})));
    assert.ok(
        pauses.length > 0 && pauses.every((pause) => pause.ms === 300), JSON.stringify(pauses));
    assert.deepEqual(
        pauses.map((pause) => pause.waiting), pauses.map((pause, i) => i === pauses.length - 1),
        'more than the last pause waits');
    await page.evaluate(() => window.pauses.at(-1).run());
    // 151 steps from 0 wrap past 63 twice: 151 - 128 = 23.
    assert.deepEqual(await page.evaluate(() => window.spoken.slice(1)), [
        'colour 0: red 23 of 63, green 0 of 63, blue 0 of 63; ray trace 0.3650794, 0, 0.',
    ]);
    assert.deepEqual(errors, []);
    await context.close();
});

test('pload takes a name in another case when one file of the folder has it', async () => {
    const {page, errors, context} = await openFreshPage();
    const other = path.join(fixtures, 'other');
    fs.mkdirSync(other, {recursive: true});
    const iceTwin = path.join(other, 'Ice.map');
    fs.copyFileSync(ice, iceTwin);
    await web.addFiles(page, [fire, ice, iceTwin]);
    const load = (name) =>
        [...web.right(web.kMenu.pload), 'Enter', `text:${name}`, 'Enter',
         ...web.left(web.kMenu.pload)];
    await web.pressKeys(page, load('FIRE.MAP'));
    // The headless editor takes the name as it is: it is given the name the file has.
    const expected = web.headlessRun(needs.tool, load('FIRE.MAP'), {'FIRE.MAP': fire});
    await web.expectCanvas(page, expected.frame);
    // Two files in other cases: neither is guessed.
    await web.pressKeys(page, load('ICE.MAP').slice(0, -web.kMenu.pload));
    assert.match(
        await page.$eval('#reader', (element) => element.textContent),
        /UNABLE TO READ FILE FROM DISK/);
    assert.deepEqual(errors, []);
    await context.close();
});

// The palette name is the name typed (LF); the file read was lf, and a psave of the palette name
// writes lf again rather than a new file beside it.
test('an empty answer to psave after pload in another case writes the file read', async () => {
    const {page, errors, context} = await openFreshPage();
    const lf = path.join(fixtures, 'lf');
    fs.copyFileSync(fire, lf);
    await web.addFiles(page, [lf]);
    const keys = (name) =>
        [...web.right(web.kMenu.pload), 'Enter', `text:${name}`, 'Enter', 'Up',
         ...web.right(web.kMenu.psave - web.kMenu.pload), 'Enter', 'Enter'];
    await web.pressKeys(page, keys('LF'));
    await page.evaluate(() => window.krombixPage.folder.settled());
    assert.deepEqual(await web.listedFiles(page), ['lf']);
    const native = web.headlessRun(needs.tool, keys('lf'), {lf}).files.lf;
    // Read from the browser's storage: this page's policy keeps it from fetching a download.
    const kept =
        await page.evaluate(async () => [...await window.krombixPage.folder.store.get('lf')]);
    assert.ok(Buffer.from(kept).equals(native), 'lf is not the table saved');
    assert.deepEqual(errors, []);
    await context.close();
});

test('the page says why it cannot run', async (t) => {
    await t.test('opened from file://', async () => {
        const page = await browser.newPage();
        await page.goto(pathToFileURL(path.join(needs.site, 'index.html')).href);
        await page.waitForSelector('#file-url', {visible: true, timeout: 10000});
        assert.match(
            await page.$eval('#file-url', (element) => element.textContent), /scripts\/web/);
        assert.equal(await page.$eval('#loading', (element) => element.checkVisibility()), false);
        await page.close();
    });
    for (const file of ['krombix.wasm', 'krombix.js', 'screen.js']) {
        await t.test(`${file} missing`, async () => {
            const broken = await web.serveSite(needs.site, {missing: [file]});
            const page = await browser.newPage();
            await page.goto(broken.url);
            await page.waitForSelector('#fetch-failed', {visible: true, timeout: 10000});
            assert.equal(
                await page.$eval('#fetch-failed-file', (element) => element.textContent), file);
            assert.equal(
                await page.$eval('#loading', (element) => element.checkVisibility()), false);
            await page.close();
            broken.close();
        });
    }
});

test('a loading line stands until the first frame', async () => {
    const slow = await web.serveSite(needs.site, {hold: 'krombix.wasm'});
    const page = await browser.newPage();
    const errors = web.watchErrors(page);
    await page.goto(slow.url);
    await page.waitForSelector('#loading', {visible: true, timeout: 10000});
    assert.match(await page.$eval('#loading', (element) => element.textContent), /Loading/);
    slow.release();
    await web.waitForState(page, 'running');
    assert.equal(await page.$eval('#loading', (element) => element.checkVisibility()), false);
    assert.deepEqual(errors, []);
    await page.close();
    slow.close();
});

test('sound is asked for once a gesture until the browser starts it, not at each key', async () => {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    const errors = web.watchErrors(page);
    // A browser that never lets sound start: every gesture asks again, a held key's repeats not.
    await page.evaluateOnNewDocument(() => {
        window.krombixTestResumes = 0;
        const Context = window.AudioContext ?? window.webkitAudioContext;
        Context.prototype.resume = () => {
            ++window.krombixTestResumes;
            return new Promise(() => {});
        };
    });
    await page.goto(server.url);
    await web.waitForState(page, 'running');
    await page.focus('#screen');
    for (let i = 0; i < 3; ++i) await page.keyboard.down('ArrowRight');
    await page.keyboard.up('ArrowRight');
    await page.keyboard.press('ArrowLeft');
    await page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 50)));
    assert.equal(await page.evaluate(() => window.krombixTestResumes), 2);
    assert.deepEqual(errors, []);
    await context.close();
});
