// SPDX-License-Identifier: GPL-2.0-or-later
// The folder that earlier builds of the page kept (emscripten's IDBFS: one record per path, a
// file's bytes in its entry), read whole and left as it was, so that the page's folder can take
// in every file of it that is a file.
import {isFileName} from './folder_store.js';

// Where earlier builds of the page kept the folder (emscripten's IDBFS): read once, into a new
// folder, so that no file of theirs is lost.
const kEarlierDatabase = '/krombix';
const kEarlierFiles = 'FILE_DATA';
const kEarlierFolder = '/krombix/';
const kTemporary = /^\.krombix-\d+-[0-9a-f]{16}\.tmp$/;

function isRegularFile(mode) { return (mode & 0o170000) === 0o100000; }

// Every record of the earlier builds' folder as [path, entry]; null when there is none or it
// cannot be read.
export async function readEarlierFolder() {
    try {
        if (!indexedDB.databases) return null;
        const known = await indexedDB.databases();
        if (!known.some((database) => database.name === kEarlierDatabase)) return null;
        return await readEarlierRecords();
    } catch (error) {
        console.warn('KROMBIX: the files of the earlier folder could not be read', error);
        return null;
    }
}

async function readEarlierRecords() {
    const earlier = await new Promise((resolve, reject) => {
        const request = indexedDB.open(kEarlierDatabase);
        request.onsuccess = () => resolve(request.result);
        request.onerror = () => reject(request.error);
    });
    try {
        if (!earlier.objectStoreNames.contains(kEarlierFiles)) return [];
        return await new Promise((resolve, reject) => {
            const files = earlier.transaction(kEarlierFiles, 'readonly').objectStore(kEarlierFiles);
            const keys = files.getAllKeys();
            const values = files.getAll();
            values.onsuccess = () => resolve(keys.result.map((key, i) => [key, values.result[i]]));
            values.onerror = () => reject(values.error);
        });
    } finally {
        earlier.close();
    }
}

// What a record of the earlier folder is: a file of the folder to move ({name, bytes}), one to
// leave out with the reason said ({name, skipped}), or nothing of the folder's files at all.
export function earlierFile(path, entry) {
    if (typeof path !== 'string' || !path.startsWith(kEarlierFolder)) return null;
    const name = path.slice(kEarlierFolder.length);
    if (kTemporary.test(name)) return null;
    if (!entry || typeof entry !== 'object' || !isRegularFile(entry.mode)) return null;
    if (!isFileName(name)) return {name, skipped: 'its name cannot be a file\'s in the folder'};
    const bytes = bytesOf(entry.contents);
    if (!bytes) return {name, skipped: 'it holds no file\'s bytes'};
    return {name, bytes};
}

// A copy of what a record holds when it is bytes (as IDBFS keeps them); null for anything else.
function bytesOf(contents) {
    if (contents instanceof Uint8Array) return new Uint8Array(contents);
    if (contents instanceof ArrayBuffer) return new Uint8Array(contents.slice(0));
    if (ArrayBuffer.isView(contents)) {
        return new Uint8Array(
            contents.buffer.slice(contents.byteOffset, contents.byteOffset + contents.byteLength));
    }
    return null;
}
