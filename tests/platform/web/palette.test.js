// SPDX-License-Identifier: GPL-2.0-or-later
// The whole palette beside the screen: the swatches against the table as the screen shows it,
// the fractal preview against a reference made here from its counts and the table, cycling that
// leaves the editor alone, and other programs' palette files through the strip, against the
// native converter's files.
import assert from 'node:assert/strict';
import {spawnSync} from 'node:child_process';
import {mkdtempSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import path from 'node:path';
import {after, test} from 'node:test';
import {inflateSync} from 'node:zlib';

import * as web from './harness.js';

const needs = await web.requirements({maps: true});
const converter = process.env.KROMBIX_CONVERT;
const server = await web.serveSite(needs.site);
const browser = await web.startBrowser(needs.puppeteer, needs.chromium);
const scratch = mkdtempSync(path.join(tmpdir(), 'krombix-web-palette-'));
after(async () => {
    await browser.close();
    server.close();
    rmSync(scratch, {recursive: true, force: true});
});

const load = (name) =>
    [...web.right(web.kMenu.pload), 'Enter', `text:${name}`, 'Enter', ...web.left(web.kMenu.pload)];
const kColour = [
    ...web.right(web.kMenu.ray), 'Enter', 'text:0.9', 'Enter', 'text:0.45', 'Enter', 'text:0.1',
    'Enter', ...web.left(web.kMenu.ray)
];
const kToEntry3 = [...web.right(web.kMenu.col), ...web.up(3), ...web.left(web.kMenu.col)];

async function openFreshPage() {
    const context = await browser.createBrowserContext();
    const opened = await web.openPage(context, server.url);
    return {...opened, context};
}

// The site's files that the page has fetched so far.
// What the page and its workers have fetched, by file name.
async function fetchedNames(page) {
    const names = [];
    for (const context of [page, ...page.workers()]) {
        names.push(...await context.evaluate(
            () => performance.getEntriesByType('resource')
                      .map((entry) => new URL(entry.name).pathname.split('/').pop())));
    }
    return names;
}

async function addFile(page, file) { await (await page.$('#map-input')).uploadFile(file); }

async function waitForListed(page, name) {
    await page.waitForSelector(`#files li[data-name="${name}"]`, {timeout: 10000});
}

// The view refreshes a task after the frame.
async function settled(page) {
    await page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 0)));
}

async function workingTable(page) {
    return page.evaluate(() => Array.from(window.krombixPage.paletteView.read().table));
}

// A stored MAP component as the screen shows it: on the register's 0..63, held there, in 8 bits.
function screenLevel(stored) {
    const level = Math.min(63, Math.max(0, Math.round(stored * 63 / 255)));
    return Math.floor((level * 255 + 31) / 63);
}

function mapTable(text) {
    const table = [];
    for (const line of text.split(/\r\n|\r|\n/).slice(0, 256)) {
        table.push(...line.trim().split(/[ \t]+/).slice(0, 3).map(Number).map(screenLevel));
    }
    return table;
}

function runConverter(args) {
    const result = spawnSync(converter, args);
    assert.equal(result.status, 0, `krombix-convert ${args.join(' ')}: ${result.stderr}`);
}

