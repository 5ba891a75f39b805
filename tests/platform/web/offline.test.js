// SPDX-License-Identifier: GPL-2.0-or-later
// The page as an app: after one visit it starts with the network cut, Chromium finds it
// installable, a new build served over the old one replaces every file of its cache and reaches
// every tab without mixing with the old one, and a damaged file in the cache is named on the
// page.
import assert from 'node:assert/strict';
import {spawnSync} from 'node:child_process';
import * as fs from 'node:fs';
import {tmpdir} from 'node:os';
import path from 'node:path';
import {after, test} from 'node:test';
import {fileURLToPath} from 'node:url';

import * as web from './harness.js';

const needs = await web.requirements({frameTool: false});
const browser = await web.startBrowser(needs.puppeteer, needs.chromium);
const sites = fs.mkdtempSync(path.join(tmpdir(), 'krombix-offline-'));
const servers = [];
after(async () => {
    for (const server of servers) server.close();
    await browser.close();
    fs.rmSync(sites, {recursive: true, force: true});
});

const kWebSource =
    path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../../src/platform/web');

async function serve(site) {
    const server = await web.serveSite(site);
    servers.push(server);
    return server;
}

// A copy of the site that a test may change and rebuild.
function copySite(name) {
    const folder = path.join(sites, name);
    fs.cpSync(needs.site, folder, {recursive: true});
    return folder;
}

// The site's service worker written again for its files, as the build does: the files that the
// build's worker lists.
function rewriteWorker(site) {
    const worker = fs.readFileSync(path.join(site, 'service_worker.js'), 'utf8');
    const names = [...worker.matchAll(/^ +'([^']+)',$/gm)].map((match) => match[1]);
    const list = `${site}-files.txt`;
    fs.writeFileSync(list, `${names.join('\n')}\n`);
    const result = spawnSync(process.env.CMAKE ?? 'cmake', [
        `-DSITE=${site}`,
        `-DSITE_LIST=${list}`,
        `-DTEMPLATE=${path.join(kWebSource, 'page/service_worker.js')}`,
        '-P',
        path.join(kWebSource, 'site_worker.cmake'),
    ]);
    if (result.error || result.status !== 0)
        throw new Error(`site_worker.cmake failed: ${result.error ?? result.stderr}`);
}

// Waits until the page is run by an active service worker, whose cache is then complete.
async function waitForWorker(page) { await page.evaluate(() => navigator.serviceWorker.ready); }

// The page's caches: each name with its files' bytes (base64) by file name.
async function cachedFiles(page) {
    return page.evaluate(async () => {
        const result = {};
        for (const name of await caches.keys()) {
            const cache = await caches.open(name);
            result[name] = {};
            for (const request of await cache.keys()) {
                const bytes = new Uint8Array(await (await cache.match(request)).arrayBuffer());
                let text = '';
                for (let i = 0; i < bytes.length; i += 0x8000)
                    text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
                result[name][new URL(request.url).pathname.slice(1)] = btoa(text);
            }
        }
        return result;
    });
}

test('after one visit the page starts with the network cut', async () => {
    const server = await serve(needs.site);
    const {page, errors} = await web.openPage(browser, server.url);
    await waitForWorker(page);
    const session = await page.createCDPSession();
    await session.send('Network.enable');
    await session.send(
        'Network.emulateNetworkConditions',
        {offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1});
    server.close();
    await page.reload();
    await web.waitForState(page, 'running');
    assert.ok(await page.evaluate(() => window.krombixPage.framesPresented > 0));
    assert.deepEqual(errors, []);
    await page.close();
});

test('Chromium finds the page installable', async () => {
    const server = await serve(needs.site);
    const {page, errors} = await web.openPage(browser, server.url);
    await waitForWorker(page);
    const session = await page.createCDPSession();
    const {installabilityErrors} = await session.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, []);
    const manifest = await session.send('Page.getAppManifest');
    assert.deepEqual(manifest.errors, []);
    assert.match(await page.$eval('link[rel=icon]', (link) => link.href), /icon-32\.png$/);
    assert.ok(await page.$eval('meta[name=description]', (meta) => meta.content));
    assert.ok(await page.$eval('meta[name=theme-color]', (meta) => meta.content));
    assert.deepEqual(errors, []);
    await page.close();
});

