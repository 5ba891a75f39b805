// SPDX-License-Identifier: GPL-2.0-or-later
// The page at the sizes people use: the screen and its tools in view together on a desktop, the
// screen and the touch keys on a phone either way up, targets a finger can hit, what the live
// region says after a save and a load, axe-core's rules, and how far the page moves as it loads.
import assert from 'node:assert/strict';
import * as fs from 'node:fs';
import {createRequire} from 'node:module';
import {tmpdir} from 'node:os';
import path from 'node:path';
import {after, test} from 'node:test';

import * as web from './harness.js';

const needs = await web.requirements({frameTool: false});
const server = await web.serveSite(needs.site);
const browser = await web.startBrowser(needs.puppeteer, needs.chromium);
const fixtures = fs.mkdtempSync(path.join(tmpdir(), 'krombix-layout-'));
after(async () => {
    await browser.close();
    server.close();
    fs.rmSync(fixtures, {recursive: true, force: true});
});
const fire = web.writeMap(fixtures, 'fire.map', 5);

const kDesktops = [[1024, 768], [1280, 720], [1280, 800], [1366, 768], [1440, 900], [1920, 1080]];
const kUserAgent = 'Mozilla/5.0 (Linux; Android 14) AppleWebKit/537.36 (KHTML, like Gecko) ' +
    'Chrome/120.0 Mobile Safari/537.36';
const kTouch = {
    isMobile: true,
    hasTouch: true
};
const kPhone = {
    width: 390,
    height: 844,
    deviceScaleFactor: 3,
    ...kTouch
};
const kPhoneSideways = {
    width: 844,
    height: 390,
    deviceScaleFactor: 3,
    ...kTouch
};
const kTablet = {
    width: 1024,
    height: 768,
    deviceScaleFactor: 2,
    ...kTouch
};

// A page of its own (no folder shared between tests) at the viewport, running. `before` runs
// ahead of the page's scripts.
async function openAt(viewport, {before = null} = {}) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    const errors = web.watchErrors(page);
    if (viewport.hasTouch) await page.setUserAgent(kUserAgent);
    await page.setViewport(viewport);
    if (before) await page.evaluateOnNewDocument(before);
    await page.goto(server.url);
    await web.waitForState(page, 'running');
    return {page, errors, context};
}

// The rectangles of the screen, the palette view, the preview and the library's first rows
// (its heading and the top of its body), with the viewport's size and scroll room.
function partsInView() {
    const named = (name) => [...document.querySelectorAll('section[aria-labelledby]')].find(
        (section) =>
            document.getElementById(section.getAttribute('aria-labelledby'))?.textContent === name);
    const box = (element) => {
        if (!element) return null;
        const {left, top, right, bottom} = element.getBoundingClientRect();
        return {left, top, right, bottom};
    };
    const body = box(document.getElementById('library-body'));
    return {
        parts: {
            screen: box(document.getElementById('screen')),
            palette: box(named('Palette')),
            preview: box(named('Preview')),
            library: box(document.getElementById('library-title')),
            'library rows': body && {...body, bottom: body.top + 1},
        },
        width: innerWidth,
        height: innerHeight,
        scrollWidth: document.documentElement.scrollWidth,
    };
}

function assertInView({parts, width, height, scrollWidth}, where) {
    for (const [name, box] of Object.entries(parts)) {
        assert.ok(box, `${where}: no ${name}`);
        assert.ok(
            box.left >= 0 && box.top >= 0 && box.right <= width + 0.5 && box.bottom <= height + 0.5,
            `${where}: the ${name} at ${JSON.stringify(box)} is not all in view`);
    }
    assert.ok(scrollWidth <= width, `${where}: the page scrolls sideways (${scrollWidth} px)`);
}

// After the next two frames: a change of the device pixel ratio is told in the first.
const nextFrames = (page) =>
    page.evaluate(() => new Promise((resolve) => {
                      requestAnimationFrame(() => requestAnimationFrame(resolve));
                  }));

