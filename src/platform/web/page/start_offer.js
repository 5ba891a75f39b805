// SPDX-License-Identifier: GPL-2.0-or-later
// While the working table is all zero (as the editor starts with none loaded), the strip leads
// with a way into the library: everything else would show black. It is there from the start,
// so that the strip does not move when the first frame comes.
export class StartOffer {
    // `library` gives the library panel, once its module has come.
    constructor(library, button = document.getElementById('start-from-palette')) {
        this.button = button;
        this.zero = null;
        if (!button) return;
        button.addEventListener('click', () => {
            library().then((panel) => panel.open({findFocused: true})).catch(() => {});
        });
    }

    // After each frame, with the table the program holds (768 components; none before it runs).
    refresh(table) {
        if (!this.button || !table) return;
        const zero = table.every((component) => component === 0);
        if (zero === this.zero) return;
        this.zero = zero;
        // Focus on the offer as it goes would be lost: it moves to the library's find field.
        if (!zero && this.button.contains(document.activeElement))
            document.getElementById('library-find')?.focus();
        this.button.hidden = !zero;
    }
}
