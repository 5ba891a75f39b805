// SPDX-License-Identifier: GPL-2.0-or-later
// Names for the MAP files the page makes, from the palettes' titles, by the rule the formats
// library's MapFileNames (krombix-convert --each) follows; both are checked against one list of
// cases. Only letters, digits, '-', '_' and '.', which line entry types and pload opens; at most
// 12 characters with ".map", so that the editor's palette-name field shows them whole; never
// "none", which cancels a file name; and unlike every name taken, letter case aside, since the
// editor shows names in capitals.
const kEnding = '.map';
const kLongestBase = 12 - kEnding.length;
const kNoTitle = 'palette';

// Cut to `length`, with no '.', '_' or '-' left dangling at the end.
function cutTo(base, length) { return base.slice(0, length).replace(/[._-]+$/, ''); }

// Each run of other characters becomes one '_'; none leads with '.' or '_' (a hidden file). A
// title that is a MAP file's name already loses its ending, which would come twice.
function baseOf(title) {
    title = title.replace(/\.map$/i, '');
    const base = cutTo(title.replace(/[^A-Za-z0-9._-]+/g, '_').replace(/^[._]+/, ''), kLongestBase);
    return base === '' || base.toLowerCase() === 'none' ? kNoTitle : base;
}

export class MapFileNames {
    constructor(taken = []) {
        this.taken = new Set([...taken].map((name) => name.toLowerCase()));
        this.numbers = new Map();  // the next number to try for a base
    }

    take(name) {
        const key = name.toLowerCase();
        if (this.taken.has(key)) return false;
        this.taken.add(key);
        return true;
    }

    // A name that no file has, then taken; null when every numbered form is taken.
    nameFor(title) {
        const base = baseOf(title);
        let name = base + kEnding;
        if (this.take(name)) return name;
        const key = base.toLowerCase();
        for (let number = this.numbers.get(key) ?? 2;; ++number) {
            this.numbers.set(key, number);
            const suffix = `-${number}`;
            if (suffix.length >= kLongestBase) return null;
            name = cutTo(base, kLongestBase - suffix.length) + suffix + kEnding;
            if (this.take(name)) return name;
        }
    }
}
