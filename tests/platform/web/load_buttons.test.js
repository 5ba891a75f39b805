// SPDX-License-Identifier: GPL-2.0-or-later
// The strip's Load buttons are offered exactly while the editor waits at its menu bar: not while
// it asks for a name, for Y or N, or for a key after a failure, not while a load that a button
// began runs, and not once the program has ended; the buttons of files added meanwhile too.
import assert from 'node:assert/strict';
import {mkdtempSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import path from 'node:path';
import {after, test} from 'node:test';

import * as web from './harness.js';

const needs = await web.requirements({frameTool: false});
const server = await web.serveSite(needs.site);
const browser = await web.startBrowser(needs.puppeteer, needs.chromium);
const fixtures = mkdtempSync(path.join(tmpdir(), 'krombix-load-buttons-'));
after(async () => {
    await browser.close();
    server.close();
    rmSync(fixtures, {recursive: true, force: true});
});

const fire = web.writeMap(fixtures, 'fire.map', 7);
const ice = web.writeMap(fixtures, 'ice.map', 3);
const sea = web.writeMap(fixtures, 'sea.map', 5);

// Whether each listed file's Load button is disabled, by name.
const disabledByName = (page) => page.$$eval(
    '#files li[data-name]',
    (items) => Object.fromEntries(
        items.map((item) => [item.dataset.name, item.querySelector('button.load').disabled])));

// Waits until every Load button is as wanted, then gives each one's state.
async function settledButtons(page, disabled, what) {
    try {
        await page.waitForFunction(
            (disabled) => [...document.querySelectorAll('#files button.load')].every(
                (button) => button.disabled === disabled),
            {timeout: 5000, polling: 50}, disabled);
    } catch {
        assert.fail(`${what}: the buttons stayed ${JSON.stringify(await disabledByName(page))}`);
    }
    return disabledByName(page);
}

const each = (names, disabled) => Object.fromEntries(names.map((name) => [name, disabled]));

test('Load is offered exactly while the editor waits at its menu bar', async () => {
    const {page, errors} = await web.openPage(browser, server.url);
    await web.addFiles(page, [fire, ice]);
    const two = ['fire.map', 'ice.map'];
    assert.deepEqual(await settledButtons(page, false, 'at start'), each(two, false));

    // Each wait of the editor other than the menu bar, and the key that leaves it.
    const waits = [
        ['the file-name question', [...web.right(web.kMenu.pload), 'Enter'], ['Enter']],
        ['the zero-out question', ['text:0'], ['text:n']],
        ['a failure message', ['Enter', 'text:absent.map', 'Enter'], ['text:x']],
    ];
    for (const [what, into, out] of waits) {
        await web.pressKeys(page, into);
        assert.deepEqual(await settledButtons(page, true, what), each(two, true), what);
        await web.pressKeys(page, out);
        assert.deepEqual(
            await settledButtons(page, false, `after ${what}`), each(two, false), `after ${what}`);
    }

    // A file added while the editor asks for a name comes with its button disabled.
    await web.pressKeys(page, ['Enter']);
    await settledButtons(page, true, 'the file-name question again');
    await web.addFiles(page, [sea]);
    const three = [...two, 'sea.map'];
    assert.deepEqual(await disabledByName(page), each(three, true), 'a file added meanwhile');
    await web.pressKeys(page, ['Enter']);
    assert.deepEqual(await settledButtons(page, false, 'back at the menu bar'), each(three, false));

    // A load from a button takes them all away at once, until it has ended.
    const atClick = await page.$eval('#files li[data-name="ice.map"] button.load', (button) => {
        button.click();
        return [...document.querySelectorAll('#files button.load')].map((other) => other.disabled);
    });
    assert.deepEqual(atClick, [true, true, true], 'during the load a button began');
    assert.deepEqual(await settledButtons(page, false, 'after the load'), each(three, false));

    // Once the program has ended, until it is started again.
    await page.focus('#screen');
    await page.keyboard.press('Escape');
    await web.waitForState(page, 'ended');
    assert.deepEqual(await settledButtons(page, true, 'ended'), each(three, true));
    await page.click('#restart');
    await web.waitForState(page, 'running');
    assert.deepEqual(await settledButtons(page, false, 'started again'), each(three, false));
    assert.deepEqual(errors, []);
    await page.close();
});
