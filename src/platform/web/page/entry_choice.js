// SPDX-License-Identifier: GPL-2.0-or-later
// A swatch chosen on the page becomes the entry under edit as the editor's own keys make it:
// Left or Right to col#, then Up or Down the shorter way round. The keys go in batches that the
// editor's key buffer holds, each once the frames of the one before are drawn, and only while
// the editor waits at its menu bar.
const kMenuItems = 9;
const kColourNumberItem = 5;
const kEntries = 256;
const kBatch = 32;
// Keys that never came back as frames (the editor ended, say) hold a choice no longer than this.
const kBatchTimeoutMs = 2000;

// The next keys toward `target` from the menu item and entry shown now; none once there.
export function keysToward(menuItem, current, target) {
    const rights = ((kColourNumberItem - menuItem) % kMenuItems + kMenuItems) % kMenuItems;
    if (rights > 0) {
        return rights <= kMenuItems / 2 ? Array(rights).fill('ArrowRight') :
                                          Array(kMenuItems - rights).fill('ArrowLeft');
    }
    const ups = ((target - current) % kEntries + kEntries) % kEntries;
    if (ups === 0) return [];
    return ups <= kEntries / 2 ? Array(Math.min(kBatch, ups)).fill('ArrowUp') :
                                 Array(Math.min(kBatch, kEntries - ups)).fill('ArrowDown');
}

// The entry under edit once the keys are taken (Left and Right leave it).
function entryAfter(current, keys) {
    const step = keys[0] === 'ArrowUp' ? 1 : keys[0] === 'ArrowDown' ? -1 : 0;
    return ((current + step * keys.length) % kEntries + kEntries) % kEntries;
}

export class EntryChoice {
    // `read` gives the menu item and the entry under edit as the last frame shows them.
    constructor(page, read) {
        this.page = page;
        this.read = read;
        this.target = null;
        this.awaited = 0;  // frames' keys counted once the last batch is drawn
        this.sentAt = 0;
    }

    // False when the editor is not at its menu bar, where the keys would mean something else.
    choose(entry) {
        if (!this.page.accepting() || !this.page.atMenuBar || !this.read()) return false;
        this.target = entry;
        this.step();
        return true;
    }

    // After each frame the editor presents.
    frameDrawn() {
        if (this.target !== null) this.step();
    }

    step() {
        const page = this.page;
        const onTheirWay = page.keyToFrameMs.length < this.awaited;
        if (onTheirWay && performance.now() - this.sentAt < kBatchTimeoutMs) return;
        const now = this.read();
        if (!now || !page.atMenuBar) {
            this.target = null;
            return;
        }
        const keys = keysToward(now.menuItem, now.current, this.target);
        if (keys.length === 0) {
            this.target = null;
            return;
        }
        this.awaited = page.keyToFrameMs.length + keys.length;
        this.sentAt = performance.now();
        // Sent as a held key repeats, so that the screen reader reads only where they end.
        const last = keys.length - 1;
        const ends = entryAfter(now.current, keys) === this.target;
        for (const [i, key] of keys.entries()) {
            if (!page.sendKey(key, key, 0, performance.now(), i < last || !ends)) {
                this.target = null;
                return;
            }
        }
    }
}
