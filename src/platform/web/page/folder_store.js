// SPDX-License-Identifier: GPL-2.0-or-later
// The folder's files in IndexedDB: one record per file, its bytes under its name, and beside them
// what the folder notes of itself. Every change is one transaction, and it counts only once the
// transaction has completed.

export const kKept = 0;
export const kNoRoom = 1;
export const kUnavailable = 2;
// Not an outcome of the page's program: a file of that name was there already.
export const kTaken = 3;

const kFiles = 'files';
// What the folder notes of itself: whether the earlier builds' folder has been moved in.
const kNotes = 'notes';
const kEarlierMoved = 'earlier folder moved';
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
                transaction = db.transaction(kFiles, 'readwrite', {durability: 'strict'});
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
                work(transaction.objectStore(kFiles));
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
    async read(read) {
        const db = await this.database();
        if (!db) return null;
        return new Promise((resolve) => {
            let transaction;
            try {
                transaction = db.transaction(kFiles, 'readonly');
            } catch (error) {
                this.forget(db, true);
                resolve(null);
                return;
            }
            const requests = read(transaction.objectStore(kFiles));
            transaction.oncomplete = () => resolve(requests.map((request) => request.result));
            transaction.onabort = () => resolve(null);
        });
    }

    // The bytes of one file, undefined when the folder has no such file, null when unreadable.
    async get(name) {
        const results = await this.read((files) => [files.get(name)]);
        return results && results[0];
    }

    // Every file's name, sorted; null when the folder cannot be read. No file's bytes are read.
    async names() {
        const results = await this.read((files) => [files.getAllKeys()]);
        return results && results[0];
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
                const files = transaction.objectStore(kFiles);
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
