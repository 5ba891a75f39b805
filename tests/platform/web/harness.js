// SPDX-License-Identifier: GPL-2.0-or-later
// Shared by the browser tests and the web speed figures: finds Chromium, serves the site on
// 127.0.0.1, starts a headless browser on it, and compares the canvas with headless frames.
//   KROMBIX_WEB_SITE     the site folder of the web build (index.html, krombix.js, krombix.wasm)
//   KROMBIX_FRAME_TOOL   the headless frame tool (writes a PPM after named keys)
//   KROMBIX_MAPS         real MAP files (the cases that need them skip without, or fail under CI)
//   KROMBIX_CHROMIUM     the browser, if it is not chromium on PATH
import {spawnSync} from 'node:child_process';
import * as fs from 'node:fs';
import {createServer} from 'node:http';
import {tmpdir} from 'node:os';
import path from 'node:path';

export const kWidth = 640;
export const kHeight = 480;
export const kSkip = 77;

// Under CI every piece must be there; elsewhere a missing one skips the script.
export function missing(what) {
    if (process.env.CI) {
        console.error(`FAIL: ${what} (CI needs it)`);
        process.exit(1);
    }
    console.log(`SKIP: ${what}`);
    process.exit(kSkip);
}

function onPath(names) {
    for (const dir of (process.env.PATH ?? '').split(path.delimiter)) {
        for (const name of names) {
            const candidate = path.join(dir, name);
            try {
                fs.accessSync(candidate, fs.constants.X_OK);
                return candidate;
            } catch {
            }
        }
    }
    return null;
}

export function findChromium() {
    const set = process.env.KROMBIX_CHROMIUM;
    if (set) return fs.existsSync(set) ? set : null;
    return onPath(['chromium', 'chromium-browser']);
}

// Everything a script needs before its browser starts; a missing piece skips or fails. Without
// the real MAP files a script that has cases needing them (`maps`) fails under CI and runs the
// others elsewhere.
export async function requirements({frameTool = true, maps: needsMaps = false} = {}) {
    let puppeteer;
    try {
        puppeteer = (await import('puppeteer-core')).default;
    } catch {
        missing('puppeteer-core is not installed (npm ci in tests/platform/web)');
    }
    const chromium = findChromium();
    if (!chromium) missing('chromium is not on PATH (or KROMBIX_CHROMIUM)');
    const site = process.env.KROMBIX_WEB_SITE;
    for (const file of ['index.html', 'krombix.js', 'krombix.wasm']) {
        if (!site || !fs.existsSync(path.join(site, file)))
            missing(`the site has no ${file} (cmake --preset web && cmake --build --preset web)`);
    }
    const tool = process.env.KROMBIX_FRAME_TOOL;
    if (frameTool && (!tool || !fs.existsSync(tool)))
        missing('the headless frame tool is not built');
    const maps = process.env.KROMBIX_MAPS;
    const mapsHere = Boolean(maps) && fs.existsSync(maps);
    if (needsMaps && !mapsHere && process.env.CI)
        missing(`no real MAP files at ${maps} (../shared/maps beside the project)`);
    return {puppeteer, chromium, site, tool, maps: mapsHere ? maps : null};
}

const kTypes = {
    '.webmanifest': 'application/manifest+json',
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript',
    '.wasm': 'application/wasm',
    '.css': 'text/css',
    '.png': 'image/png',
    '.ico': 'image/x-icon',
    '.json': 'application/json',
};

// A static server for the site folder, as any plain file server would serve it: Last-Modified
// and 304 answers, so that a second visit comes from the browser's cache. Options:
//   headers   sent with every answer (a Content-Security-Policy, say)
//   missing   file names answered with 404, as a broken upload would be
//   hold      a file name whose answer waits until release() is called
export function serveSite(site, {headers = {}, missing = [], hold = null} = {}) {
    const root = path.resolve(site);
    let release = () => {};
    const held = new Promise((resolve) => (release = resolve));
    const server = createServer(async (request, response) => {
        const url = new URL(request.url, 'http://127.0.0.1');
        let file = path.normalize(path.join(root, decodeURIComponent(url.pathname)));
        if (file !== root && !file.startsWith(root + path.sep)) {
            response.writeHead(403).end();
            return;
        }
        if (fs.existsSync(file) && fs.statSync(file).isDirectory())
            file = path.join(file, 'index.html');
        if (!fs.existsSync(file) || missing.includes(path.basename(file))) {
            response.writeHead(404, headers).end();
            return;
        }
        if (hold && path.basename(file) === hold) await held;
        const modified = fs.statSync(file).mtime;
        modified.setMilliseconds(0);
        const since = request.headers['if-modified-since'];
        if (since && new Date(since) >= modified) {
            response.writeHead(304, headers).end();
            return;
        }
        response.writeHead(200, {
            'Content-Type': kTypes[path.extname(file)] ?? 'application/octet-stream',
            'Last-Modified': modified.toUTCString(),
            ...headers,
        });
        response.end(fs.readFileSync(file));
    });
    return new Promise((resolve) => {
        server.listen(0, '127.0.0.1', () => {
            resolve({
                url: `http://127.0.0.1:${server.address().port}/`,
                close: () => server.close(),
                release: () => release(),
            });
        });
    });
}

