// SPDX-License-Identifier: GPL-2.0-or-later
// The fractal preview's escape counts, computed away from the page's thread and sent back once.
import {countRow, kHeight, kWidth} from './fractal_preview.js';

const counts = new Uint16Array(kWidth * kHeight);
for (let row = 0; row < kHeight; ++row) countRow(counts, row);
postMessage(counts, [counts.buffer]);
