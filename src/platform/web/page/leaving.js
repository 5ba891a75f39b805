// SPDX-License-Identifier: GPL-2.0-or-later
// Leaving the page asks first while it would lose something: a change to the folder not yet kept
// by the browser's storage (a save from its Enter on), or a working table that is neither the
// palette last loaded nor the one last saved. An idle page with nothing unsaved never asks.

// Whether the working table holds edits that neither a load nor a save has matched.
export function hasUnsavedEdits(page, program = page.program) {
    if (page.state !== 'running' || !program || !program.running) return false;
    return program.hasUnsavedEdits();
}

// Whether leaving `page` now would lose something.
export function leavingLoses(page, program = page.program) {
    if (page.folder && page.folder.keeping()) return true;
    return hasUnsavedEdits(page, program);
}

export function watchLeaving(page) {
    window.addEventListener('beforeunload', (event) => {
        if (!leavingLoses(page)) return;
        event.preventDefault();
        event.returnValue = '';
    });
}
