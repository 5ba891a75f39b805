// SPDX-License-Identifier: GPL-2.0-or-later
// The strip's Library panel: its palettes fetched only when it is first opened and kept offline
// from then on, found by name, each loaded through a MAP file of the folder into the editor
// with the table that the converter reads from its source; files of several palettes kept once
// as collections, a MAP file made only for a palette loaded; every name made short.
import assert from 'node:assert/strict';
import {spawnSync} from 'node:child_process';
import {mkdtempSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import path from 'node:path';
import {after, test} from 'node:test';

import * as web from './harness.js';

const needs = await web.requirements({frameTool: false});
const converter = process.env.KROMBIX_CONVERT;
const server = await web.serveSite(needs.site);
const browser = await web.startBrowser(needs.puppeteer, needs.chromium);
const scratch = mkdtempSync(path.join(tmpdir(), 'krombix-web-library-'));
after(async () => {
    await browser.close();
    server.close();
    rmSync(scratch, {recursive: true, force: true});
});

const kLibraryFile = 'palette_library.bin';
const kFlames = '/usr/share/flam3/flam3-palettes.xml';
const kGimp = '/usr/share/gimp/2.0';
// A few of each package's palettes, by their source files.
const kSamples = [
    [kFlames, 'south-sea-bather'],
    [kFlames, 'fire-dragon'],
    [kFlames, 'Summer_Fire'],
    [`${kGimp}/palettes/Bears.gpl`],
    [`${kGimp}/palettes/Coldfire.gpl`],
    [`${kGimp}/palettes/Web.gpl`],
    [`${kGimp}/gradients/Burning_Paper.ggr`],
    [`${kGimp}/gradients/Abstract_1.ggr`],
    [`${kGimp}/gradients/Flare_Glow_Radial_2.ggr`],
];

async function openFreshPage() {
    const context = await browser.createBrowserContext();
    const opened = await web.openPage(context, server.url);
    return {...opened, context};
}

async function fetchedNames(page) {
    return page.evaluate(
        () => performance.getEntriesByType('resource')
                  .map((entry) => new URL(entry.name).pathname.split('/').pop()));
}

function converted(args) {
    const result = spawnSync(converter, args, {encoding: 'latin1'});
    assert.equal(result.status, 0, `krombix-convert ${args.join(' ')}: ${result.stderr}`);
    return result.stdout;
}

// A stored MAP component as the editor holds it: on the register's 0..63, in 8 bits.
function screenLevel(stored) {
    const level = Math.min(63, Math.max(0, Math.round(stored * 63 / 255)));
    return Math.floor((level * 255 + 31) / 63);
}

// The working table the converter's MAP file of the palette gives once loaded.
function convertersTable(source, name) {
    const file = path.join(scratch, 'native.map');
    converted(['--palette', name, source, file]);
    const table = [];
    for (const line of readFileSync(file, 'latin1').split('\r\n').slice(0, 256))
        table.push(...line.split(' ').map(Number).map(screenLevel));
    return table;
}

// The rows in sight, by the names a screen reader gives them.
async function rowNames(page) {
    const tree = await page.accessibility.snapshot(
        {root: await page.$('#library-rows'), interestingOnly: false});
    const names = [];
    const visit = (node) => {
        if (node.role === 'button') names.push(node.name);
        for (const child of node.children ?? []) visit(child);
    };
    visit(tree);
    return names;
}

async function find(page, text) {
    const field = await page.$('aria/Find a palette');
    await field.click({clickCount: 3});
    await page.keyboard.press('Backspace');
    await field.type(text);
}

// A tap on the row of that name, once the editor waits at its menu bar; resolves once the
// working table is the one expected.
async function loadRow(page, name, table) {
    await page.waitForFunction(() => window.krombixPage.atMenuBar, {timeout: 10000});
    const row = await page.waitForSelector(`aria/${name}[role="button"]`, {timeout: 5000});
    await row.click();
    await page
        .waitForFunction(
            (table) => window.krombixPage.paletteView.read()?.table.every((v, i) => v === table[i]),
            {timeout: 10000, polling: 50}, table)
        .catch(async () => {
            const status = await page.$eval('#library-status', (line) => line.textContent);
            assert.fail(`${name}: the working table is not the converter's (${status})`);
        });
}

async function openLibrary(page) {
    await (await page.waitForSelector('#library-toggle')).click();
    await page.waitForSelector('#library-rows .library-row', {timeout: 20000});
}

test(
    'the library comes with its first opening; a palette found and tapped loads as the converter reads it',
    async (t) => {
        if (!converter) return t.skip('KROMBIX_CONVERT does not name the converter');
        const {page, errors, context} = await openFreshPage();
        assert.ok(
            !(await fetchedNames(page)).includes(kLibraryFile), 'fetched for the first frame');
        // With nothing loaded the strip leads with the way in.
        const offer = await page.waitForSelector('aria/Start from a palette[role="button"]');
        assert.equal(
            await page.$eval('#strip', (strip) => strip.querySelector('button:not([hidden])').id),
            'start-from-palette');
        await offer.click();
        await page.waitForSelector('#library-rows .library-row', {timeout: 20000});
        assert.equal(await page.evaluate(() => document.activeElement.id), 'library-find');
        assert.equal((await fetchedNames(page)).filter((name) => name === kLibraryFile).length, 1);
        for (const [title, count] of [
                 ['flam3 palettes', 701], ['GIMP palettes', 40], ['GIMP gradients', 70]]) {
            assert.match(
                await page.$eval('#library-collections', (list) => list.textContent),
                new RegExp(`${title} \\(${
                    count} palettes\\): Debian's [a-z0-9-]+ package: [^;]+; licence GPL-3\\+`));
        }

        await find(page, 'fire');
        const found = await rowNames(page);
        assert.ok(found.length >= 5, `${found}`);
        for (const name of found) assert.match(name, /fire/i);
        assert.match(
            await page.$eval('#library-status', (line) => line.textContent),
            /^\d+ palettes match “fire”\.$/);

        const made = [];
        for (const [source, listed] of kSamples) {
            const name = listed ?? converted(['--list', source]).trim();
            await find(page, name);
            await loadRow(page, name, convertersTable(source, name));
            made.push(...(await web.listedFiles(page)).filter((file) => !made.includes(file)));
        }
        assert.equal(made.length, kSamples.length, `${made}`);
        for (const name of made) assert.ok(name.length <= 12 && name.endsWith('.map'), name);
        // A table that is no longer zero has no use for the offer.
        assert.ok(await page.$eval('#start-from-palette', (button) => button.hidden));
        assert.deepEqual(errors, []);
        await context.close();
    });

test('sorted by brightness, the rows go from dark to light', async () => {
    const {page, errors, context} = await openFreshPage();
    await openLibrary(page);
    await find(page, 'a');
    await page.select('#library-sort', 'brightness');
    const lumas =
        await page.$$eval('#library-rows .library-row canvas', (strips) => strips.map((strip) => {
            const data = strip.getContext('2d').getImageData(0, 0, 256, 1).data;
            let sum = 0;
            for (let i = 0; i < data.length; i += 4)
                sum += 0.2126 * data[i] + 0.7152 * data[i + 1] + 0.0722 * data[i + 2];
            return sum / 256;
        }));
    // The rows in sight are those of the first collection.
    assert.ok(lumas.length >= 5);
    for (let i = 1; i < lumas.length; ++i) assert.ok(lumas[i] >= lumas[i - 1] - 0.01, `${lumas}`);
    // Up and Down go from row to row, End to the last row, made in sight when it comes.
    const focusedRow = () => page.evaluate(() => {
        const row = document.activeElement.closest('.library-row');
        return row && {index: Number(row.dataset.index), name: row.textContent};
    });
    await page.focus('#library-rows .library-row');
    const first = await focusedRow();
    await page.keyboard.press('ArrowDown');
    assert.equal((await focusedRow()).index, first.index + 1);
    await page.keyboard.press('ArrowUp');
    assert.deepEqual(await focusedRow(), first);
    await page.keyboard.press('End');
    const last = await focusedRow();
    assert.ok(last.index > 100, `${last.index}`);
    assert.equal(
        await page.evaluate(
            () => document.querySelectorAll('#library-rows .library-row').length < 40),
        true);
    assert.deepEqual(errors, []);
    await context.close();
});

test('opened once, the library opens again with the network cut', async () => {
    const {page, errors, context} = await openFreshPage();
    await page.evaluate(() => navigator.serviceWorker.ready);
    const cached = () =>
        page.evaluate(async (name) => (await caches.match(name)) !== undefined, kLibraryFile);
    assert.equal(await cached(), false, 'installed with the site');
    await openLibrary(page);
    await page.waitForFunction(
        async (name) => (await caches.match(name)) !== undefined, {polling: 100}, kLibraryFile);
    const session = await page.createCDPSession();
    await session.send('Network.enable');
    await session.send(
        'Network.emulateNetworkConditions',
        {offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1});
    await page.reload();
    await web.waitForState(page, 'running');
    await openLibrary(page);
    assert.ok((await rowNames(page)).length > 5);
    assert.deepEqual(errors, []);
    await context.close();
});

// A flame file of three palettes, each its own ramp.
function writeFlames(name) {
    const lines = ['<palettes>'];
    for (const [number, title] of ['Ember glow', 'Moss ramp', 'Night sea'].entries()) {
        let data = '';
        for (let i = 0; i < 256; ++i) {
            data += '00' +
                [i, (i * (number + 2)) % 256, 255 - i]
                    .map((value) => value.toString(16).padStart(2, '0'))
                    .join('');
        }
        lines.push(`<palette number="${number}" name="${title}" data="${data}"/>`);
    }
    lines.push('</palettes>\n');
    const file = path.join(scratch, name);
    writeFileSync(file, lines.join('\n'));
    return file;
}

test(
    'a flame file added twice is one collection, and a MAP file is made only for a palette loaded',
    async (t) => {
        if (!converter) return t.skip('KROMBIX_CONVERT does not name the converter');
        const file = writeFlames('three flames.xml');
        const {page, errors, context} = await openFreshPage();
        const status = () => page.$eval('#convert-status', (line) => line.textContent);
        const addTheFile = async (said) => {
            await (await page.$('#map-input')).uploadFile(file);
            await page.waitForFunction(
                (said) => document.getElementById('convert-status').textContent.includes(said),
                {timeout: 20000}, said);
        };
        await addTheFile('in the library');
        assert.equal(
            await status(),
            'three flames.xml: 3 palettes are in the library as a collection; a MAP file is made for each one loaded.');
        await addTheFile('nothing was added');
        const collections = await page.$$eval(
            '#library-collections li', (items) => items.map((item) => item.textContent));
        assert.equal(
            collections.filter((line) => line.startsWith('three flames.xml')).length, 1,
            `${collections}`);
        assert.deepEqual(await web.listedFiles(page), []);
        assert.deepEqual(
            await rowNames(page),
            ['Ember glow', 'Moss ramp', 'Night sea', ...(await rowNames(page)).slice(3)]);

        await loadRow(page, 'Moss ramp', convertersTable(file, 'Moss ramp'));
        assert.deepEqual(await web.listedFiles(page), ['Moss_ram.map']);
        // Tapped again, the same file loads again.
        await loadRow(page, 'Moss ramp', convertersTable(file, 'Moss ramp'));
        assert.deepEqual(await web.listedFiles(page), ['Moss_ram.map']);

        // Kept across visits, still once.
        await web.folderSettled(page);
        await page.reload();
        await web.waitForState(page, 'running');
        await openLibrary(page);
        const again = await page.$$eval(
            '#library-collections li', (items) => items.map((item) => item.textContent));
        assert.equal(again.filter((line) => line.startsWith('three flames.xml')).length, 1);
        // Removed, its palettes go from the library; the MAP file made from one stays.
        await page.click('#library-collections button.remove');
        await page.waitForFunction(
            () => !document.getElementById('library-collections')
                       .textContent.includes('three flames'));
        await find(page, 'Moss ramp');
        assert.deepEqual(await rowNames(page), []);
        assert.deepEqual(await web.listedFiles(page), ['Moss_ram.map']);
        assert.deepEqual(errors, []);
        await context.close();
    });
