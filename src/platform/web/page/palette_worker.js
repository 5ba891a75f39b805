// SPDX-License-Identifier: GPL-2.0-or-later
// The formats library at work beside the page, so that a big file never holds it up: another
// program's palette file read into a MAP file or a collection of palettes, and a MAP file
// written in another format. One request at a time, each answered with its id. Texts cross into
// the library as NUL-ended UTF-8. Of the page's modules it imports only the MAP file names' rule
// and the MAP text's reader, so that what stops it from starting is the formats module, those
// two or this file.
import {mapFileColours} from './map_file_bytes.js';
import {MapFileNames} from './map_names.js';

// A picture's pixels go to the formats library this many bytes at a time.
const kPictureChunk = 1 << 20;
const formats = await startFormats();

// Told apart for the page: a module that did not come, and one that came but does not parse or
// compile (the runtime aborts alike on a WebAssembly file that did not come and on one that
// does not compile). After either the rest of this script never runs.
async function startFormats() {
    let damaged = null;
    try {
        const made = await import('./krombix_formats.js').catch((error) => {
            if (error instanceof SyntaxError) damaged = 'krombix_formats.js';
            throw error;
        });
        return await made.default();
    } catch (error) {
        if (/CompileError|LinkError/.test(String(error))) damaged = 'krombix_formats.wasm';
        self.postMessage({notStarted: true, unusable: damaged});
        self.close();
        return new Promise(() => {});
    }
}

function withBytes(bytes, work) {
    const at = formats._malloc(bytes.length + 1);
    try {
        // Read after the allocation, which may have grown the memory.
        formats.HEAPU8.set(bytes, at);
        formats.HEAPU8[at + bytes.length] = 0;
        return work(at);
    } finally {
        formats._free(at);
    }
}

function withText(text, work) { return withBytes(new TextEncoder().encode(text), work); }

function textAt(at) {
    const heap = formats.HEAPU8;
    return new TextDecoder().decode(heap.subarray(at, heap.indexOf(0, at)));
}

// Reads a file of palettes; gives how many, or throws the reader's reason.
function readPalettes(name, bytes) {
    const count = withText(
        name,
        (namePointer) => withBytes(
            bytes, (at) => formats._krombix_read_palettes(namePointer, at, bytes.length)));
    if (count < 0) throw new Error(textAt(formats._krombix_palette_message()));
    return count;
}

function written(index, ending, name) {
    const size = withText(
        ending,
        (endingPointer) => withText(
            name,
            (namePointer) => formats._krombix_write_palette(index, endingPointer, namePointer)));
    if (size < 0) throw new Error('no such palette or format');
    const at = formats._krombix_written_bytes();
    return formats.HEAPU8.slice(at, at + size);
}

// The picture's pixels as stored, as krombix-convert reads them: no colour profile or gamma
// applied, alpha not multiplied in.
async function picturePixels(file) {
    const bitmap =
        await createImageBitmap(file, {colorSpaceConversion: 'none', premultiplyAlpha: 'none'});
    try {
        const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
        const context = canvas.getContext('2d', {willReadFrequently: true});
        context.drawImage(bitmap, 0, 0);
        return context.getImageData(0, 0, bitmap.width, bitmap.height);
    } finally {
        bitmap.close();
    }
}

// Makes the picture the formats library's one palette; gives 1, or throws its reason.
function readPicture(image) {
    const rowBytes = image.width * 4;
    const rowsAtOnce = Math.max(1, Math.floor(kPictureChunk / rowBytes));
    if (formats._krombix_picture_start(image.width) < 0) {
        throw new Error(textAt(formats._krombix_palette_message()));
    }
    const at = formats._malloc(rowsAtOnce * rowBytes);
    try {
        for (let y = 0; y < image.height; y += rowsAtOnce) {
            const rows = Math.min(rowsAtOnce, image.height - y);
            // Read after the allocations, which may have grown the memory.
            formats.HEAPU8.set(image.data.subarray(y * rowBytes, (y + rows) * rowBytes), at);
            formats._krombix_picture_rows(at, rows);
        }
    } finally {
        formats._free(at);
    }
    const count = formats._krombix_picture_finish();
    if (count < 0) throw new Error(textAt(formats._krombix_palette_message()));
    return count;
}

// Another program's palette file, or a picture, read into the formats library's palettes;
// gives how many, or throws the reason.
async function readFile(fileName, file, picture) {
    if (!picture) return readPalettes(fileName, new Uint8Array(await file.arrayBuffer()));
    let image;
    try {
        image = await picturePixels(file);
    } catch (error) {
        throw new Error('the browser cannot read it as a picture');
    }
    return readPicture(image);
}

// A file of one palette gives its MAP file, under a name that no file of the folder has; one of
// several gives the first `mostPalettes` of them as a collection (their names and entries, one
// buffer), which the page keeps whole and makes MAP files from only as they are loaded.
async function readIn({fileName, file, picture, names, mostPalettes}) {
    let count;
    try {
        count = await readFile(fileName, file, picture);
    } catch (error) {
        return {refused: error.message};
    }
    const base = fileName.replace(/\.[^.]*$/, '');
    if (count === 1) {
        const title = textAt(formats._krombix_palette_name(0)) || base;
        const notes = textAt(formats._krombix_palette_notes(0)).trim().replace(/\n/g, '; ');
        const name = new MapFileNames(names).nameFor(title);
        if (name === null)
            return {refused: 'every name made from its palette is taken in the folder'};
        return {count, made: [{name, bytes: written(0, '.map', title)}], notes};
    }
    const taken = Math.min(count, mostPalettes);
    const collection = {names: [], colours: new Uint8Array(768 * taken)};
    for (let i = 0; i < taken; ++i) {
        const title = textAt(formats._krombix_palette_name(i)) || `${base} ${i + 1}`;
        collection.names.push(title);
        collection.colours.set(mapFileColours(written(i, '.map', title)), 768 * i);
    }
    return {count, collection};
}

// The file in another format, with what it does not hold of the palette, one note a line, when
// it reads as one MAP file; null when it does not.
function writeOut({fileName, bytes, ending}) {
    const mapFile = fileName.toLowerCase().endsWith('.map') ? fileName : fileName + '.map';
    try {
        if (readPalettes(mapFile, bytes) !== 1) return null;
        const made = written(0, ending, fileName.replace(/\.map$/i, ''));
        return {bytes: made, notes: textAt(formats._krombix_written_notes()).trim()};
    } catch (error) {
        return null;
    }
}

const kWork = {
    readIn,
    writeOut
};

self.onmessage = async ({data}) => {
    let answer;
    try {
        answer = {result: await kWork[data.kind](data)};
    } catch (error) {
        answer = {failed: String(error?.message ?? error)};
    }
    self.postMessage({id: data.id, ...answer}, buffersOf(answer.result));
};

// The bytes made go over to the page rather than being copied.
function buffersOf(result) {
    if (result?.bytes) return [result.bytes.buffer];
    if (result?.collection) return [result.collection.colours.buffer];
    return (result?.made ?? []).map((file) => file.bytes.buffer);
}
self.postMessage({ready: true});
