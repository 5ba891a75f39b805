// SPDX-License-Identifier: GPL-2.0-or-later
// The fractal preview's escape counts, computed away from the page's thread: rows in batches of a
// few milliseconds each, coarse rows first. Between batches the worker hears whether a newer view
// was asked for, which ends the older one.
import {countRow, kWidth, rowsInPasses} from './fractal_preview.js';

const kBatchMs = 12;
let asked = null;

function work(job) {
    if (asked !== job) return;
    const end = performance.now() + kBatchMs;
    const rows = [];
    let next;
    do {
        next = job.rows.next();
        if (next.done) break;
        const counts = new Uint16Array(kWidth);
        countRow(job.grid, counts, next.value.row, 0);
        rows.push({...next.value, counts});
    } while (performance.now() < end);
    postMessage(
        {generation: job.generation, rows, done: Boolean(next.done)},
        rows.map((row) => row.counts.buffer));
    if (!next.done) setTimeout(() => work(job), 0);
}

onmessage = ({data}) => {
    asked = {generation: data.generation, grid: data.grid, rows: rowsInPasses()};
    const job = asked;
    setTimeout(() => work(job), 0);
};
