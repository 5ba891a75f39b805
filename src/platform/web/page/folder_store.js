// SPDX-License-Identifier: GPL-2.0-or-later
// The folder's files in IndexedDB: one record per file, its bytes under its name, and beside them
// what the folder notes of itself, among it the list of the files' names (one record, which comes
// at once where a key each of thousands of files takes a while). Every change is one transaction,
// and it counts only once the transaction has completed; the list changes in the same one.
import {placeOf} from './folder_list.js';

export const kKept = 0;
export const kNoRoom = 1;
export const kUnavailable = 2;
// Not an outcome of the page's program: a file of that name was there already.
export const kTaken = 3;

const kFiles = 'files';
// What the folder notes of itself: whether the earlier builds' folder has been moved in.
const kNotes = 'notes';
const kEarlierMoved = 'earlier folder moved';
// The names of the files, sorted; absent until the files' own keys were first read.
const kNamesNote = 'names';
// Version 2 added the notes.
const kVersion = 2;

export class FolderStore {
    constructor(name) {
        this.name = name;
        this.db = null;
        this.opening = null;
        // Set when the browser closed the database under the page (its site data cleared): what
        // the page holds may then be more than what is kept.
        this.lost = false;
        // Called when that happens, so that the page shows at once what is still kept.
        this.onLost = null;
    }

    // The open database, opened again when it was closed; null when the browser cannot open it.
    database() {
        if (this.db) return Promise.resolve(this.db);
        if (!this.opening) this.opening = this.open().finally(() => (this.opening = null));
        return this.opening;
    }

    open() {
        return new Promise((resolve) => {
            let request;
            try {
                request = indexedDB.open(this.name, kVersion);
            } catch (error) {
                console.warn('KROMBIX: the browser\'s storage cannot be opened', error);
                resolve(null);
                return;
            }
            request.onupgradeneeded = () => {
                const db = request.result;
                if (!db.objectStoreNames.contains(kFiles)) db.createObjectStore(kFiles);
                if (!db.objectStoreNames.contains(kNotes)) db.createObjectStore(kNotes);
            };
            request.onsuccess = () => {
                const db = request.result;
                db.onclose = () => this.forget(db, true);
                // A newer page wants to change the database: it must not wait for this one.
                db.onversionchange = () => {
                    db.close();
                    this.forget(db, false);
                };
                this.db = db;
                resolve(db);
            };
            request.onerror = (event) => {
                event.preventDefault();
                console.warn('KROMBIX: the browser\'s storage cannot be opened', request.error);
                resolve(null);
            };
        });
    }

    forget(db, lost) {
        if (this.db !== db) return;
        this.db = null;
        if (!lost) return;
        this.lost = true;
        if (this.onLost) this.onLost();
    }

    // Runs `work` on the files in one transaction; gives how it ended.
    async change(work) {
        const db = await this.database();
        if (!db) return kUnavailable;
        return new Promise((resolve) => {
            let transaction;
            try {
                transaction = db.transaction([kFiles, kNotes], 'readwrite', {durability: 'strict'});
            } catch (error) {
                // Closed under the page: the next change opens it again.
                this.forget(db, true);
                resolve(kUnavailable);
                return;
            }
            transaction.oncomplete = () => resolve(kKept);
            transaction.onabort = () => {
                const why = transaction.error;
                if (why) console.warn('KROMBIX: the browser\'s storage did not keep a change', why);
                resolve(why && why.name === 'QuotaExceededError' ? kNoRoom : kUnavailable);
            };
            try {
                work(filesKeepingNames(transaction));
            } catch (error) {
                console.warn('KROMBIX: the browser\'s storage refused a change', error);
                try {
                    transaction.abort();
                } catch (ignored) {
                    resolve(kUnavailable);
                }
            }
        });
    }

    put(name, bytes) { return this.change((files) => files.put(bytes, name)); }

    remove(name) { return this.change((files) => files.delete(name)); }

    // Removes the file and gives what it held, read in the same transaction: {outcome, bytes}.
    async take(name) {
        let bytes;
        const outcome = await this.change((files) => {
            files.get(name).onsuccess = (event) => {
                bytes = event.target.result;
                files.delete(name);
            };
        });
        return {outcome, bytes};
    }

    // Runs `read` on the files; gives what its requests gave, or null when they cannot be read.
    async read(read, storeName = kFiles) {
        const db = await this.database();
        if (!db) return null;
        return new Promise((resolve) => {
            let transaction;
            try {
                transaction = db.transaction(storeName, 'readonly');
            } catch (error) {
                this.forget(db, true);
                resolve(null);
                return;
            }
            const requests = read(transaction.objectStore(storeName));
            transaction.oncomplete = () => resolve(requests.map((request) => request.result));
            transaction.onabort = () => resolve(null);
        });
    }

    // The bytes of one file, undefined when the folder has no such file, null when unreadable.
    async get(name) {
        const results = await this.read((files) => [files.get(name)]);
        return results && results[0];
    }

    // Whether the folder has the file, null when it cannot be read.
    async has(name) {
        const results = await this.read((files) => [files.getKey(name)]);
        return results && results[0] !== undefined;
    }

    // Every file's name, sorted, as the list beside the files has them, or as the files say when
    // there is no list yet; null when the folder cannot be read. No file's bytes are read.
    async names() {
        const noted = await this.read((notes) => [notes.get(kNamesNote)], kNotes);
        if (noted === null) return null;
        if (Array.isArray(noted[0])) return noted[0];
        return this.namesOfFiles();
    }

