// SPDX-License-Identifier: GPL-2.0-or-later
// How the library finds and orders its palettes: by a part of the name, letter case and accents
// aside; by hue, greys last; by brightness, dark first.
import assert from 'node:assert/strict';
import {test} from 'node:test';

import {findPalettes, foldName, orderKeys} from '../../../src/platform/web/page/library_order.js';

// A palette of 256 entries going from black to the colour given.
function ramp(name, [r, g, b]) {
    const colours = new Uint8Array(768);
    for (let i = 0; i < 256; ++i) colours.set([r * i / 255, g * i / 255, b * i / 255], 3 * i);
    return {name, folded: foldName(name), ...orderKeys(colours)};
}

const kPalettes = [
    ramp('Blue Bayou', [0, 0, 255]), ramp('grey Fog', [200, 200, 200]),
    ramp('Red fire', [255, 0, 0]), ramp('Green Fire', [0, 128, 0]),
    ramp('Café Fire 2', [255, 160, 0]), ramp('Café Fire 10', [255, 255, 0])
];
const names = (palettes) => palettes.map((palette) => palette.name);

test('found by a part of the name, letter case and accents aside, in the order asked for', () => {
    const cases = [
        ['fire', 'name', ['Café Fire 2', 'Café Fire 10', 'Green Fire', 'Red fire']],
        ['  CAFE ', 'name', ['Café Fire 2', 'Café Fire 10']],
        [
            '', 'hue',
            ['Red fire', 'Café Fire 2', 'Café Fire 10', 'Green Fire', 'Blue Bayou', 'grey Fog']
        ],
        [
            '', 'brightness',
            ['Blue Bayou', 'Red fire', 'Green Fire', 'Café Fire 2', 'grey Fog', 'Café Fire 10']
        ],
        ['nothing like it', 'name', []],
    ];
    for (const [text, order, expected] of cases)
        assert.deepEqual(
            names(findPalettes(kPalettes, text, order)), expected, `${text} by ${order}`);
});

test('hues are the colours\' own, and a grey sorts after every hue', () => {
    const hue = (colour) => ramp('', colour).hue;
    assert.equal(Math.round(hue([255, 0, 0])), 0);
    assert.equal(Math.round(hue([0, 255, 0])), 120);
    assert.equal(Math.round(hue([0, 0, 255])), 240);
    assert.ok(hue([120, 120, 120]) > 360);
    // Red on both sides of 0 averages to red, not to cyan.
    const colours = new Uint8Array(768);
    for (let i = 0; i < 256; ++i) colours.set(i % 2 ? [255, 0, 40] : [255, 40, 0], 3 * i);
    const {hue: mixed} = orderKeys(colours);
    assert.ok(mixed < 1 || mixed > 359, `${mixed}`);
});