const screenBox = (page) => page.$eval('#screen', (screen) => {
    const {left, top, right, bottom, width, height} = screen.getBoundingClientRect();
    return {left, top, right, bottom, width, height};
});

test('on a desktop the screen, the palette, the preview and the library are in view', async () => {
    // A page a ratio: a browser told of another ratio by the test lays nothing out again.
    for (const deviceScaleFactor of [1, 2]) {
        const {page, errors, context} = await openAt({width: 1024, height: 768, deviceScaleFactor});
        for (const [width, height] of kDesktops) {
            await page.setViewport({width, height, deviceScaleFactor});
            await page.waitForFunction((width) => innerWidth === width, {}, width);
            await nextFrames(page);
            const where = `${width} x ${height} at ratio ${deviceScaleFactor}`;
            assertInView(await page.evaluate(partsInView), where);
            // Whole device pixels per screen pixel where those fill two thirds of the room the
            // strip leaves, else the room filled.
            const {fit, shown} = await page.evaluate(() => {
                const strip = document.getElementById('strip').getBoundingClientRect();
                const screen = document.getElementById('screen').getBoundingClientRect();
                const ratio = devicePixelRatio;
                const room = Math.min(strip.left * ratio / 640, innerHeight * ratio / 480);
                return {fit: room, shown: screen.width * ratio / 640};
            });
            const whole = Math.floor(fit);
            const expected = whole >= 1 && whole >= (2 / 3) * fit ? whole : fit;
            assert.ok(
                Math.abs(shown - expected) < 0.01,
                `${where}: the screen is ${shown} device pixels a pixel; the room fits ${fit}`);
        }
        assert.deepEqual(errors, []);
        await context.close();
    }
});

test(
    'on a phone the screen takes the width, or the height with the touch keys beside', async () => {
        for (const [viewport, way] of [[kPhone, 'upright'], [kPhoneSideways, 'sideways']]) {
            const {page, errors, context} = await openAt(viewport);
            const screen = await screenBox(page);
            const pad = await page.$eval('#pad .pad-keys', (keys) => {
                const {left, top, right, bottom} = keys.getBoundingClientRect();
                return {left, top, right, bottom};
            });
            const {width, height, scrollWidth} = await page.evaluate(partsInView);
            assert.ok(scrollWidth <= width, `${way}: the page scrolls sideways`);
            assert.ok(
                pad.bottom <= height && pad.right <= width, `${way}: the keys are out of view`);
            if (way === 'upright') {
                assert.ok(
                    Math.abs(screen.width - width) < 1, `${way}: the screen is ${screen.width}`);
                assert.ok(pad.top >= screen.bottom, `${way}: the keys are not under the screen`);
            } else {
                assert.ok(
                    Math.abs(screen.height - height) < 1, `${way}: ${JSON.stringify(screen)}`);
                assert.ok(Math.abs(screen.width - 520) < 1, `${way}: ${JSON.stringify(screen)}`);
                assert.ok(pad.left >= screen.right, `${way}: the keys are not beside the screen`);
            }
            assert.deepEqual(errors, []);
            await context.close();
        }
    });

// Every control a finger may hit: its own box, or its label's where a label holds it. The
// palette's grid is one control (one Tab stop, arrows within): its 256 swatches cannot each take
// a finger in a strip, so the grid is the target.
function targets() {
    const controls = document.querySelectorAll(
        'button, a[href], input, select, textarea, summary, [role=button], [tabindex="0"]');
    const boxes = [];
    for (const control of controls) {
        if (control.id === 'screen' || !control.checkVisibility({visibilityProperty: true}))
            continue;
        const target = control.closest('[role=grid]') ?? control.closest('label') ?? control;
        const {left, top, right, bottom, width, height} = target.getBoundingClientRect();
        const name = target.id ? `#${target.id}` :
                                 `${target.tagName.toLowerCase()} "${target.textContent.trim()}"`;
        if (!boxes.some((box) => box.target === target))
            boxes.push({target, name, left, top, right, bottom, width, height});
    }
    const small = boxes.filter((box) => box.width < 44 || box.height < 44)
                      .map(({name, width, height}) => `${name} ${width} x ${height}`);
    const close = [];
    for (const [i, a] of boxes.entries()) {
        for (const b of boxes.slice(i + 1)) {
            if (a.target.contains(b.target) || b.target.contains(a.target)) continue;
            const apart =
                Math.max(b.left - a.right, a.left - b.right, b.top - a.bottom, a.top - b.bottom);
            if (apart < 8) close.push(`${a.name} and ${b.name} ${apart} px apart`);
        }
    }
    return {small, close};
}

