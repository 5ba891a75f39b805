// SPDX-License-Identifier: GPL-2.0-or-later
// The strip's Library panel: the palettes of the build's library file (fetched the first time
// the panel is opened, then kept offline by the service worker) and the collections the user
// added, each a row of its name and its entries as a strip, found by name and sorted by name,
// hue or brightness. Only the rows in sight are made. A row loads its palette into the editor as
// pload would, from a MAP file made for it in the folder, only while the editor waits at its
// menu bar.
//
// Its modules come with the first opening too, not with the first frame.
const kModules = [
    './collection_store.js', './library_order.js', './map_file_bytes.js', './map_names.js',
    './palette_library_file.js'
];

async function libraryModules() {
    return Object.assign({}, ...await Promise.all(kModules.map((name) => import(name))));
}

const kLibraryFile = 'palette_library.bin';
// Rows a finger can hit where the pointer is coarse.
const kRowPixels = 32;
const kCoarseRowPixels = 44;
// Rows made beyond those in sight, so that a short scroll shows no gap.
const kSpareRows = 4;

const count = (n) => n.toLocaleString('en');
const plural = (n, one, many) => `${count(n)} ${n === 1 ? one : many}`;

function element(tag, properties = {}, ...children) {
    const made = Object.assign(document.createElement(tag), properties);
    made.append(...children);
    return made;
}

function sameBytes(a, b) { return a.length === b.length && a.every((value, i) => value === b[i]); }

export class Library {
    constructor(page, body = document.getElementById('library-body')) {
        this.page = page;
        this.body = body;
        this.parts = null;  // the library's modules, once it has been opened
        this.store = null;
        this.collections = [];  // {title, source, licence, palettes, key (the user's only)}
        this.palettes = [];     // every palette, with its collection, folded name and order keys
        this.shown = [];        // the rows: {heading} or {palette}
        this.opening = null;
        this.madeNames = new Map();  // palette -> the MAP file made for it
        this.rowPixels = matchMedia('(pointer: coarse)').matches ? kCoarseRowPixels : kRowPixels;
        if (body) this.build();
    }

    build() {
        this.toggle = element('button', {
            type: 'button',
            id: 'library-toggle',
            textContent: 'Open the library',
        });
        this.toggle.setAttribute('aria-expanded', 'false');
        this.toggle.setAttribute('aria-controls', 'library-view');
        // A failed opening says why in the panel.
        this.toggle.addEventListener(
            'click', () => (this.isOpen() ? this.close() : this.open().catch(() => {})));
        this.status = element('p', {id: 'library-status'});
        this.status.setAttribute('role', 'status');
        this.find = element('input', {
            id: 'library-find',
            type: 'search',
            autocomplete: 'off',
            spellcheck: false,
        });
        this.find.addEventListener('input', () => this.show());
        this.sort = element('select', {id: 'library-sort'});
        this.sort.addEventListener('change', () => this.show());
        this.space = element('div', {className: 'library-space'});
        this.rows = element('div', {id: 'library-rows'}, this.space);
        this.rows.setAttribute('role', 'group');
        this.rows.setAttribute('aria-label', 'Palettes');
        this.rows.addEventListener('scroll', () => this.drawSoon(), {passive: true});
        this.rows.addEventListener('keydown', (event) => this.step(event));
        this.sources = element('ul', {id: 'library-collections'});
        const licences = element(
            'p', {className: 'library-licence'}, 'The library\'s own palettes are GPL-3+ (',
            element('a', {href: 'GPL-3.txt', textContent: 'the GPL, version 3'}),
            '), in a file of their own beside KROMBIX, which is GPL-2+: whoever hands on the site ' +
                'with them hands them on under GPL-3+ (',
            element('a', {href: 'copyright.txt', textContent: 'the site\'s copyright'}), ').');
        this.view = element(
            'div', {id: 'library-view', hidden: true}, this.status,
            element(
                'p', {className: 'library-tools'},
                element('label', {}, 'Find a palette ', this.find), ' ',
                element('label', {}, 'Sort by ', this.sort)),
            this.rows, this.sources, licences);
        this.body.append(this.toggle, this.view);
        new ResizeObserver(() => this.drawSoon()).observe(this.rows);
    }

    isOpen() { return !this.view.hidden; }

    // The library's palettes come with the first opening; a failed fetch is tried again at the
    // next.
    open({findFocused = false} = {}) {
        this.view.hidden = false;
        this.toggle.setAttribute('aria-expanded', 'true');
        this.toggle.textContent = 'Close the library';
        // Opened, its first rows come into view, in a strip that may have to scroll for them.
        this.view.scrollIntoView({block: 'nearest'});
        if (findFocused) this.find.focus({preventScroll: true});
        if (!this.opening) {
            this.say('Opening the library…');
            this.opening = this.fetchAll().catch((error) => {
                this.opening = null;
                this.say(`${error.message}. Close and open the library to try again.`);
                throw error;
            });
        }
        this.drawSoon();
        return this.opening;
    }

    close() {
        this.view.hidden = true;
        this.toggle.setAttribute('aria-expanded', 'false');
        this.toggle.textContent = 'Open the library';
    }

