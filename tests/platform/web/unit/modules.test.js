// SPDX-License-Identifier: GPL-2.0-or-later
// The page's modules do nothing when they are imported: no page, storage, network or timer is
// touched until the entry calls them. The entries (the page's and the workers') run on load.
import assert from 'node:assert/strict';
import {readdirSync} from 'node:fs';
import path from 'node:path';
import {test} from 'node:test';
import {fileURLToPath} from 'node:url';

const kPage =
    path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../../../src/platform/web/page');
const kEntries = new Set(
    ['main.js', 'start_check.js', 'fractal_counts.js', 'palette_worker.js', 'service_worker.js']);
const kTouched = [
    'window', 'document', 'location', 'navigator', 'indexedDB', 'self', 'Module', 'HEAPU8', 'fetch',
    'addEventListener', 'postMessage', 'setTimeout', 'setInterval', 'queueMicrotask',
    'requestAnimationFrame'
];

test('no module of the page does anything when imported', async () => {
    const modules =
        readdirSync(kPage).filter((name) => name.endsWith('.js') && !kEntries.has(name));
    assert.ok(modules.includes('folder.js') && modules.includes('page.js'));
    const touched = [];
    const kept = new Map();
    for (const name of kTouched) {
        kept.set(name, Object.getOwnPropertyDescriptor(globalThis, name));
        Object.defineProperty(globalThis, name, {
            configurable: true,
            get() {
                touched.push(name);
                throw new Error(`${name} touched on import`);
            },
        });
    }
    try {
        for (const name of modules) {
            await import(path.join(kPage, name));
            assert.deepEqual(touched, [], `${name} touched the page when imported`);
        }
    } finally {
        for (const [name, descriptor] of kept) {
            if (descriptor)
                Object.defineProperty(globalThis, name, descriptor);
            else
                delete globalThis[name];
        }
    }
});
