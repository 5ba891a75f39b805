// SPDX-License-Identifier: GPL-2.0-or-later
// What the page's palette view and preview do beyond showing the table: swatches that choose
// their entry through the editor's keys, a preview that opens on a lively place and moves, colour
// cycling at even steps, and the working table shared by a link opened in a fresh profile.
import assert from 'node:assert/strict';
import {mkdtempSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import path from 'node:path';
import {after, test} from 'node:test';

import * as web from './harness.js';

const needs = await web.requirements();
const server = await web.serveSite(needs.site);
const browser = await web.startBrowser(needs.puppeteer, needs.chromium);
const scratch = mkdtempSync(path.join(tmpdir(), 'krombix-web-tools-'));
after(async () => {
    await browser.close();
    server.close();
    rmSync(scratch, {recursive: true, force: true});
});

async function openFreshPage(options) {
    const context = await browser.createBrowserContext();
    const opened = await web.openPage(context, server.url, options);
    return {...opened, context};
}

const load = (name) =>
    [...web.right(web.kMenu.pload), 'Enter', `text:${name}`, 'Enter', ...web.left(web.kMenu.pload)];
const down = (count) => Array(count).fill('Down');

// Resolves once the keys the page sent for a choice have all been drawn.
async function choiceDone(page) {
    await page.waitForFunction(() => window.krombixPage.paletteView.choice.target === null);
    await page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 0)));
}

test('a swatch chooses its entry as col# and Up or Down would, at the menu bar only', async () => {
    const map = web.writeMap(scratch, 'seeded.map', 7);
    const {page, errors, context} = await openFreshPage();
    await web.addFiles(page, [map]);
    // From green, reset and col# itself: Right, Left or no menu key, then the shorter way round.
    const cases = [
        [
            'from green, entry 200 the short way down', [...load('seeded.map'), 'Right'], 200,
            [...web.right(3), ...down(56)]
        ],
        ['from reset, entry 3 the short way up', web.right(4), 3, [...web.left(4), ...web.up(59)]],
        ['from col# at 3, entry 131 up', [], 131, web.up(128)],
    ];
    let keys = [];
    for (const [what, before, entry, chosen] of cases) {
        await web.pressKeys(page, before);
        await page.click(`#swatch-${entry}`);
        await choiceDone(page);
        keys = [...keys, ...before, ...chosen];
        await web.expectCanvas(page, web.headlessRun(needs.tool, keys, {'seeded.map': map}).frame)
            .catch((error) => assert.fail(`${what}: ${error.message}`));
    }
    // The grid is one Tab stop: the arrow keys move within it and Enter chooses.
    await page.focus('#swatch-131');
    for (const key of ['ArrowRight', 'ArrowDown', 'ArrowDown', 'Enter'])
        await page.keyboard.press(key);
    await choiceDone(page);
    keys = [...keys, ...web.up(33)];
    await web.expectCanvas(page, web.headlessRun(needs.tool, keys, {'seeded.map': map}).frame);
    const cell = await page.$eval('#swatch-164', (swatch) => ({
                                                     text: swatch.textContent,
                                                     selected: swatch.getAttribute('aria-selected'),
                                                     tabIndex: swatch.tabIndex,
                                                 }));
    // The file's own components, as writeMap wrote them with seed 7.
    assert.deepEqual(cell, {
        text: `164: red ${164 * 7 % 256}, green ${(164 * 3 + 7) % 256}, blue 91`,
        selected: 'true',
        tabIndex: 0
    });
    assert.equal(await page.$$eval('#palette-grid [tabindex="0"]', (cells) => cells.length), 1);
    // At a question the keys would answer it: a swatch leaves the editor alone and says why.
    await page.focus('#screen');
    await page.keyboard.press('0');
    await page.waitForFunction(() => !window.krombixPage.atMenuBar);
    const asked = await web.canvasRgb(page);
    await page.click('#swatch-10');
    await page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 100)));
    assert.ok((await web.canvasRgb(page)).equals(asked), 'the question is left as it was');
    assert.match(await page.$eval('#palette-status', (line) => line.textContent), /menu bar/);
    assert.deepEqual(errors, []);
    await context.close();
});

