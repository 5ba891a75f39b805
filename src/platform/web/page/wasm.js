// SPDX-License-Identifier: GPL-2.0-or-later
// The page's side of the one boundary with the program (page_boundary.cpp): what the program
// asks of the page, and every call the page makes into the program, with the helpers that move
// texts and bytes in and out of its memory. Memory is reached only through the runtime methods
// the build exports (HEAPU8, stringToUTF8, UTF8ToString, lengthBytesUTF8).

/**
 * What the program expects of its page: the handlers of window.krombixPage that it calls, each
 * with values of the page's own (texts, byte views, booleans), never the program's pointers.
 * A handler that is missing stops the program with its name.
 *
 * @typedef {object} KrombixPage
 * @property {(pixels: Uint8Array, x: number, y: number, width: number, height: number) => void}
 *     draw The 640 x 480 RGBA frame, a view of the program's memory valid during the call; the
 *     rectangle is what changed.
 * @property {(drew: boolean, keyTimes: Float64Array) => void} presented After each present: the
 *     event times of the keys whose effect it shows.
 * @property {(deadline: number, wakeOnKey: boolean, wakeUp: () => void) => void} wait The program
 *     waits: `wakeUp` at the deadline (a performance.now() time; none when negative), replacing the
 *     timer of any wait before. Keys wake it through `Program.keysCame`.
 * @property {() => Promise<void>} ended The program ended; resolves when it is to run again.
 * @property {(said: string, typing: boolean, atMenuBar: boolean) => void} screenRead What the
 *     screen says now, after each frame that changed it.
 * @property {{now: () => number, play: (frequency: number, start: number, stop: number) => void,
 *     cut: (now: number) => void}} speaker The audio clock (negative without sound) and tones.
 * @property {{keep: (name: string, bytes: Uint8Array) => Promise<number>,
 *     forget: (name: string) => Promise<number>, refresh: (name: string) => Promise<void>,
 *     writing: (underWay: boolean) => void}} folder The folder's store: keep and forget answer
 *     0 kept, 1 no room, 2 unavailable; refresh brings the program's copy of a file (through
 *     `Program.putFile` and `dropFile`) up to what the store holds.
 */

const kFrameBytes = 640 * 480 * 4;
// Room for each of a key event's texts in the program's key buffer (krombix_key_texts).
const kKeyTextBytes = 64;
// The store's answer for a change whose promise failed.
const kUnavailable = 2;

// The handler at `path` ("folder.keep") of the page, bound to what holds it. A page without it
// stops the program, as any fault inside it does (the runtime's abort, which tells the page).
function handlerOf(page, path, module) {
    let owner = null;
    let handler = page;
    for (const key of path.split('.')) {
        owner = handler;
        handler = handler === null || handler === undefined ? undefined : handler[key];
    }
    if (typeof handler !== 'function') {
        const message = `KROMBIX: the page has no handler krombixPage.${path}`;
        console.error(message);
        module.abort(message);
    }
    return handler.bind(owner);
}

export class Program {
    // `page` is window.krombixPage; `options` are the runtime's (print, instantiateWasm, ...).
    constructor(page, options = {}) {
        this.page = page;
        const program = this;
        this.module = {
            ...options,
            // Every call of the program into the page comes here, by name.
            pageCall(name, ...values) { return program.call(name, values); },
        };
    }

    // Instantiates the program (krombix.js, a module built with MODULARIZE); resolves once it
    // runs. A krombix.js that cannot be used rejects, with `notFetched` set when it did not come.
    async start(url = './krombix.js') {
        let loaded;
        try {
            loaded = await import(url);
        } catch (error) {
            // The browser's words for a module it could not fetch; one that came but does not
            // parse or breaks off fails otherwise.
            if (error instanceof TypeError && /fetch/i.test(error.message)) error.notFetched = true;
            throw error;
        }
        if (typeof loaded.default !== 'function') throw new Error('krombix.js has no program');
        await loaded.default(this.module);
        return this;
    }

    get running() { return Boolean(this.module.calledRun); }

    // Stops the program for good, as a fault inside it would.
    abort(why) { this.module.abort(why); }

    // Memory.
    view(pointer, size) { return this.module.HEAPU8.subarray(pointer, pointer + size); }
    bytesAt(pointer, size) { return this.module.HEAPU8.slice(pointer, pointer + size); }
    doublesAt(pointer, count) {
        const heap = this.module.HEAPU8;
        return new Float64Array(heap.buffer.slice(pointer, pointer + 8 * count));
    }
    textAt(pointer) { return this.module.UTF8ToString(pointer); }
    withText(text, use) {
        const size = this.module.lengthBytesUTF8(text) + 1;
        const pointer = this.module._malloc(size);
        try {
            this.module.stringToUTF8(text, pointer, size);
            return use(pointer);
        } finally {
            this.module._free(pointer);
        }
    }
    withBytes(bytes, use) {
        const pointer = this.module._malloc(Math.max(1, bytes.length));
        try {
            this.module.HEAPU8.set(bytes, pointer);
            return use(pointer);
        } finally {
            this.module._free(pointer);
        }
    }

