// SPDX-License-Identifier: GPL-2.0-or-later
// The page on a phone and a tablet: the worked example and a pload done by taps on the touch
// keys and typing in the Type field give the canvas the keys give on the desktop.
import assert from 'node:assert/strict';
import * as fs from 'node:fs';
import {tmpdir} from 'node:os';
import path from 'node:path';
import {after, test} from 'node:test';

import * as web from './harness.js';

const needs = await web.requirements();
const server = await web.serveSite(needs.site);
const browser = await web.startBrowser(needs.puppeteer, needs.chromium);
const fixtures = fs.mkdtempSync(path.join(tmpdir(), 'krombix-touch-'));
after(async () => {
    await browser.close();
    server.close();
    fs.rmSync(fixtures, {recursive: true, force: true});
});

const fire = web.writeMap(fixtures, 'fire.map', 5);

const kDevices = {
    phone: {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true},
    tablet: {width: 1024, height: 768, deviceScaleFactor: 2, isMobile: true, hasTouch: true},
};
const kUserAgent = 'Mozilla/5.0 (Linux; Android 14) AppleWebKit/537.36 (KHTML, like Gecko) ' +
    'Chrome/120.0 Mobile Safari/537.36';

// The frame tool's key names as the pad's buttons give them: the keys a keyboard would press.
const kButtons = web.kPuppeteerKeys;

const keysTaken = (page) => page.evaluate(() => window.krombixPage.keyToFrameMs.length);

// Taps the pad for each key; "text:CHARS" is typed in the Type field, and Enter while it is
// open is the on-screen keyboard's Enter in it.
async function tapKeys(page, keys) {
    const before = await keysTaken(page);
    let presses = 0;
    for (const key of keys) {
        const typing = await page.$eval('#type-line', (line) => !line.hidden);
        if (key.startsWith('text:')) {
            assert.ok(typing, `no Type field for ${key}`);
            await page.tap('#type');
            await page.type('#type', key.slice(5));
            presses += [...key.slice(5)].length;
        } else if (key === 'Enter' && typing) {
            await page.focus('#type');
            await page.keyboard.press('Enter');
            presses += 1;
        } else {
            await page.tap(`#pad button[data-key="${kButtons[key]}"]`);
            presses += 1;
        }
        // The next key may depend on what this one opened.
        await page.waitForFunction(
            (count) => window.krombixPage.keyToFrameMs.length >= count, {timeout: 5000},
            before + presses);
    }
}