test('a new build served over the old one replaces every file of the cache', async () => {
    const site = copySite('rebuilt');
    const server = await serve(site);
    const {page, errors} = await web.openPage(browser, server.url);
    await waitForWorker(page);
    const old = await cachedFiles(page);
    assert.equal(Object.keys(old).length, 1, `caches: ${Object.keys(old)}`);

    // The new build: other program files, other page files, a new worker.
    for (const file of ['krombix.js', 'page.css', 'index.html'])
        fs.appendFileSync(
            path.join(site, file), file.endsWith('.html') ? '\n<!-- 2 -->\n' : '\n/* 2 */\n');
    rewriteWorker(site);
    // Built later than the first visit, as the server's Last-Modified tells to the second.
    const later = new Date(Date.now() + 5000);
    for (const file of ['krombix.js', 'page.css', 'index.html', 'service_worker.js'])
        fs.utimesSync(path.join(site, file), later, later);
    await page.reload();
    await web.waitForState(page, 'running');
    await page.waitForSelector('#update', {visible: true, timeout: 10000});
    await Promise.all([page.waitForNavigation(), page.click('#update-now')]);
    await web.waitForState(page, 'running');

    const now = await cachedFiles(page);
    const names = Object.keys(now);
    assert.equal(names.length, 1, `caches: ${names}`);
    assert.ok(!(names[0] in old), 'the cache is the old one');
    // The compressed copies beside the files are for servers that send them instead; the
    // palette library and its licences are kept only once the page has fetched them.
    const late = ['service_worker.js', 'palette_library.bin', 'copyright.txt', 'GPL-3.txt'];
    const files = fs.readdirSync(site).filter((f) => !/\.(gz|br)$/.test(f)).sort();
    assert.deepEqual(Object.keys(now[names[0]]).sort(), files.filter((f) => !late.includes(f)));
    for (const file of Object.keys(now[names[0]])) {
        assert.equal(
            now[names[0]][file], fs.readFileSync(path.join(site, file)).toString('base64'),
            `${file} in the cache is not the new build's`);
    }
    assert.match(
        await page.evaluate(() => fetch('krombix.js').then((r) => r.text())), /\/\* 2 \*\/\n$/);
    assert.deepEqual(errors, []);
    await page.close();
});

// What a page fetched for its document and its workers: each file's name and body size.
async function fetchedSizes(page) {
    const sizes = [];
    for (const context of [page, ...page.workers()]) {
        sizes.push(...await context.evaluate(
            () => [...performance.getEntriesByType('navigation'),
                   ...performance.getEntriesByType('resource')]
                      .map(
                          (entry) =>
                              [new URL(entry.name).pathname.split('/').pop() || 'index.html',
                               entry.decodedBodySize])));
    }
    return sizes;
}

// A WebAssembly section that no one reads, which makes the file another build's and still valid.
function customSection(name) {
    const bytes = Buffer.from(name);
    return Buffer.concat([Buffer.from([0, bytes.length + 1, bytes.length]), bytes]);
}

test('an update in one tab reloads the others, and no page runs two builds\' files', async () => {
    const site = copySite('two-tabs');
    const server = await serve(site);
    const gpl = path.join(sites, 'two.gpl');
    fs.writeFileSync(gpl, 'GIMP Palette\nName: two\n1 2 3\n4 5 6\n');
    const tabs = [];
    for (let i = 0; i < 3; ++i) {
        // The tab with edits asks before it is left, which is right for it.
        const opened =
            await web.openPage(browser, server.url, {answer: (dialog) => dialog.accept()});
        await waitForWorker(opened.page);
        tabs.push(opened);
    }
    await web.pressKeys(tabs[2].page, ['Up']);
    const changed = [
        'index.html', 'page.js', 'palette_worker.js', 'krombix.js', 'krombix_formats.js',
        'krombix.wasm', 'krombix_formats.wasm'
    ].filter((name) => fs.existsSync(path.join(site, name)));
    const sizeIn = (name) => fs.statSync(path.join(site, name)).size;
    const sizesA = Object.fromEntries(changed.map((name) => [name, sizeIn(name)]));
    for (const name of changed) {
        const more = name.endsWith('.wasm') ? customSection('build B') :
            name.endsWith('.html')          ? '\n<!-- build B -->\n' :
                                              '\n/* build B */\n';
        fs.appendFileSync(path.join(site, name), more);
    }
    rewriteWorker(site);
    const later = new Date(Date.now() + 5000);
    for (const name of [...changed, 'service_worker.js'])
        fs.utimesSync(path.join(site, name), later, later);
    const sizesB = Object.fromEntries(changed.map((name) => [name, sizeIn(name)]));
    // The first tab is the site's first visit, which the worker took over once it was ready.
    const [other, tab, withEdits] = tabs.map((opened) => opened.page);
    for (const page of [other, withEdits]) await page.evaluate(() => (window.beforeUpdate = true));

    // The other two stay in the background, where animation frames stop: they are looked at by
    // timers.
    const shown = (page, test, ...rest) =>
        page.waitForFunction(test, {timeout: 10000, polling: 100}, ...rest);
    await tab.bringToFront();
    await tab.reload();
    await web.waitForState(tab, 'running');
    // Looked for at once, rather than whenever the browser next looks by itself.
    await tab.evaluate(async () => (await navigator.serviceWorker.getRegistration()).update());
    await shown(tab, () => !document.getElementById('update').hidden);
    await Promise.all([tab.waitForNavigation(), tab.click('#update-now')]);
    await web.waitForState(tab, 'running');
    // The other tab reloads by itself; the one with edits says why it does not.
    await shown(other, () => !window.beforeUpdate && window.krombixPage?.state === 'running')
        .catch(() => {});
    await shown(withEdits, () => !document.getElementById('updated-elsewhere').hidden)
        .catch(() => {});
    // A conversion in each: the formats module is fetched after the update.
    for (const page of tabs.map((opened) => opened.page)) {
        await (await page.$('#map-input')).uploadFile(gpl);
        await shown(
            page,
            () => /^two\.gpl: (?!reading)/.test(
                document.getElementById('convert-status').textContent));
    }
    for (const [i, page] of tabs.map((opened) => opened.page).entries()) {
        const builds = new Set();
        for (const [name, size] of await fetchedSizes(page)) {
            if (size === sizesA[name])
                builds.add('A');
            else if (size === sizesB[name])
                builds.add('B');
        }
        assert.equal(
            builds.size, 1,
            `tab ${i + 1} ran files of builds ${[...builds]}: ${
                JSON.stringify(await fetchedSizes(page))}`);
    }
    assert.deepEqual(
        await other.evaluate(() => window.beforeUpdate), undefined, 'the other tab did not reload');
    assert.equal(
        await withEdits.evaluate(() => window.beforeUpdate), true,
        'the tab with edits reloaded without asking');
    assert.match(
        await withEdits.$eval('#convert-status', (line) => line.textContent),
        /updated since this page was loaded/);
    for (const {page, errors} of tabs) {
        assert.deepEqual(errors, []);
        await page.close();
    }
});