    // Every file's name as the files themselves say, with the list beside them made to say the
    // same; null when the folder cannot be read.
    async namesOfFiles() {
        const db = await this.database();
        if (!db) return null;
        return new Promise((resolve) => {
            let names = null;
            let transaction;
            try {
                transaction = db.transaction([kFiles, kNotes], 'readwrite');
                const notes = transaction.objectStore(kNotes);
                transaction.objectStore(kFiles).getAllKeys().onsuccess = (event) => {
                    names = event.target.result;
                    notes.get(kNamesNote).onsuccess = (noted) => {
                        if (!sameNames(noted.target.result, names)) notes.put(names, kNamesNote);
                    };
                };
            } catch (error) {
                this.forget(db, true);
                resolve(null);
                return;
            }
            transaction.oncomplete = () => resolve(names);
            transaction.onabort = () => resolve(null);
        });
    }

    // Every file as [name, bytes], sorted by name; null when the folder cannot be read.
    async all() {
        const results = await this.read((files) => [files.getAllKeys(), files.getAll()]);
        if (!results) return null;
        const [names, contents] = results;
        return names.map((name, i) => [name, contents[i]]);
    }

    // The file `name` holds `bytes` unless the folder has a file of that name already; gives
    // kKept when it was written, kTaken when not, or how the change failed.
    async putIfAbsent(name, bytes) {
        let taken = false;
        const outcome = await this.change((files) => {
            files.getKey(name).onsuccess = (event) => {
                if (event.target.result === undefined)
                    files.put(bytes, name);
                else
                    taken = true;
            };
        });
        return outcome === kKept && taken ? kTaken : outcome;
    }

    // Whether the files of the earlier builds' folder have been moved in; true too when the
    // storage cannot tell, so that nothing is moved into a folder that cannot be read.
    async earlierFolderMoved() {
        const db = await this.database();
        if (!db) return true;
        try {
            const [moved] = await this.readNotes([kEarlierMoved]);
            return moved === true;
        } catch (error) {
            return true;
        }
    }

    // Moves the files in, each unless this folder has one of its name, and notes the move done,
    // in one transaction: a move that fails is tried again on the next visit. Gives the names that
    // the folder had already with other bytes, or null when the move failed.
    async takeEarlierFiles(taken) {
        const db = await this.database();
        if (!db) return null;
        return new Promise((resolve) => {
            const clashes = [];
            let transaction;
            try {
                transaction = db.transaction([kFiles, kNotes], 'readwrite', {durability: 'strict'});
                const files = filesKeepingNames(transaction);
                for (const [name, bytes] of taken) {
                    files.get(name).onsuccess = (event) => {
                        const held = event.target.result;
                        if (held === undefined) {
                            files.put(bytes, name);
                        } else if (!sameBytes(held, bytes)) {
                            clashes.push(name);
                        }
                    };
                }
                transaction.objectStore(kNotes).put(true, kEarlierMoved);
            } catch (error) {
                console.warn('KROMBIX: the files of the earlier folder could not be moved', error);
                try {
                    transaction?.abort();
                } catch (ignored) {
                    // Ended already.
                }
                resolve(null);
                return;
            }
            transaction.oncomplete = () => resolve(clashes.sort());
            transaction.onabort = () => {
                console.warn(
                    'KROMBIX: the files of the earlier folder could not be moved',
                    transaction.error);
                resolve(null);
            };
        });
    }

    async readNotes(keys) {
        const db = await this.database();
        return new Promise((resolve, reject) => {
            const transaction = db.transaction(kNotes, 'readonly');
            const notes = transaction.objectStore(kNotes);
            const requests = keys.map((key) => notes.get(key));
            transaction.oncomplete = () => resolve(requests.map((request) => request.result));
            transaction.onabort = () => reject(transaction.error);
        });
    }
}

// The files of a transaction that writes, each name put or deleted also put in or taken out of
// the list of names, in the same transaction. A folder without a list yet gets none here.
function filesKeepingNames(transaction) {
    const files = transaction.objectStore(kFiles);
    const notes = transaction.objectStore(kNotes);
    const changes = new Map();  // name -> whether it is there now
    let listing = false;
    // Queued after the requests so far; what is asked meanwhile is in the list it writes.
    const list = () => {
        if (listing) return;
        listing = true;
        notes.get(kNamesNote).onsuccess = (event) => {
            listing = false;
            const names = event.target.result;
            if (!Array.isArray(names)) {
                changes.clear();
                return;
            }
            for (const [name, there] of changes) {
                const at = placeOf(names, name);
                const held = names[at] === name;
                if (there && !held) names.splice(at, 0, name);
                if (!there && held) names.splice(at, 1);
            }
            changes.clear();
            notes.put(names, kNamesNote);
        };
    };
    return {
        put(bytes, name) {
            const request = files.put(bytes, name);
            changes.set(name, true);
            list();
            return request;
        },
        delete (name) {
            const request = files.delete(name);
            changes.set(name, false);
            list();
            return request;
        },
        get: (name) => files.get(name),
        getKey: (name) => files.getKey(name),
    };
}

function sameNames(a, b) {
    return Array.isArray(a) && a.length === b.length && a.every((name, i) => name === b[i]);
}

function sameBytes(a, b) {
    if (!(a instanceof Uint8Array) || a.length !== b.length) return false;
    for (let i = 0; i < a.length; ++i)
        if (a[i] !== b[i]) return false;
    return true;
}

// One name of the folder, as the system beneath can hold it.
export function isFileName(name) {
    return typeof name === 'string' && name !== '' && name !== '.' && name !== '..' &&
        !name.includes('/') && !name.includes('\0');
}
