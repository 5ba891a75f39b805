// SPDX-License-Identifier: GPL-2.0-or-later
// How much of another program's palette file the strip takes in: a bigger file is not read at
// all, and one that holds more palettes gives a library collection of the first of them only. Real
// files stay well inside both (flam3's own list of palettes: 701 in 1.4 MB).
export const kMostBytes = 16 * 1024 * 1024;
export const kMostPalettes = 1000;
// A picture's pixels are decoded whole: a 12-megapixel photo is about 30 MB as a PNG.
export const kMostPictureBytes = 64 * 1024 * 1024;
