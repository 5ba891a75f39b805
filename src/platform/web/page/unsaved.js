// SPDX-License-Identifier: GPL-2.0-or-later
// A working table that the editor left unsaved when it ended is kept in the folder as a file of
// its own; the ended notice says so and offers to load it when the editor starts again.
const byId = (id) => document.getElementById(id);

// The table as the program wrote it out at its end (web/main.cpp), or null when it was saved.
function unsavedTable() {
    const program = window.krombixPage.program;
    return program && program.running ? program.unsavedMap() : null;
}

// Gives the name the table is kept under, or null when there was none to keep or it could not be
// kept.
export async function keepUnsavedTable(folder) {
    const said = byId('unsaved-kept');
    const offer = byId('unsaved-offer');
    said.hidden = true;
    offer.hidden = true;
    const bytes = unsavedTable();
    if (!bytes || !folder) return null;
    const name = await folder.keepUnsaved(bytes);
    said.hidden = false;
    if (name === null) {
        said.textContent = 'The edits that were not saved could not be kept: the strip says why.';
        return null;
    }
    said.textContent = `The edits that were not saved are kept in the folder as ${name}.`;
    byId('unsaved-name').textContent = name;
    byId('load-unsaved').checked = true;
    offer.hidden = false;
    return name;
}

// Whether the user kept the offer to load it.
export function loadsUnsavedTable() {
    return !byId('unsaved-offer').hidden && byId('load-unsaved').checked;
}
