// SPDX-License-Identifier: GPL-2.0-or-later
// The Mandelbrot set coloured with the working table, as fractal programs colour it from a MAP
// file: entry 0 inside the set, entry 1 + (n - 1) mod 255 for a point that escapes after n
// iterations. A view is a place and a size; its escape counts come in rows, coarse rows first,
// each shown at once; recolouring then only looks each point's entry up in the table. Cycling
// rotates entries 1 to 255 of the preview alone, one step every few display frames; while it is
// off nothing runs.
export const kWidth = 320;
export const kHeight = 250;
export const kIterations = 1000;
// The whole set with square pixels: real -2.5 to 1.
export const kWholeSet = Object.freeze({x: -0.75, y: 0, step: 3.5 / kWidth});
// Seahorse valley, where the escape counts run through every entry of the table.
export const kFirstPlace = Object.freeze({x: -0.7453, y: 0.1127, step: 0.006 / kWidth});
const kDeepestStep = kWholeSet.step * 1e-11;  // doubles stop telling neighbours apart beyond
const kWidestStep = kWholeSet.step * 2;
const kFarthest = 3;  // no centre further out than this
// Rows every 8th first, then every 4th, 2nd and the rest, so that a view shows whole at once and
// sharpens.
const kPasses = [8, 4, 2, 1];
// Without a worker, a slice of the counts stops after this long, so that the editor's waits for
// its tones and keys, which are timers too, are kept waiting no longer than that.
const kSliceMs = 3;
// Cycling takes one step every so many display frames, nearest this rate: even steps, whatever
// the display's rate.
const kCycleStepsPerSecond = 30;
const kFramesToMeasure = 6;

// More iterations as the view narrows, so that points near the set are not taken for inside.
export function iterationsFor(step) {
    const depth = Math.max(0, Math.log2(kWholeSet.step / step));
    return Math.round(kIterations * (1 + depth / 8));
}

// A view held to where there is something to see and doubles can draw it.
export function heldView({x, y, step}) {
    const held = Math.min(kWidestStep, Math.max(kDeepestStep, step));
    const limit = (v) => Math.min(kFarthest, Math.max(-kFarthest, v));
    return {x: limit(x), y: limit(y), step: held};
}

// Where the view's pixels lie, for the counts.
export function gridOf(view) {
    return {
        left: view.x - (kWidth / 2) * view.step,
        top: view.y + (kHeight / 2) * view.step,
        step: view.step,
        iterations: iterationsFor(view.step),
    };
}

// The iterations after which the point at the pixel's centre leaves the circle of radius 2;
// 0 when it stays within it for all of them.
export function escapeCount(grid, x, y) {
    const cx = grid.left + (x + 0.5) * grid.step;
    const cy = grid.top - (y + 0.5) * grid.step;
    let zx = 0, zy = 0;
    for (let n = 1; n <= grid.iterations; ++n) {
        const next = zx * zx - zy * zy + cx;
        zy = 2 * zx * zy + cy;
        zx = next;
        if (zx * zx + zy * zy > 4) return n;
    }
    return 0;
}

export function entryOfCount(n) { return n === 0 ? 0 : 1 + (n - 1) % 255; }

export function countRow(grid, counts, row, at = row * kWidth) {
    for (let x = 0; x < kWidth; ++x) counts[at + x] = Math.min(65535, escapeCount(grid, x, row));
}

// Each row once, with the number of rows it stands for until those below it come.
export function* rowsInPasses() {
    for (const [pass, stride] of kPasses.entries()) {
        for (let row = 0; row < kHeight; row += stride) {
            if (pass > 0 && row % kPasses[pass - 1] === 0) continue;
            yield {row, stride};
        }
    }
}

// The same rows on the page's thread, a few milliseconds at a time; `take` gets each batch.
// Gives a function that stops it.
function countInSlices(grid, take) {
    const rows = rowsInPasses();
    let stopped = false;
    const slice = () => {
        if (stopped) return;
        const end = performance.now() + kSliceMs;
        const batch = [];
        let next;
        do {
            next = rows.next();
            if (next.done) break;
            const counts = new Uint16Array(kWidth);
            countRow(grid, counts, next.value.row, 0);
            batch.push({...next.value, counts});
        } while (performance.now() < end);
        take(batch, next.done);
        if (!next.done) setTimeout(slice, 0);
    };
    setTimeout(slice, 0);
    return () => (stopped = true);
}

export class FractalPreview {
    constructor(canvas) {
        this.canvas = canvas;
        this.context = canvas.getContext('2d');
        this.image = this.context.createImageData(kWidth, kHeight);
        this.pixels = new Uint32Array(this.image.data.buffer);
        this.view = {...kFirstPlace};
        this.counts = new Uint16Array(kWidth * kHeight);
        this.entries = new Uint8Array(kWidth * kHeight);  // the entry of each pixel
        this.exact = new Uint8Array(kHeight);  // rows counted for this view, not stood in for
        this.complete = false;                 // every row of the view counted
        this.started = false;                  // counts asked for at least once
        this.table = null;                     // 768 bytes of red, green and blue
        this.colours = new Uint32Array(256);
        this.shift = 0;  // how far cycling has rotated entries 1 to 255
        this.direction = 1;
        this.cycling = null;
        this.cycleSchedule = null;  // the frames on which steps fall, once measured
        this.recolourMs = [];
        this.worker = null;
        this.generation = 0;
        this.stopSlices = null;
        this.onChange = null;  // told when the view or its counts change
    }

