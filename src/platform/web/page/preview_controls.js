// SPDX-License-Identifier: GPL-2.0-or-later
// Moving about the preview: the wheel zooms about the pointer, a drag pans, two fingers pinch
// and pan together; while the preview has focus + and - zoom and the arrow keys pan. `Whole set`
// goes back to the whole set.
import {kHeight, kWidth} from './fractal_preview.js';

const kKeyZoom = 2;
const kKeyPanShare = 1 / 8;  // of the view's width or height, a press
const kWheelPixelsPerDoubling = 300;

// The point of the plane under a spot of the canvas, in its own pixels.
function planeAt(view, px, py) {
    return {x: view.x + (px - kWidth / 2) * view.step, y: view.y - (py - kHeight / 2) * view.step};
}

// The view `factor` times closer, with the point under (px, py) staying there.
export function zoomedAbout(view, factor, px, py) {
    const at = planeAt(view, px, py);
    const step = view.step / factor;
    return {
        x: at.x - (px - kWidth / 2) * step,
        y: at.y + (py - kHeight / 2) * step,
        step,
    };
}

// The view moved so that the picture follows the pointer by (dx, dy) canvas pixels.
export function pannedBy(view, dx, dy) {
    return {x: view.x - dx * view.step, y: view.y + dy * view.step, step: view.step};
}

// What a key does to the view while the preview has focus; none for other keys.
export function viewAfterKey(view, key) {
    switch (key) {
        case '+':
        case '=':
            return zoomedAbout(view, kKeyZoom, kWidth / 2, kHeight / 2);
        case '-':
        case '_':
            return zoomedAbout(view, 1 / kKeyZoom, kWidth / 2, kHeight / 2);
        case 'ArrowLeft':
            return pannedBy(view, kWidth * kKeyPanShare, 0);
        case 'ArrowRight':
            return pannedBy(view, -kWidth * kKeyPanShare, 0);
        case 'ArrowUp':
            return pannedBy(view, 0, kHeight * kKeyPanShare);
        case 'ArrowDown':
            return pannedBy(view, 0, -kHeight * kKeyPanShare);
        default:
            return null;
    }
}

export function watchPreviewControls(preview, wholeSetButton) {
    const canvas = preview.canvas;
    // A spot of the page in the canvas's own pixels, however large the canvas is drawn.
    const canvasPoint = (clientX, clientY) => {
        const box = canvas.getBoundingClientRect();
        return {
            x: (clientX - box.left) * kWidth / (box.width || kWidth),
            y: (clientY - box.top) * kHeight / (box.height || kHeight),
        };
    };
    canvas.addEventListener('keydown', (event) => {
        if (event.ctrlKey || event.altKey || event.metaKey) return;
        const view = viewAfterKey(preview.view, event.key);
        if (!view) return;
        event.preventDefault();
        preview.setView(view);
    });
    canvas.addEventListener('wheel', (event) => {
        event.preventDefault();
        const pixels = event.deltaMode === 1 ? event.deltaY * 16 : event.deltaY;
        const {x, y} = canvasPoint(event.clientX, event.clientY);
        preview.setView(zoomedAbout(preview.view, 2 ** (-pixels / kWheelPixelsPerDoubling), x, y));
    }, {passive: false});
    watchPointers(canvas, preview, canvasPoint);
    wholeSetButton.addEventListener('click', () => preview.showWholeSet());
}

// One pointer pans; two pinch about their middle, which pans as it moves.
function watchPointers(canvas, preview, canvasPoint) {
    const pointers = new Map();
    const middle = () => {
        const points = [...pointers.values()];
        const x = points.reduce((sum, p) => sum + p.x, 0) / points.length;
        const y = points.reduce((sum, p) => sum + p.y, 0) / points.length;
        const spread = points.length < 2 ?
            0 :
            Math.hypot(points[0].x - points[1].x, points[0].y - points[1].y);
        return {x, y, spread};
    };
    let last = null;
    canvas.addEventListener('pointerdown', (event) => {
        if (event.pointerType === 'mouse' && event.button !== 0) return;
        canvas.setPointerCapture?.(event.pointerId);
        pointers.set(event.pointerId, canvasPoint(event.clientX, event.clientY));
        last = middle();
    });
    canvas.addEventListener('pointermove', (event) => {
        if (!pointers.has(event.pointerId)) return;
        pointers.set(event.pointerId, canvasPoint(event.clientX, event.clientY));
        const now = middle();
        let view = pannedBy(preview.view, now.x - last.x, now.y - last.y);
        if (pointers.size >= 2 && last.spread > 0 && now.spread > 0)
            view = zoomedAbout(view, now.spread / last.spread, now.x, now.y);
        last = now;
        preview.setView(view);
    });
    const lift = (event) => {
        if (!pointers.delete(event.pointerId)) return;
        last = pointers.size > 0 ? middle() : null;
    };
    canvas.addEventListener('pointerup', lift);
    canvas.addEventListener('pointercancel', lift);
}
