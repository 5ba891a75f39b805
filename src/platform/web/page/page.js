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
import {Program} from './wasm.js';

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
    program: null,       // wasm.js's Program, the editor's WebAssembly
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

    // The program's wait, a sleep or (`wakeOnKey`) one for a key: `wakeUp` runs at the deadline
    // (a time of performance.now(); none when negative). It replaces the timer of any wait
    // before; the keys the editor takes wake it themselves.
    timer: null,
    restart: null,

    wait(deadline, wakeOnKey, wakeUp) {
        clearTimeout(this.timer);
        this.timer = null;
        if (deadline >= 0)
            this.timer = setTimeout(wakeUp, Math.max(0, Math.ceil(deadline - performance.now())));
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
    // the editor took it. The editor goes on with it once the page has noted it.
    sendKey(key, code, modifiers, timeStamp, repeated = false) {
        if (!this.accepting() || !this.program || !this.program.running) return false;
        const taken = this.program.keyDown(key, code, modifiers, timeStamp);
        if (taken) this.reader.keyTaken(repeated);
        if (taken) this.program.keysCame();
        return taken;
    },

    // A file of the folder loaded as pload with its name would; false when the editor is not
    // waiting at its menu bar.
    loadFile(name) {
        if (!this.accepting() || !this.atMenuBar || !this.program || !this.program.running)
            return false;
        if (!this.program.loadFile(name, performance.now())) return false;
        this.atMenuBar = false;
        document.dispatchEvent(new CustomEvent('krombix-screen'));
        this.program.keysCame();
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
        this.program = new Program(this, this.module());
        // The program asks for its WebAssembly as it starts: a krombix.js that failed before
        // asking could not be fetched, or parsed, or broke off.
        this.program.start().catch((error) => {
            if (this.wasmAsked || this.state !== 'loading') return;
            if (error && error.notFetched)
                this.fetchFailed('krombix.js');
            else
                this.broken('krombix.js');
        });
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
            preRun: [(runtime) => {
                runtime.addRunDependency('krombix-folder');
                page.folder.open(page.program)
                    .finally(() => runtime.removeRunDependency('krombix-folder'));
            }],
            onRuntimeInitialized: () => {
                speaker.listen(document);
                page.folder?.runtimeReady();
            },
        };
    },
};

export {page};
