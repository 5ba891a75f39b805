// SPDX-License-Identifier: GPL-2.0-or-later
// The editor's working folder: /krombix in the program's memory, each file also one record of the
// browser's storage (folder_store.js), which every change reaches before it counts as done. Tabs
// of the page tell each other what they changed. The strip lists the files, copies files in from
// the user's disk and gives each back as a download made when it is clicked. The first frame
// waits for the files' names only: a file's bytes come into the program's memory when the program
// first looks at the file (it asks for the file afresh before every use, folder_file_system.cpp),
// and the list's items are made as they come into view (folder_list.js).
import {earlierFile, readEarlierFolder} from './earlier_folder.js';
import {FolderList} from './folder_list.js';
import {FolderStore, isFileName, kKept, kNoRoom, kTaken} from './folder_store.js';

// How long a removed file can be brought back.
const kUndoMs = 10000;
// How soon the folder is read again once the browser has cleared its storage, and how late at
// most (with the waits doubled between).
const kFirstLookAgainMs = 50;
const kLastLookAgainMs = 6400;
// Names for a working table left unsaved when the editor ended, each fitting the screen's
// palette-name field: unsaved.map, unsaved2.map .. unsaved9.map, unsave10.map .. unsave99.map.
const kUnsavedNames = ['unsaved.map'];
for (let n = 2; n < 100; ++n) kUnsavedNames.push(`${n < 10 ? 'unsaved' : 'unsave'}${n}.map`);

// One folder per copy of the page: its path is part of the names.
function folderName() {
    const where = location.pathname.replace(/[^/]*$/, '');
    return 'krombix ' + where;
}

// As the program compares names when a name typed is in another case (folder_names.cpp).
function sameIgnoringCase(a, b) {
    const lower = (name) => name.replace(/[A-Z]/g, (c) => c.toLowerCase());
    return a.length === b.length && lower(a) === lower(b);
}

function why(outcome) {
    return outcome === kNoRoom ? 'the browser\'s storage for this page is full' :
                                 'the browser\'s storage cannot be used';
}

export class Folder {
    // `paletteFiles` (palette_files.js) gives each file's other formats and reads theirs in.
    constructor(paletteFiles = null) {
        this.store = new FolderStore(folderName());
        this.paletteFiles = paletteFiles;
        this.program = null;  // wasm.js's Program, which holds the files in its memory
        this.fileList =
            new FolderList(document.getElementById('files'), (name) => this.itemFor(name));
        // The files whose bytes are in the program's memory.
        this.inMemory = new Set();
        this.listShown = false;
        this.programWriting = false;
        this.changing = 0;  // the strip's own changes under way
        this.waiters = [];
        this.persistenceAsked = false;
        // Files removed that Undo can still bring back: name -> {bytes, line, timer}.
        this.removed = new Map();
        this.undoMs = kUndoMs;  // a test may shorten it
        this.store.onLost = () => this.takeLoss();
        this.takingLoss = null;
        this.channel =
            typeof BroadcastChannel === 'function' ? new BroadcastChannel(folderName()) : null;
        this.opened = new Promise((resolve) => (this.markOpened = resolve));
        // The names are read while the program is still being fetched and compiled, so that the
        // first frame does not wait for the storage; what other tabs change meanwhile is noted and
        // read again once the folder is open.
        this.stored = this.store.names();
        this.changedMeanwhile = new Set();
        if (this.channel)
            this.channel.onmessage = (event) => this.changedMeanwhile.add(event.data.name);
    }

    get names() { return this.fileList.names; }

    has(name) { return this.fileList.has(name); }

    // Before the program starts: the folder made. The program does not wait for the names of what
    // the store keeps, which only the strip and the page's changes need: those wait for `opened`,
    // and so does every file the program asks for.
    async open(program) {
        this.program = program;
        this.takeNames();
    }

    async takeNames() {
        try {
            const names = await this.stored;
            this.stored = null;
            if (names === null) {
                this.say(
                    'The browser\'s storage cannot be opened: nothing can be kept in the folder now.');
            } else {
                this.fileList.start(names.filter((name) => this.isListable(name)));
            }
            if (this.channel) this.channel.onmessage = (event) => this.refresh(event.data.name);
            for (const name of this.changedMeanwhile) this.refresh(name);
            this.changedMeanwhile = null;
            this.watchFiles();
            this.showPersistence();
        } finally {
            this.markOpened();
        }
    }

