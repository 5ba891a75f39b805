// SPDX-License-Identifier: GPL-2.0-or-later
// Processor time of a kind of process between two samples of Chromium's process list
// (SystemInfo.getProcessInfo: {id, type, cpuTime} in seconds), taken process by process: a page
// closed meanwhile takes its renderer's time out of a plain sum, which then comes out below zero.

// Seconds the processes of `type` spent between the samples: each one in both, what it added; one
// that started between them, all of its time. One that ended between them left no sample of its
// end, so it counts nothing.
export function secondsBetween(before, after, type) {
    const earlier = new Map(before.filter((p) => p.type === type).map((p) => [p.id, p.cpuTime]));
    return after.filter((p) => p.type === type)
        .reduce((sum, p) => sum + Math.max(0, p.cpuTime - (earlier.get(p.id) ?? 0)), 0);
}