    // The collections the user added come even when the build's library cannot be fetched.
    async fetchAll() {
        if (!this.parts) {
            this.parts = await libraryModules();
            this.sort.append(...this.parts.kOrders.map(
                (order) => element('option', {value: order, textContent: order})));
            this.store = new this.parts.CollectionStore(
                'krombix collections ' + location.pathname.replace(/[^/]*$/, ''));
        }
        const [built, added] =
            await Promise.all([this.fetchLibrary().catch((error) => error), this.store.all()]);
        this.collections = [
            ...added.map((record) => this.fromRecord(record)),
            ...(built instanceof Error ? [] : built)
        ];
        this.takePalettes();
        this.show();
        if (built instanceof Error) throw built;
    }

    async fetchLibrary() {
        let response;
        try {
            response = await fetch(kLibraryFile, {credentials: 'same-origin'});
        } catch (error) {
            throw new Error(
                'The library could not be fetched (offline before it was first opened?)');
        }
        if (!response.ok) throw new Error(`The library could not be fetched (${response.status})`);
        return this.parts.readLibraryFile(await response.arrayBuffer());
    }

    fromRecord({key, title, names, colours}) {
        return {
            key,
            title,
            source: `added here from ${title}`,
            licence: 'as its own file says',
            palettes:
                names.map((name, i) => ({name, colours: colours.subarray(768 * i, 768 * (i + 1))})),
        };
    }

    takePalettes() {
        this.palettes = [];
        for (const collection of this.collections) {
            for (const palette of collection.palettes) {
                palette.collection = collection;
                palette.folded ??= this.parts.foldName(palette.name);
                if (palette.hue === undefined)
                    Object.assign(palette, this.parts.orderKeys(palette.colours));
                this.palettes.push(palette);
            }
        }
        this.showSources();
    }

    showSources() {
        this.sources.replaceChildren(...this.collections.map((collection) => {
            const item = element(
                'li', {}, element('strong', {textContent: collection.title}),
                ` (${plural(collection.palettes.length, 'palette', 'palettes')}): `,
                `${collection.source}; licence ${collection.licence}.`);
            if (collection.key !== undefined) {
                const remove =
                    element('button', {type: 'button', className: 'remove', textContent: 'Remove'});
                remove.title = `Remove the collection ${collection.title} from the library`;
                remove.addEventListener('click', () => this.removeCollection(collection));
                item.append(' ', remove);
            }
            return item;
        }));
    }

    // The rows for what the find field holds, in the order chosen, under their collections.
    show() {
        if (!this.parts) return 0;
        const text = this.find.value;
        const found = this.parts.findPalettes(this.palettes, text, this.sort.value);
        const byCollection = new Map(this.collections.map((collection) => [collection, []]));
        for (const palette of found) byCollection.get(palette.collection)?.push(palette);
        this.shown = [];
        for (const [collection, palettes] of byCollection) {
            if (palettes.length === 0) continue;
            this.shown.push({heading: collection, count: palettes.length});
            for (const palette of palettes) this.shown.push({palette});
        }
        this.space.style.height = `${this.shown.length * this.rowPixels}px`;
        this.space.replaceChildren();
        this.made = new Map();
        this.rows.scrollTop = 0;
        this.draw();
        if (this.opening) {
            this.say(
                text.trim() === '' ?
                    `${plural(found.length, 'palette', 'palettes')}.` :
                    `${plural(found.length, 'palette matches', 'palettes match')} “${
                        text.trim()}”.`);
        }
        return found.length;
    }

    drawSoon() {
        if (this.drawing) return;
        this.drawing = requestAnimationFrame(() => {
            this.drawing = null;
            this.draw();
        });
    }

    // Makes the rows in sight and drops the others.
    draw() {
        if (!this.made || this.view.hidden) return;
        const first = Math.max(0, Math.floor(this.rows.scrollTop / this.rowPixels) - kSpareRows);
        const inSight =
            Math.ceil((this.rows.clientHeight || 400) / this.rowPixels) + 2 * kSpareRows;
        const last = Math.min(this.shown.length, first + inSight);
        // The row with the focus stays, so that a scroll does not lose it.
        for (const [index, row] of this.made) {
            if ((index < first || index >= last) && !row.contains(document.activeElement)) {
                row.remove();
                this.made.delete(index);
            }
        }
        for (let index = first; index < last; ++index) {
            if (this.made.has(index)) continue;
            const row = this.rowFor(this.shown[index]);
            row.style.top = `${index * this.rowPixels}px`;
            row.style.height = `${this.rowPixels}px`;
            row.dataset.index = index;
            this.space.insertBefore(row, this.rowAfter(index));
            this.made.set(index, row);
        }
    }