    // Once the first frame is drawn: the list's first items, and the names checked against the
    // files themselves.
    firstFrame() { this.opened.then(() => setTimeout(() => this.showList(), 0)); }

    showList() {
        this.fileList.show();
        this.listShown = true;
        this.checkNames();
    }

    // The list of names kept beside the files may say other than the files do (a build before it
    // changed them without it): each name they differ on is looked up again.
    async checkNames() {
        const kept = await this.store.namesOfFiles();
        if (kept === null) return;
        const keptNames = new Set(kept);
        const differing = [
            ...kept.filter((name) => isFileName(name) && !this.has(name)),
            ...this.names.filter((name) => !keptNames.has(name)),
        ];
        for (const name of differing) await this.lookAgain(name);
    }

    async lookAgain(name) {
        const there = await this.store.has(name);
        if (there === null) return;
        if (there)
            this.list(name);
        else
            this.drop(name);
    }

    // Once the program's runtime is up, so that names can be made loadable: the files of the
    // earlier builds' folder come in, those that can, and the strip says which could not.
    async runtimeReady() {
        await this.opened;
        if (await this.store.earlierFolderMoved()) return;
        const records = await readEarlierFolder();
        if (!records) return;
        const taken = new Map();
        const skipped = [];
        for (const [path, entry] of records) {
            const file = earlierFile(path, entry);
            if (!file) continue;
            if (!file.bytes) {
                skipped.push(`${file.name}: ${file.skipped}`);
                continue;
            }
            const name = this.loadableName(file.name.normalize('NFC'));
            if (taken.has(name)) {
                skipped.push(`${file.name}: another file comes in as ${name}`);
            } else {
                taken.set(name, file.bytes);
            }
        }
        this.changing += 1;
        let clashes;
        try {
            clashes = await this.store.takeEarlierFiles([...taken]);
        } finally {
            this.changing -= 1;
            this.settle();
        }
        if (clashes === null) {
            this.say(
                'The files of the earlier folder could not be moved in; the next visit tries again.');
            return;
        }
        for (const name of clashes) taken.delete(name);
        for (const [name, bytes] of taken) {
            this.copy(name, bytes);
            this.tell(name);
        }
        for (const name of clashes) skipped.push(`${name}: the folder has a newer ${name}`);
        for (const line of skipped) this.say(`Not moved in from the earlier folder: ${line}.`);
    }

    // What the program's folder (page_folder.cpp) asks. Each answer is kKept, kNoRoom or
    // kUnavailable.
    async keep(name, bytes) {
        this.askToKeepFiles();
        const outcome = await this.change(() => this.store.put(name, bytes));
        if (outcome === kKept) {
            // Listed once the program has renamed its new file into place, which it does as soon as
            // it hears that the file is kept.
            setTimeout(() => this.list(name), 0);
            this.tell(name);
        } else {
            this.say(`${name} could not be saved: ${why(outcome)}.`);
        }
        return outcome;
    }

    async forget(name) {
        const outcome = await this.change(() => this.store.remove(name));
        if (outcome === kKept) {
            this.unlist(name);
            this.tell(name);
        }
        return outcome;
    }

    // Another tab may have changed the file, or the program is about to use it: the copy here
    // becomes what the store holds. A name the folder lacks may be typed in another case than a
    // file's, which the program then looks for among the files in its memory: those come in.
    async refresh(name) {
        await this.opened;
        const bytes = await this.store.get(name);
        if (bytes === null) return;
        if (bytes !== undefined && isFileName(name)) {
            this.copy(name, bytes);
            return;
        }
        this.drop(name);
        const others = this.names.filter(
            (other) => !this.inMemory.has(other) && sameIgnoringCase(other, name));
        for (const other of others) await this.refresh(other);
    }

    writing(underWay) {
        this.programWriting = underWay;
        this.settle();
    }

    // Whether leaving now would lose a change that is not kept yet.
    keeping() { return this.programWriting || this.changing > 0; }

    // Resolves once nothing is being kept.
    settled() {
        if (!this.keeping()) return Promise.resolve();
        return new Promise((resolve) => this.waiters.push(resolve));
    }

