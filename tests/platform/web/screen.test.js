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

// Where the screen stands in the page once the next frame is laid out, and how it is drawn.
async function screenPlacement(page) {
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(resolve)));
    return page.evaluate(() => {
        const screen = document.getElementById('screen');
        const fill = document.getElementById('screen-fill');
        return {
            screen: screen.getBoundingClientRect().toJSON(),
            stage: document.getElementById('stage').getBoundingClientRect().toJSON(),
            strip: document.getElementById('strip').getBoundingClientRect().toJSON(),
            ratio: window.devicePixelRatio,
            pageWidth: document.documentElement.scrollWidth,
            viewWidth: window.innerWidth,
            viewHeight: window.innerHeight,
            rendering: getComputedStyle(screen).imageRendering,
            backing: [screen.width, screen.height],
            fill: !fill || fill.hidden ? null : [fill.width, fill.height],
        };
    });
}

// Whole: the largest whole scale of device pixels that fits the stage, crisp. Fill: the stage's
// width or height filled, from a canvas at the next whole scale up. Either way the backing
// store is the editor's 640 x 480 and nothing scrolls sideways.
function checkPlacement(seen, {strip, fills}, where) {
    const {screen, stage, ratio} = seen;
    assert.deepEqual(seen.backing, [web.kWidth, web.kHeight], where);
    assert.ok(seen.pageWidth <= seen.viewWidth, `scrolls sideways ${where}`);
    const beside = seen.strip.x >= screen.x + screen.width;
    assert.equal(beside ? 'beside' : 'under', strip, where);
    assert.ok(
        Math.abs(screen.height * web.kWidth - screen.width * web.kHeight) < web.kWidth,
        `not 4:3 ${where}`);
    assert.ok(screen.width <= stage.width + 0.5 && screen.height <= seen.viewHeight + 0.5, where);
    const scale = screen.width * ratio / web.kWidth;
    if (fills) {
        assert.ok(seen.fill, `no fill canvas ${where}`);
        assert.equal(seen.fill[0], web.kWidth * Math.ceil(scale - 1e-9), `fill canvas ${where}`);
        assert.ok(
            Math.abs(screen.width - stage.width) <= 1 ||
                Math.abs(screen.height - seen.viewHeight) <= 1,
            `does not fill ${where}`);
        return;
    }
    assert.equal(seen.fill, null, `smoothed ${where}`);
    assert.ok(
        Number.isInteger(Math.round(scale * 1000) / 1000) && scale >= 1, `scale ${scale} ${where}`);
    assert.ok(
        Math.abs(screen.x + screen.width / 2 - (stage.x + stage.width / 2)) <= 1,
        `not centred ${where}`);
    assert.ok(['pixelated', 'crisp-edges'].includes(seen.rendering), `smoothed ${where}`);
    const next = (Math.round(scale) + 1) / ratio;
    assert.ok(
        web.kWidth * next > stage.width || web.kHeight * next > stage.height,
        `a larger scale fits ${where}`);
}

test('the screen takes the layout and scale that give it the most room', async (t) => {
    const cases = [
        // width, height, device pixel ratio: where the strip goes, whether the screen fills
        [1700, 1100, 1, {strip: 'beside', fills: false}],
        // Too narrow for the strip beside a screen of its own size.
        [900, 600, 1, {strip: 'under', fills: false}],
        [1024, 768, 1, {strip: 'beside', fills: false}],
        [2400, 1500, 1, {strip: 'beside', fills: false}],
        [1280, 720, 1, {strip: 'beside', fills: false}],
        [1920, 1080, 2, {strip: 'beside', fills: false}],
        [1000, 1400, 1, {strip: 'under', fills: true}],
        [390, 844, 3, {strip: 'under', fills: true, phone: true}],
        [360, 740, 3, {strip: 'under', fills: true, phone: true}],
        // A whole scale that fills the width exactly needs no smoothing.
        [320, 568, 2, {strip: 'under', fills: false, phone: true}],
    ];
    const {page, errors} = await web.openPage(browser, server.url);
    for (const [width, height, ratio, expected] of cases) {
        await t.test(`${width} x ${height} at ratio ${ratio}`, async () => {
            const phone = expected.phone ?? false;
            await page.setViewport(
                {width, height, deviceScaleFactor: ratio, isMobile: phone, hasTouch: phone});
            const seen = await screenPlacement(page);
            checkPlacement(seen, expected, JSON.stringify(seen));
            if (phone) {
                assert.ok(
                    Math.abs(seen.screen.width - width) <= 1,
                    `not the page's width ${JSON.stringify(seen)}`);
            }
        });
    }
    assert.deepEqual(errors, []);
    await page.close();
});