// The escape counts of the preview once its view is counted whole, the different entries they
// use, and the view.
async function countedView(page) {
    await page.waitForFunction(
        () => window.krombixPage.paletteView.preview.complete, {timeout: 30000});
    return page.evaluate(() => {
        const preview = window.krombixPage.paletteView.preview;
        const entries = new Set(preview.entries);
        return {counts: Array.from(preview.counts), used: entries.size, view: {...preview.view}};
    });
}

test(
    'the preview opens on a lively place, moves by keys, wheel, drag and pinch, and goes back',
    async () => {
        const {page, errors, context} = await openFreshPage();
        const box =
            await page.$eval('#fractal-preview', (canvas) => ({
                                                     width: canvas.width,
                                                     height: canvas.height,
                                                     label: canvas.getAttribute('aria-labelledby'),
                                                 }));
        assert.deepEqual(box, {width: 320, height: 250, label: 'preview-title'});
        assert.equal(
            await page.$eval('#preview-start', (notice) => notice.hidden), false,
            'an all-black table is said, not shown');
        const first = await countedView(page);
        assert.ok(first.used >= 200, `the first place uses ${first.used} entries`);
        // Every batch of rows that the page takes, to see that the counts come in parts.
        await page.evaluate(() => {
            window.krombixTestBatches = [];
            const preview = window.krombixPage.paletteView.preview;
            const take = preview.takeRows.bind(preview);
            preview.takeRows = (batch, done) => {
                window.krombixTestBatches.push(done);
                take(batch, done);
            };
        });
        // + zooms about the middle; the arrows pan by an eighth.
        await page.focus('#fractal-preview');
        await page.keyboard.press('+');
        const zoomed = await countedView(page);
        assert.equal(zoomed.view.step, first.view.step / 2);
        assert.notDeepEqual(zoomed.counts, first.counts);
        assert.ok(
            (await page.evaluate(() => window.krombixTestBatches)).slice(0, -1).length > 0,
            'the counts were shown in parts before the last');
        await page.keyboard.press('ArrowRight');
        const panned = await countedView(page);
        assert.ok(Math.abs(panned.view.x - (zoomed.view.x + 40 * zoomed.view.step)) < 1e-12);
        assert.notDeepEqual(panned.counts, zoomed.counts);
        // The wheel zooms about the pointer: the point under it stays.
        const rect = await page.$eval('#fractal-preview', (canvas) => {
            canvas.scrollIntoView();
            const {left, top, width, height} = canvas.getBoundingClientRect();
            return {left, top, width, height};
        });
        await page.mouse.move(rect.left + rect.width / 4, rect.top + rect.height / 2);
        await page.mouse.wheel({deltaY: 300});
        const wheeled = await countedView(page);
        assert.ok(
            Math.abs(wheeled.view.step / panned.view.step - 2) < 1e-9,
            `one notch out doubles: ${JSON.stringify([panned.view, wheeled.view])}`);
        // A drag moves the picture with the pointer.
        await page.mouse.down();
        await page.mouse.move(
            rect.left + rect.width / 4 + rect.width / 8, rect.top + rect.height / 2, {steps: 4});
        await page.mouse.up();
        const dragged = await countedView(page);
        assert.ok(Math.abs(dragged.view.x - (wheeled.view.x - 40 * wheeled.view.step)) < 1e-12);
        assert.equal(dragged.view.y, wheeled.view.y);
        // Two fingers drawn apart to twice their spread come twice as close.
        const touch = await page.createCDPSession();
        const middle = {x: rect.left + rect.width / 2, y: rect.top + rect.height / 2};
        for (const [type, spread] of [['touchStart', 20], ['touchMove', 30], ['touchMove', 40]]) {
            await touch.send('Input.dispatchTouchEvent', {
                type,
                touchPoints: [
                    {x: middle.x - spread, y: middle.y, id: 0},
                    {x: middle.x + spread, y: middle.y, id: 1}
                ],
            });
        }
        await touch.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
        const pinched = await countedView(page);
        assert.ok(
            Math.abs(dragged.view.step / pinched.view.step - 2) < 1e-9,
            `a pinch to twice the spread: ${JSON.stringify([dragged.view, pinched.view])}`);
        await page.click('#whole-set');
        const whole = await countedView(page);
        assert.deepEqual(whole.view, {x: -0.75, y: 0, step: 3.5 / 320});
        for (let y = 0; y < 250; y += 13)
            for (let x = 0; x < 320; x += 17)
                assert.equal(
                    whole.counts[y * 320 + x], web.wholeSetCount(x, y), `count at ${x}, ${y}`);
        // Once the table has a colour, the preview shows it.
        await web.pressKeys(page, web.up(5));
        await page.waitForFunction(() => document.getElementById('preview-start').hidden);
        assert.deepEqual(errors, []);
        await context.close();
    });

