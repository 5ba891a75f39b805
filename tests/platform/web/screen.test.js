// SPDX-License-Identifier: GPL-2.0-or-later
// The page's canvas against the headless machine's frames after the same keys; no script runs
// while the page waits; a browser without WebAssembly is told so.
import assert from 'node:assert/strict';
import {after, test} from 'node:test';

import * as web from './harness.js';

const needs = await web.requirements();
const server = await web.serveSite(needs.site);
const browser = await web.startBrowser(needs.puppeteer, needs.chromium);
after(async () => {
    await browser.close();
    server.close();
});

const kWorkedExample = [
    ...web.right(web.kMenu.col),
    ...web.up(7),
    'Right',
    'Enter',
    'text:0.5',
    'Enter',
    'text:0.25',
    'Enter',
    'text:1',
    'Enter',
];

test('the canvas shows the headless frame after the same keys', async (t) => {
    const cases = [
        ['at start-up', []],
        ['after the worked example through ray#', kWorkedExample],
        [
            'after stepping the entry and its components',
            [
                ...web.right(web.kMenu.col),
                ...web.up(3),
                'Left',
                'Up',
                'Up',
                'Left',
                'Down',
                ...web.left(2),
                ...web.up(5),
            ]
        ],
        ['after menu moves that wrap around the bar', [...web.left(2), ...web.right(3)]],
        // The question waits for its key as the menu does not: each wait resumes in the page.
        ['after the zeroing question, declined and then confirmed', ['text:0n', 'text:0y']],
    ];
    for (const [name, keys] of cases) {
        await t.test(name, async () => {
            const expected = web.headlessRun(needs.tool, keys).frame;
            const {page, errors} = await web.openPage(browser, server.url);
            await web.pressKeys(page, keys);
            await web.expectCanvas(page, expected);
            assert.deepEqual(errors, []);
            await page.close();
        });
    }
});

// Where the screen stands in the page once the next frame is laid out, and how it is scaled.
async function screenPlacement(page) {
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(resolve)));
    return page.evaluate(() => {
        const screen = document.getElementById('screen');
        return {
            screen: screen.getBoundingClientRect().toJSON(),
            stage: screen.parentElement.getBoundingClientRect().toJSON(),
            rendering: getComputedStyle(screen).imageRendering,
        };
    });
}

test(
    'the screen stands at the largest whole scale that fits, centred, as the page is resized',
    async () => {
        const {page, errors} = await web.openPage(browser, server.url);
        for (const [width, height] of [[1700, 1100], [900, 600], [2400, 1500], [1000, 1400]]) {
            await page.setViewport({width, height, deviceScaleFactor: 1});
            const seen = await screenPlacement(page);
            const {screen, stage, rendering} = seen;
            const where = `in a ${width} x ${height} page: ${JSON.stringify(seen)}`;
            const scale = screen.width / web.kWidth;
            assert.ok(Number.isInteger(scale) && scale >= 1, `scale ${scale} ${where}`);
            assert.equal(screen.height, web.kHeight * scale, where);
            assert.ok(screen.width <= stage.width && screen.height <= stage.height, where);
            assert.ok(
                web.kWidth * (scale + 1) > stage.width || web.kHeight * (scale + 1) > stage.height,
                `a larger scale fits ${where}`);
            assert.ok(
                Math.abs(screen.x + screen.width / 2 - (stage.x + stage.width / 2)) <= 1 &&
                    Math.abs(screen.y + screen.height / 2 - (stage.y + stage.height / 2)) <= 1,
                `not centred ${where}`);
            assert.ok(['pixelated', 'crisp-edges'].includes(rendering), `smoothed ${where}`);
        }
        assert.deepEqual(errors, []);
        await page.close();
    });

test('the keys the editor uses are kept from the browser', async () => {
    const {page, errors} = await web.openPage(browser, server.url);
    // Listeners on the window hear a key after the page's own on the document.
    await page.evaluate(() => {
        window.keptKeys = [];
        window.addEventListener('keydown', (event) => {
            if (!event.defaultPrevented) window.keptKeys.push(event.key);
        });
    });
    const keys = [
        ['ArrowDown'],
        ['Tab'],
        ['Backspace'],
        ['F1'],
        ['F5'],
        ['F10'],
        ['Home'],
        ['End'],
        ['PageUp'],
        ['PageDown'],
        ['Insert'],
        ['Delete'],
        ['Control', 'r'],
        ['Control', 'End'],
        ['Control', 'ArrowLeft'],
        ['Enter'],
        ['Backspace'],
        ['Home'],
        ['Control', 'End'],
    ];
    for (const chord of keys) {
        for (const key of chord) await page.keyboard.down(key);
        for (const key of chord.reverse()) await page.keyboard.up(key);
    }
    const passed = await page.evaluate(() => window.keptKeys);
    assert.deepEqual(passed, [], 'these keys reached the browser');
    assert.deepEqual(errors, []);
    await page.close();
});

test('an idle page runs no script for 5 s', async () => {
    const {page, errors} = await web.openPage(browser, server.url);
    // A key first, so that the audio is started and the loop has been round once.
    await web.pressKeys(page, ['Up']);
    await new Promise((resolve) => setTimeout(resolve, 500));
    const session = await page.createCDPSession();
    await session.send('Performance.enable');
    const metrics = async () => Object.fromEntries(
        (await session.send('Performance.getMetrics')).metrics.map((m) => [m.name, m.value]));
    const before = await metrics();
    await new Promise((resolve) => setTimeout(resolve, 5000));
    const afterwards = await metrics();
    const scriptMs = (afterwards.ScriptDuration - before.ScriptDuration) * 1000;
    // Even one wake of an empty timer costs a few hundredths of a millisecond.
    assert.ok(scriptMs < 0.02, `the idle page ran script for ${scriptMs.toFixed(3)} ms`);
    assert.deepEqual(errors, []);
    await page.close();
});

test('a browser without WebAssembly gets a message instead of a blank canvas', async () => {
    const page = await browser.newPage();
    await page.evaluateOnNewDocument(() => delete window.WebAssembly);
    await page.goto(server.url);
    await page.waitForSelector('#no-wasm', {visible: true, timeout: 10000});
    const text = await page.$eval('#no-wasm', (element) => element.textContent.trim());
    assert.match(text, /WebAssembly/i);
    assert.equal(await page.$eval('#screen', (canvas) => canvas.checkVisibility()), false);
    await page.close();
});

test('a fault inside the program is shown instead of a frozen canvas', async () => {
    const {page} = await web.openPage(browser, server.url);
    await web.waitForState(page, 'running');
    // What the runtime calls when the program itself fails (an out-of-bounds access, say).
    await page.evaluate(() => {
        try {
            abort('a fault for the test');
        } catch {
            // abort throws on, as a fault does; the page has been told first.
        }
    });
    await page.waitForSelector('#failed', {visible: true, timeout: 5000});
    assert.equal(await page.evaluate(() => krombixPage.state), 'failed');
    await page.keyboard.press('ArrowUp');  // a key after the fault reaches nothing
    assert.equal(await page.evaluate(() => krombixPage.state), 'failed');
    await page.close();
});
