// SPDX-License-Identifier: GPL-2.0-or-later
// The palette library file that the build writes (palette_library.bin): "KRL1", the length of a
// JSON header (4 bytes, little-endian), the header naming each collection and its palettes, then
// 768 bytes a palette, each component as its difference from the entry before (modulo 256).
const kMagic = 'KRL1';
const kTableBytes = 768;

// The collections, each palette's 256 entries as plain 8-bit components; throws on a file that
// is not one.
export function readLibraryFile(buffer) {
    const bytes = new Uint8Array(buffer);
    const fail = (why) => {
        throw new Error(`the palette library is damaged: ${why}`);
    };
    if (bytes.length < 8 || new TextDecoder().decode(bytes.subarray(0, 4)) !== kMagic)
        fail('it does not start as one');
    const length = new DataView(bytes.buffer, bytes.byteOffset).getUint32(4, true);
    if (8 + length > bytes.length) fail('its header is cut short');
    let header;
    try {
        header = JSON.parse(new TextDecoder().decode(bytes.subarray(8, 8 + length)));
    } catch (error) {
        fail('its header is no JSON');
    }
    let at = 8 + length;
    const collections = [];
    for (const {title, source, licence, names} of header.collections ?? []) {
        if (at + names.length * kTableBytes > bytes.length) fail('its colours are cut short');
        const palettes = names.map((name) => {
            const colours = undifferenced(bytes.subarray(at, at + kTableBytes));
            at += kTableBytes;
            return {name: String(name), colours};
        });
        collections.push({title, source, licence, palettes});
    }
    return collections;
}

function undifferenced(differences) {
    const colours = new Uint8Array(kTableBytes);
    for (let i = 0; i < kTableBytes; ++i)
        colours[i] = i < 3 ? differences[i] : (colours[i - 3] + differences[i]) & 0xFF;
    return colours;
}
