// SPDX-License-Identifier: GPL-2.0-or-later
// Leaving the page asks first exactly while it would lose something.
import assert from 'node:assert/strict';
import {test} from 'node:test';

import {leavingLoses} from '../../../../src/platform/web/page/leaving.js';

const program = (unsaved) => ({running: true, hasUnsavedEdits: () => unsaved});
const folder = (keeping) => ({keeping: () => keeping});

test('leaving loses something while a change is not kept or edits are unsaved', () => {
    const cases = [
        ['idle, nothing unsaved', 'running', folder(false), program(false), false],
        ['a save on its way to the storage', 'running', folder(true), program(false), true],
        ['edits not saved', 'running', folder(false), program(true), true],
        ['a save on its way after the editor ended', 'ended', folder(true), program(false), true],
        // The program's table is gone once it ended: what it left is kept by then.
        ['edits not saved once the editor ended', 'ended', folder(false), program(true), false],
        ['still loading', 'loading', folder(false), program(true), false],
        ['stopped on a fault', 'failed', folder(false), program(true), false],
        ['no program yet', 'running', folder(false), null, false],
        ['a program that is not running', 'running', folder(false), {running: false}, false],
        ['no folder yet', 'running', null, program(false), false],
    ];
    for (const [what, state, pageFolder, pageProgram, loses] of cases)
        assert.equal(leavingLoses({state, folder: pageFolder}, pageProgram), loses, what);
});
