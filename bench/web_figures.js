// SPDX-License-Identifier: GPL-2.0-or-later
// The web page's speed figures, measured in headless Chromium against a local server: first
// frame after navigation (warm cache, with the service worker and without), key to canvas
// updated, recolouring the fractal preview beside its floor, page weight (what the page fetches
// for its first frame), and processor use while idle. The first frame, key to canvas and weight
// each beside the page's floor in the same run (the floor folder of a web build with
// KROMBIX_BUILD_BENCH: an empty module
// linked with the page's flags, on a page that draws a 16 x 16 rectangle at each key), the pages
// taking turns. Prints one JSON object.
//   KROMBIX_WEB_SITE=build/web/site [KROMBIX_WEB_FLOOR=build/web/floor] node bench/web_figures.js
import {readFileSync} from 'node:fs';
import path from 'node:path';
import {brotliCompressSync, constants} from 'node:zlib';

import * as web from '../tests/platform/web/harness.js';

import {secondsBetween} from './processor_time.js';

const kNavigations = 20;
const kKeys = 200;
const kIdleSeconds = 10;

const needs = await web.requirements({frameTool: false});
const floorSite = process.env.KROMBIX_WEB_FLOOR ?? path.join(needs.site, '..', 'floor');
const server = await web.serveSite(needs.site);
const floorServer = await web.serveSite(floorSite);
const browser = await web.startBrowser(needs.puppeteer, needs.chromium);
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

const percentOfCore = (seconds) => (100 * seconds) / kIdleSeconds;
const mean = (values) => values.reduce((sum, value) => sum + value, 0) / values.length;

async function idleFigures(page) {
    const session = await page.createCDPSession();
    await session.send('Performance.enable');
    const metrics = async () => Object.fromEntries(
        (await session.send('Performance.getMetrics')).metrics.map((m) => [m.name, m.value]));
    const browserSession = await browser.target().createCDPSession();
    const processes = async () =>
        (await browserSession.send('SystemInfo.getProcessInfo')).processInfo;
    const before = {metrics: await metrics(), processes: await processes()};
    await sleep(kIdleSeconds * 1000);
    const after = {metrics: await metrics(), processes: await processes()};
    return {
        scriptMs: 1000 * (after.metrics.ScriptDuration - before.metrics.ScriptDuration),
        mainThreadPercent: percentOfCore(after.metrics.TaskDuration - before.metrics.TaskDuration),
        rendererPercent:
            percentOfCore(secondsBetween(before.processes, after.processes, 'renderer')),
    };
}

// The scripts and WebAssembly that a page fetched before its first frame, seen by a fresh page
// with nothing cached: the formats module, fetched on first use, and the service worker, which
// the page registers after its first frame, are not among them.
async function firstFrameFiles(url) {
    const context = await browser.createBrowserContext();
    try {
        const tab = await context.newPage();
        await tab.goto(url);
        await web.waitForState(tab, 'running');
        const names = await tab.evaluate(
            () => performance.getEntriesByType('resource')
                      .filter((entry) => entry.startTime <= window.krombixPage.firstFrameAt)
                      .map((entry) => new URL(entry.name).pathname.split('/').pop()));
        return [...new Set(names)].filter((name) => /\.(js|wasm)$/.test(name)).sort();
    } finally {
        await context.close();
    }
}

// Files of a site: bytes as they are and as brotli gives them.
function weightOf(site, files) {
    const bytes = files.map((file) => readFileSync(path.join(site, file)));
    const brotli = (data) => brotliCompressSync(data, {
                                 params: {[constants.BROTLI_PARAM_QUALITY]: 11},
                             }).length;
    return {
        bytes: bytes.reduce((sum, data) => sum + data.length, 0),
        brotli: bytes.reduce((sum, data) => sum + brotli(data), 0),
    };
}

// Up, one key at a time, each after the frame of the one before.
async function keyToFrame(page) {
    await page.evaluate(() => (window.krombixPage.keyToFrameMs.length = 0));
    for (let i = 1; i <= kKeys; ++i) {
        await page.keyboard.press('ArrowUp');
        await page.waitForFunction(
            (count) => window.krombixPage.keyToFrameMs.length >= count, {polling: 'raf'}, i);
    }
    return page.evaluate(() => window.krombixPage.keyToFrameMs);
}

