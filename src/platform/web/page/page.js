// SPDX-License-Identifier: GPL-2.0-or-later
'use strict';
// The page around the editor: its state for whoever watches it, the canvas at a whole scale,
// the keys, the waits that hand control back to the browser, and the end with its restart.
var krombixPage = {
  state: 'loading',
  framesPresented: 0,
  firstFrameAt: null,
  keyToFrameMs: [],

  drawRects(rgba, rects, count) {
    krombixScreen.draw(rgba, rects, count);
  },

  presented(drew, keyTimes) {
    const now = performance.now();
    for (const time of keyTimes) this.keyToFrameMs.push(now - time);
    // Palette view hook (palette_view.js): the table may have changed with the frame.
    if (window.krombixPaletteView) window.krombixPaletteView.refresh();
    if (!drew) return;
    this.framesPresented += 1;
    if (this.state === 'loading') {
      this.state = 'running';
      if (this.firstFrameAt === null) this.firstFrameAt = now;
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
      if (deadline >= 0) timer = setTimeout(done, Math.max(0, Math.ceil(deadline - performance.now())));
      if (wakeOnKey) this.wake = done;
    });
  },

  ended() {
    this.state = 'ended';
    document.getElementById('ended').hidden = false;
    document.getElementById('restart').focus();
    return new Promise((resolve) => {
      this.restart = () => {
        this.restart = null;
        document.getElementById('ended').hidden = true;
        this.state = 'loading';
        resolve();
      };
    });
  },

  // A fault inside the program stops it for good; the page says so instead of freezing.
  failed() {
    this.state = 'failed';
    document.getElementById('failed').hidden = false;
  },

  takeKey(event) {
    // Making the audio context takes long; it waits until the key has reached the editor.
    if (!krombixSpeaker.allowed) setTimeout(() => krombixSpeaker.unlock(), 0);
    if (this.state === 'ended' || this.state === 'failed' || event.isComposing) return;
    const modifiers = (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) |
                      (event.altKey ? 4 : 0) | (event.metaKey ? 8 : 0);
    const taken = Module.ccall('krombix_key_down', 'number',
                               ['string', 'string', 'number', 'number'],
                               [event.key, event.code, modifiers, event.timeStamp]);
    if (!taken) return;
    event.preventDefault();
    if (this.wake) this.wake();
  },

  // The largest whole scale of device pixels that fits, centred; smaller than the screen only
  // when the page is.
  layout() {
    const stage = document.getElementById('stage');
    const ratio = window.devicePixelRatio || 1;
    const fit = Math.min(stage.clientWidth * ratio / 640, stage.clientHeight * ratio / 480);
    const scale = fit >= 1 ? Math.floor(fit) : fit;
    krombixScreen.canvas.style.width = (640 * scale / ratio) + 'px';
    krombixScreen.canvas.style.height = (480 * scale / ratio) + 'px';
  },

  start() {
    const canvas = document.getElementById('screen');
    krombixScreen.canvas = canvas;
    this.layout();
    window.addEventListener('resize', () => this.layout());
    if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
      canvas.hidden = true;
      document.getElementById('no-wasm').hidden = false;
      return;
    }
    krombixScreen.context = canvas.getContext('2d');
    document.getElementById('restart').addEventListener('click', () => {
      if (this.restart) this.restart();
    });
    const script = document.createElement('script');
    script.src = 'krombix.js';
    document.body.append(script);
  },
};

// The canvas gets the editor's pixels, one canvas pixel per screen pixel, only where they
// changed. The image reads the program's memory in place.
var krombixScreen = {
  canvas: null,
  context: null,
  image: null,

  draw(rgba, rects, count) {
    if (!this.image || this.image.data.buffer !== HEAPU8.buffer ||
        this.image.data.byteOffset !== rgba) {
      const pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, 640 * 480 * 4);
      this.image = new ImageData(pixels, 640, 480);
    }
    const at = rects >> 2;
    for (let i = 0; i < count; ++i) {
      const [x, y, width, height] = HEAP32.subarray(at + 4 * i, at + 4 * i + 4);
      this.context.putImageData(this.image, 0, 0, x, y, width, height);
    }
  },
};

var Module = {
  print: (text) => console.log(text),
  onAbort: () => krombixPage.failed(),
  printErr: (text) => console.warn(text),
  // The working folder (folder.js, a module that may run later) opens before the program starts.
  preRun: [() => {
    Module.addRunDependency('krombix-folder');
    const folder = krombixPage.folder ? Promise.resolve(krombixPage.folder) : new Promise(
        (resolve) => window.addEventListener('krombix-folder', () => resolve(krombixPage.folder)));
    folder.then((opening) => opening.open(Module))
        .finally(() => Module.removeRunDependency('krombix-folder'));
  }],
  onRuntimeInitialized: () => {
    document.addEventListener('keydown', (event) => krombixPage.takeKey(event));
    document.addEventListener('pointerdown', () => krombixSpeaker.unlock());
  },
};

krombixPage.start();
