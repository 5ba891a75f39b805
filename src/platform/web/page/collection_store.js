// SPDX-License-Identifier: GPL-2.0-or-later
// The palette files of several palettes that the user added (collections), kept once each in the
// browser's storage beside the folder: the file's name, its palettes' names and their entries
// (768 bytes a palette, one buffer), under a number. A MAP file is made only for a palette that
// is loaded, so a flame file of 701 palettes is one record, not 701 files.
const kCollections = 'collections';
const kVersion = 1;

export class CollectionStore {
    constructor(name) {
        this.name = name;
        this.opening = null;
    }

    // The open database; null when the browser cannot open it.
    database() {
        this.opening ??= new Promise((resolve) => {
            let request;
            try {
                request = indexedDB.open(this.name, kVersion);
            } catch (error) {
                resolve(null);
                return;
            }
            request.onupgradeneeded = () =>
                request.result.createObjectStore(kCollections, {autoIncrement: true});
            request.onsuccess = () => {
                const db = request.result;
                db.onversionchange = () => db.close();
                db.onclose = () => (this.opening = null);
                resolve(db);
            };
            request.onerror = (event) => {
                event.preventDefault();
                this.opening = null;
                resolve(null);
            };
        });
        return this.opening;
    }

    // Resolves with the request's result once its transaction has completed; null when the
    // storage cannot be used.
    async run(mode, work) {
        const db = await this.database();
        if (!db) return null;
        return new Promise((resolve) => {
            let result = null;
            let transaction;
            try {
                transaction = db.transaction(kCollections, mode);
                const request = work(transaction.objectStore(kCollections));
                request.onsuccess = () => (result = request.result);
            } catch (error) {
                resolve(null);
                return;
            }
            transaction.oncomplete = () => resolve(result ?? true);
            transaction.onabort = transaction.onerror = (event) => {
                event.preventDefault?.();
                resolve(null);
            };
        });
    }

    // Every collection kept, as {key, title, names, colours}, in the order they were added.
    async all() {
        const db = await this.database();
        if (!db) return [];
        return new Promise((resolve) => {
            const found = [];
            let request;
            try {
                request = db.transaction(kCollections).objectStore(kCollections).openCursor();
            } catch (error) {
                resolve([]);
                return;
            }
            request.onsuccess = () => {
                const cursor = request.result;
                if (!cursor) {
                    resolve(found);
                    return;
                }
                if (isCollection(cursor.value)) found.push({key: cursor.key, ...cursor.value});
                cursor.continue();
            };
            request.onerror = () => resolve(found);
        });
    }

    // Gives the new record's key, or null when it could not be kept.
    add({title, names, colours}) {
        return this.run('readwrite', (store) => store.add({title, names, colours}));
    }

    // Gives whether the record is gone.
    async remove(key) {
        return (await this.run('readwrite', (store) => store.delete(key))) !== null;
    }
}

// A record written by another build, or damaged, is left out rather than shown wrong.
function isCollection(value) {
    return typeof value?.title === 'string' && Array.isArray(value.names) &&
        value.colours instanceof Uint8Array && value.colours.length === value.names.length * 768;
}