try {
    const {page, errors} = await web.openPage(browser, server.url);
    const floor = await browser.newPage();
    await floor.goto(floorServer.url);
    await web.waitForState(floor, 'running');

    // The first visits filled the caches and installed the service worker; each later
    // navigation starts its clock anew. Beside it, in the same run and turn about, a page that
    // bypasses the worker and gets the same files from the browser's warm HTTP cache, and the
    // floor.
    await page.evaluate(() => navigator.serviceWorker.ready);
    const bypassing = await browser.newPage();
    await bypassing.setBypassServiceWorker(true);
    const firstFrames = [], firstFramesWithoutWorker = [], floorFirstFrames = [];
    for (let i = 0; i < kNavigations; ++i) {
        for (const [tab, url, times] of [
                 [page, server.url, firstFrames], [bypassing, server.url, firstFramesWithoutWorker],
                 [floor, floorServer.url, floorFirstFrames]]) {
            await tab.goto(url);
            await web.waitForState(tab, 'running');
            times.push(await tab.evaluate(() => window.krombixPage.firstFrameAt));
        }
    }
    const controlled = await page.evaluate(() => navigator.serviceWorker.controller !== null);
    await bypassing.close();

    // Each page's keys while it is the one in front. Each key changes the table, so the
    // preview is recoloured after each once its counts are there.
    await page.bringToFront();
    await page.waitForFunction(
        () => window.krombixPage.paletteView.preview.complete, {timeout: 30000});
    await page.evaluate(() => (window.krombixPage.paletteView.preview.recolourMs.length = 0));
    const keyTimes = await keyToFrame(page);
    await page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 0)));
    const recolour = await page.evaluate(() => window.krombixPage.paletteView.preview.recolourMs);
    // The floor of a recolouring: the same pixels filled from a ready table of colours and put
    // on a canvas of the same size, as often.
    const recolourFloor = await page.evaluate((times) => {
        const preview = window.krombixPage.paletteView.preview;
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
    await floor.bringToFront();
    const floorKeyTimes = await keyToFrame(floor);
    await floor.close();
    await page.bringToFront();

    // Idle, once the keys' after-work (collection, the last frames) is over: the page's own
    // script and main-thread time, and its renderer's processor time beside an empty page's.
    await sleep(5000);
    const idle = await idleFigures(page);
    await page.close();
    const empty = await browser.newPage();
    await empty.goto('data:text/html,<title>empty</title>');
    await sleep(5000);
    const emptyIdle = await idleFigures(empty);

    const pageFiles = await firstFrameFiles(server.url);
    const floorFiles = await firstFrameFiles(floorServer.url);
    const weight = weightOf(needs.site, pageFiles), floorWeight = weightOf(floorSite, floorFiles);
    const formats =
        weightOf(needs.site, ['palette_worker.js', 'krombix_formats.js', 'krombix_formats.wasm']);
    console.log(JSON.stringify({
        firstFrameMs: web.median(firstFrames),
        firstFrameWithoutWorkerMs: web.median(firstFramesWithoutWorker),
        firstFrameWorkerRatio: web.median(firstFrames) / web.median(firstFramesWithoutWorker),
        controlledByWorker: controlled,
        floorFirstFrameMs: web.median(floorFirstFrames),
        firstFrameSpreadMs: [Math.min(...firstFrames), Math.max(...firstFrames)],
        keyToFrameMs: web.median(keyTimes),
        floorKeyToFrameMs: web.median(floorKeyTimes),
        // The page's clock moves in steps of 0.1 ms: the means tell apart what the medians
        // round to the same step.
        keyToFrameMeanMs: mean(keyTimes),
        floorKeyToFrameMeanMs: mean(floorKeyTimes),
        keyToFrameMaxMs: Math.max(...keyTimes),
        keys: keyTimes.length,
        recolourMs: web.median(recolour),
        recolourFloorMs: web.median(recolourFloor),
        recolourings: recolour.length,
        pageWeightKB: weight.bytes / 1024,
        pageWeightBrotliKB: weight.brotli / 1024,
        floorWeightBrotliKB: floorWeight.brotli / 1024,
        pageWeightFiles: pageFiles,
        floorWeightFiles: floorFiles,
        formatsModuleKB: formats.bytes / 1024,
        formatsModuleBrotliKB: formats.brotli / 1024,
        idleScriptMs: idle.scriptMs,
        idleMainThreadPercent: idle.mainThreadPercent,
        idleRendererPercent: idle.rendererPercent,
        emptyPageRendererPercent: emptyIdle.rendererPercent,
        errors,
    }));
} finally {
    await browser.close();
    server.close();
    floorServer.close();
}