test('each swatch shows its entry as the screen does, the entry under edit outlined', async (t) => {
    if (!needs.maps) return t.skip('no real MAP files beside the project (../shared/maps)');
    const {page, errors, context} = await openFreshPage();
    const file = path.join(needs.maps, 'blues.map');
    await addFile(page, file);
    await waitForListed(page, 'blues.map');
    const keys = [...load('blues.map'), ...kColour, ...kToEntry3];
    await web.pressKeys(page, keys);
    await settled(page);
    const expected = mapTable(readFileSync(file, 'latin1'));
    // Entry 0 got the worked example's colour: the colour window's, as the native frame has it.
    const frame =
        web.headlessRun(needs.tool, [...load('blues.map'), ...kColour], {'blues.map': file}).frame;
    const windowPixel = 3 * (60 * web.kWidth + 60);
    expected.splice(0, 3, ...frame.subarray(windowPixel, windowPixel + 3));
    const {swatches, marked, selected, text} = await page.evaluate(() => {
        const cells = [...document.querySelectorAll('#palette-grid .swatch')];
        return {
            swatches: cells.flatMap(
                (cell) => getComputedStyle(cell).backgroundColor.match(/\d+/g).map(Number)),
            marked:
                cells.filter((cell) => cell.classList.contains('current')).map((cell) => cell.id),
            selected: cells.filter((cell) => cell.getAttribute('aria-selected') === 'true')
                          .map((cell) => cell.id),
            text: cells[3].textContent,
        };
    });
    assert.deepEqual(swatches, expected);
    assert.deepEqual(marked, ['swatch-3'], 'entry 3 alone is marked');
    assert.deepEqual(selected, ['swatch-3']);
    // The text gives the components as the file holds them, not as the screen rounds them.
    const stored = readFileSync(file, 'latin1').split(/\r\n|\r|\n/)[3].trim().split(/[ \t]+/);
    assert.equal(text, `3: red ${stored[0]}, green ${stored[1]}, blue ${stored[2]}`);
    assert.deepEqual(errors, []);
    await context.close();
});

async function previewWithCounts(page) {
    await page.waitForFunction(
        () => window.krombixPage.paletteView.preview.complete, {timeout: 20000});
    return page.evaluate(() => {
        const preview = window.krombixPage.paletteView.preview;
        const data = preview.context.getImageData(0, 0, 320, 250).data;
        return {
            counts: Array.from(preview.counts),
            pixels: Array.from(data),
            table: Array.from(window.krombixPage.paletteView.read().table),
        };
    });
}

function previewDifference({counts, pixels, table}) {
    for (let i = 0; i < counts.length; ++i) {
        const n = counts[i];
        const entry = n === 0 ? 0 : 1 + (n - 1) % 255;
        const wanted = [...table.slice(3 * entry, 3 * entry + 3), 255];
        const got = pixels.slice(4 * i, 4 * i + 4);
        if (wanted.some((value, c) => value !== got[c]))
            return `pixel ${i % 320}, ${Math.floor(i / 320)} (count ${n}): ${got}, not ${wanted}`;
    }
    return null;
}

test('the preview colours each escape count with its entry, after every change', async () => {
    const {page, errors, context} = await openFreshPage();
    await page.click('#whole-set');
    let shown = await previewWithCounts(page);
    assert.equal(shown.counts.length, 320 * 250);
    for (let y = 0; y < 250; y += 13) {
        for (let x = 0; x < 320; x += 17) {
            assert.equal(shown.counts[y * 320 + x], web.wholeSetCount(x, y), `count at ${x}, ${y}`);
        }
    }
    assert.ok(
        shown.counts.includes(0) && shown.counts.includes(1) && shown.counts.some((n) => n > 255),
        'the view holds the set, points that escape at once, and some past entry 255');
    assert.equal(previewDifference(shown), null);
    // Entry 1 in a colour of its own shows where counts 1, 256, 511 ... lie.
    await web.pressKeys(
        page, [...web.right(web.kMenu.col), 'Up', ...web.left(web.kMenu.col), ...web.up(20)]);
    await settled(page);
    shown = await previewWithCounts(page);
    assert.deepEqual(shown.table.slice(3, 6), [81, 0, 0]);
    assert.equal(previewDifference(shown), null);
    assert.deepEqual(errors, []);
    await context.close();
});

