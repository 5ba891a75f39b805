// SPDX-License-Identifier: GPL-2.0-or-later
'use strict';
// The editor's working folder: /krombix in the emscripten file system, kept in IndexedDB.
// Every completed write is persisted at once; the page lists the folder with download links.
var krombixFolder = {
  path: '/krombix',
  scheduled: false,
  inFlight: false,
  again: false,
  waiters: [],
  links: [],

  // Before the program starts: the folder mounted, read from IndexedDB, made current.
  open(FS, done) {
    FS.mkdir(this.path);
    FS.mount(FS.filesystems.IDBFS, {}, this.path);
    FS.chdir(this.path);
    FS.syncfs(true, (error) => {
      if (error) console.warn('KROMBIX: the saved files could not be read', error);
      // Watched only from now: reading the folder in writes every file once.
      this.watch(FS);
      this.list();
      done();
    });
  },

  // A file closed after writing, a rename or a removal changes what must be kept.
  watch(FS) {
    const folder = this;
    const close = FS.close;
    FS.close = function (stream) {
      const wrote = (stream.flags & 3) !== 0;
      const result = close.apply(this, arguments);
      if (wrote) folder.changed();
      return result;
    };
    for (const name of ['rename', 'unlink']) {
      const original = FS[name];
      FS[name] = function () {
        const result = original.apply(this, arguments);
        folder.changed();
        return result;
      };
    }
  },

  // Persisting starts as soon as the program hands control back to the browser, so that a
  // save's temporary file and its rename reach IndexedDB together.
  changed() {
    krombixPage.persisting = true;
    if (this.scheduled) return;
    this.scheduled = true;
    setTimeout(() => {
      this.scheduled = false;
      this.persist();
    }, 0);
  },

  persist() {
    if (this.inFlight) {
      this.again = true;
      return;
    }
    this.inFlight = true;
    Module.FS.syncfs(false, (error) => {
      this.inFlight = false;
      if (error) console.warn('KROMBIX: a file could not be kept', error);
      if (this.again) {
        this.again = false;
        this.persist();
        return;
      }
      this.list();
      krombixPage.persisting = false;
      const waiters = this.waiters;
      this.waiters = [];
      for (const resolve of waiters) resolve();
    });
  },

  whenPersisted() {
    if (!krombixPage.persisting) return Promise.resolve();
    return new Promise((resolve) => this.waiters.push(resolve));
  },

  names() {
    const FS = Module.FS;
    return FS.readdir(this.path)
      .filter((name) => {
        if (name === '.' || name === '..') return false;
        try {
          return FS.isFile(FS.stat(this.path + '/' + name).mode);
        } catch (error) {
          return false;
        }
      })
      .sort();
  },

  // One entry per file: a download link holding its bytes as they are now, and a remove button.
  list() {
    const FS = Module.FS;
    const list = document.getElementById('files');
    for (const link of this.links) URL.revokeObjectURL(link);
    this.links = [];
    list.replaceChildren();
    for (const name of this.names()) {
      const bytes = FS.readFile(this.path + '/' + name);
      const link = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
      this.links.push(link);
      const item = document.createElement('li');
      item.dataset.name = name;
      const anchor = document.createElement('a');
      anchor.download = name;
      anchor.href = link;
      anchor.textContent = name;
      const remove = document.createElement('button');
      remove.type = 'button';
      remove.className = 'remove';
      remove.textContent = 'Remove';
      remove.title = 'Remove ' + name + ' from the folder';
      remove.addEventListener('click', () => this.remove(name));
      item.append(anchor, remove);
      // Palette files hook (palette_files.js): the file in the other formats.
      if (window.krombixPaletteFiles) item.append(window.krombixPaletteFiles.downloadLinks(name, bytes));
      list.append(item);
    }
  },

  // A name from the user's disk is one plain file name; anything else is refused.
  acceptable(name) {
    return name !== '' && name !== '.' && name !== '..' && !/[\/\0]/.test(name);
  },

  async copyIn(files) {
    const FS = Module.FS;
    for (const file of Array.from(files)) {
      if (!this.acceptable(file.name)) {
        console.warn('KROMBIX: not a file name for the folder:', file.name);
        continue;
      }
      const bytes = new Uint8Array(await file.arrayBuffer());
      // Palette files hook (palette_files.js): other programs' files become MAP files.
      const made = window.krombixPaletteFiles ?
          window.krombixPaletteFiles.convertIn(file.name, bytes, this.names()) :
          [{name: file.name, bytes}];
      for (const {name, bytes} of made) {
        try {
          FS.writeFile(this.path + '/' + name, bytes);
        } catch (error) {
          console.warn('KROMBIX: ' + name + ' could not be copied in', error);
        }
      }
    }
    this.list();
    this.changed();
  },

  remove(name) {
    try {
      Module.FS.unlink(this.path + '/' + name);
    } catch (error) {
      console.warn('KROMBIX: ' + name + ' could not be removed', error);
    }
    this.list();
  },
};