    // Up and Down (Home and End) go from row to row, past the headings; the row gone to is
    // scrolled into sight and made there.
    step(event) {
        const from = Number(document.activeElement?.closest?.('.library-row')?.dataset.index);
        const moves = {ArrowDown: 1, ArrowUp: -1, Home: -Infinity, End: Infinity};
        if (!(event.key in moves) || Number.isNaN(from) || event.altKey || event.ctrlKey) return;
        event.preventDefault();
        const move = moves[event.key];
        let to = Math.abs(move) === 1 ? from + move : move < 0 ? 0 : this.shown.length - 1;
        const onward = move > 0 && Math.abs(move) === 1 || move === -Infinity ? 1 : -1;
        while (this.shown[to]?.heading) to += onward;
        if (!this.shown[to]) return;
        const top = to * this.rowPixels;
        if (top < this.rows.scrollTop)
            this.rows.scrollTop = top;
        else if (top + this.rowPixels > this.rows.scrollTop + this.rows.clientHeight)
            this.rows.scrollTop = top + this.rowPixels - this.rows.clientHeight;
        this.draw();
        this.made.get(to)?.focus();
    }

    // The rows stand in the document in their order, which Tab follows.
    rowAfter(index) {
        let after = null;
        for (const [other, row] of this.made) {
            if (other > index && (after === null || other < after.index))
                after = {index: other, row};
        }
        return after?.row ?? null;
    }

    rowFor(shown) {
        if (shown.heading) {
            const heading = element('div', {
                className: 'library-heading',
                textContent: `${shown.heading.title} (${count(shown.count)})`
            });
            heading.setAttribute('role', 'heading');
            heading.setAttribute('aria-level', '3');
            return heading;
        }
        const {palette} = shown;
        const strip = element('canvas', {className: 'library-strip', width: 256, height: 1});
        strip.setAttribute('aria-hidden', 'true');
        const pixels = new ImageData(256, 1);
        for (let i = 0; i < 256; ++i) {
            pixels.data.set(palette.colours.subarray(3 * i, 3 * i + 3), 4 * i);
            pixels.data[4 * i + 3] = 255;
        }
        strip.getContext('2d').putImageData(pixels, 0, 0);
        const row = element(
            'button', {type: 'button', className: 'library-row'},
            element('span', {className: 'library-name', textContent: palette.name}), strip);
        row.title = `Load ${palette.name} into the editor`;
        row.addEventListener('click', () => this.load(palette));
        return row;
    }

    say(line) { this.status.textContent = line; }

    // Through a MAP file of the folder, as pload loads one; the file made for the palette before
    // is loaded again while it still holds it.
    async load(palette) {
        if (this.loading) return false;  // one at a time: a double tap makes one file
        this.loading = true;
        try {
            return await this.loadThroughFolder(palette);
        } finally {
            this.loading = false;
        }
    }

    async loadThroughFolder(palette) {
        const page = this.page;
        const folder = page.folder;
        if (!page.atMenuBar || !folder) {
            this.say(`${
                palette
                    .name} not loaded: the editor takes a palette only while it waits at its menu bar.`);
            return false;
        }
        const bytes = this.parts.mapFileBytes(palette.colours);
        let name = this.madeNames.get(palette);
        const copy = name && folder.has(name) ? folder.pageCopy(name) : null;
        if (!copy || !sameBytes(copy, bytes)) {
            name = new this.parts.MapFileNames(folder.names).nameFor(palette.name);
            if (name === null) {
                this.say(
                    `${palette.name} not loaded: every name made from it is taken in the folder.`);
                return false;
            }
            await folder.addNew(name, bytes);
            if (!folder.has(name)) return false;  // the folder has said why
            this.madeNames.set(palette, name);
        }
        if (!page.loadFile(name)) {
            this.say(
                `${palette.name} is in the folder as ${name}, not loaded: the editor is busy.`);
            return false;
        }
        this.say(`${palette.name} loaded from ${name}.`);
        return true;
    }

    // A file of several palettes the user added: kept once, its palettes listed under its name.
    // Gives a line for the strip.
    async addCollection(title, {names, colours}) {
        await this.open().catch(() => {});
        if (!this.store) return 'the library could not be opened; nothing was added.';
        const twin = this.collections.find(
            (collection) => collection.key !== undefined &&
                collection.palettes.length === names.length &&
                collection.palettes.every(
                    (palette, i) => palette.name === names[i] &&
                        sameBytes(palette.colours, colours.subarray(768 * i, 768 * (i + 1)))));
        if (twin)
            return `the library has these ${count(names.length)} palettes already, as ${
                twin.title}; nothing was added.`;
        const key = await this.store.add({title, names, colours});
        if (key === null) return 'the browser\'s storage cannot keep it; nothing was added.';
        this.collections.unshift(this.fromRecord({key, title, names, colours}));
        this.takePalettes();
        this.show();
        return `${plural(names.length, 'palette is', 'palettes are')} in the library as a ` +
            'collection; a MAP file is made for each one loaded.';
    }

    async removeCollection(collection) {
        if (!(await this.store.remove(collection.key))) {
            this.say(`${collection.title} not removed: the browser's storage cannot be used.`);
            return;
        }
        this.collections = this.collections.filter((other) => other !== collection);
        this.takePalettes();
        this.show();
        this.toggle.focus();
        this.say(`The collection ${
            collection.title} is removed; the MAP files made from it stay in the folder.`);
    }
}