    // Counts for the view as it is now; a view set before the first call waits for it.
    computeCounts() {
        this.started = true;
        this.count();
    }

    setView(view) {
        const held = heldView(view);
        if (held.x === this.view.x && held.y === this.view.y && held.step === this.view.step)
            return;
        const before = this.view;
        this.view = held;
        if (!this.started) return;
        this.movePicture(before, held);
        this.count();
    }

    // Until the new view's counts come, the old ones stand in where the two views overlap, each
    // at the pixel nearest where it was, so that a drag or a zoom follows the hand at once.
    movePicture(from, to) {
        const counts = new Uint16Array(kWidth * kHeight);
        const scale = to.step / from.step;
        const offsetX = (to.x - from.x) / from.step + (kWidth / 2) * (1 - scale);
        const offsetY = (from.y - to.y) / from.step + (kHeight / 2) * (1 - scale);
        for (let y = 0; y < kHeight; ++y) {
            const fromY = Math.floor((y + 0.5) * scale + offsetY);
            if (fromY < 0 || fromY >= kHeight) continue;
            for (let x = 0; x < kWidth; ++x) {
                const fromX = Math.floor((x + 0.5) * scale + offsetX);
                if (fromX >= 0 && fromX < kWidth)
                    counts[y * kWidth + x] = this.counts[fromY * kWidth + fromX];
            }
        }
        this.counts = counts;
        this.entries = Uint8Array.from(counts, entryOfCount);
        this.recolour();
    }

    showWholeSet() { this.setView(kWholeSet); }

    // The counts of the view, on a worker of their own where the browser has workers, so that the
    // page's thread, which runs the editor, is never kept from a key or a tone; else in slices of
    // a few milliseconds between the page's tasks. A newer view makes the older one's rows stale.
    count() {
        const generation = ++this.generation;
        const grid = gridOf(this.view);
        this.exact.fill(0);
        this.complete = false;
        if (this.stopSlices) this.stopSlices();
        this.stopSlices = null;
        const take = (batch, done) => {
            if (generation !== this.generation) return;
            this.takeRows(batch, done);
        };
        if (!this.worker && typeof Worker === 'function' && this.worker !== false) {
            this.worker = new Worker('fractal_counts.js', {type: 'module'});
            this.worker.onerror = (event) => {
                event.preventDefault?.();
                this.worker.terminate();
                this.worker = false;
                this.count();
            };
        }
        if (this.worker) {
            this.worker.onmessage = ({data}) => {
                if (data.generation === this.generation) take(data.rows, data.done);
            };
            this.worker.postMessage({generation, grid});
        } else {
            this.stopSlices = countInSlices(grid, take);
        }
        this.told();
    }

    // Each row, and the rows below it that it stands for until they are counted themselves.
    takeRows(batch, done) {
        for (const {row, stride, counts} of batch) {
            this.exact[row] = 1;
            for (let r = row; r < Math.min(kHeight, row + stride); ++r) {
                if (r > row && this.exact[r]) break;
                this.counts.set(counts, r * kWidth);
                for (let x = 0, at = r * kWidth; x < kWidth; ++x, ++at)
                    this.entries[at] = entryOfCount(counts[x]);
            }
        }
        this.complete = done;
        this.recolour();
        this.told();
    }

    told() {
        if (this.onChange) this.onChange();
    }

    setTable(table) {
        this.table = table;
        this.recolour();
    }

    // Entry e of the preview shows table entry 1 + (e - 1 + shift) mod 255; entry 0 stays.
    recolour() {
        if (!this.table) return;
        const start = performance.now();
        const table = this.table;
        for (let e = 0; e < 256; ++e) {
            const from = e === 0 ? 0 : 1 + (((e - 1 + this.shift) % 255) + 255) % 255;
            this.colours[e] =
                0xff000000 | table[3 * from + 2] << 16 | table[3 * from + 1] << 8 | table[3 * from];
        }
        const pixels = this.pixels, entries = this.entries, colours = this.colours;
        for (let i = 0; i < pixels.length; ++i) pixels[i] = colours[entries[i]];
        this.context.putImageData(this.image, 0, 0);
        this.recolourMs.push(performance.now() - start);
    }

    // The display's frame time is measured on the first frames; then a step falls on every
    // `framesPerStep`th frame, counted from the start, so that no step is longer than another.
    startCycling() {
        if (this.cycling) return;
        const times = [];
        let frames = 0;
        const frame = (time) => {
            if (!this.cycleSchedule) {
                times.push(time);
                if (times.length === kFramesToMeasure) this.cycleSchedule = scheduleFor(times);
            } else if (++frames % this.cycleSchedule.framesPerStep === 0) {
                this.shift += this.direction;
                this.recolour();
            }
            this.cycling = requestAnimationFrame(frame);
        };
        this.cycling = requestAnimationFrame(frame);
    }

    stopCycling() {
        if (!this.cycling) return;
        cancelAnimationFrame(this.cycling);
        this.cycling = null;
    }

    setDirection(direction) { this.direction = direction; }
}

// How many display frames a cycling step lasts: the median frame time, rounded to the frames
// nearest the rate wanted, at least one.
export function scheduleFor(times) {
    const gaps = times.slice(1).map((time, i) => time - times[i]).sort((a, b) => a - b);
    const frameMs = gaps[Math.floor(gaps.length / 2)] || 1000 / 60;
    const framesPerStep = Math.max(1, Math.round(1000 / kCycleStepsPerSecond / frameMs));
    return {frameMs, framesPerStep};
}
