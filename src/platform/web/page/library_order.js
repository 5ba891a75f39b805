// SPDX-License-Identifier: GPL-2.0-or-later
// How the library's palettes are found and ordered: by a part of the name, and sorted by name,
// by hue (the average of the entries' hues, each counting by how colourful it is; greys last) or
// by brightness (the entries' mean luma, dark first). The keys are worked out once a palette.
export const kOrders = ['name', 'hue', 'brightness'];

const kCollator = new Intl.Collator('en', {numeric: true, sensitivity: 'base'});
// Below this much colour a palette counts as grey and sorts after every hue.
const kGrey = 0.04;

export function orderKeys(colours) {
    let x = 0;
    let y = 0;
    let luma = 0;
    for (let i = 0; i < colours.length; i += 3) {
        const r = colours[i] / 255;
        const g = colours[i + 1] / 255;
        const b = colours[i + 2] / 255;
        luma += 0.2126 * r + 0.7152 * g + 0.0722 * b;
        const high = Math.max(r, g, b);
        const chroma = high - Math.min(r, g, b);
        if (chroma === 0) continue;
        const sector = high === r ? (g - b) / chroma :
            high === g            ? (b - r) / chroma + 2 :
                                    (r - g) / chroma + 4;
        const angle = sector * Math.PI / 3;
        x += chroma * Math.cos(angle);
        y += chroma * Math.sin(angle);
    }
    const entries = colours.length / 3;
    const colourful = Math.hypot(x, y) / entries;
    const hue = colourful < kGrey ? 361 : (Math.atan2(y, x) * 180 / Math.PI + 360) % 360;
    return {hue, brightness: luma / entries};
}

const kCompare = {
    name: (a, b) => kCollator.compare(a.name, b.name),
    hue: (a, b) => a.hue - b.hue || kCollator.compare(a.name, b.name),
    brightness: (a, b) => a.brightness - b.brightness || kCollator.compare(a.name, b.name),
};

// The palettes whose names hold `text` (letter case and accents aside), in the order asked for;
// `palettes` have a `folded` name (foldName) and the order keys.
export function findPalettes(palettes, text, order) {
    const wanted = foldName(text.trim());
    const found = wanted === '' ? palettes.slice() :
                                  palettes.filter((palette) => palette.folded.includes(wanted));
    return found.sort(kCompare[order] ?? kCompare.name);
}

export function foldName(name) {
    return name.normalize('NFD').replace(/\p{M}/gu, '').toLowerCase();
}
