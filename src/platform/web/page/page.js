// SPDX-License-Identifier: GPL-2.0-or-later
// The page around the editor: its state for whoever watches it (window.krombixPage), the
// program's start, the waits that hand control back to the browser, and the end with its
// restart. Each of the page's other parts is a module of its own; main.js puts them together.
import {offerInstall} from './install.js';
import {watchKeys} from './keys.js';
import {Layout} from './layout.js';
import {watchLoadButtons} from './load_buttons.js';
import {keepOffline, watchForTakeOver} from './offline.js';
import {Pad} from './pad.js';
import {Reader} from './reader.js';
import {Screen} from './screen.js';
import {speaker} from './speaker.js';
import {StartOffer} from './start_offer.js';
import {keepUnsavedTable, loadsUnsavedTable} from './unsaved.js';

const byId = (id) => document.getElementById(id);

const page = {
    state: 'loading',
    framesPresented: 0,
    firstFrameAt: null,
    keyToFrameMs: [],
    // What the editor's screen last said: whether it waits for typing or at its menu bar.
    typing: false,
    atMenuBar: false,
    speaker,
    screen: null,
    reader: null,
    pad: null,
    layout: null,
    library: null,  // library.js, fetched once the first frame is up
    startOffer: null,
    folder: null,        // folder.js
    paletteView: null,   // palette_view.js
    paletteFiles: null,  // palette_files.js
    // A file to load once the editor that starts again waits at its menu bar.
    loadOnStart: null,

    draw(rgba, x, y, width, height) { this.screen.draw(rgba, x, y, width, height); },

    presented(drew, keyTimes) {
        const now = performance.now();
        for (const time of keyTimes) this.keyToFrameMs.push(now - time);
        // Palette view hook (palette_view.js): the table may have changed with the frame.
        this.paletteView?.refresh();
        this.startOffer.refresh(this.paletteView?.read()?.table);
        if (!drew) return;
        this.framesPresented += 1;
        if (this.state === 'loading') {
            this.state = 'running';
            byId('loading').hidden = true;
            if (this.firstFrameAt === null) {
                this.firstFrameAt = now;
                keepOffline(this);
                this.folder?.firstFrame();
                this.loadLibrary();
            }
        }
    },

    // After each frame that changed what the screen says.
    screenRead(said, typing, atMenuBar) {
        this.typing = typing;
        this.atMenuBar = atMenuBar;
        this.reader.say(said);
        this.pad.showTyping(typing);
        document.dispatchEvent(new CustomEvent('krombix-screen'));
        if (atMenuBar && this.loadOnStart !== null) {
            const name = this.loadOnStart;
            this.loadOnStart = null;
            // From outside the program's drawing, once it waits for keys.
            setTimeout(() => this.loadFile(name), 0);
        }
    },

    // Resolves at the deadline (a time of performance.now(); none when negative) or, when asked,
    // at the next key the editor takes. Nothing runs in between.
    wake: null,
    restart: null,

    wait(deadline, wakeOnKey) {
        return new Promise((resolve) => {
            let timer = null;
            const done = () => {
                if (timer !== null) clearTimeout(timer);
                if (this.wake === done) this.wake = null;
                resolve();
            };
            if (deadline >= 0)
                timer = setTimeout(done, Math.max(0, Math.ceil(deadline - performance.now())));
            if (wakeOnKey) this.wake = done;
        });
    },

    ended() {
        this.state = 'ended';
        this.atMenuBar = false;
        document.dispatchEvent(new CustomEvent('krombix-screen'));
        byId('ended').hidden = false;
        byId('restart').focus();
        const keeping = keepUnsavedTable(this.folder);
        return new Promise((resolve) => {
            this.restart = async () => {
                this.restart = null;
                const kept = await keeping;
                // Removed from the strip meanwhile, it is no longer there to load.
                const there = kept !== null && this.folder.has(kept);
                this.loadOnStart = there && loadsUnsavedTable() ? kept : null;
                byId('ended').hidden = true;
                this.state = 'loading';
                byId('screen').focus();
                resolve();
            };
        });
    },

    // A fault inside the program stops it for good; the page says so instead of freezing.
    failed() {
        this.state = 'failed';
        byId('failed').hidden = false;
    },

    accepting() { return this.state === 'running' || this.state === 'loading'; },

    // A key for the editor, as a keydown gives it (`repeated` while a held key repeats); true when
    // the editor took it. The texts go through memory of the program's own, so that the answer
    // comes at once even while the program waits.
    sendKey(key, code, modifiers, timeStamp, repeated = false) {
        if (!this.accepting() || !window.Module._krombix_key_texts) return false;
        const texts = Module._krombix_key_texts();
        Module.stringToUTF8(key, texts, 64);
        Module.stringToUTF8(code, texts + 64, 64);
        const taken = Module._krombix_key_down(texts, texts + 64, modifiers, timeStamp) !== 0;
        if (taken) this.reader.keyTaken(repeated);
        if (taken && this.wake) this.wake();
        return taken;
    },

    // A file of the folder loaded as pload with its name would; false when the editor is not
    // waiting at its menu bar.
    loadFile(name) {
        if (!this.accepting() || !this.atMenuBar) return false;
        const size = 4 * name.length + 1;
        const memory = Module._malloc(size);
        Module.stringToUTF8(name, memory, size);
        const started = Module._krombix_load_file(memory, performance.now()) !== 0;
        Module._free(memory);
        if (!started) return false;
        this.atMenuBar = false;
        document.dispatchEvent(new CustomEvent('krombix-screen'));
        if (this.wake) this.wake();
        return true;
    },

    // The strip's Library panel, which the first frame does not wait for.
    loadLibrary() {
        this.libraryLoading ??=
            import('./library.js').then(({Library}) => (this.library = new Library(this)));
        return this.libraryLoading;
    },

    // Set when another build's worker has taken over the page, which then fetches none of its
    // files; and when this tab asked for it.
    outdated: false,
    updateAsked: false,

    start() {
        watchForTakeOver(this);
        const canvas = byId('screen');
        this.screen = new Screen(canvas, byId('screen-fill'));
        this.reader = new Reader(byId('reader'));
        this.pad = new Pad(this);
        this.layout = new Layout(this.screen, this.pad);
        offerInstall(byId('install'));
        this.startOffer = new StartOffer(() => this.loadLibrary());
        if (location.protocol === 'file:') return;
        if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
            byId('loading').hidden = true;
            byId('holder').hidden = true;
            byId('no-wasm').hidden = false;
            return;
        }
        byId('restart').addEventListener('click', () => {
            if (this.restart) this.restart();
        });
        watchKeys(this, canvas);
        watchLoadButtons(this);
        canvas.focus();
        window.Module = this.module();
        const script = document.createElement('script');
        script.src = 'krombix.js';
        script.addEventListener('error', () => this.fetchFailed('krombix.js'));
        // The program asks for its WebAssembly as it runs: a krombix.js that has run without
        // asking could not be parsed or broke off.
        script.addEventListener('load', () => {
            if (!this.wasmAsked && this.state === 'loading') this.broken('krombix.js');
        });
        document.body.append(script);
    },

    wasmAsked: false,

    fetchFailed(file) {
        this.state = 'failed';
        byId('loading').hidden = true;
        byId('fetch-failed-file').textContent = file;
        byId('fetch-failed').hidden = false;
    },

    // A file that came but cannot be used at the start; start_check.js says so and offers a fresh
    // copy.
    broken(file) {
        this.state = 'failed';
        document.dispatchEvent(new CustomEvent('krombix-broken', {detail: file}));
    },

    // What the runtime reads before it starts: where the folder comes from, what a fault does,
    // and the WebAssembly fetched here, so that a failed fetch is told as one.
    module() {
        const page = this;
        return {
            print: (text) => console.log(text),
            printErr: (text) => console.warn(text),
            onAbort: () => {
                if (page.state !== 'failed') page.failed();
            },
            instantiateWasm(imports, receive) {
                page.wasmAsked = true;
                fetch('krombix.wasm', {credentials: 'same-origin'})
                    .then((response) => {
                        if (!response.ok) throw new Error(`${response.status}`);
                        return WebAssembly.instantiateStreaming(response, imports);
                    })
                    .then((result) => receive(result.instance, result.module), (error) => {
                        const unusable = error instanceof WebAssembly.CompileError ||
                            error instanceof WebAssembly.LinkError;
                        if (unusable)
                            page.broken('krombix.wasm');
                        else
                            page.fetchFailed('krombix.wasm');
                    });
                return {};
            },
            // The working folder opens before the program starts.
            preRun: [() => {
                Module.addRunDependency('krombix-folder');
                page.folder.open(Module).finally(
                    () => Module.removeRunDependency('krombix-folder'));
            }],
            onRuntimeInitialized: () => {
                speaker.listen(document);
                page.folder?.runtimeReady();
            },
        };
    },
};

export {page};
