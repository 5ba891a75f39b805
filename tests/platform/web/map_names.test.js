// SPDX-License-Identifier: GPL-2.0-or-later
// The page's MAP file names against the cases the formats library's names are checked against.
import assert from 'node:assert/strict';
import {readFileSync} from 'node:fs';
import {test} from 'node:test';

import {MapFileNames} from '../../../src/platform/web/page/map_names.js';

const kCases = new URL('../../formats/map_file_names_cases.txt', import.meta.url);

test('titles become the names the shared cases give, unlike the folder\'s', () => {
    let names = null;
    let asked = 0;
    for (const line of readFileSync(kCases, 'utf8').split('\n')) {
        if (line === '' || line.startsWith('#')) continue;
        if (line.startsWith('=')) {
            names = new MapFileNames(line.slice(1).split(' ').filter(Boolean));
            continue;
        }
        const [title, name] = line.split('\t');
        assert.equal(names.nameFor(title), name, line);
        ++asked;
    }
    assert.ok(asked > 20);
});

test('the numbered names stay within 12 characters, and none comes once all are taken', () => {
    const names = new MapFileNames();
    let last;
    for (let i = 0; i < 1200; ++i) last = names.nameFor('abcdefgh');
    assert.equal(last, 'abc-1200.map');
    const few = new MapFileNames();
    for (let i = 1; i < 1000000; ++i) assert.ok(few.nameFor('x') !== null);
    assert.equal(few.nameFor('x'), null);
});