test('on a phone and a tablet every target takes a finger, 8 px from the next', async () => {
    for (const [viewport, device] of [[kPhone, 'phone'], [kTablet, 'tablet']]) {
        const {page, errors, context} = await openAt(viewport);
        // With the help open and a file listed, so that their controls are measured too.
        await page.$eval('#help', (help) => (help.open = true));
        await web.addFiles(page, [fire]);
        const {small, close} = await page.evaluate(targets);
        assert.deepEqual(small, [], `${device}: targets under 44 x 44`);
        assert.deepEqual(close, [], `${device}: targets too close`);
        const [esc, zero] = await Promise.all(
            ['Escape', '0'].map((key) => page.$eval(`#pad button[data-key="${key}"]`, (button) => {
                const {left, top, right, bottom} = button.getBoundingClientRect();
                return {left, top, right, bottom};
            })));
        const apart = Math.max(
            zero.left - esc.right, esc.left - zero.right, zero.top - esc.bottom,
            esc.top - zero.bottom);
        assert.ok(apart >= 44, `${device}: Esc is ${apart} px from 0`);
        assert.deepEqual(errors, []);
        await context.close();
    }
});

// Every text the live region takes, in order, with whether the editor then waited at its menu
// bar.
function recordRegion() {
    window.krombixRegionTexts = [];
    window.krombixRegionAtMenuBar = [];
    document.addEventListener('DOMContentLoaded', () => {
        const region = document.getElementById('reader');
        new MutationObserver(() => {
            window.krombixRegionTexts.push(region.textContent);
            window.krombixRegionAtMenuBar.push(window.krombixPage.atMenuBar);
        }).observe(region, {childList: true, characterData: true, subtree: true});
    });
}

test(
    'the live region says what a save and a load did, and reads levels and fractions', async () => {
        const {page, errors, context} =
            await openAt({width: 1280, height: 800}, {before: recordRegion});
        const said = () => page.evaluate(() => window.krombixRegionTexts);
        // Said while the command still runs (its tones), not once the editor is back at its menu
        // bar.
        const saysWhileRunning = async (text) => {
            await page.waitForFunction(
                (text) => window.krombixRegionTexts.includes(text), {timeout: 10000}, text);
            const atMenuBar = await page.evaluate(
                (text) => window.krombixRegionAtMenuBar[window.krombixRegionTexts.indexOf(text)],
                text);
            assert.equal(atMenuBar, false, `"${text}" came after the command`);
        };
        // The first entry as ray# sets it: 0.9 is 57 of 63.
        await web.pressKeys(page, [
            ...web.right(web.kMenu.ray), 'Enter', 'text:0.9', 'Enter', 'text:0.45', 'Enter',
            'text:0.01', 'Enter'
        ]);
        await page.waitForFunction(
            () => window.krombixRegionTexts.some((text) => text.includes('red 57 of 63')));
        const reading = (await said()).find((text) => text.includes('red 57 of 63'));
        assert.match(
            reading, /green 28 of 63, blue 1 of 63; ray trace 0\.9047619, 0\.4444444, 0\.01587302/);

        await web.pressKeys(
            page,
            [...web.right(web.kMenu.psave - web.kMenu.ray), 'Enter', 'text:kept.map', 'Enter']);
        await saysWhileRunning('Saved kept.map');
        await web.folderSettled(page);
        await web.pressKeys(page, ['Left', 'Enter', 'text:kept.map', 'Enter']);
        await saysWhileRunning('Loaded kept.map');
        assert.deepEqual(errors, []);
        await context.close();
    });