// A MAP file of 256 distinct entries, written into `folder`; gives its path.
export function writeMap(folder, name, seed = 1) {
    let text = '';
    for (let i = 0; i < 256; ++i)
        text += `${(i * seed) % 256} ${(i * 3 + seed) % 256} ${(255 - i) % 256}\r\n`;
    const file = path.join(folder, name);
    fs.writeFileSync(file, text);
    return file;
}

// Copies files into the page's folder through the strip's file input and waits until listed.
export async function addFiles(page, files) {
    await (await page.$('#map-input')).uploadFile(...files);
    for (const file of files) {
        await page.waitForSelector(
            `#files li[data-name="${path.basename(file)}"]`, {timeout: 10000});
    }
}

// Headless Chromium with a profile of its own, which goes when the browser does; or with the
// profile folder given, which stays for the next browser.
export async function startBrowser(puppeteer, chromium, extraArgs = [], {keptProfile = null} = {}) {
    const profile = keptProfile ?? fs.mkdtempSync(path.join(tmpdir(), 'krombix-chromium-'));
    const args = [
        '--headless',
        '--disable-gpu',
        '--disable-quic',
        '--no-first-run',
        '--disable-background-networking',
        '--disable-component-update',
        '--disable-sync',
        `--user-data-dir=${profile}`,
        ...extraArgs,
    ];
    if (process.getuid?.() === 0) args.push('--no-sandbox');
    const browser = await puppeteer.launch({
        executablePath: chromium,
        ignoreDefaultArgs: true,
        pipe: true,
        args,
    });
    const close = browser.close.bind(browser);
    browser.close = async () => {
        await close();
        if (!keptProfile) fs.rmSync(profile, {recursive: true, force: true});
    };
    return browser;
}

// Script errors and console errors of a page, kept for the check at the end. The browser asks
// for /favicon.ico by itself; a site without one is not at fault.
// `answer`, when given, takes every dialog instead: (dialog) => a promise that settles it.
export function watchErrors(page, {answer = null} = {}) {
    const errors = [];
    page.on('pageerror', (error) => errors.push(`page error: ${error.message}`));
    page.on('console', (message) => {
        if (message.type() !== 'error') return;
        const where = message.location()?.url ?? '';
        if (new URL(where, 'http://x/').pathname === '/favicon.ico') return;
        errors.push(`console error: ${message.text()} ${where}`.trim());
    });
    // A question before leaving is right only while a write is still being persisted, and the
    // tests leave a page only after it has been.
    page.on('dialog', async (dialog) => {
        if (answer) return answer(dialog);
        if (dialog.type() === 'beforeunload')
            errors.push('asked before unload with nothing unsaved');
        await dialog.accept();
    });
    return errors;
}

// Records every oscillator the page makes: its type, frequency changes, start and stop times.
export function recordOscillators() {
    window.krombixTestOscillators = [];
    const Context = window.AudioContext ?? window.webkitAudioContext;
    if (!Context) return;
    const create = Context.prototype.createOscillator;
    Context.prototype.createOscillator = function(...rest) {
        const oscillator = create.apply(this, rest);
        const record = {type: null, frequencies: [], start: null, stop: null};
        window.krombixTestOscillators.push(record);
        const setValueAtTime = oscillator.frequency.setValueAtTime.bind(oscillator.frequency);
        oscillator.frequency.setValueAtTime = (value, time) => {
            record.frequencies.push({value, time});
            return setValueAtTime(value, time);
        };
        const start = oscillator.start.bind(oscillator);
        oscillator.start = (time = 0, ...more) => {
            record.type = oscillator.type;
            record.start = time;
            return start(time, ...more);
        };
        const stop = oscillator.stop.bind(oscillator);
        oscillator.stop = (time = 0) => {
            record.stop = time;
            return stop(time);
        };
        return oscillator;
    };
}

