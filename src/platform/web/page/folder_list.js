// SPDX-License-Identifier: GPL-2.0-or-later
// The strip's list of the folder's files, sorted by name. A folder may hold thousands of files,
// so an item is made only when it comes into view, is reached from the keyboard or is new: the
// names not made yet stand as gaps of their height, hidden from screen readers, and every item
// says where it stands among all the files.

// How many items one look at a gap makes, enough to fill a tall strip.
const kBlock = 50;
// Made above the place a gap is looked at, so that the view opens on made items.
const kAbove = 5;
// An item's height until one is measured, in CSS pixels and in the list's ems (a name with its
// buttons and links on one line).
const kGuessedRowHeight = 30;
const kGuessedRowEms = 2.1;

// The place of `name` in the sorted `names`: where it is, or where it would go.
export function placeOf(names, name) {
    let low = 0;
    let high = names.length;
    while (low < high) {
        const middle = (low + high) >> 1;
        if (names[middle] < name)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

// The names as the list orders them (as the storage gives its keys), each once.
export function sortedNames(names) {
    // As the storage keeps them, mostly: then there is nothing to do.
    if (names.every((name, i) => i === 0 || names[i - 1] < name)) return names;
    const sorted = [...names].sort((a, b) => (a < b ? -1 : a > b ? 1 : 0));
    return sorted.filter((name, i) => i === 0 || name !== sorted[i - 1]);
}

// The run of a gap's names that a look at it makes: [from, to) within the gap, around the
// `offset` pixels from its top where the view begins.
export function runToMake(count, offset, rowHeight) {
    const at = Math.floor(Math.max(0, offset) / rowHeight);
    const from = Math.max(0, Math.min(count - kBlock, at - kAbove));
    return [from, Math.min(count, from + kBlock)];
}

export class FolderList {
    // `makeItem(name)` gives the item of one file.
    constructor(element, makeItem) {
        this.element = element;
        this.makeItem = makeItem;
        this.names = [];
        this.items = new Map();
        // In the list's order, each {element, first (its first name), count}.
        this.gaps = [];
        this.shown = false;
        this.rowHeight = kGuessedRowHeight;
        this.measured = false;
        this.observer = null;
        this.renumbering = null;
    }

    has(name) {
        const at = placeOf(this.names, name);
        return this.names[at] === name;
    }

    itemOf(name) { return this.items.get(name); }

    // Before the list is shown: the names it starts with, which one gap stands for, so that the
    // strip has its room from the first frame on.
    start(names) {
        // With any listed meanwhile.
        this.names = sortedNames(this.names.length ? [...this.names, ...names] : names);
        this.spanAll();
    }

    spanAll() {
        for (const gap of [...this.gaps]) this.dropGap(gap);
        if (this.names.length === 0) return;
        const gap = this.newGap(this.names[0], this.names.length);
        this.gaps.push(gap);
        this.element.prepend(gap.element);
    }

    // After the first frame: the first items made, the rest a gap that makes its items as they
    // come into view.
    show() {
        if (this.shown) return;
        this.shown = true;
        if (typeof IntersectionObserver === 'function') {
            this.observer = new IntersectionObserver((entries) => this.looked(entries));
        }
        this.element.addEventListener('focusin', (event) => this.reached(event.target));
        const [gap] = this.gaps;
        if (!gap) return;
        this.observer?.observe(gap.element);
        this.make(gap, 0, Math.min(kBlock, gap.count));
    }

    // A new file's item, made at once; false when it is listed already.
    add(name) {
        const at = placeOf(this.names, name);
        if (this.names[at] === name) return false;
        if (!this.shown) {
            this.names.splice(at, 0, name);
            this.spanAll();
            return true;
        }
        // Found before the name goes in, while the gaps still hold the names they held.
        const next = at < this.names.length ? this.nodeAt(at) : null;
        this.names.splice(at, 0, name);
        const item = this.makeItem(name);
        this.items.set(name, item);
        this.element.insertBefore(item, next);
        this.renumberSoon();
        return true;
    }

    remove(name) {
        const at = placeOf(this.names, name);
        if (this.names[at] !== name) return false;
        const item = this.items.get(name);
        if (item) {
            item.remove();
            this.items.delete(name);
        } else if (this.shown) {
            const gap = this.gapHolding(at);
            gap.count -= 1;
            if (gap.first === name) gap.first = this.names[at + 1];
            if (gap.count === 0)
                this.dropGap(gap);
            else
                this.size(gap);
        }
        this.names.splice(at, 1);
        if (this.shown)
            this.renumberSoon();
        else
            this.spanAll();
        return true;
    }

    // The element that stands at the place a name would go (an item, a gap made to begin there,
    // or null at the end), for a line put before it.
    nodeAtPlaceOf(name) {
        const at = placeOf(this.names, name);
        return at < this.names.length ? this.nodeAt(at) : null;
    }

    // The element that begins with the `at`th name: its item, or a gap split to begin there.
    nodeAt(at) {
        const item = this.items.get(this.names[at]);
        if (item) return item;
        const gap = this.gapHolding(at);
        const skip = at - placeOf(this.names, gap.first);
        if (skip === 0) return gap.element;
        const rest = this.newGap(this.names[at], gap.count - skip);
        gap.count = skip;
        this.size(gap);
        gap.element.after(rest.element);
        this.gaps.splice(this.gaps.indexOf(gap) + 1, 0, rest);
        return rest.element;
    }

    // The gap that holds the `at`th name, which has no item.
    gapHolding(at) {
        const name = this.names[at];
        let low = 0;
        let high = this.gaps.length;
        while (low < high) {
            const middle = (low + high) >> 1;
            if (this.gaps[middle].first <= name)
                low = middle + 1;
            else
                high = middle;
        }
        return this.gaps[low - 1];
    }

    newGap(first, count) {
        const element = document.createElement('li');
        element.className = 'unbuilt';
        element.setAttribute('aria-hidden', 'true');
        const gap = {element, first, count};
        this.size(gap);
        this.observer?.observe(element);
        return gap;
    }

    size(gap) {
        gap.element.style.height =
            this.measured ? `${gap.count * this.rowHeight}px` : `${gap.count * kGuessedRowEms}em`;
    }

    dropGap(gap) {
        this.observer?.unobserve(gap.element);
        gap.element.remove();
        this.gaps.splice(this.gaps.indexOf(gap), 1);
    }

    // Makes the items [from, to) of the gap, which keeps what is left on either side.
    make(gap, from, to) {
        const start = placeOf(this.names, gap.first);
        const made = document.createDocumentFragment();
        for (let i = start + from; i < start + to; ++i) {
            const item = this.makeItem(this.names[i]);
            this.items.set(this.names[i], item);
            made.append(item);
        }
        const after = gap.count - to;
        if (after > 0) {
            const rest = this.newGap(this.names[start + to], after);
            made.append(rest.element);
            this.gaps.splice(this.gaps.indexOf(gap) + 1, 0, rest);
        }
        gap.element.after(made);
        if (from > 0) {
            gap.count = from;
            this.size(gap);
        } else {
            this.dropGap(gap);
        }
        this.renumberSoon();
        if (!this.measured) this.measure(start + from, start + to);
    }

    // The gaps take the height that made items have.
    measure(from, to) {
        const first = this.items.get(this.names[from]).getBoundingClientRect();
        const last = this.items.get(this.names[to - 1]).getBoundingClientRect();
        const height = (last.bottom - first.top) / (to - from);
        if (!(height > 0)) return;
        this.measured = true;
        this.rowHeight = height;
        for (const gap of this.gaps) this.size(gap);
    }

    looked(entries) {
        for (const entry of entries) {
            if (!entry.isIntersecting) continue;
            const gap = this.gaps.find((held) => held.element === entry.target);
            if (!gap) continue;
            const offset = entry.intersectionRect.top - entry.boundingClientRect.top;
            const [from, to] = runToMake(gap.count, offset, this.rowHeight);
            this.make(gap, from, to);
        }
    }

    // Tab and Shift+Tab go on through the list: an item beside a gap makes the gap's next items.
    reached(target) {
        const item = target.closest?.('#files > li');
        if (!item) return;
        const next = this.gaps.find((gap) => gap.element === item.nextElementSibling);
        if (next) this.make(next, 0, Math.min(kBlock, next.count));
        const before = this.gaps.find((gap) => gap.element === item.previousElementSibling);
        if (before) this.make(before, Math.max(0, before.count - kBlock), before.count);
    }

    // Where each item stands among all the files, which gaps hide from screen readers.
    renumberSoon() {
        if (this.renumbering !== null) return;
        this.renumbering = setTimeout(() => {
            this.renumbering = null;
            const size = String(this.names.length);
            for (const [name, item] of this.items) {
                item.setAttribute('aria-setsize', size);
                item.setAttribute('aria-posinset', String(placeOf(this.names, name) + 1));
            }
        }, 0);
    }
}