test('cycling rotates the preview alone and leaves the working table as it was', async () => {
    const {page, errors, context} = await openFreshPage();
    await web.pressKeys(page, [...kColour, ...kToEntry3, ...kColour]);
    await settled(page);
    const before = await previewWithCounts(page);
    await page.click('#cycle-toggle');
    await page.waitForFunction(
        () => window.krombixPage.paletteView.preview.shift >= 3, {timeout: 5000});
    await page.click('#cycle-toggle');
    const stopped = await page.evaluate(
        () => ({
            shift: window.krombixPage.paletteView.preview.shift,
            pending: window.krombixPage.paletteView.preview.cycling,
            pressed: document.getElementById('cycle-toggle').getAttribute('aria-pressed'),
        }));
    assert.equal(stopped.pending, null, 'no frame is asked for once cycling is off');
    assert.equal(stopped.pressed, 'false');
    assert.deepEqual(await workingTable(page), before.table);
    // The rotated preview: entry e shows entry 1 + (e - 1 + shift) mod 255.
    const rotated = await previewWithCounts(page);
    const table = before.table;
    const turned = [...table.slice(0, 3)];
    for (let e = 1; e < 256; ++e) {
        const from = 1 + (e - 1 + stopped.shift) % 255;
        turned.push(...table.slice(3 * from, 3 * from + 3));
    }
    assert.equal(previewDifference({...rotated, table: turned}), null);
    await web.expectCanvas(
        page, web.headlessRun(needs.tool, [...kColour, ...kToEntry3, ...kColour]).frame);
    assert.deepEqual(errors, []);
    await context.close();
});

const kGradients = 'first { gradient: title="First one" smooth=no index=0 color=255 index=200 ' +
    'color=16711680 }\nsecond { gradient: title="none" smooth=yes index=0 ' +
    'color=65280 index=100 color=0 index=300 color=16777215 }\n' +
    'third { gradient: title="First one" index=0 color=65535 }\n';

// The status line once it starts with the file's name and says more than that it is reading.
async function readLine(page, fileName) {
    await page.waitForFunction((fileName) => {
        const line = document.getElementById('convert-status').textContent;
        return line.startsWith(fileName) && !line.endsWith('reading its palettes…');
    }, {timeout: 20000}, fileName);
    return page.$eval('#convert-status', (line) => line.textContent);
}

