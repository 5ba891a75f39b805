// SPDX-License-Identifier: GPL-2.0-or-later
// The page's side of the boundary with the program (wasm.js) under node, against a runtime of
// plain memory: what goes in and out of the program's memory, the store's answers, and a handler
// the page lacks.
import assert from 'node:assert/strict';
import {test} from 'node:test';

import {Program} from '../../../src/platform/web/page/wasm.js';

// The runtime's methods the build exports, over 64 KB of memory with a bump allocator, and the
// program's entries the test looks at.
function fakeRuntime() {
    const heap = new Uint8Array(65536);
    let next = 1024;
    const runtime = {
        HEAPU8: heap,
        answers: [],
        freed: 0,
        aborted: null,
        files: new Map(),
        _malloc(size) {
            const at = next;
            next += size;
            return at;
        },
        _free() { runtime.freed += 1; },
        lengthBytesUTF8: (text) => new TextEncoder().encode(text).length,
        stringToUTF8(text, at, room) {
            const bytes = new TextEncoder().encode(text).subarray(0, room - 1);
            heap.set(bytes, at);
            heap[at + bytes.length] = 0;
        },
        UTF8ToString: (at) => new TextDecoder().decode(heap.subarray(at, heap.indexOf(0, at))),
        abort(why) {
            runtime.aborted = why;
            throw new Error(why);
        },
        _krombix_folder_answered: (change, outcome) => runtime.answers.push([change, outcome]),
        _krombix_folder_put(
            name, at,
            size) { runtime.files.set(runtime.UTF8ToString(name), heap.slice(at, at + size)); },
        _krombix_folder_bytes(name) {
            const bytes = runtime.files.get(runtime.UTF8ToString(name));
            if (!bytes) return 0;
            const at = runtime._malloc(bytes.length);
            heap.set(bytes, at);
            const place = runtime._malloc(8);
            new DataView(heap.buffer).setUint32(place, at, true);
            new DataView(heap.buffer).setUint32(place + 4, bytes.length, true);
            return place;
        },
    };
    return runtime;
}

// `runtime` records what the program was told; `module` is what the program's calls come through.
function programOn(page) {
    const runtime = fakeRuntime();
    const program = new Program(page, runtime);
    return {program, runtime, module: program.module};
}

test(
    'a folder change goes out as a text and a copy of the bytes, and its answer comes back',
    async () => {
        const kept = [];
        const page = {
            folder: {
                keep(name, bytes) {
                    kept.push([name, bytes]);
                    return Promise.resolve(name === 'full.map' ? 1 : 0);
                },
                forget: () => Promise.reject(new Error('storage gone')),
            },
        };
        const {program, runtime, module} = programOn(page);
        const bytes = [49, 32, 50, 13, 10];
        const name = program.withText('dawn.map', (text) => text);
        const at = runtime._malloc(bytes.length);
        runtime.HEAPU8.set(bytes, at);
        module.pageCall('folder.keep', 7, name, at, bytes.length);
        runtime.HEAPU8.fill(0, at, at + bytes.length);  // the program reuses its memory
        const full = program.withText('full.map', (text) => text);
        module.pageCall('folder.keep', 8, full, at, 0);
        module.pageCall('folder.forget', 9, name);
        await new Promise((resolve) => setTimeout(resolve, 0));
        assert.equal(kept[0][0], 'dawn.map');
        assert.deepEqual(Array.from(kept[0][1]), bytes);
        assert.deepEqual(runtime.answers, [[7, 0], [8, 1], [9, 2]]);
    });

test('a handler the page lacks stops the program with its name', () => {
    const {runtime, module} = programOn({speaker: {}});
    assert.throws(() => module.pageCall('speaker.now'), /krombixPage\.speaker\.now/);
    assert.match(runtime.aborted, /krombixPage\.speaker\.now/);
    assert.throws(() => module.pageCall('folder.writing', 1), /krombixPage\.folder\.writing/);
});

test('the folder\'s files go in and come out as copies; a missing one is null', () => {
    const {program, runtime} = programOn({});
    program.putFile('ice.map', new Uint8Array([1, 2, 3]));
    program.putFile('empty.map', new Uint8Array(0));
    assert.deepEqual(Array.from(program.readFile('ice.map')), [1, 2, 3]);
    assert.deepEqual(Array.from(program.readFile('empty.map')), []);
    assert.equal(program.readFile('none.map'), null);
    const read = program.readFile('ice.map');
    read[0] = 9;
    assert.deepEqual(Array.from(program.readFile('ice.map')), [1, 2, 3]);
    // Every text and byte block the page put in the program's memory was freed again: two for
    // each file put, one for each read.
    assert.equal(runtime.freed, 2 * 2 + 5);
});
