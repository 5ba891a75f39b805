// SPDX-License-Identifier: GPL-2.0-or-later
// A MAP file's bytes for 256 entries (768 components of 0..255), as psave writes them: one line
// an entry, "red green blue", each line ended by CR LF.
export function mapFileBytes(colours) {
    let text = '';
    for (let i = 0; i < 768; i += 3)
        text += `${colours[i]} ${colours[i + 1]} ${colours[i + 2]}\r\n`;
    return new TextEncoder().encode(text);
}

// The entries of a MAP file that the formats library wrote (so every line is "r g b").
export function mapFileColours(bytes) {
    const colours = new Uint8Array(768);
    const lines = new TextDecoder().decode(bytes).split(/\r?\n/);
    for (let entry = 0; entry < 256; ++entry) {
        const fields = (lines[entry] ?? '').trim().split(/\s+/);
        for (let c = 0; c < 3; ++c) colours[3 * entry + c] = Number(fields[c]) || 0;
    }
    return colours;
}
