// SPDX-License-Identifier: GPL-2.0-or-later
// The Mandelbrot set coloured with the working table, as fractal programs colour it from a MAP
// file: entry 0 inside the set, entry 1 + (n - 1) mod 255 for a point that escapes after n
// iterations. The escape counts are computed once; recolouring then only looks each point's
// entry up in the table. Cycling rotates entries 1 to
// 255 of the preview alone, at a steady rate; while it is off nothing runs.
export const kWidth = 320;
export const kHeight = 250;
export const kIterations = 1000;
const kView = {
    left: -2.5,
    right: 1,
    top: 1.25,
    bottom: -1.25
};
// Without a worker, a slice of the counts stops after this long, so that the editor's waits for
// its tones and keys, which are timers too, are kept waiting no longer than that.
const kSliceMs = 3;
const kCycleStepsPerSecond = 24;

// The iterations after which the point at the pixel's centre leaves the circle of radius 2;
// 0 when it stays within it for all of them.
export function escapeCount(x, y) {
    const cx = kView.left + (x + 0.5) * (kView.right - kView.left) / kWidth;
    const cy = kView.top - (y + 0.5) * (kView.top - kView.bottom) / kHeight;
    let zx = 0, zy = 0;
    for (let n = 1; n <= kIterations; ++n) {
        const next = zx * zx - zy * zy + cx;
        zy = 2 * zx * zy + cy;
        zx = next;
        if (zx * zx + zy * zy > 4) return n;
    }
    return 0;
}

export function entryOfCount(n) { return n === 0 ? 0 : 1 + (n - 1) % 255; }

export function countRow(counts, row) {
    for (let x = 0; x < kWidth; ++x) counts[row * kWidth + x] = escapeCount(x, row);
}

function countInSlices(finish) {
    const counts = new Uint16Array(kWidth * kHeight);
    let row = 0;
    const slice = () => {
        const end = performance.now() + kSliceMs;
        do {
            countRow(counts, row++);
        } while (row < kHeight && performance.now() < end);
        if (row < kHeight) {
            setTimeout(slice, 0);
        } else {
            finish(counts);
        }
    };
    setTimeout(slice, 0);
}

export class FractalPreview {
    constructor(canvas) {
        this.canvas = canvas;
        this.context = canvas.getContext('2d');
        this.image = this.context.createImageData(kWidth, kHeight);
        this.pixels = new Uint32Array(this.image.data.buffer);
        this.counts = null;   // Uint16Array, once computed
        this.entries = null;  // the entry of each pixel
        this.table = null;    // 768 bytes of red, green and blue
        this.colours = new Uint32Array(256);
        this.shift = 0;  // how far cycling has rotated entries 1 to 255
        this.direction = 1;
        this.cycling = null;
        this.recolourMs = [];
        this.computing = false;
    }

    // The counts are computed once, on a worker of their own where the browser has workers, so
    // that the page's thread, which runs the editor, is never kept from a key or a tone; else in
    // slices of a few milliseconds between the page's tasks.
    computeCounts(done) {
        if (this.computing || this.counts) return;
        this.computing = true;
        const finish = (counts) => {
            this.counts = counts;
            this.entries = Uint8Array.from(counts, entryOfCount);
            this.computing = false;
            this.recolour();
            if (done) done();
        };
        if (typeof Worker === 'function') {
            const worker = new Worker('fractal_counts.js', {type: 'module'});
            worker.onmessage = (event) => {
                worker.terminate();
                finish(event.data);
            };
            worker.onerror = () => {
                worker.terminate();
                countInSlices(finish);
            };
            return;
        }
        countInSlices(finish);
    }

    setTable(table) {
        this.table = table;
        this.recolour();
    }

    // Entry e of the preview shows table entry 1 + (e - 1 + shift) mod 255; entry 0 stays.
    recolour() {
        if (!this.entries || !this.table) return;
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

    // Steps are counted from the start time, so that the rate holds however frames fall.
    startCycling() {
        if (this.cycling) return;
        const started = performance.now();
        const from = this.shift;
        const step = () => {
            const steps = Math.floor((performance.now() - started) * kCycleStepsPerSecond / 1000);
            const shift = from + this.direction * steps;
            if (shift !== this.shift) {
                this.shift = shift;
                this.recolour();
            }
            this.cycling = requestAnimationFrame(step);
        };
        this.cycling = requestAnimationFrame(step);
    }

    stopCycling() {
        if (!this.cycling) return;
        cancelAnimationFrame(this.cycling);
        this.cycling = null;
    }

    setDirection(direction) {
        const cycling = this.cycling !== null;
        this.stopCycling();
        this.direction = direction;
        if (cycling) this.startCycling();
    }
}