    // The program's calls into the page.
    call(name, values) {
        const m = this.module;
        const handler = (path) => handlerOf(this.page, path, m);
        switch (name) {
            case 'draw': {
                const [rgba, x, y, width, height] = values;
                return handler('draw')(this.view(rgba, kFrameBytes), x, y, width, height);
            }
            case 'presented': {
                const [drew, keyTimes, count] = values;
                return handler('presented')(drew !== 0, this.doublesAt(keyTimes, count));
            }
            case 'wait': {
                const [deadline, wakeOnKey] = values;
                return handler('wait')(deadline, wakeOnKey !== 0, () => m._krombix_timer_fired());
            }
            case 'ended':
                handler('ended')().then(() => m._krombix_restart());
                return undefined;
            case 'screenRead': {
                const [said, typing, atMenuBar] = values;
                return handler('screenRead')(this.textAt(said), typing !== 0, atMenuBar !== 0);
            }
            case 'speaker.now':
                return handler('speaker.now')();
            case 'speaker.play':
                return handler('speaker.play')(...values);
            case 'speaker.cut':
                return handler('speaker.cut')(...values);
            case 'print':
                console.log(this.textAt(values[0]));
                return undefined;
            case 'folder.keep': {
                const [change, name, bytes, size] = values;
                const answer = (outcome) => m._krombix_folder_answered(change, outcome);
                handler('folder.keep')(this.textAt(name), this.bytesAt(bytes, size))
                    .then(answer, () => answer(kUnavailable));
                return undefined;
            }
            case 'folder.forget': {
                const [change, name] = values;
                const answer = (outcome) => m._krombix_folder_answered(change, outcome);
                handler('folder.forget')(this.textAt(name))
                    .then(answer, () => answer(kUnavailable));
                return undefined;
            }
            case 'folder.refresh': {
                const [change, name] = values;
                const answer = (outcome) => m._krombix_folder_answered(change, outcome);
                handler('folder.refresh')(this.textAt(name))
                    .then(() => answer(0), () => answer(kUnavailable));
                return undefined;
            }
            case 'folder.writing':
                return handler('folder.writing')(values[0] !== 0);
            default:
                throw new Error(`KROMBIX: the program called the page's unknown ${name}`);
        }
    }

    // The page's calls into the program.

    // A keydown; true when the editor took it. The texts go in the program's own key buffer.
    keyDown(key, code, modifiers, timeStamp) {
        const m = this.module;
        const texts = m._krombix_key_texts();
        m.stringToUTF8(key, texts, kKeyTextBytes);
        m.stringToUTF8(code, texts + kKeyTextBytes, kKeyTextBytes);
        return m._krombix_key_down(texts, texts + kKeyTextBytes, modifiers, timeStamp) !== 0;
    }
    // After a key the editor took, or a load that began: the program goes on if it waits.
    keysCame() { this.module._krombix_keys_came(); }
    // A file of the folder loaded as pload would; true when the load began.
    loadFile(name, timeStamp) {
        return this.withText(name, (text) => this.module._krombix_load_file(text, timeStamp) !== 0);
    }
    hasUnsavedEdits() { return this.module._krombix_has_unsaved_edits() !== 0; }
    // The table left unsaved by the run that ended, as psave writes it; null when there is none.
    unsavedMap() {
        const size = this.module._krombix_unsaved_map_size();
        if (size === 0) return null;
        return this.bytesAt(this.module._krombix_unsaved_map(), size);
    }
    // The working table and the entry under edit; null while no editor runs.
    paletteView() {
        const at = this.module._krombix_palette_view();
        if (!at) return null;
        const bytes = this.bytesAt(at, 770);
        return {table: bytes.subarray(0, 768), current: bytes[768], menuItem: bytes[769]};
    }

    // The working table's 768 components as the editor holds them (not clamped to 0..255).
    workingTable() {
        const at = this.module._krombix_working_table();
        if (!at) return null;
        return new Int16Array(this.module.HEAPU8.buffer.slice(at, at + 2 * 768));
    }
    loadableName(name) {
        return this.withText(name, (text) => this.textAt(this.module._krombix_loadable_name(text)));
    }

    // The folder's files, which the program reads and writes in its own memory.
    putFile(name, bytes) {
        this.withText(name, (text) => this.withBytes(bytes, (pointer) => {
            this.module._krombix_folder_put(text, pointer, bytes.length);
        }));
    }
    dropFile(name) { this.withText(name, (text) => this.module._krombix_folder_drop(text)); }
    // A copy of the file's bytes, or null when the folder has no such file.
    readFile(name) {
        return this.withText(name, (text) => {
            const place = this.module._krombix_folder_bytes(text);
            if (!place) return null;
            const [at, size] = new Uint32Array(this.bytesAt(place, 8).buffer);
            return this.bytesAt(at, size);
        });
    }
}