for (const [device, viewport] of Object.entries(kDevices)) {
    test(`on a ${device}, taps do what the keys do`, async (t) => {
        const context = await browser.createBrowserContext();
        const page = await context.newPage();
        const errors = web.watchErrors(page);
        await page.setUserAgent(kUserAgent);
        await page.setViewport(viewport);
        await page.goto(server.url);
        await web.waitForState(page, 'running');

        await t.test('the touch keys are there, named as the keys they give', async () => {
            const names = await page.$$eval('#pad button', (buttons) => buttons.map((button) => {
                return button.checkVisibility() ? button.textContent : null;
            }));
            assert.deepEqual(names, ['Up', 'Left', 'Enter', 'Right', 'Down', 'Esc', '0']);
            assert.equal(
                await page.evaluate(() => document.documentElement.scrollWidth <= innerWidth), true,
                'the page scrolls sideways');
        });

        await t.test('the worked example through ray#', async () => {
            const keys = [
                ...web.right(web.kMenu.ray), 'Enter', 'text:0.9', 'Enter', 'text:0.45', 'Enter',
                'text:0.1', 'Enter'
            ];
            await tapKeys(page, keys);
            await web.expectCanvas(page, web.headlessRun(needs.tool, keys).frame);
            assert.equal(
                await page.$eval('#type-line', (line) => line.hidden), true,
                'Type stays open after the line');
        });

        await t.test('a pload of a file in the folder', async () => {
            await web.addFiles(page, [fire]);
            const keys = [
                ...web.right(web.kMenu.pload - web.kMenu.ray), 'Enter', 'text:fire.map', 'Enter',
                ...web.left(3), 'Up'
            ];
            await tapKeys(page, keys);
            const all = [
                ...web.right(web.kMenu.ray), 'Enter', 'text:0.9', 'Enter', 'text:0.45', 'Enter',
                'text:0.1', 'Enter', ...keys
            ];
            await web.expectCanvas(
                page, web.headlessRun(needs.tool, all, {'fire.map': fire}).frame);
        });

        // On a phone the download link was 7 px from Remove, and a removal was at once for good.
        await t.test('Remove and its Undo take a finger, apart from everything else', async () => {
            const item = '#files li[data-name="fire.map"]';
            const undo = '#files li[data-removed="fire.map"] button.undo';
            await page.tap(`${item} button.remove`);
            await page.waitForSelector(undo);
            await page.tap(undo);
            await page.waitForSelector(`${item} button.remove`);
            for (const button of [`${item} button.remove`, undo]) {
                if (button === undo) {
                    await page.tap(`${item} button.remove`);
                    await page.waitForSelector(undo);
                }
                const room = await page.$eval(button, (target) => {
                    const box = target.getBoundingClientRect();
                    const others = [...document.querySelectorAll('#files a, #files button')].filter(
                        (other) => other !== target && other.checkVisibility());
                    const apart = others.map((other) => {
                        const near = other.getBoundingClientRect();
                        return Math.max(
                            near.left - box.right, box.left - near.right, near.top - box.bottom,
                            box.top - near.bottom);
                    });
                    return {width: box.width, height: box.height, apart: Math.min(1e6, ...apart)};
                });
                assert.ok(
                    room.width >= 44 && room.height >= 44, `${button}: ${JSON.stringify(room)}`);
                assert.ok(room.apart >= 8, `${button}: ${JSON.stringify(room)}`);
            }
            await page.tap(undo);
            await page.waitForSelector(`${item} button.remove`);
        });

        await t.test('Backspace in Type takes back a character', async () => {
            await tapKeys(
                page, [...web.right(web.kMenu.psave - web.kMenu.all), 'Enter', 'text:ab']);
            await page.focus('#type');
            const before = await keysTaken(page);
            await page.keyboard.press('Backspace');
            await page.waitForFunction(
                (count) => window.krombixPage.keyToFrameMs.length > count, {}, before);
            await tapKeys(page, ['text:c']);
            const all = [
                ...web.right(web.kMenu.ray), 'Enter', 'text:0.9', 'Enter', 'text:0.45', 'Enter',
                'text:0.1', 'Enter', ...web.right(web.kMenu.pload - web.kMenu.ray), 'Enter',
                'text:fire.map', 'Enter', ...web.left(3), 'Up',
                ...web.right(web.kMenu.psave - web.kMenu.all), 'Enter', 'text:ab\bc'
            ];
            await web.expectCanvas(
                page, web.headlessRun(needs.tool, all, {'fire.map': fire}).frame);
            await tapKeys(page, ['Enter']);  // cancels nothing: saves ac, which is harmless
            await page.evaluate(() => window.krombixPage.folder.settled());
        });

        await t.test('Up held down repeats until it is let go', async () => {
            // Counted as the pad hands them over, since a frame may still follow the release.
            await page.evaluate(() => {
                const page = window.krombixPage;
                const send = page.sendKey.bind(page);
                window.padKeys = [];
                page.sendKey = (key, ...rest) => {
                    window.padKeys.push(key);
                    return send(key, ...rest);
                };
            });
            const padKeys = () => page.evaluate(() => window.padKeys.length);
            const box = await (await page.$('#pad button[data-key="ArrowUp"]')).boundingBox();
            await page.touchscreen.touchStart(box.x + box.width / 2, box.y + box.height / 2);
            await page.waitForFunction(() => window.padKeys.length >= 3, {timeout: 5000});
            await page.touchscreen.touchEnd();
            const released = await padKeys();
            await new Promise((resolve) => setTimeout(resolve, 300));
            assert.equal(await padKeys(), released, 'it went on after it was let go');
            assert.deepEqual(await page.evaluate(() => [...new Set(window.padKeys)]), ['ArrowUp']);
            assert.deepEqual(errors, []);
        });
        await context.close();
    });
}

test('Type hands over composed and pasted text as it does typed keys', async () => {
    const context = await browser.createBrowserContext();
    await context.overridePermissions(server.url, ['clipboard-read', 'clipboard-sanitized-write']);
    const page = await context.newPage();
    const errors = web.watchErrors(page);
    await page.setUserAgent(kUserAgent);
    await page.setViewport(kDevices.phone);
    await page.goto(server.url);
    await web.waitForState(page, 'running');
    await tapKeys(page, [...web.right(web.kMenu.psave), 'Enter']);
    await page.tap('#type');
    const before = await keysTaken(page);
    // An input method composes "ab" and commits it.
    const session = await page.createCDPSession();
    for (const text of ['a', 'ab'])
        await session.send('Input.imeSetComposition', {text, selectionStart: 1, selectionEnd: 1});
    await session.send('Input.insertText', {text: 'ab'});
    // A paste, its line break dropped as a one-line field drops it.
    await page.evaluate(() => navigator.clipboard.writeText('cd\n'));
    await page.keyboard.down('Control');
    await page.keyboard.press('KeyV');
    await page.keyboard.up('Control');
    await page.waitForFunction(
        (count) => window.krombixPage.keyToFrameMs.length >= count, {timeout: 5000}, before + 4);
    assert.equal(await page.$eval('#type', (field) => field.value), '', 'the field kept text');
    await web.expectCanvas(
        page,
        web.headlessRun(needs.tool, [...web.right(web.kMenu.psave), 'Enter', 'text:abcd']).frame);
    assert.deepEqual(errors, []);
    await context.close();
});
