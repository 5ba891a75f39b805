// SPDX-License-Identifier: GPL-2.0-or-later
// The boundary between the page and the program: a page that lacks a handler the program calls
// stops the program, saying which, instead of a TypeError inside the WebAssembly.
import assert from 'node:assert/strict';
import {after, test} from 'node:test';

import * as web from './harness.js';

const needs = await web.requirements();
const server = await web.serveSite(needs.site);
const browser = await web.startBrowser(needs.puppeteer, needs.chromium);
after(async () => {
    await browser.close();
    server.close();
});

test('a handler the page lacks stops the program with its name', async (t) => {
    for (const handler of ['screenRead', 'wait']) {
        await t.test(handler, async () => {
            const context = await browser.createBrowserContext();
            const page = await context.newPage();
            const said = [];
            page.on('console', (message) => said.push(message.text()));
            await page.goto(server.url);
            await web.waitForState(page, 'running');
            await page.evaluate((name) => {
                krombixPage[name] = undefined;
            }, handler);
            // Right moves the menu bar: the screen says so, and the program waits again.
            await page.keyboard.press('ArrowRight');
            await page.waitForSelector('#failed', {visible: true, timeout: 5000});
            assert.equal(await page.evaluate(() => krombixPage.state), 'failed');
            assert.ok(
                said.some((line) => line.includes(`krombixPage.${handler}`)), said.join('\n'));
            await context.close();
        });
    }
});