test('a change of the device pixel ratio alone keeps a whole scale', async () => {
    // A window moved to a screen of another density gets no resize event, and emulation tells
    // no media query of the change: here the page hears no resize at all, and the test plays
    // the browser, telling each resolution query that the page watches once the ratio changed.
    const page = await browser.newPage();
    const errors = web.watchErrors(page);
    await page.evaluateOnNewDocument(() => {
        const listen = window.addEventListener.bind(window);
        window.addEventListener = (type, ...rest) => type === 'resize' || listen(type, ...rest);
        const match = window.matchMedia.bind(window);
        window.resolutionQueries = [];
        window.matchMedia = (query) => {
            const list = match(query);
            if (/resolution/.test(query)) window.resolutionQueries.push(list);
            return list;
        };
    });
    await page.setViewport({width: 1700, height: 1100, deviceScaleFactor: 1});
    await page.goto(server.url);
    await web.waitForState(page, 'running');
    assert.equal((await screenPlacement(page)).screen.width, 2 * web.kWidth);
    for (const ratio of [1.25, 2, 1.5]) {
        await page.setViewport({width: 1700, height: 1100, deviceScaleFactor: ratio});
        await page.evaluate(() => {
            for (const list of window.resolutionQueries.splice(0))
                list.dispatchEvent(new Event('change'));
        });
        const seen = await screenPlacement(page);
        checkPlacement(seen, {strip: 'beside', fills: false}, JSON.stringify(seen));
        assert.equal(
            seen.screen.width * ratio, web.kWidth * Math.floor(2.07 * ratio), JSON.stringify(seen));
    }
    assert.deepEqual(errors, []);
    await page.close();
});

test('the fill or whole scale the user chose is kept over a reload', async () => {
    const {page, errors} = await web.openPage(browser, server.url);
    await page.setViewport({width: 1700, height: 1100, deviceScaleFactor: 1});
    assert.equal((await screenPlacement(page)).fill, null);
    await page.click('#fill');
    assert.notEqual((await screenPlacement(page)).fill, null);
    await page.reload();
    await web.waitForState(page, 'running');
    const seen = await screenPlacement(page);
    assert.notEqual(seen.fill, null, 'the choice was not remembered');
    assert.ok(
        Math.abs(seen.screen.height - seen.stage.height) <= 1 ||
            Math.abs(seen.screen.width - seen.stage.width) <= 1,
        JSON.stringify(seen));
    await web.expectCanvas(page, web.headlessRun(needs.tool, []).frame);
    assert.deepEqual(errors, []);
    await page.close();
});

test('the keys the editor uses are kept from the browser, and only those', async () => {
    const {page, errors} = await web.openPage(browser, server.url);
    // Listeners on the window hear a key after the page's own on the screen.
    await page.evaluate(() => {
        window.keptKeys = [];
        window.passedKeys = [];
        window.addEventListener('keydown', (event) => {
            const chord = [
                event.altKey && 'Alt', event.metaKey && 'Meta', event.ctrlKey && 'Control',
                event.key
            ].filter(Boolean).join('+');
            (event.defaultPrevented ? window.keptKeys : window.passedKeys).push(chord);
        });
    });
    const press = async (chord) => {
        for (const key of chord) await page.keyboard.down(key);
        for (const key of [...chord].reverse()) await page.keyboard.up(key);
    };
    const kept = [
        ['ArrowDown'],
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
        ['Tab'],
        ['Home'],
        ['Control', 'End'],
    ];
    // From ray#, where Enter starts a line, in which Tab types blanks.
    await web.pressKeys(page, web.right(web.kMenu.ray));
    await page.evaluate(() => (window.keptKeys.length = 0));
    for (const chord of kept) await press(chord);
    const passed =
        [['Alt', 'ArrowLeft'], ['Alt', 'f'], ['Meta'], ['Meta', 'r'], ['Alt', 'ArrowRight']];
    for (const chord of passed) await press(chord);
    const seen = await page.evaluate(() => ({kept: window.keptKeys, passed: window.passedKeys}));
    const modifiers = ['Control', 'Alt', 'Meta'];
    assert.deepEqual(
        seen.kept.filter((key) => !modifiers.includes(key)),
        kept.map((chord) => chord.join('+')).filter((key) => !modifiers.includes(key)),
        'these keys reached the browser');
    assert.deepEqual(
        seen.passed.filter(
            (key) =>
                !['Alt', 'Meta', 'Control', 'Control+Control', 'Alt+Alt', 'Meta+Meta'].includes(
                    key)),
        ['Alt+ArrowLeft', 'Alt+f', 'Meta+r', 'Alt+ArrowRight'], 'kept from the browser');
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
            krombixPage.program.abort('a fault for the test');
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