test(
    'a gradient file added in the strip is a collection whose palettes load as MAP files',
    async (t) => {
        if (!converter) return t.skip('KROMBIX_CONVERT does not name the converter');
        const ugr = path.join(scratch, 'two.ugr');
        writeFileSync(ugr, kGradients);
        const {page, errors, context} = await openFreshPage();
        // The formats module is fetched on first use, not for the first frame.
        const atFirstFrame = await fetchedNames(page);
        assert.ok(atFirstFrame.includes('krombix.wasm'));
        assert.ok(
            !atFirstFrame.some((name) => name.startsWith('krombix_formats')), `${atFirstFrame}`);
        await addFile(page, ugr);
        assert.equal(
            await readLine(page, 'two.ugr'),
            'two.ugr: 3 palettes are in the library as a collection; a MAP file is made for each ' +
                'one loaded.');
        const afterAdding = await fetchedNames(page);
        for (const name of ['palette_worker.js', 'krombix_formats.js', 'krombix_formats.wasm']) {
            assert.ok(afterAdding.includes(name), name);
        }
        assert.deepEqual(await web.listedFiles(page), []);
        // A title given twice is the converter's listed name: each MAP file made is its palette.
        for (const [name, title] of [
                 ['First_on.map', 'First one'], ['palette.map', 'none'],
                 ['First-2.map', 'First one-2']]) {
            await page.waitForFunction(() => window.krombixPage.atMenuBar);
            await (await page.waitForSelector(`#library-rows ::-p-aria(${title}[role="button"])`))
                .click();
            await waitForListed(page, name);
            const native = path.join(scratch, name);
            runConverter(['--palette', title, ugr, native]);
            const bytes = await page.evaluate(
                (name) => Array.from(window.krombixPage.program.readFile(name)), name);
            assert.deepEqual(Buffer.from(bytes), readFileSync(native), name);
        }
        // The screen is the one that pload with the last name typed gives.
        const keys = [...web.right(web.kMenu.pload), 'Enter', 'text:First-2.map', 'Enter'];
        await page.waitForFunction(() => window.krombixPage.atMenuBar);
        await web.expectCanvas(
            page,
            web.headlessRun(needs.tool, keys, {'First-2.map': path.join(scratch, 'First-2.map')})
                .frame);
        // Added again, it adds nothing.
        await addFile(page, ugr);
        await page.waitForFunction(
            () => document.getElementById('convert-status')
                      .textContent.endsWith('nothing was added.'));
        assert.deepEqual(
            await web.listedFiles(page), ['First-2.map', 'First_on.map', 'palette.map']);
        // A file that its format refuses adds nothing, and the line says why.
        const broken = path.join(scratch, 'broken.gpl');
        writeFileSync(broken, 'GIMP Palette\n1 2 300\n');
        await addFile(page, broken);
        await page.waitForFunction(
            () => document.getElementById('convert-status').textContent.startsWith('broken.gpl'));
        assert.equal(
            await page.$eval('#convert-status', (line) => line.textContent),
            'broken.gpl: line 2: 300 is outside 0..255; nothing was added.');
        // A Lospec hex list, with a byte-order mark, becomes one MAP file and says what it lacks.
        const hex = path.join(scratch, 'dawn.hex');
        writeFileSync(hex, '\ufeffff0000\n00ff00\n');
        await addFile(page, hex);
        await waitForListed(page, 'dawn.map');
        assert.equal(
            await page.$eval('#convert-status', (line) => line.textContent),
            'dawn.hex: made 1 MAP file: dawn.map (2 colours: entries 2 to 255 are black).');
        const nativeDawn = path.join(scratch, 'native-dawn.map');
        runConverter([hex, nativeDawn]);
        assert.deepEqual(
            Buffer.from(await page.evaluate(
                () => Array.from(window.krombixPage.program.readFile('dawn.map')))),
            readFileSync(nativeDawn));
        // A .txt file that is no Paint.NET palette goes in as it is, as before there was one.
        const notes = path.join(scratch, 'notes.txt');
        writeFileSync(notes, '1 2 3\n');
        await addFile(page, notes);
        await waitForListed(page, 'notes.txt');
        assert.equal(
            await page.$eval('#convert-status', (line) => line.textContent),
            'notes.txt is no Paint.NET palette (line 1: \'1 2 3\' is not a colour AARRGGBB), so it ' +
                'goes in as it is.');
        assert.deepEqual(
            Buffer.from(await page.evaluate(
                () => Array.from(window.krombixPage.program.readFile('notes.txt')))),
            Buffer.from('1 2 3\n'));
        assert.deepEqual(errors, []);
        await context.close();
    });

// A PNG's signature, header and rows: the page's formats module, without zlib, stores the rows
// that the converter deflates, so the same picture comes in two files.
function pngPicture(bytes) {
    const chunks = {IHDR: [], IDAT: [], IEND: []};
    for (let at = 8; at + 8 <= bytes.length;) {
        const size = bytes.readUInt32BE(at);
        chunks[bytes.toString('latin1', at + 4, at + 8)]?.push(
            bytes.subarray(at + 8, at + 8 + size));
        at += 12 + size;
    }
    return {
        signature: bytes.subarray(0, 8).toString('hex'),
        header: Buffer.concat(chunks.IHDR),
        rows: inflateSync(Buffer.concat(chunks.IDAT)),
        ended: chunks.IEND.length,
    };
}