const axeSource = fs.readFileSync(createRequire(import.meta.url).resolve('axe-core'), 'utf8');

test('axe-core finds nothing wrong on a phone, a tablet and a desktop', async () => {
    for (const viewport of [kPhone, kTablet, {width: 1280, height: 800}]) {
        const {page, errors, context} = await openAt(viewport);
        await web.addFiles(page, [fire]);
        await page.$eval('#help', (help) => (help.open = true));
        await page.addScriptTag({content: axeSource});
        const violations = await page.evaluate(async () => {
            const {violations} = await window.axe.run(document);
            return violations.map(
                ({id, nodes}) => `${id}: ${nodes.map((n) => n.target).join(' ')}`);
        });
        assert.deepEqual(violations, [], `at ${viewport.width} x ${viewport.height}`);
        // The offer of a new version is read out when it shows.
        assert.ok(
            await page.$eval(
                '#update', (offer) => offer.closest('[role=status], [aria-live]') !== null),
            'the update offer is not in a live region');
        assert.deepEqual(errors, []);
        await context.close();
    }
});

// The layout shifts the page makes by itself, summed as the Cumulative Layout Shift counts them.
function recordShifts() {
    window.krombixShift = 0;
    new PerformanceObserver((list) => {
        for (const entry of list.getEntries())
            if (!entry.hadRecentInput) window.krombixShift += entry.value;
    }).observe({type: 'layout-shift', buffered: true});
}

test('the page moves by at most 0.1 as it loads, on a phone and a desktop', async () => {
    for (const viewport of [kPhone, {width: 1366, height: 768}]) {
        const {page, errors, context} = await openAt(viewport, {before: recordShifts});
        // A second visit, whose folder lists its files after the first frame.
        await web.addFiles(page, [fire]);
        await web.folderSettled(page);
        for (const visit of ['first', 'second']) {
            if (visit === 'second') {
                await page.reload();
                await web.waitForState(page, 'running');
                await web.waitForListed(page, 'fire.map');
            }
            await nextFrames(page);
            const shift = await page.evaluate(() => window.krombixShift);
            assert.ok(
                shift <= 0.1, `${viewport.width} x ${viewport.height}, ${visit} visit: ${shift}`);
        }
        assert.deepEqual(errors, []);
        await context.close();
    }
});

// The browser's own offer may come at any time: only the test's reaches the page.
function holdBackTheBrowsersOffer() {
    window.addEventListener('beforeinstallprompt', (event) => {
        if (!event.fromTest) event.stopImmediatePropagation();
    });
}

test('an Install button shows only once the browser offers installation', async () => {
    const {page, errors, context} =
        await openAt({width: 1280, height: 800}, {before: holdBackTheBrowsersOffer});
    const shown = () => page.$eval('#install', (button) => button.checkVisibility());
    assert.equal(await shown(), false);
    const prompted = await page.evaluate(async () => {
        const offer = new Event('beforeinstallprompt', {cancelable: true});
        offer.fromTest = true;
        let asked = false;
        offer.prompt = async () => {
            asked = true;
            return {outcome: 'dismissed'};
        };
        offer.userChoice = Promise.resolve({outcome: 'dismissed'});
        window.dispatchEvent(offer);
        await new Promise((resolve) => setTimeout(resolve, 0));
        const button = document.getElementById('install');
        const visible = button.checkVisibility();
        button.click();
        await new Promise((resolve) => setTimeout(resolve, 0));
        return {visible, asked, prevented: offer.defaultPrevented};
    });
    assert.deepEqual(prompted, {visible: true, asked: true, prevented: true});
    assert.equal(await shown(), false, 'the offer is asked once');
    assert.deepEqual(errors, []);
    await context.close();
});