test('without workers the counts come in slices on the page, the same', async () => {
    const {page, errors, context} = await openFreshPage({before: () => delete window.Worker});
    await page.click('#whole-set');
    const whole = await countedView(page);
    assert.equal(await page.evaluate(() => window.krombixPage.paletteView.preview.worker), null);
    for (let y = 0; y < 250; y += 13)
        for (let x = 0; x < 320; x += 17)
            assert.equal(whole.counts[y * 320 + x], web.wholeSetCount(x, y), `count at ${x}, ${y}`);
    assert.deepEqual(errors, []);
    await context.close();
});

test(
    'cycling takes even steps of whole display frames, and none under reduced motion', async () => {
        const {page, errors, context} = await openFreshPage({
            // The display's frames come when the test says, 60 a second.
            before: () => {
                const waiting = new Map();
                let next = 1;
                let time = 0;
                window.requestAnimationFrame = (callback) => {
                    waiting.set(next, callback);
                    return next++;
                };
                window.cancelAnimationFrame = (id) => waiting.delete(id);
                window.krombixTestFrame = () => {
                    time += 1000 / 60;
                    const callbacks = [...waiting.values()];
                    waiting.clear();
                    for (const callback of callbacks) callback(time);
                    return window.krombixPage.paletteView.preview.shift;
                };
            },
        });
        await page.click('#cycle-toggle');
        assert.equal(
            await page.$eval('#cycle-toggle', (button) => button.getAttribute('aria-pressed')),
            'true');
        const shifts = [];
        for (let i = 0; i < 18; ++i)
            shifts.push(await page.evaluate(() => window.krombixTestFrame()));
        // Six frames to measure the display, then one step every second frame: 30 a second.
        assert.deepEqual(shifts, [0, 0, 0, 0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6]);
        await page.click('#cycle-toggle');
        assert.equal(
            await page.$eval('#cycle-toggle', (button) => button.getAttribute('aria-pressed')),
            'false');
        assert.equal(
            await page.evaluate(() => window.krombixTestFrame()), 6, 'no step once it is off');
        // Asked for reduced motion, cycling stops and the strip says why.
        await page.click('#cycle-toggle');
        await page.emulateMediaFeatures([{name: 'prefers-reduced-motion', value: 'reduce'}]);
        await page.waitForFunction(
            () => !document.getElementById('cycle-still').hidden, {polling: 50});
        const state =
            await page.$eval('#cycle-toggle', (button) => ({
                                                  pressed: button.getAttribute('aria-pressed'),
                                                  disabled: button.disabled,
                                                  label: button.textContent,
                                              }));
        assert.deepEqual(state, {pressed: 'false', disabled: true, label: 'Cycle colours'});
        assert.equal(
            await page.evaluate(() => window.krombixPage.paletteView.preview.cycling), null);
        assert.deepEqual(errors, []);
        await context.close();
    });

async function workingTable(page) {
    return page.evaluate(() => Array.from(window.krombixPage.paletteView.readWorking()));
}

