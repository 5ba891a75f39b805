// SPDX-License-Identifier: GPL-2.0-or-later
'use strict';
// Watched as the web page is: its state, when its first frame was drawn, and each key's time
// from its event to the end of its draw.
var krombixPage = {
    state: 'loading',
    firstFrameAt: null,
    keyToFrameMs: [],
};

(() => {
    const context = document.getElementById('screen').getContext('2d');
    const frame = new ImageData(640, 480);
    const square = new ImageData(16, 16);
    square.data.fill(255);
    let at = 0;

    document.addEventListener('keydown', (event) => {
        event.preventDefault();
        at = (at + 16) % 640;
        context.putImageData(square, at, 240);
        krombixPage.keyToFrameMs.push(performance.now() - event.timeStamp);
    });

    window.Module = {
        onRuntimeInitialized: () => {
            context.putImageData(frame, 0, 0);
            krombixPage.firstFrameAt = performance.now();
            krombixPage.state = 'running';
        },
    };
})();
