// SPDX-License-Identifier: GPL-2.0-or-later
// What a save costs the web page with 1,000 files in its folder, beside the same save with one
// file (its floor: the least the page does for one save), in the same run: the longest time the
// page's main thread was held between the save's Enter and its commit (a message loop that
// notes the widest gap between its turns), and the main thread's busy time over the save.
// Also the first frame after navigation with 1,000 and 5,000 files against an empty folder,
// medians of runs that take turns. Prints one JSON object.
//   KROMBIX_WEB_SITE=build/web/site node bench/web_folder_figures.js
import * as web from '../tests/platform/web/harness.js';

const kSizes = [1, 1000];
const kSaves = 7;
const kFirstFrameSizes = [0, 1000, 5000];
const kFirstFrameRounds = 21;

const needs = await web.requirements({frameTool: false});
const server = await web.serveSite(needs.site);
const browser = await web.startBrowser(needs.puppeteer, needs.chromium, [
    '--autoplay-policy=no-user-gesture-required',
]);

const psave = [...web.right(web.kMenu.psave), 'Enter', 'text:saved.map'];

// Files of the size a save writes, under names of their own.
async function fillFolder(page, count) {
    await page.evaluate(async (count) => {
        const bytes = new TextEncoder().encode('63 31 7\r\n'.repeat(256));
        await window.krombixPage.folder.store.change((files) => {
            for (let i = 0; i < count; ++i)
                files.put(bytes, `file${String(i).padStart(4, '0')}.map`);
        });
    }, count);
}

// The first frame of each folder, each folder in a context of its own, one reload of each a round
// and each round in another order; a reload of each beforehand, so that every run is warm (the
// service worker in place).
async function firstFrames() {
    const pages = [];
    for (const size of kFirstFrameSizes) {
        const context = await browser.createBrowserContext();
        const {page} = await web.openPage(context, server.url);
        if (size > 0) await fillFolder(page, size);
        await page.reload();
        await web.waitForState(page, 'running');
        pages.push({size, context, page, runs: []});
    }
    for (let round = 0; round < kFirstFrameRounds; ++round) {
        for (let i = 0; i < pages.length; ++i) {
            const run = pages[(round + i) % pages.length];
            await run.page.reload();
            await web.waitForState(run.page, 'running');
            run.runs.push(await run.page.evaluate(() => window.krombixPage.firstFrameAt));
        }
    }
    const figures = {};
    for (const {size, context, page, runs} of pages) {
        figures[`files${size}`] = {
            listed: (await web.listedFiles(page)).length,
            firstFrameMs: web.median(runs),
            runs: runs.length,
        };
        await context.close();
    }
    const empty = figures.files0.firstFrameMs;
    for (const size of kFirstFrameSizes.slice(1))
        figures[`ratio${size}`] = figures[`files${size}`].firstFrameMs / empty;
    return figures;
}

// One save from its Enter to its commit; the prompt is already answered up to the Enter.
async function timeSave(page, session, probe) {
    await web.pressKeys(page, psave);
    if (probe) {
        await page.evaluate(() => {
            const gaps = (window.krombixBenchGaps = {widest: 0, running: true});
            const channel = new MessageChannel();
            let last = performance.now();
            channel.port1.onmessage = () => {
                const now = performance.now();
                gaps.widest = Math.max(gaps.widest, now - last);
                last = now;
                if (gaps.running) channel.port2.postMessage(0);
            };
            channel.port2.postMessage(0);
        });
    }
    const busy = async () => (await session.send('Performance.getMetrics'))
                                 .metrics.find((metric) => metric.name === 'TaskDuration')
                                 .value;
    const before = await busy();
    await web.pressKeys(page, ['Enter']);
    await web.folderSettled(page);
    const mainThreadMs = 1000 * (await busy() - before);
    const widestGapMs = probe ? await page.evaluate(() => {
        window.krombixBenchGaps.running = false;
        return window.krombixBenchGaps.widest;
    }) :
                                null;
    await web.pressKeys(page, web.left(web.kMenu.psave));
    return {mainThreadMs, widestGapMs};
}

try {
    const figures = {};
    for (const size of kSizes) {
        const context = await browser.createBrowserContext();
        const {page, errors} = await web.openPage(context, server.url);
        await fillFolder(page, size);
        await page.reload();
        await web.waitForState(page, 'running');
        const listed = (await web.listedFiles(page)).length;
        const session = await page.createCDPSession();
        await session.send('Performance.enable');
        const blocks = [];
        const busy = [];
        for (let i = 0; i < kSaves; ++i) {
            blocks.push((await timeSave(page, session, true)).widestGapMs);
            busy.push((await timeSave(page, session, false)).mainThreadMs);
        }
        figures[size] = {
            listed,
            saveBlockMs: web.median(blocks),
            saveBlockMaxMs: Math.max(...blocks),
            saveMainThreadMs: web.median(busy),
            errors,
        };
        await context.close();
    }
    const [floor, big] = kSizes.map((size) => figures[size]);
    console.log(JSON.stringify({
        firstFrame: await firstFrames(),
        ...Object.fromEntries(kSizes.map((size) => [`files${size}`, figures[size]])),
        blockRatio: big.saveBlockMs / floor.saveBlockMs,
        mainThreadRatio: big.saveMainThreadMs / floor.saveMainThreadMs,
    }));
} finally {
    await browser.close();
    server.close();
}