test(
    'every MAP file of the folder downloads in each format as the converter writes it',
    async (t) => {
        if (!converter) return t.skip('KROMBIX_CONVERT does not name the converter');
        if (!needs.maps) return t.skip('no real MAP files beside the project (../shared/maps)');
        const {page, errors, context} = await openFreshPage();
        await addFile(page, path.join(needs.maps, 'blues.map'));
        await waitForListed(page, 'blues.map');
        for (const ending
                 of ['gpl', 'ggr', 'ugr', 'act', 'pal', 'png', 'xml', 'hex', 'txt', 'css', 'aco',
                     'ase']) {
            const {encoded, name} = await page.evaluate(async (ending) => {
                const link = [
                    ...document.querySelectorAll('#files li[data-name="blues.map"] .formats a')
                ].find((anchor) => anchor.textContent === ending);
                link.dispatchEvent(new MouseEvent('click', {cancelable: true}));
                // The first click waits for the formats module and clicks again.
                while (!link.href.startsWith('blob:')) {
                    await new Promise((resolve) => setTimeout(resolve, 10));
                }
                const bytes = new Uint8Array(await (await fetch(link.href)).arrayBuffer());
                let text = '';
                for (const byte of bytes) text += String.fromCharCode(byte);
                return {encoded: btoa(text), name: link.download};
            }, ending);
            assert.equal(name, `blues.${ending}`);
            const native = path.join(scratch, name);
            runConverter([path.join(needs.maps, 'blues.map'), native]);
            const bytes = Buffer.from(encoded, 'base64');
            if (ending === 'png') {
                assert.deepEqual(pngPicture(bytes), pngPicture(readFileSync(native)), name);
            } else {
                assert.ok(bytes.equals(readFileSync(native)), name);
            }
        }
        // What a download cannot hold is said: the Paint.NET palette's 96 colours.
        assert.equal(
            await page.$eval('#convert-status', (line) => line.textContent),
            'blues.txt: entries 96 to 255 are cut: a Paint.NET palette holds 96 colours.');
        assert.deepEqual(errors, []);
        await context.close();
    });

// A flame file of `count` palettes, each of 256 colours in its hexadecimal data.
function writeFlames(name, count) {
    let data = '';
    for (let i = 0; i < 256; ++i)
        data += `00${i.toString(16).padStart(2, '0')}80${(255 - i).toString(16).padStart(2, '0')}`;
    const lines = ['<palettes>'];
    for (let i = 0; i < count; ++i)
        lines.push(`<palette number="${i}" name="flame ${i}" data="${data}"/>`);
    lines.push('</palettes>\n');
    const file = path.join(scratch, name);
    writeFileSync(file, lines.join('\n'));
    return file;
}

test('a big flame file is read beside the page, which goes on, and its caps are said', async (t) => {
    const cases = [
        [
            '10 MB, 5,024 palettes', 'big.xml', 5024,
            /^big\.xml: 5,024 palettes are more than the 1,000 one file may give, so only the first 1,000 were taken: 1,000 palettes are in the library as a collection; a MAP file is made for each one loaded\.$/,
            0
        ],
        [
            '100 MB, 49,000 palettes', 'huge.xml', 49000,
            /^huge\.xml: \d+\.\d MB is more than the 16 MB a palette file may be \(and one file gives at most 1,000 palettes\); nothing was added\.$/,
            0
        ],
    ];
    for (const [what, name, count, said, made] of cases) {
        await t.test(what, async () => {
            const file = writeFlames(name, count);
            const {page, errors, context} = await openFreshPage();
            const longTasks = await web.watchLongTasks(page);
            let tasks;
            try {
                await addFile(page, file);
                await page.waitForFunction(
                    (said) => new RegExp(said).test(
                        document.getElementById('convert-status').textContent),
                    {timeout: 60000, polling: 100}, said.source);
                await page.waitForFunction(
                    (made) => document.querySelectorAll('#files li').length === made,
                    {timeout: 60000, polling: 100}, made);
            } finally {
                tasks = await longTasks();
            }
            assert.deepEqual(
                tasks.filter((task) => task.busyMs >= 50), [],
                `long tasks of the main thread: ${JSON.stringify(tasks)}`);
            // The editor takes keys as before.
            await web.pressKeys(page, ['Up']);
            assert.deepEqual(errors, []);
            await context.close();
            rmSync(file);
        });
    }
});

