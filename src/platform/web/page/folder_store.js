// SPDX-License-Identifier: GPL-2.0-or-later
// The folder's files in IndexedDB: one record per file, its bytes under its name. Every change is
// one transaction, and it counts only once the transaction has completed.

export const kKept = 0;
export const kNoRoom = 1;
export const kUnavailable = 2;

const kFiles = 'files';
// Where earlier builds of the page kept the folder (emscripten's IDBFS): read once, into a new
// folder, so that no file of theirs is lost.
const kEarlierDatabase = '/krombix';
const kEarlierFiles = 'FILE_DATA';
const kEarlierFolder = '/krombix/';
const kTemporary = /^\.krombix-\d+-[0-9a-f]{16}\.tmp$/;

function isRegularFile(mode) {
  return (mode & 0o170000) === 0o100000;
}

export class FolderStore {
  constructor(name) {
    this.name = name;
    this.db = null;
    this.opening = null;
    // Set when the browser closed the database under the page (its site data cleared): what
    // the page holds may then be more than what is kept.
    this.lost = false;
    this.made = false;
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
        request = indexedDB.open(this.name, 1);
      } catch (error) {
        console.warn('KROMBIX: the browser\'s storage cannot be opened', error);
        resolve(null);
        return;
      }
      request.onupgradeneeded = () => {
        request.result.createObjectStore(kFiles);
        this.made = true;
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
    if (lost) this.lost = true;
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

  put(name, bytes) {
    return this.change((files) => files.put(bytes, name));
  }

  remove(name) {
    return this.change((files) => files.delete(name));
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

  // Every file as [name, bytes], sorted by name; null when the folder cannot be read.
  async all() {
    await this.database();
    if (this.made) {
      this.made = false;
      await this.takeEarlierFolder();
    }
    const results = await this.read((files) => [files.getAllKeys(), files.getAll()]);
    if (!results) return null;
    const [names, contents] = results;
    return names.map((name, i) => [name, contents[i]]);
  }

  // A new folder starts with the files that the earlier builds' folder holds, if any; that one is
  // left as it was.
  async takeEarlierFolder() {
    if (!indexedDB.databases) return;
    try {
      const known = await indexedDB.databases();
      if (!known.some((database) => database.name === kEarlierDatabase)) return;
      const earlier = await new Promise((resolve, reject) => {
        const request = indexedDB.open(kEarlierDatabase);
        request.onsuccess = () => resolve(request.result);
        request.onerror = () => reject(request.error);
      });
      const entries = await new Promise((resolve, reject) => {
        if (!earlier.objectStoreNames.contains(kEarlierFiles)) {
          resolve([]);
          return;
        }
        const files = earlier.transaction(kEarlierFiles, 'readonly').objectStore(kEarlierFiles);
        const keys = files.getAllKeys();
        const values = files.getAll();
        values.onsuccess = () => resolve(keys.result.map((key, i) => [key, values.result[i]]));
        values.onerror = () => reject(values.error);
      });
      earlier.close();
      const taken = [];
      for (const [path, entry] of entries) {
        if (typeof path !== 'string' || !path.startsWith(kEarlierFolder)) continue;
        const name = path.slice(kEarlierFolder.length);
        if (!name || name.includes('/') || kTemporary.test(name)) continue;
        if (!entry || !isRegularFile(entry.mode) || !entry.contents) continue;
        taken.push([name, new Uint8Array(entry.contents)]);
      }
      if (taken.length === 0) return;
      await this.change((files) => {
        for (const [name, bytes] of taken) files.put(bytes, name);
      });
    } catch (error) {
      console.warn('KROMBIX: the files of the earlier folder could not be read', error);
    }
  }
}
