// SPDX-License-Identifier: GPL-2.0-or-later
// The speaker's tones and its start: each tone's gain from silence to silence, and audio tried
// once a gesture until the browser lets it run.
import assert from 'node:assert/strict';
import {test} from 'node:test';

import {speaker, toneEnvelope} from '../../../../src/platform/web/page/speaker.js';

test('a tone rises from silence and falls back to it, however short', () => {
    const cases = [
        [
            'a long tone', 1, 2,
            [['set', 0, 1], ['ramp', 0.25, 1.002], ['set', 0.25, 1.998], ['ramp', 0, 2]]
        ],
        [
            'two fades long', 1, 1.004,
            [['set', 0, 1], ['ramp', 0.25, 1.002], ['set', 0.25, 1.002], ['ramp', 0, 1.004]]
        ],
        [
            'shorter than two fades', 1, 1.001,
            [['set', 0, 1], ['ramp', 0.25, 1.0005], ['set', 0.25, 1.0005], ['ramp', 0, 1.001]]
        ],
        [
            'no length at all', 3, 3,
            [['set', 0, 3], ['ramp', 0.25, 3], ['set', 0.25, 3], ['ramp', 0, 3]]
        ],
    ];
    for (const [what, start, stop, steps] of cases) {
        const got = toneEnvelope(start, stop, 0.25, 0.002);
        assert.deepEqual(got.map(([kind]) => kind), steps.map(([kind]) => kind), what);
        got.forEach(([, level, time], i) => {
            assert.equal(level, steps[i][1], what);
            assert.ok(Math.abs(time - steps[i][2]) < 1e-12, `${what}: step ${i} at ${time}`);
        });
        // Never backwards in time, which Web Audio would take as a step at once.
        for (let i = 1; i < got.length; ++i) assert.ok(got[i][2] >= got[i - 1][2], what);
    }
});

// A document to listen on and a browser whose audio runs only after `refusals` tries.
function gestures(refusals) {
    const listeners = new Map();
    const target = {
        addEventListener: (type, listener) => listeners.set(type, listener),
        removeEventListener: (type) => listeners.delete(type),
    };
    let tries = 0;
    let made = 0;
    globalThis.window = {
        AudioContext: class {
            constructor() { made += 1; } resume() {
                tries += 1;
                return tries > refusals ? Promise.resolve() : Promise.reject(new Error('no'));
            } suspend() { return Promise.resolve(); }
        },
    };
    const press = async (type, repeat = false) => {
        listeners.get(type)?.({repeat});
        await new Promise((resolve) => setTimeout(resolve, 0));
    };
    return {target, listeners, press, tries: () => tries, made: () => made};
}

test('audio is tried once a gesture until it runs, and then no more', async () => {
    const {target, listeners, press, tries, made} = gestures(2);
    speaker.listen(target);
    await press('keydown');
    await press('keydown', true);  // a held key's repeat is the same gesture
    assert.equal(tries(), 1);
    await press('pointerdown');
    assert.equal(tries(), 2);
    assert.equal(speaker.allowed, false);
    await press('keydown');
    assert.equal(tries(), 3);
    assert.equal(speaker.allowed, true);
    assert.equal(listeners.size, 0, 'the gestures are still listened to');
    assert.equal(made(), 1, 'a context was made for each try');
});