    settle() {
        if (this.keeping()) return;
        for (const resolve of this.waiters.splice(0)) resolve();
    }

    async change(work) {
        this.changing += 1;
        try {
            // The browser cleared the storage under the page: show what it still keeps.
            const lost = this.store.lost;
            const outcome = await work();
            if (lost && this.store.db) {
                this.store.lost = false;
                await this.takeWhatIsKept();
            }
            return outcome;
        } finally {
            this.changing -= 1;
            this.settle();
        }
    }

    // The browser closed the folder's storage under the page (its site data cleared): the strip
    // shows at once what it still keeps. While the browser is still clearing, the storage cannot
    // be opened: the page looks again a little later, and then a little later still.
    takeLoss() {
        if (!this.takingLoss) {
            this.takingLoss = this.lookAgainAfterLoss().finally(() => (this.takingLoss = null));
        }
        return this.takingLoss;
    }

    async lookAgainAfterLoss() {
        await this.opened;
        for (let wait = kFirstLookAgainMs; this.store.lost && wait <= kLastLookAgainMs; wait *= 2) {
            if (await this.takeWhatIsKept()) {
                this.store.lost = false;
                return;
            }
            await new Promise((resolve) => setTimeout(resolve, wait));
        }
    }

    // Gives whether the storage could be read. The bytes in memory are read again when next used.
    async takeWhatIsKept() {
        const names = await this.store.names();
        if (names === null) return false;
        const kept = new Set(names);
        for (const name of [...this.names])
            if (!kept.has(name)) this.drop(name);
        for (const name of [...this.inMemory]) this.forgetBytes(name);
        for (const name of names)
            if (this.isListable(name)) this.list(name);
        return true;
    }

    // A record that is no file (a name the folder cannot hold) is left out.
    isListable(name) {
        if (isFileName(name)) return true;
        console.warn('KROMBIX: a record of the folder is no file, and is left out', name);
        return false;
    }

    tell(name) {
        if (this.channel) this.channel.postMessage({name});
    }

    // A record that is no file (a name the folder cannot hold, contents that are not bytes) is
    // left out, so that one bad record never stops the others.
    copy(name, bytes) {
        if (!isFileName(name) || !(bytes instanceof Uint8Array)) {
            console.warn('KROMBIX: a record of the folder is no file, and is left out', name);
            return;
        }
        this.program.putFile(name, bytes);
        this.inMemory.add(name);
        this.list(name);
    }

    drop(name) {
        this.forgetBytes(name);
        this.unlist(name);
    }

    forgetBytes(name) {
        if (this.inMemory.delete(name)) this.program.dropFile(name);
    }

    list(name) {
        // A new file of a removed one's name takes its place: Undo would replace it.
        this.endUndo(name);
        this.fileList.add(name);
    }

    unlist(name) { this.fileList.remove(name); }

    // A download link whose bytes are taken from the folder when it is clicked, and Remove.
    itemFor(name) {
        const item = document.createElement('li');
        item.dataset.name = name;
        const anchor = document.createElement('a');
        anchor.download = name;
        anchor.href = '#';
        anchor.textContent = name;
        anchor.addEventListener('click', (event) => this.makeDownload(event, anchor, name));
        const remove = document.createElement('button');
        remove.type = 'button';
        remove.className = 'remove';
        remove.textContent = 'Remove';
        remove.title = 'Remove ' + name + ' from the folder';
        remove.addEventListener('click', () => this.remove(name));
        item.append(anchor, remove);
        // Palette files hook (palette_files.js): the file in the other formats.
        if (this.paletteFiles) {
            item.append(this.paletteFiles.downloadLinks(name, () => this.bytesToGive(name)));
        }
        return item;
    }

    // The bytes in memory when the program has read the file, else those the store holds; the
    // click is made again once the link holds them.
    makeDownload(event, anchor, name) {
        if (anchor.dataset.ready) {
            delete anchor.dataset.ready;
            return;
        }
        if (anchor.href.startsWith('blob:')) URL.revokeObjectURL(anchor.href);
        anchor.href = '#';
        const bytes = this.pageCopy(name);
        if (bytes) {
            anchor.href =
                URL.createObjectURL(new Blob([bytes], {type: 'application/octet-stream'}));
            return;
        }
        event.preventDefault();
        this.bytesToGive(name).then((stored) => {
            anchor.href =
                URL.createObjectURL(new Blob([stored], {type: 'application/octet-stream'}));
            anchor.dataset.ready = 'yes';
            anchor.click();
        }, () => {});
    }