test('a damaged file in the cache is named on the page, and a fresh copy runs', async (t) => {
    // The formats module and its worker are fetched when a palette file is first converted.
    const damages = [
        ['krombix.js', 'cut off', 'text/javascript', 'var Module = {;'],
        ['krombix.js', 'ending before the program starts', 'text/javascript', 'Module.gone();'],
        ['krombix.wasm', 'not WebAssembly', 'application/wasm', '\0asm not WebAssembly'],
        ['screen.js', 'cut off', 'text/javascript', 'export class Screen {'],
        ['palette_worker.js', 'cut off', 'text/javascript', 'self.onmessage = ('],
        ['krombix_formats.js', 'cut off', 'text/javascript', 'var krombixFormats = ('],
        ['krombix_formats.wasm', 'not WebAssembly', 'application/wasm', 'not WebAssembly'],
    ];
    const gpl = path.join(sites, 'one.gpl');
    fs.writeFileSync(gpl, 'GIMP Palette\nName: one\n1 2 3\n');
    const convert = async (page) => {
        await (await page.$('#map-input')).uploadFile(gpl);
        await page.waitForFunction(
            () => /^one\.gpl: (?!reading)/.test(
                document.getElementById('convert-status').textContent),
            {timeout: 5000});
        return page.$eval('#convert-status', (line) => line.textContent);
    };
    for (const [file, why, type, bytes] of damages) {
        await t.test(`${file}, ${why}`, async () => {
            const later =
                ['palette_worker.js', 'krombix_formats.js', 'krombix_formats.wasm'].includes(file);
            const server = await serve(needs.site);
            const {page, errors} = await web.openPage(browser, server.url);
            await waitForWorker(page);
            await page.evaluate(async (file, type, bytes) => {
                for (const name of await caches.keys()) {
                    await (await caches.open(name)).put(file, new Response(bytes, {
                                                            headers: {'Content-Type': type}
                                                        }));
                }
            }, file, type, bytes);
            await page.reload();
            if (later) {
                await web.waitForState(page, 'running');
                assert.match(
                    await convert(page),
                    new RegExp(
                        `^one\\.gpl: ${file} was fetched but cannot be read or run; nothing`));
            }
            await page.waitForFunction(
                () => !document.getElementById('site-broken').hidden, {timeout: 5000});
            assert.equal(await page.$eval('#site-broken-file', (name) => name.textContent), file);
            assert.equal(await page.$eval('#loading', (line) => line.checkVisibility()), false);
            assert.equal(await page.$eval('#fetch-failed', (notice) => notice.hidden), true);
            await Promise.all([page.waitForNavigation(), page.click('#reload-from-network')]);
            await web.waitForState(page, 'running');
            if (later) assert.match(await convert(page), /^one\.gpl: made 1 MAP file/);
            if (later) assert.deepEqual(errors, []);
            await page.close();
        });
    }
});