// `before` runs in the page before any of its scripts, on every load (as recordOscillators).
export async function openPage(browser, url, {answer = null, before = null, argument} = {}) {
    const page = await browser.newPage();
    const errors = watchErrors(page, {answer});
    await page.evaluateOnNewDocument(recordOscillators);
    if (before) await page.evaluateOnNewDocument(before, argument);
    await page.goto(url);
    await waitForState(page, 'running');
    return {page, errors};
}

// A page that runs has also listed its folder, which it does once its first frame is drawn (the
// floor's page has none). Polled on a timer, not on animation frames, which a test may hold back.
export async function waitForState(page, state, timeout = 20000) {
    await page.waitForFunction(
        (wanted) => window.krombixPage?.state === wanted &&
            (wanted !== 'running' || !window.krombixPage.folder ||
             window.krombixPage.folder.listShown),
        {timeout, polling: 20}, state);
}

// Keys by the frame tool's names; "text:CHARS" types the characters.
export const kPuppeteerKeys = {
    Up: 'ArrowUp',
    Down: 'ArrowDown',
    Left: 'ArrowLeft',
    Right: 'ArrowRight',
    Enter: 'Enter',
    Esc: 'Escape',
};

// Presses the keys, then waits until the page has drawn the frame after each of them, so that
// the canvas is looked at only once the last key has been dealt with. The keys go to the screen,
// which takes them only while it has the focus: a click on the strip or another tab may have
// moved it.
export async function pressKeys(page, keys, {focusScreen = true} = {}) {
    if (focusScreen) await page.focus('#screen');
    const before = await page.evaluate(() => window.krombixPage.keyToFrameMs.length);
    let presses = 0;
    for (const key of keys) {
        if (key.startsWith('text:')) {
            await page.keyboard.type(key.slice(5));
            presses += key.length - 5;
        } else {
            await page.keyboard.press(kPuppeteerKeys[key]);
            presses += 1;
        }
    }
    const wanted = before + presses;
    try {
        await page.waitForFunction(
            (count) => window.krombixPage.keyToFrameMs.length >= count, {timeout: 5000}, wanted);
    } catch {
        const taken = await page.evaluate(() => window.krombixPage.keyToFrameMs.length) - before;
        throw new Error(`the page drew a frame after ${taken} of ${presses} keys`);
    }
}

// The menu items by their place on the bar, red first: Right that many times from red.
export const kMenu = {
    red: 0,
    green: 1,
    blue: 2,
    all: 3,
    col: 4,
    ray: 5,
    pload: 6,
    psave: 7,
    reset: 8
};
export const right = (count) => Array(count).fill('Right');
export const left = (count) => Array(count).fill('Left');
export const up = (count) => Array(count).fill('Up');

// Runs the headless editor with the keys in a folder of its own, holding copies of the given
// files (name: path), and gives its last frame as RGB bytes and the folder's files afterwards.
export function headlessRun(tool, keys, files = {}) {
    const folder = fs.mkdtempSync(path.join(tmpdir(), 'krombix-headless-'));
    try {
        for (const [name, source] of Object.entries(files))
            fs.copyFileSync(source, path.join(folder, name));
        const result = spawnSync(tool, [path.join(folder, 'frame.ppm'), ...keys], {cwd: folder});
        if (result.status !== 0)
            throw new Error(`frame tool failed (${result.status}): ${result.stderr}`);
        const frame = readPpm(fs.readFileSync(path.join(folder, 'frame.ppm')));
        const saved = {};
        for (const name of fs.readdirSync(folder))
            if (name !== 'frame.ppm') saved[name] = fs.readFileSync(path.join(folder, name));
        return {frame, files: saved};
    } finally {
        fs.rmSync(folder, {recursive: true, force: true});
    }
}

export function readPpm(data) {
    const header = data.subarray(0, 32).toString('latin1').match(/^P6\s+(\d+)\s+(\d+)\s+255\s/);
    if (!header || +header[1] !== kWidth || +header[2] !== kHeight)
        throw new Error('not a 640 x 480 binary PPM');
    return data.subarray(header[0].length, header[0].length + kWidth * kHeight * 3);
}