    // A file's bytes for a download: what the store holds, or the copy in memory when the store
    // cannot be read. A file that is gone leaves the list; the strip says why none are given.
    async bytesToGive(name) {
        const stored = await this.store.get(name);
        if (stored instanceof Uint8Array) return stored;
        if (stored === undefined) {
            this.drop(name);
            this.say(`${name} is no longer in the folder.`);
            throw new Error(`${name} is no longer in the folder`);
        }
        const copy = this.pageCopy(name);
        if (copy) return copy;
        this.say(`${name} could not be read: ${why(undefined)}.`);
        throw new Error(`${name} could not be read`);
    }

    // The record goes at once, for every tab; its bytes stay here for an Undo in the file's line.
    async remove(name) {
        const item = this.fileList.itemOf(name);
        const focused = item !== undefined && item.contains(document.activeElement);
        let bytes;
        const outcome = await this.change(async () => {
            const taken = await this.store.take(name);
            bytes = taken.bytes;
            return taken.outcome;
        });
        if (outcome !== kKept) {
            this.say(`${name} not removed: ${why(outcome)}.`);
            return;
        }
        if (!(bytes instanceof Uint8Array)) bytes = this.pageCopy(name);
        this.drop(name);
        this.tell(name);
        if (!bytes) {
            this.say(`${name} removed.`);
            return;
        }
        this.offerUndo(name, bytes, focused);
        this.say(`${name} removed. Undo brings it back for ${Math.round(this.undoMs / 1000)} s.`);
    }

    pageCopy(name) { return this.inMemory.has(name) ? this.program.readFile(name) : null; }

    offerUndo(name, bytes, focused) {
        this.endUndo(name);
        const line = document.createElement('li');
        line.className = 'removed';
        line.dataset.removed = name;
        const said = document.createElement('span');
        said.textContent = `${name} removed.`;
        const undo = document.createElement('button');
        undo.type = 'button';
        undo.className = 'undo';
        undo.textContent = 'Undo';
        undo.title = `Put ${name} back in the folder`;
        undo.addEventListener('click', () => this.undo(name));
        line.append(said, undo);
        const list = document.getElementById('files');
        list.insertBefore(line, this.fileList.nodeAtPlaceOf(name));
        const timer = setTimeout(() => this.endUndo(name), this.undoMs);
        this.removed.set(name, {bytes, line, timer});
        if (focused) undo.focus();
    }

    endUndo(name) {
        const removed = this.removed.get(name);
        if (!removed) return;
        this.removed.delete(name);
        clearTimeout(removed.timer);
        const hadFocus = removed.line.contains(document.activeElement);
        removed.line.remove();
        if (hadFocus) document.getElementById('map-input').focus();
    }

    // Brought back as it was, unless a file of that name has come meanwhile.
    async undo(name) {
        const removed = this.removed.get(name);
        if (!removed) return;
        const hadFocus = removed.line.contains(document.activeElement);
        const outcome = await this.change(() => this.store.putIfAbsent(name, removed.bytes));
        if (outcome === kTaken) {
            this.endUndo(name);
            this.say(`${name} not brought back: a newer ${name} is in the folder.`);
            return;
        }
        if (outcome !== kKept) {
            this.say(`${name} not brought back: ${why(outcome)}.`);
            return;
        }
        this.copy(name, removed.bytes);
        this.tell(name);
        this.say(`${name} is back.`);
        if (hadFocus) this.fileList.itemOf(name)?.querySelector('a')?.focus();
    }

    // The working table left unsaved when the editor ended, as a new file under a name that says
    // so; gives the name, or null when it could not be kept.
    async keepUnsaved(bytes) {
        const kept = await this.keepUnderFreeName(kUnsavedNames, bytes);
        this.say(
            kept.name ? `The edits left unsaved are kept as ${kept.name}.` :
                        `The edits left unsaved could not be kept: ${kept.why}.`);
        return kept.name;
    }