async function linkStatus(page, pattern) {
    await page.waitForFunction(
        (source) => new RegExp(source).test(document.getElementById('link-status').textContent),
        {timeout: 10000}, pattern.source);
    return page.$eval('#link-status', (line) => line.textContent);
}

test('a copied link opened in a fresh profile adds the palette and loads it', async () => {
    const map = web.writeMap(scratch, 'shared.map', 5);
    const {page, errors, context} = await openFreshPage();
    await context.overridePermissions(server.url, ['clipboard-read', 'clipboard-sanitized-write']);
    await web.addFiles(page, [map]);
    // A loaded palette with one entry edited: the link holds the table as it is now.
    await web.pressKeys(page, [...load('shared.map'), ...web.up(3)]);
    await page.click('#copy-link');
    await linkStatus(page, /^Link copied/);
    const link = await page.$eval('#link', (field) => field.value);
    assert.equal(await page.evaluate(() => navigator.clipboard.readText()), link);
    assert.ok(link.length <= 1100, `${link.length} characters`);
    assert.ok(link.startsWith(`${server.url}#map=`), link);
    const table = await workingTable(page);
    await context.close();

    // A fresh profile of its own: a browser with another user-data-dir.
    const fresh = await web.startBrowser(needs.puppeteer, needs.chromium);
    try {
        const opened = await web.openPage(fresh, link);
        await web.waitForListed(opened.page, 'link.map');
        await linkStatus(opened.page, /and loaded\.$/);
        await opened.page.waitForFunction(() => window.krombixPage.atMenuBar);
        assert.deepEqual(await workingTable(opened.page), table);
        assert.equal(await opened.page.evaluate(() => location.hash), '', 'a reload adds nothing');
        assert.deepEqual(opened.errors, []);
    } finally {
        await fresh.close();
    }
    assert.deepEqual(errors, []);
});

test('a link asks before it loads over edits not saved; a bad one is refused', async () => {
    const outside = path.join(scratch, 'outside.map');
    writeFileSync(outside, '300 0 0\r\n');
    let asked = null;
    const {page, errors, context} = await openFreshPage({
        answer: async (dialog) => {
            asked = dialog.message();
            await dialog.dismiss();
        },
    });
    await web.addFiles(page, [outside]);
    await web.pressKeys(page, load('outside.map'));
    // A component the editor keeps beyond 0..255 cannot go in a link.
    await page.click('#copy-link');
    assert.match(await linkStatus(page, /outside 0\.\.255/), /psave/);
    assert.equal(await page.$eval('#link-line', (line) => line.hidden), true);
    // The same page then given a link while its table has an edit not saved.
    await web.pressKeys(page, web.up(1));
    const edited = await workingTable(page);
    const fragment = 'map=r' + Buffer.alloc(768, 9).toString('base64url');
    await page.evaluate((fragment) => (location.hash = fragment), fragment);
    await linkStatus(page, /not loaded\.$/);
    assert.match(asked, /not saved/);
    await web.waitForListed(page, 'link.map');
    assert.deepEqual(await workingTable(page), edited);
    // Malformed and foreign parts after # are refused with a message, and add nothing.
    const cases = [
        ['map=r' + Buffer.alloc(700, 9).toString('base64url'), /holds 233 entries, not 256/],
        ['map=r!!!!', /not written in base64url/],
        ['map=z' + Buffer.from('not deflated').toString('base64url'), /damaged/],
        ['map=q' + Buffer.alloc(768).toString('base64url'), /form this version does not know/],
        ['section-2', /holds no KROMBIX palette/],
    ];
    for (const [fragment, said] of cases) {
        await page.evaluate(() => (document.getElementById('link-status').textContent = ''));
        await page.evaluate((fragment) => (location.hash = fragment), fragment);
        assert.match(await linkStatus(page, /was not loaded/), said, fragment);
    }
    assert.deepEqual(await web.listedFiles(page), ['link.map', 'outside.map']);
    assert.deepEqual(await workingTable(page), edited);
    assert.deepEqual(errors, []);
    await context.close();
});
