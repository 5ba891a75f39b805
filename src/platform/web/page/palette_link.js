// SPDX-License-Identifier: GPL-2.0-or-later
// A working table in a link: after `#`, which browsers never send to the server, `map=`, a letter
// for how it is written and its 768 bytes (red, green and blue of each entry) in base64url. `r`
// holds them as they are (1,024 characters); `z` holds each component's change from the entry
// before, deflated, which a gradient makes short. The shorter one is made.
const kEntries = 256;
const kBytes = 3 * kEntries;
export const kLinkStart = 'map=';
const kPlain = 'r';
const kDeflated = 'z';

export class LinkError extends Error {}

function toBase64Url(bytes) {
    let text = '';
    for (const byte of bytes) text += String.fromCharCode(byte);
    return btoa(text).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
}

function fromBase64Url(text) {
    if (!/^[A-Za-z0-9_-]*$/.test(text) || text.length % 4 === 1)
        throw new LinkError('its palette is not written in base64url');
    const binary = atob(text.replace(/-/g, '+').replace(/_/g, '/'));
    return Uint8Array.from(binary, (c) => c.charCodeAt(0));
}

// Each component as its change from the same component of the entry before, modulo 256.
export function differences(bytes) {
    return bytes.map((value, i) => (i < 3 ? value : (value - bytes[i - 3]) & 255));
}

export function sums(changes) {
    const bytes = new Uint8Array(changes.length);
    for (let i = 0; i < changes.length; ++i)
        bytes[i] = i < 3 ? changes[i] : (bytes[i - 3] + changes[i]) & 255;
    return bytes;
}

async function through(stream, bytes, most) {
    const reader = new Blob([bytes]).stream().pipeThrough(stream).getReader();
    const chunks = [];
    let size = 0;
    for (;;) {
        const {done, value} = await reader.read();
        if (done) break;
        size += value.length;
        if (size > most) {
            reader.cancel().catch(() => {});
            throw new LinkError('its palette holds more than 256 entries');
        }
        chunks.push(value);
    }
    const out = new Uint8Array(size);
    let at = 0;
    for (const chunk of chunks) {
        out.set(chunk, at);
        at += chunk.length;
    }
    return out;
}

async function deflated(bytes) {
    try {
        return await through(new CompressionStream('deflate-raw'), bytes, Infinity);
    } catch {
        return null;  // a browser without it writes the plain form
    }
}

// The link's part after `#` for a table of 256 entries, each component 0..255.
export async function fragmentOf(table) {
    const bytes = Uint8Array.from(table);
    if (bytes.length !== kBytes) throw new LinkError('a table has 256 entries');
    const plain = kPlain + toBase64Url(bytes);
    const packed = await deflated(differences(bytes));
    const short = packed ? kDeflated + toBase64Url(packed) : null;
    return kLinkStart + (short && short.length < plain.length ? short : plain);
}

// The 768 bytes of a link's part after `#`; a LinkError says why a fragment holds none.
export async function tableOf(fragment) {
    if (!fragment.startsWith(kLinkStart)) throw new LinkError('it holds no KROMBIX palette');
    const form = fragment.charAt(kLinkStart.length);
    const data = fromBase64Url(fragment.slice(kLinkStart.length + 1));
    let bytes;
    if (form === kPlain) {
        bytes = data;
    } else if (form === kDeflated) {
        if (typeof DecompressionStream !== 'function')
            throw new LinkError('this browser cannot unpack its palette');
        let changes;
        try {
            changes = await through(new DecompressionStream('deflate-raw'), data, kBytes);
        } catch (error) {
            if (error instanceof LinkError) throw error;
            throw new LinkError('its palette is damaged');
        }
        bytes = changes.length === kBytes ? sums(changes) : changes;
    } else {
        throw new LinkError('its palette is written in a form this version does not know');
    }
    if (bytes.length !== kBytes)
        throw new LinkError(`its palette holds ${Math.floor(bytes.length / 3)} entries, not 256`);
    return bytes;
}

// The MAP file of the table, as psave writes one whose components are all 0..255.
export function mapFileOf(bytes) {
    let text = '';
    for (let i = 0; i < kBytes; i += 3) text += `${bytes[i]} ${bytes[i + 1]} ${bytes[i + 2]}\r\n`;
    return new TextEncoder().encode(text);
}