    // The bytes as a new file under the first of `names` that no file of the folder has, letter
    // case aside, as the screen shows names in capitals. Gives the name, or none and why.
    async keepUnderFreeName(names, bytes) {
        await this.opened;
        this.askToKeepFiles();
        const taken = new Set(this.names.map((name) => name.toLowerCase()));
        for (const name of names) {
            if (taken.has(name.toLowerCase())) continue;
            const outcome = await this.change(() => this.store.putIfAbsent(name, bytes));
            if (outcome === kTaken) continue;
            if (outcome !== kKept) return {name: null, why: why(outcome)};
            this.copy(name, bytes);
            this.tell(name);
            return {name};
        }
        return {name: null, why: `${names.at(-1)} and the names before it are taken`};
    }

    // Files from the user's disk, each under a name that PLOAD can take.
    async add(files) {
        await this.opened;
        this.askToKeepFiles();
        this.clearNews();
        this.changing += 1;
        try {
            for (const file of Array.from(files)) await this.addOne(file);
        } finally {
            this.changing -= 1;
            this.settle();
        }
    }

    async addOne(file) {
        const name = this.loadableName(file.name.normalize('NFC'));
        // Palette files hook (palette_files.js): other programs' files become MAP files, under
        // names that no file of the folder has.
        const made = await this.paletteFiles?.convertIn(file, this.names);
        if (made) {
            for (const palette of made)
                await this.addNew(this.loadableName(palette.name), palette.bytes);
            return;
        }
        let bytes;
        try {
            bytes = new Uint8Array(await file.arrayBuffer());
        } catch (error) {
            this.say(`${file.name} could not be read, so it was not added.`);
            return;
        }
        const replacing = this.has(name);
        if (replacing && !window.confirm(`${name} is already in the folder. Replace it?`)) {
            this.say(`${file.name} not added: ${name} in the folder is kept as it was.`);
            return;
        }
        const outcome = await this.change(() => this.store.put(name, bytes));
        if (outcome !== kKept) {
            this.say(`${file.name} not added: ${why(outcome)}.`);
            return;
        }
        this.copy(name, bytes);
        this.tell(name);
        const added = name === file.name ? `${name} added` : `${file.name} added as ${name}`;
        this.say(`${added}${replacing ? ', replacing the one in the folder' : ''}.`);
    }

    async addNew(name, bytes) {
        const outcome = await this.change(() => this.store.put(name, bytes));
        if (outcome !== kKept) {
            this.say(`${name} not added: ${why(outcome)}.`);
            return;
        }
        this.copy(name, bytes);
        this.tell(name);
    }

    loadableName(name) { return this.program.loadableName(name); }

    // One line a change in the strip, read out by a screen reader.
    say(line) {
        const news = document.getElementById('folder-news');
        const item = document.createElement('li');
        item.textContent = line;
        news.append(item);
    }

    clearNews() { document.getElementById('folder-news').replaceChildren(); }

    askToKeepFiles() {
        if (this.persistenceAsked || !navigator.storage || !navigator.storage.persist) return;
        this.persistenceAsked = true;
        navigator.storage.persist().then((kept) => this.showPersistence(kept), () => {});
    }

    async showPersistence(kept) {
        if (kept === undefined) {
            kept = navigator.storage && navigator.storage.persisted ?
                await navigator.storage.persisted().catch(() => false) :
                false;
        }
        document.getElementById('folder-kept').textContent = kept ?
            'The browser has promised to keep these files.' :
            'The browser may clear these files when it runs short of space: a download is the safe copy.';
    }

    watchFiles() {
        const input = document.getElementById('map-input');
        input.addEventListener('change', () => {
            this.add(input.files).finally(() => {
                input.value = '';
            });
        });
        document.addEventListener('dragover', (event) => {
            event.preventDefault();
            document.body.classList.add('dragging');
        });
        document.addEventListener('dragleave', () => document.body.classList.remove('dragging'));
        document.addEventListener('drop', (event) => {
            event.preventDefault();
            document.body.classList.remove('dragging');
            if (event.dataTransfer && event.dataTransfer.files.length > 0) {
                this.add(event.dataTransfer.files);
            }
        });
    }
}
