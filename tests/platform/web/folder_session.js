// SPDX-License-Identifier: GPL-2.0-or-later
// What the tests of the page's folder share: the site served, one browser, a scratch folder,
// the keys of a load and a save, the native program's saves, and ways to look at a tab's folder.
import assert from 'node:assert/strict';
import {mkdtempSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import path from 'node:path';
import {after} from 'node:test';

import * as web from './harness.js';

// A load or save from red that goes back to red once it has completed; one that fails stays on
// its message until a key, and then on its menu item.
export const asked = (item, name) => [...web.right(item), 'Enter', `text:${name}`];
export const failingLoad = (name) => [...asked(web.kMenu.pload, name), 'Enter'];
export const failingSave = (name) => [...asked(web.kMenu.psave, name), 'Enter'];
export const load = (name) => [...failingLoad(name), ...web.left(web.kMenu.pload)];
export const save = (name) => [...failingSave(name), ...web.left(web.kMenu.psave)];
export const kColour = [
    ...web.right(web.kMenu.ray), 'Enter', 'text:0.9', 'Enter', 'text:0.45', 'Enter', 'text:0.1',
    'Enter', ...web.left(web.kMenu.ray)
];

// A MAP file whose first entry is (value, 0, 0), so that a load of it shows on the screen.
export function mapFile(value) { return Buffer.from(`${value} 0 0\r\n`.repeat(256), 'latin1'); }

export async function news(page) {
    return page.$$eval('#folder-news li', (items) => items.map((item) => item.textContent));
}

// The records the browser's storage holds, by name.
export async function storedNames(page) {
    return page.evaluate(
        async () => (await window.krombixPage.folder.store.all()).map(([name]) => name));
}

export async function expectDownload(page, name, bytes, what) {
    const got = (await web.download(page, name)).bytes;
    assert.ok(got.equals(bytes), `${name} is not ${what} (${got.length} bytes)`);
}

export async function reload(page) {
    await page.reload();
    await web.waitForState(page, 'running');
}

// The site served to one browser for the file's tests, all closed after them.
export async function startFolderSession(scratchPrefix) {
    const needs = await web.requirements();
    const server = await web.serveSite(needs.site);
    const browser = await web.startBrowser(needs.puppeteer, needs.chromium, [
        '--autoplay-policy=no-user-gesture-required',
    ]);
    const scratch = mkdtempSync(path.join(tmpdir(), scratchPrefix));
    after(async () => {
        await browser.close();
        server.close();
        rmSync(scratch, {recursive: true, force: true});
    });
    return {
        needs,
        server,
        origin: new URL(server.url).origin,
        browser,
        scratch,
        // The file that the native program saves after `keys`.
        nativeSave(keys, name) {
            const file = web.headlessRun(needs.tool, [...keys, ...save(name)]).files[name];
            assert.ok(file, `the headless run saved no ${name}`);
            return file;
        },
        // Each case in a browser context of its own, so that no folder is shared between cases.
        async openContext(options) {
            const context = await browser.createBrowserContext();
            const opened = await web.openPage(context, server.url, options);
            return {...opened, context};
        },
    };
}
