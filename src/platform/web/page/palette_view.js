// SPDX-License-Identifier: GPL-2.0-or-later
// The whole working table beside the screen: 256 swatches, one grid that takes the focus, with
// the entry under edit marked; a click, a tap or Enter makes a swatch's entry the one under edit
// through the editor's keys. The fractal preview is coloured with the table. Both read the
// program's read-only view of the table after each frame the editor presents, and redraw only
// what changed.
import {EntryChoice} from './entry_choice.js';
import {FractalPreview} from './fractal_preview.js';
import {watchPreviewControls} from './preview_controls.js';
import {watchSharedLinks} from './shared_link.js';

const kColumns = 16;
const kEntries = 256;
const byId = (id) => document.getElementById(id);

function hex(table, entry) {
    return '#' + [0, 1, 2].map((c) => table[3 * entry + c].toString(16).padStart(2, '0')).join('');
}

const sameValues = (a, b) => a !== null && a.every((value, i) => value === b[i]);

// The place of a view for the ear: its middle and width, in as many digits as tell it.
function placeOf(view) {
    const width = view.step * 320;
    const digits = Math.max(2, Math.ceil(-Math.log10(width)) + 2);
    const at = (v) => Number(v.toFixed(Math.min(15, digits))).toString();
    return `centred on ${at(view.x)} ${view.y < 0 ? '-' : '+'} ${at(Math.abs(view.y))}i, ` +
        `${Number(width.toPrecision(3))} wide`;
}

