// SPDX-License-Identifier: GPL-2.0-or-later
// The web page's speed figures, measured in headless Chromium against a local server: first
// frame after navigation (warm cache, with the service worker and without), key to canvas
// updated, recolouring the fractal preview beside its floor, page weight, and processor use
// while idle. Prints one JSON object.
//   KROMBIX_WEB_SITE=build/web/site node bench/web_figures.js
import {readdirSync, statSync} from 'node:fs';
import path from 'node:path';

import * as web from '../tests/platform/web/harness.js';

const kNavigations = 20;
const kKeys = 200;
const kIdleSeconds = 10;

const needs = await web.requirements({frameTool: false});
const server = await web.serveSite(needs.site);
const browser = await web.startBrowser(needs.puppeteer, needs.chromium);
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

const percentOfCore = (seconds) => (100 * seconds) / kIdleSeconds;

async function idleFigures(page) {
    const session = await page.createCDPSession();
    await session.send('Performance.enable');
    const metrics = async () => Object.fromEntries(
        (await session.send('Performance.getMetrics')).metrics.map((m) => [m.name, m.value]));
    const browserSession = await browser.target().createCDPSession();
    const rendererSeconds = async () => {
        const {processInfo} = await browserSession.send('SystemInfo.getProcessInfo');
        return processInfo.filter((p) => p.type === 'renderer')
            .reduce((sum, p) => sum + p.cpuTime, 0);
    };
    const before = {metrics: await metrics(), renderer: await rendererSeconds()};
    await sleep(kIdleSeconds * 1000);
    const after = {metrics: await metrics(), renderer: await rendererSeconds()};
    return {
        scriptMs: 1000 * (after.metrics.ScriptDuration - before.metrics.ScriptDuration),
        mainThreadPercent: percentOfCore(after.metrics.TaskDuration - before.metrics.TaskDuration),
        rendererPercent: percentOfCore(after.renderer - before.renderer),
    };
}

try {
    const {page, errors} = await web.openPage(browser, server.url);

    // The first visit filled the cache and installed the service worker; each later navigation
    // starts its clock anew. Beside it, in the same run and turn about, a page that bypasses
    // the worker and gets the same files from the browser's warm HTTP cache.
    await page.evaluate(() => navigator.serviceWorker.ready);
    const bypassing = await browser.newPage();
    await bypassing.setBypassServiceWorker(true);
    const firstFrames = [];
    const firstFramesWithoutWorker = [];
    for (let i = 0; i < kNavigations; ++i) {
        for (const [tab, times] of [[page, firstFrames], [bypassing, firstFramesWithoutWorker]]) {
            await tab.goto(server.url);
            await web.waitForState(tab, 'running');
            times.push(await tab.evaluate(() => window.krombixPage.firstFrameAt));
        }
    }
    const controlled = await page.evaluate(() => navigator.serviceWorker.controller !== null);
    await bypassing.close();

    // Up on red, one key at a time, each after the frame of the one before. Each changes the
    // table, so the preview is recoloured after each once its counts are there.
    await page.waitForFunction(
        () => window.krombixPaletteView.preview.counts !== null, {timeout: 30000});
    await page.evaluate(() => (window.krombixPaletteView.preview.recolourMs.length = 0));
    await page.evaluate(() => (window.krombixPage.keyToFrameMs.length = 0));
    for (let i = 1; i <= kKeys; ++i) {
        await page.keyboard.press('ArrowUp');
        await page.waitForFunction(
            (count) => window.krombixPage.keyToFrameMs.length >= count, {polling: 'raf'}, i);
    }
    const keyToFrame = await page.evaluate(() => window.krombixPage.keyToFrameMs);
    await page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 0)));
    const recolour = await page.evaluate(() => window.krombixPaletteView.preview.recolourMs);
    // The floor of a recolouring: the same pixels filled from a ready table of colours and put
    // on a canvas of the same size, as often.
    const recolourFloor = await page.evaluate((times) => {
        const preview = window.krombixPaletteView.preview;
        const canvas = document.createElement('canvas');
        canvas.width = preview.canvas.width;
        canvas.height = preview.canvas.height;
        document.body.append(canvas);
        const context = canvas.getContext('2d');
        const image = context.createImageData(canvas.width, canvas.height);
        const pixels = new Uint32Array(image.data.buffer);
        const entries = preview.entries;
        const colours = Uint32Array.from(preview.colours);
        const spent = [];
        for (let k = 0; k < times; ++k) {
            colours[1 + k % 255] ^= 0x010101;
            const start = performance.now();
            for (let i = 0; i < pixels.length; ++i) pixels[i] = colours[entries[i]];
            context.putImageData(image, 0, 0);
            spent.push(performance.now() - start);
        }
        canvas.remove();
        return spent;
    }, kKeys);

    // Idle, once the keys' after-work (collection, the last frames) is over: the page's own
    // script and main-thread time, and its renderer's processor time beside an empty page's.
    await sleep(5000);
    const idle = await idleFigures(page);
    await page.close();
    const empty = await browser.newPage();
    await empty.goto('data:text/html,<title>empty</title>');
    await sleep(5000);
    const emptyIdle = await idleFigures(empty);

    // Every script of the site, the page's own beside emscripten's, and the WebAssembly.
    const weight = readdirSync(needs.site)
                       .filter((file) => /\.(js|wasm)$/.test(file))
                       .map((file) => statSync(path.join(needs.site, file)).size)
                       .reduce((a, b) => a + b, 0);
    console.log(JSON.stringify({
        firstFrameMs: web.median(firstFrames),
        firstFrameWithoutWorkerMs: web.median(firstFramesWithoutWorker),
        firstFrameWorkerRatio: web.median(firstFrames) / web.median(firstFramesWithoutWorker),
        controlledByWorker: controlled,
        keyToFrameMs: web.median(keyToFrame),
        keyToFrameMaxMs: Math.max(...keyToFrame),
        keys: keyToFrame.length,
        recolourMs: web.median(recolour),
        recolourFloorMs: web.median(recolourFloor),
        recolourings: recolour.length,
        pageWeightKB: weight / 1024,
        idleScriptMs: idle.scriptMs,
        idleMainThreadPercent: idle.mainThreadPercent,
        idleRendererPercent: idle.rendererPercent,
        emptyPageRendererPercent: emptyIdle.rendererPercent,
        errors,
    }));
} finally {
    await browser.close();
    server.close();
}
