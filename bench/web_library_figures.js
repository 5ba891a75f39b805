// SPDX-License-Identifier: GPL-2.0-or-later
// The library's figures: what a first frame fetches and how soon it comes (median over
// navigations, turn about with a site without the library when KROMBIX_WEB_BASE names one, as
// its floor), and a search of all its palettes from the find field's input to the frame after
// the rows have changed (median per query), beside its floor, the same names filtered by a plain
// substring test in the same page. Prints one JSON object.
//   KROMBIX_WEB_SITE=build/web/site [KROMBIX_WEB_BASE=other/site] node bench/web_library_figures.js
import * as web from '../tests/platform/web/harness.js';

const kNavigations = 20;
const kSearches = 25;
const kQueries = ['fire', 'a', 'blue', 'sea-b', 'zzz', ''];
const kLibraryFile = 'palette_library.bin';

const needs = await web.requirements({frameTool: false});
const server = await web.serveSite(needs.site);
const base =
    process.env.KROMBIX_WEB_BASE ? await web.serveSite(process.env.KROMBIX_WEB_BASE) : null;
const browser = await web.startBrowser(needs.puppeteer, needs.chromium);

async function firstFrames(tab, url) {
    const times = [];
    for (let i = 0; i < kNavigations; ++i) {
        await tab.goto(url);
        await web.waitForState(tab, 'running');
        times.push(await tab.evaluate(() => window.krombixPage.firstFrameAt));
    }
    return web.median(times);
}

async function searchFigures(page) {
    await (await page.waitForSelector('#library-toggle')).click();
    await page.waitForSelector('#library-rows .library-row', {timeout: 20000});
    return page.evaluate(async (queries, searches) => {
        const field = document.getElementById('library-find');
        const names = window.krombixPage.library.palettes.map((palette) => palette.name);
        const median = (values) => values.sort((a, b) => a - b)[values.length >> 1];
        const afterFrame = () =>
            new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
        const figures = {palettes: names.length, queries: {}};
        for (const query of queries) {
            const search = [];
            const floor = [];
            for (let i = 0; i < searches; ++i) {
                field.value = i % 2 ? '' : query;  // each search changes what is shown
                let start = performance.now();
                field.dispatchEvent(new Event('input'));
                await afterFrame();
                if (i % 2 === 0) search.push(performance.now() - start);
                start = performance.now();
                const wanted = query.toLowerCase();
                names.filter((name) => name.toLowerCase().includes(wanted));
                await afterFrame();
                if (i % 2 === 0) floor.push(performance.now() - start);
            }
            figures.queries[query] = {searchMs: median(search), floorMs: median(floor)};
        }
        const slowest = Object.values(figures.queries).sort((a, b) => b.searchMs - a.searchMs)[0];
        return {...figures, slowestSearchMs: slowest.searchMs, itsFloorMs: slowest.floorMs};
    }, kQueries, kSearches);
}

try {
    const figures = {};
    const context = await browser.createBrowserContext();
    const tab = await context.newPage();
    await tab.goto(server.url);
    await web.waitForState(tab, 'running');
    figures.firstFrameFetchesLibrary = await tab.evaluate(
        (name) =>
            performance.getEntriesByType('resource').some((entry) => entry.name.endsWith(name)),
        kLibraryFile);
    const baseTab = base ? await (await browser.createBrowserContext()).newPage() : null;
    if (baseTab) {
        await baseTab.goto(base.url);
        await web.waitForState(baseTab, 'running');
    }
    const with_ = [];
    const without = [];
    for (let round = 0; round < 2; ++round) {
        with_.push(await firstFrames(tab, server.url));
        if (baseTab) without.push(await firstFrames(baseTab, base.url));
    }
    figures.firstFrameMs = web.median(with_);
    if (baseTab) figures.firstFrameWithoutLibraryMs = web.median(without);
    figures.search = await searchFigures(tab);
    console.log(JSON.stringify(figures, null, 2));
} finally {
    await browser.close();
    server.close();
    base?.close();
}