// A picture made in the page: 17 colours in blocks, or a photograph-like shading with grain,
// encoded by the browser as PNG or JPEG, its bytes handed back.
async function pictureFile(page, kind, type) {
    const encoded = await page.evaluate(async (kind, type) => {
        const [width, height] = kind === 'blocks' ? [20, 16] : [200, 150];
        const canvas = new OffscreenCanvas(width, height);
        const context = canvas.getContext('2d');
        const image = context.createImageData(width, height);
        let grain = 12345;
        for (let y = 0; y < height; ++y) {
            for (let x = 0; x < width; ++x) {
                const at = 4 * (y * width + x);
                let colour;
                if (kind === 'blocks') {
                    const block = Math.min(16, Math.floor(y / 4) * 5 + Math.floor(x / 4));
                    colour = [block * 15, 255 - block * 7, block % 2 ? 200 : block * 3];
                } else {
                    const u = x / width, v = y / height;
                    colour = [
                        0.5 + 0.3 * Math.sin(6.1 * u + 2.3 * v),
                        0.5 + 0.35 * Math.sin(4.3 * v - 3.1 * u),
                        0.5 + 0.4 * Math.cos(5.2 * u * v + 3.3 * v)
                    ].map((shade) => {
                        grain = (grain * 1664525 + 1013904223) >>> 0;
                        return shade * 255 + (grain >>> 27) - 15.5;
                    });
                }
                image.data.set([...colour, 255], at);
            }
        }
        context.putImageData(image, 0, 0);
        const bytes =
            new Uint8Array(await (await canvas.convertToBlob({type, quality: 0.9})).arrayBuffer());
        let text = '';
        for (const byte of bytes) text += String.fromCharCode(byte);
        return btoa(text);
    }, kind, type);
    return Buffer.from(encoded, 'base64');
}

// The strip's line once the file is read (the worker says that it is reading first).
async function convertStatus(page, fileName) {
    await page.waitForFunction((fileName) => {
        const line = document.getElementById('convert-status').textContent;
        return line.startsWith(fileName) && !line.endsWith('reading its palettes…');
    }, {}, fileName);
    return page.$eval('#convert-status', (line) => line.textContent);
}

test(
    'a picture added in the strip makes one MAP file of its colours, as the converter does',
    async (t) => {
        if (!converter) return t.skip('KROMBIX_CONVERT does not name the converter');
        const {page, errors, context} = await openFreshPage();
        const cases = [
            [
                'Seventeen colours.png', 'blocks', 'image/png',
                'made 1 MAP file: Seventee.map (17 colours: entries 17 to 255 are black).'
            ],
            [
                'photo.png', 'photo', 'image/png',
                'made 1 MAP file: photo.map (more than 256 colours: 256 made by median cut, ' +
                    'ordered so that neighbours are alike).'
            ],
        ];
        for (const [fileName, kind, type, said] of cases) {
            const file = path.join(scratch, fileName);
            writeFileSync(file, await pictureFile(page, kind, type));
            await addFile(page, file);
            assert.equal(await convertStatus(page, fileName), `${fileName}: ${said}`);
            const name = said.match(/: (\S+\.map)/)[1];
            const native = path.join(scratch, name);
            runConverter([file, native]);
            const bytes = await page.evaluate(
                (name) => Array.from(window.krombixPage.program.readFile(name)), name);
            assert.deepEqual(Buffer.from(bytes), readFileSync(native), name);
        }
        // A JPEG: the browser's decoder may round otherwise than libjpeg-turbo's.
        const jpeg = path.join(scratch, 'photo.jpg');
        writeFileSync(jpeg, await pictureFile(page, 'photo', 'image/jpeg'));
        await addFile(page, jpeg);
        assert.match(
            await convertStatus(page, 'photo.jpg'), /^photo\.jpg: made 1 MAP file: photo-2\.map/);
        // What the browser cannot decode adds nothing.
        const broken = path.join(scratch, 'broken.png');
        writeFileSync(broken, 'not a picture');
        await addFile(page, broken);
        assert.equal(
            await convertStatus(page, 'broken.png'),
            'broken.png: the browser cannot read it as a picture; nothing was added.');
        assert.ok(!(await web.listedFiles(page)).includes('broken.png'));
        assert.deepEqual(errors, []);
        await context.close();
    });