const view = {
    table: null,    // the colours as the screen shows them
    working: null,  // the components as the editor holds them
    current: -1,
    focused: 0,  // the swatch that takes the grid's focus
    cells: [],
    preview: null,
    choice: null,
    countsAsked: false,

    start() {
        const page = window.krombixPage;
        this.choice = new EntryChoice(page, () => this.read());
        this.preview = new FractalPreview(byId('fractal-preview'));
        this.preview.onChange = () => this.describePreview();
        watchPreviewControls(this.preview, byId('whole-set'));
        this.watchCycling();
        watchSharedLinks(page, () => this.readWorking());
        this.describePreview();
        this.refresh();
    },

    // Sixteen rows of sixteen cells; the focus moves among them with the arrow keys and only one
    // of them is in the Tab order.
    makeGrid(grid) {
        for (let row = 0; row < kEntries / kColumns; ++row) {
            const line = document.createElement('div');
            line.setAttribute('role', 'row');
            for (let column = 0; column < kColumns; ++column) {
                const entry = row * kColumns + column;
                const cell = document.createElement('div');
                cell.setAttribute('role', 'gridcell');
                cell.className = 'swatch';
                cell.id = `swatch-${entry}`;
                cell.tabIndex = entry === 0 ? 0 : -1;
                cell.dataset.entry = entry;
                // Read, not seen: the swatch shows the colour.
                const text = document.createElement('span');
                text.className = 'visually-hidden';
                text.textContent = `${entry}`;
                cell.append(text);
                line.append(cell);
                this.cells.push(cell);
            }
            grid.append(line);
        }
        grid.addEventListener('click', (event) => {
            const cell = event.target.closest('.swatch');
            if (cell) this.choose(Number(cell.dataset.entry));
        });
        grid.addEventListener('keydown', (event) => this.gridKey(event));
    },

    gridKey(event) {
        if (event.ctrlKey || event.altKey || event.metaKey) return;
        const moves = {
            ArrowLeft: -1,
            ArrowRight: 1,
            ArrowUp: -kColumns,
            ArrowDown: kColumns,
            Home: -(this.focused % kColumns),
            End: kColumns - 1 - this.focused % kColumns,
        };
        if (event.key in moves) {
            event.preventDefault();
            const to = this.focused + moves[event.key];
            if (to >= 0 && to < kEntries) this.focusSwatch(to);
        } else if (event.key === 'Enter' || event.key === ' ') {
            event.preventDefault();
            this.choose(this.focused);
        }
    },

    focusSwatch(entry) {
        this.cells[this.focused].tabIndex = -1;
        this.focused = entry;
        this.cells[entry].tabIndex = 0;
        this.cells[entry].focus();
    },

    choose(entry) {
        if (this.focused !== entry) this.focusSwatch(entry);
        const page = window.krombixPage;
        let said = '';
        if (!page.accepting())
            said = 'The editor is not running: a swatch chooses its entry once it runs again.';
        else if (!this.choice.choose(entry))
            said = 'The editor is busy (a question, a message or a line being typed): a swatch ' +
                'chooses its entry once the editor waits at its menu bar.';
        byId('palette-status').textContent = said;
    },

    // The table, the entry and the menu item as the program holds them now; none before it runs.
    read() {
        const program = window.krombixPage && window.krombixPage.program;
        if (!program || !program.running) return null;
        return program.paletteView();
    },

    readWorking() {
        const program = window.krombixPage && window.krombixPage.program;
        if (!program || !program.running) return null;
        return program.workingTable();
    },

    refresh() {
        if (!this.preview) return;
        const now = this.read();
        if (!now) return;
        // Made with the first frame, not before it: 512 elements the first layout need not hold.
        if (!this.cells.length) this.makeGrid(byId('palette-grid'));
        this.countAfterTheFirstFrame();
        const working = this.readWorking();
        const tableChanged = !sameValues(this.table, now.table);
        const workingChanged = !sameValues(this.working, working);
        if (tableChanged || workingChanged || now.current !== this.current) {
            const before = this.current;
            this.table = now.table;
            this.working = working;
            this.current = now.current;
            this.drawGrid(tableChanged || workingChanged ? null : [before, now.current]);
            if (tableChanged) {
                this.preview.setTable(this.table);
                this.describePreview();
            }
        }
        // Keys go in from outside the program's drawing, as a keydown's would.
        if (this.choice.target !== null) setTimeout(() => this.choice.frameDrawn(), 0);
    },

    // The first refresh comes with the first frame; the counts start in a task after it, so that
    // they never delay it.
    countAfterTheFirstFrame() {
        if (this.countsAsked) return;
        this.countsAsked = true;
        setTimeout(() => this.preview.computeCounts(), 0);
    },

    // Each swatch's colour as the screen shows it, and its text the components as the editor
    // holds them, 0..255.
    drawGrid(only) {
        for (const entry of only ?? this.cells.keys()) {
            if (entry < 0) continue;
            const cell = this.cells[entry];
            const [r, g, b] = this.working.slice(3 * entry, 3 * entry + 3);
            cell.style.backgroundColor = hex(this.table, entry);
            cell.firstChild.textContent = `${entry}: red ${r}, green ${g}, blue ${b}`;
            const current = entry === this.current;
            cell.classList.toggle('current', current);
            cell.setAttribute('aria-selected', String(current));
        }
    },

    describePreview() {
        const preview = this.preview;
        const empty = this.table !== null && this.table.every((value) => value === 0);
        const notice = byId('preview-start');
        notice.hidden = !empty;
        byId('preview-about').textContent = empty ?
            notice.textContent.replace(/\s+/g, ' ') :
            `The Mandelbrot set ${placeOf(preview.view)}, coloured with the palette: entry 0 ` +
                'inside the set, the other entries by escape time' +
                (preview.complete ? '.' : ', being computed.');
    },

    // Under a wish for reduced motion the colours do not cycle, and the strip says why.
    watchCycling() {
        const toggle = byId('cycle-toggle');
        const still = matchMedia('(prefers-reduced-motion: reduce)');
        const cycling = () => this.preview.cycling !== null;
        const show = () => {
            toggle.setAttribute('aria-pressed', String(cycling()));
            toggle.disabled = still.matches;
            byId('cycle-still').hidden = !still.matches;
        };
        toggle.addEventListener('click', () => {
            if (cycling())
                this.preview.stopCycling();
            else if (!still.matches)
                this.preview.startCycling();
            show();
        });
        still.addEventListener('change', () => {
            if (still.matches) this.preview.stopCycling();
            show();
        });
        byId('cycle-direction').addEventListener('change', (event) => {
            this.preview.setDirection(event.target.value === 'backward' ? -1 : 1);
        });
        show();
    },
};

export function startPaletteView() {
    view.start();
    return view;
}