// The canvas backing store as RGB bytes; alpha must be 255 everywhere.
export async function canvasRgb(page) {
    const encoded = await page.evaluate(
        (width, height) => {
            const canvas = document.getElementById('screen');
            if (!canvas || canvas.width !== width || canvas.height !== height)
                return `bad canvas ${canvas?.width} x ${canvas?.height}`;
            const rgba = canvas.getContext('2d').getImageData(0, 0, width, height).data;
            const rgb = new Uint8Array(width * height * 3);
            for (let i = 0, j = 0; i < rgba.length; i += 4, j += 3) {
                if (rgba[i + 3] !== 255) return `alpha ${rgba[i + 3]} at pixel ${i / 4}`;
                rgb[j] = rgba[i];
                rgb[j + 1] = rgba[i + 1];
                rgb[j + 2] = rgba[i + 2];
            }
            let text = '';
            for (let i = 0; i < rgb.length; i += 0x8000)
                text += String.fromCharCode.apply(null, rgb.subarray(i, i + 0x8000));
            return 'rgb:' + btoa(text);
        },
        kWidth,
        kHeight,
    );
    if (!encoded.startsWith('rgb:')) throw new Error(encoded);
    return Buffer.from(encoded.slice(4), 'base64');
}

// Null when equal, else where and how the two frames first differ and how many pixels do.
export function frameDifference(actual, expected) {
    let count = 0;
    let first = null;
    for (let i = 0; i < kWidth * kHeight; ++i) {
        const a = actual.subarray(3 * i, 3 * i + 3);
        const e = expected.subarray(3 * i, 3 * i + 3);
        if (a[0] !== e[0] || a[1] !== e[1] || a[2] !== e[2]) {
            if (!first)
                first =
                    {x: i % kWidth, y: Math.floor(i / kWidth), canvas: [...a], headless: [...e]};
            ++count;
        }
    }
    if (!count) return null;
    const {x, y, canvas, headless} = first;
    return `${count} pixels differ; first at (${x}, ${y}) (row ${Math.floor(y / 16) + 1}, column ${
        Math.floor(x / 8) + 1}): canvas ${canvas}, headless ${headless}`;
}

// The canvas may take a moment after the keys; look again until it matches or time runs out.
export async function expectCanvas(page, expected, timeout = 5000) {
    const deadline = Date.now() + timeout;
    let difference;
    do {
        try {
            difference = frameDifference(await canvasRgb(page), expected);
        } catch (error) {
            difference = error.message;
        }
        if (!difference) return;
        await new Promise((resolve) => setTimeout(resolve, 50));
    } while (Date.now() < deadline);
    const canvas = await canvasRgb(page).catch(() => null);
    const kept = canvas ? ` (both kept in ${keepFrames(canvas, expected)})` : '';
    throw new Error(`the canvas is not the headless frame: ${difference}${kept}`);
}

// Both frames as PPM files in a folder that stays, for a look at what differed.
function keepFrames(canvas, headless) {
    const folder = fs.mkdtempSync(path.join(tmpdir(), 'krombix-web-frames-'));
    const header = Buffer.from(`P6\n${kWidth} ${kHeight}\n255\n`);
    fs.writeFileSync(path.join(folder, 'canvas.ppm'), Buffer.concat([header, canvas]));
    fs.writeFileSync(path.join(folder, 'headless.ppm'), Buffer.concat([header, headless]));
    return folder;
}

