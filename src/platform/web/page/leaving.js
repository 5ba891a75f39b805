// SPDX-License-Identifier: GPL-2.0-or-later
// Leaving the page asks first while it would lose something: a change to the folder not yet kept
// by the browser's storage (a save from its Enter on), or a working table that is neither the
// palette last loaded nor the one last saved. An idle page with nothing unsaved never asks.
const page = window.krombixPage;

function hasUnsavedEdits() {
    const program = page.program;
    if (page.state !== 'running' || !program || !program.running) return false;
    return program.hasUnsavedEdits();
}

window.addEventListener('beforeunload', (event) => {
    if (!(page.folder && page.folder.keeping()) && !hasUnsavedEdits()) return;
    event.preventDefault();
    event.returnValue = '';
});
