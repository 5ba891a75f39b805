// SPDX-License-Identifier: GPL-2.0-or-later
// A picture of 12 megapixels (4000 x 3000) added in the web page's strip, as PNG and as JPEG:
// the page's whole conversion from the file's bytes to the MAP file's (the browser's decoding,
// the pixels handed to the formats module, median cut and ordering), the median of 5 each, the
// formats module fetched before. Prints one JSON object.
//   KROMBIX_WEB_SITE=build/web/site node bench/web_picture_figures.js
import * as web from '../tests/platform/web/harness.js';

const kRuns = 5;

const needs = await web.requirements({frameTool: false});
const server = await web.serveSite(needs.site);
const browser = await web.startBrowser(needs.puppeteer, needs.chromium);

try {
    const page = await browser.newPage();
    await page.goto(server.url);
    await page.waitForFunction(() => window.krombixPage?.paletteFiles);
    const figures = await page.evaluate(async (runs) => {
        const width = 4000, height = 3000;
        const canvas = new OffscreenCanvas(width, height);
        const context = canvas.getContext('2d');
        const image = context.createImageData(width, height);
        let grain = 12345;
        for (let y = 0, at = 0; y < height; ++y) {
            for (let x = 0; x < width; ++x, at += 4) {
                const u = x / width, v = y / height;
                const shades = [
                    0.5 + 0.3 * Math.sin(6.1 * u + 2.3 * v),
                    0.5 + 0.35 * Math.sin(4.3 * v - 3.1 * u),
                    0.5 + 0.4 * Math.cos(5.2 * u * v + 3.3 * v)
                ];
                for (let c = 0; c < 3; ++c) {
                    grain = (grain * 1664525 + 1013904223) >>> 0;
                    image.data[at + c] = shades[c] * 255 + (grain >>> 27) - 15.5;
                }
                image.data[at + 3] = 255;
            }
        }
        context.putImageData(image, 0, 0);
        const files = window.krombixPage.paletteFiles;
        // The module fetched and compiled, as after a first file.
        const small = new OffscreenCanvas(4, 4);
        small.getContext('2d').fillRect(0, 0, 4, 4);
        await files.convertIn(
            'first.png', new Uint8Array(await (await small.convertToBlob()).arrayBuffer()));
        const times = {};
        for (const [name, type] of [['photo.png', 'image/png'], ['photo.jpg', 'image/jpeg']]) {
            const bytes = new Uint8Array(
                await (await canvas.convertToBlob({type, quality: 0.9})).arrayBuffer());
            const spent = [];
            for (let i = 0; i < runs; ++i) {
                const start = performance.now();
                const made = await files.convertIn(name, bytes);
                spent.push(performance.now() - start);
                if (made.length !== 1) throw new Error(`${name}: ${files.status.textContent}`);
            }
            spent.sort((a, b) => a - b);
            times[name] = {
                medianMs: spent[Math.floor(spent.length / 2)],
                fileMB: bytes.length / 1e6
            };
        }
        return times;
    }, kRuns);
    console.log(JSON.stringify({png: figures['photo.png'], jpeg: figures['photo.jpg']}));
} finally {
    await browser.close();
    server.close();
}
