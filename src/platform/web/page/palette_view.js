// SPDX-License-Identifier: GPL-2.0-or-later
// The whole working table beside the screen: 256 swatches with the entry under edit outlined,
// and the fractal preview coloured with it. Both read the program's read-only view of the table
// after each frame the editor presents, and redraw only when the table or the entry changed.
import {FractalPreview} from './fractal_preview.js';

const kSwatch = 11;  // CSS pixels, one canvas pixel each
const kColumns = 16;

function hex(table, entry) {
    return '#' + [0, 1, 2].map((c) => table[3 * entry + c].toString(16).padStart(2, '0')).join('');
}

const view = {
    table: null,
    current: -1,
    grid: null,
    preview: null,
    countsAsked: false,

    start() {
        this.grid = document.getElementById('palette-grid');
        this.grid.width = kColumns * kSwatch;
        this.grid.height = kColumns * kSwatch;
        this.preview = new FractalPreview(document.getElementById('fractal-preview'));
        const toggle = document.getElementById('cycle-toggle');
        toggle.addEventListener('click', () => {
            const on = toggle.getAttribute('aria-pressed') !== 'true';
            toggle.setAttribute('aria-pressed', String(on));
            toggle.textContent = on ? 'Stop cycling' : 'Cycle colours';
            if (on)
                this.preview.startCycling();
            else
                this.preview.stopCycling();
        });
        document.getElementById('cycle-direction').addEventListener('change', (event) => {
            this.preview.setDirection(event.target.value === 'backward' ? -1 : 1);
        });
        this.refresh();
    },

    // The table and the entry as the program holds them now; none before it runs.
    read() {
        const program = window.krombixPage && window.krombixPage.program;
        if (!program || !program.running) return null;
        return program.paletteView();
    },

    refresh() {
        if (!this.grid) return;
        const now = this.read();
        if (!now) return;
        this.countAfterTheFirstFrame();
        const tableChanged = !this.table || now.table.some((value, i) => value !== this.table[i]);
        if (!tableChanged && now.current === this.current) return;
        this.table = now.table;
        this.current = now.current;
        this.drawGrid();
        this.describe();
        if (tableChanged) this.preview.setTable(this.table);
    },

    // The first refresh comes with the first frame; the counts start in a task after it, so that
    // they never delay it.
    countAfterTheFirstFrame() {
        if (this.countsAsked) return;
        this.countsAsked = true;
        setTimeout(() => this.preview.computeCounts(() => this.describe()), 0);
    },

    drawGrid() {
        const context = this.grid.getContext('2d');
        for (let entry = 0; entry < 256; ++entry) {
            context.fillStyle = hex(this.table, entry);
            context.fillRect(
                (entry % kColumns) * kSwatch, Math.floor(entry / kColumns) * kSwatch, kSwatch,
                kSwatch);
        }
        // A light and a dark ring, so that the outline shows on any colour.
        const x = (this.current % kColumns) * kSwatch,
              y = Math.floor(this.current / kColumns) * kSwatch;
        context.lineWidth = 1;
        context.strokeStyle = '#fff';
        context.strokeRect(x + 0.5, y + 0.5, kSwatch - 1, kSwatch - 1);
        context.strokeStyle = '#000';
        context.strokeRect(x + 1.5, y + 1.5, kSwatch - 3, kSwatch - 3);
    },

    describe() {
        const c = this.current, t = this.table;
        this.grid.setAttribute(
            'aria-label',
            `The palette's 256 entries, 16 to a row; entry ${c} is under edit: red ${t[3 * c]}, ` +
                `green ${t[3 * c + 1]}, blue ${t[3 * c + 2]} of 255.`);
        this.preview.canvas.setAttribute(
            'aria-label',
            this.preview.counts ?
                'The Mandelbrot set, real -2.5 to 1, imaginary -1.25 to 1.25, coloured with the ' +
                    'palette: entry 0 inside the set, the other entries by escape time.' :
                'The Mandelbrot set coloured with the palette, being computed.');
    },
};

window.krombixPaletteView = view;
view.start();
