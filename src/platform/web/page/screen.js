// SPDX-License-Identifier: GPL-2.0-or-later
// The canvas gets the editor's pixels, one canvas pixel per screen pixel, only where they
// changed, in one draw a frame; the image reads the program's memory in place. When the screen
// fills the room, a second canvas holds it at a whole scale above, which the browser smooths down
// to the room's size: no row is dropped and no row is doubled.
export class Screen {
    constructor(canvas, fillCanvas) {
        this.canvas = canvas;
        this.context = canvas.getContext('2d');
        this.fillCanvas = fillCanvas;
        this.fillContext = null;
        this.fillScale = 0;
        this.image = null;
    }

    // 0 turns the fill canvas off.
    setFillScale(scale) {
        if (scale === this.fillScale) return;
        this.fillScale = scale;
        this.fillCanvas.hidden = scale === 0;
        if (scale === 0) {
            this.fillCanvas.width = this.fillCanvas.height = 0;
            return;
        }
        this.fillCanvas.width = 640 * scale;
        this.fillCanvas.height = 480 * scale;
        this.fillContext = this.fillCanvas.getContext('2d');
        this.fillContext.imageSmoothingEnabled = false;
        this.fillContext.drawImage(this.canvas, 0, 0, 640 * scale, 480 * scale);
    }

    // `frame` is the program's whole RGBA frame, a view of its memory.
    draw(frame, x, y, width, height) {
        if (!this.image || this.image.data.buffer !== frame.buffer ||
            this.image.data.byteOffset !== frame.byteOffset) {
            const pixels = new Uint8ClampedArray(frame.buffer, frame.byteOffset, frame.length);
            this.image = new ImageData(pixels, 640, 480);
        }
        this.context.putImageData(this.image, 0, 0, x, y, width, height);
        const scale = this.fillScale;
        if (scale) {
            this.fillContext.drawImage(
                this.canvas, x, y, width, height, x * scale, y * scale, width * scale,
                height * scale);
        }
    }
}