export function median(values) {
    const sorted = [...values].sort((a, b) => a - b);
    const middle = Math.floor(sorted.length / 2);
    return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

// The page's working folder, as its strip lists it.
export async function listedFiles(page) {
    return page.$$eval('#files li[data-name]', (items) => items.map((item) => item.dataset.name));
}

// Looked for by a timer, not by animation frames, which a tab in the background does not get.
export async function waitForListed(page, name, {hidden = false} = {}) {
    await page.waitForFunction(
        (name, hidden) => [...document.querySelectorAll('#files li')].some(
                              (item) => item.dataset.name === name) !== hidden,
        {timeout: 10000, polling: 50}, name, hidden);
}

// The bytes behind a file's download link, and the name the link downloads as. The link gets
// its bytes when it is clicked, at once or, read from the storage, a moment later; the click's
// download itself is held back.
export async function download(page, name) {
    const {encoded, downloadName} =
        await page.$eval(`#files li[data-name="${name}"] a`, async (link) => {
            const holdBack = (event) => {
                if (event.target === link) event.preventDefault();
            };
            document.addEventListener('click', holdBack);
            link.click();
            for (let tries = 0; !link.href.startsWith('blob:') && tries < 200; ++tries)
                await new Promise((resolve) => setTimeout(resolve, 25));
            document.removeEventListener('click', holdBack);
            const bytes = new Uint8Array(await (await fetch(link.href)).arrayBuffer());
            let text = '';
            for (const byte of bytes) text += String.fromCharCode(byte);
            return {encoded: btoa(text), downloadName: link.getAttribute('download')};
        });
    return {bytes: Buffer.from(encoded, 'base64'), downloadName};
}

// Files dropped on the page, as a drag from the desktop gives them: [name, bytes] each.
export async function dropFiles(page, files) {
    const encoded = files.map(([name, bytes]) => [name, Buffer.from(bytes).toString('base64')]);
    await page.evaluate((files) => {
        const transfer = new DataTransfer();
        for (const [name, encoded] of files) {
            transfer.items.add(
                new File([Uint8Array.from(atob(encoded), (c) => c.charCodeAt(0))], name));
        }
        for (const type of ['dragenter', 'dragover', 'drop']) {
            document.body.dispatchEvent(
                new DragEvent(type, {dataTransfer: transfer, bubbles: true, cancelable: true}));
        }
    }, encoded);
}

// Whether leaving the page now would ask first: what the browser's own question hangs on.
export async function leavingAsks(page) {
    return page.evaluate(() => {
        const leaving = new Event('beforeunload', {cancelable: true});
        window.dispatchEvent(leaving);
        return leaving.defaultPrevented;
    });
}

// Resolves once the folder has nothing on its way to the browser's storage.
export async function folderSettled(page) {
    await page.evaluate(() => window.krombixPage.folder.settled());
}

// Watches the page's long tasks as a PerformanceObserver reports them; the function it gives
// stops and gives each with the processor time that the page's main thread spent in it, from a
// trace of the same time: on a loaded machine a task can last long only because its thread
// waited for a processor, which is not the page's doing.
export async function watchLongTasks(page) {
    await page.tracing.start(
        {categories: ['toplevel', 'disabled-by-default-devtools.timeline', 'blink.user_timing']});
    await page.evaluate(() => {
        window.krombixLongTasks = [];
        window.krombixLongTaskObserver = new PerformanceObserver((list) => {
            for (const entry of list.getEntries())
                window.krombixLongTasks.push({start: entry.startTime, duration: entry.duration});
        });
        window.krombixLongTaskObserver.observe({type: 'longtask'});
        performance.mark('krombix-long-tasks');
    });
    return async () => {
        const {tasks, marked} = await page.evaluate(() => {
            window.krombixLongTaskObserver.disconnect();
            return {
                tasks: window.krombixLongTasks,
                marked: performance.getEntriesByName('krombix-long-tasks')[0].startTime,
            };
        });
        const {traceEvents} = JSON.parse(Buffer.from(await page.tracing.stop()).toString());
        // The mark ties the page's clock (ms) to the trace's (µs) and names the main thread.
        const mark = traceEvents.find((event) => event.name === 'krombix-long-tasks');
        if (!mark) throw new Error('the trace lacks the page\'s mark');
        const offset = mark.ts - marked * 1000;
        const ran = traceEvents.filter(
            (event) => event.ph === 'X' && event.name === 'RunTask' && event.pid === mark.pid &&
                event.tid === mark.tid);
        return tasks.map(({start, duration}) => {
            const from = start * 1000 + offset;
            const to = from + duration * 1000;
            const busy = ran.filter((event) => event.ts < to && event.ts + event.dur > from)
                             .reduce((sum, event) => sum + (event.tdur ?? event.dur), 0);
            return {ms: Math.round(duration), busyMs: Math.round(busy / 1000)};
        });
    };
}

// The escape time of a pixel's centre in the whole set's view (real -2.5 to 1, square pixels),
// written from its definition, for the preview's tests to check its counts against.
export function wholeSetCount(x, y) {
    const step = 3.5 / 320;
    const cx = -2.5 + (x + 0.5) * step, cy = 125 * step - (y + 0.5) * step;
    let zx = 0, zy = 0;
    for (let n = 1; n <= 1000; ++n) {
        [zx, zy] = [zx * zx - zy * zy + cx, 2 * zx * zy + cy];
        if (zx * zx + zy * zy > 4) return n;
    }
    return 0;
}
