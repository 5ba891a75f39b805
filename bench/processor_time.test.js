// SPDX-License-Identifier: GPL-2.0-or-later
import assert from 'node:assert/strict';
import {test} from 'node:test';

import {secondsBetween} from './processor_time.js';

const renderer = (id, cpuTime) => ({id, type: 'renderer', cpuTime});

test('processor time between two samples is counted process by process', () => {
    const cases = [
        ['one renderer that went on', [renderer(1, 2)], [renderer(1, 2.5)], 0.5],
        [
            'a renderer that ended meanwhile', [renderer(1, 2), renderer(2, 7)],
            [renderer(1, 2.25)], 0.25
        ],
        [
            'a renderer that started meanwhile', [renderer(1, 2)],
            [renderer(1, 2), renderer(3, 0.5)], 0.5
        ],
        [
            'another kind of process', [{id: 9, type: 'gpu', cpuTime: 1}],
            [{id: 9, type: 'gpu', cpuTime: 4}, renderer(1, 1)], 1
        ],
        [
            'an id taken again by a new renderer with less time', [renderer(4, 5)],
            [renderer(4, 1)], 0
        ],
    ];
    for (const [what, before, after, seconds] of cases)
        assert.equal(secondsBetween(before, after, 'renderer'), seconds, what);
});
