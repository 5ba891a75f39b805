// SPDX-License-Identifier: GPL-2.0-or-later
// Other programs' palette files in the strip: one of one palette added to the folder becomes a
// MAP file under a name that pload takes, one of several a collection in the library; every MAP
// file of the folder can be downloaded in each format; a picture becomes one MAP file of its
// colours. The conversions are the formats library's, run in a worker beside the page
// (palette_worker.js), so that the page goes on while a big file is read; the browser decodes the
// pictures there.
import {kMostBytes, kMostPalettes, kMostPictureBytes} from './palette_limits.js';

const kReadable = /\.(gpl|ggr|ugr|xml|flame|flam3|act|pal|hex|txt|css|aco|ase)$/i;
const kPicture = /\.(png|jpe?g|gif|webp|bmp|avif)$/i;
const kDownloads = [
    '.gpl', '.ggr', '.ugr', '.act', '.pal', '.png', '.xml', '.hex', '.txt', '.css', '.aco', '.ase'
];
// An ending that plenty of files other than palettes have: one that does not read as a palette
// goes in as it is.
const kCommonEnding = /\.txt$/i;
const kMegabyte = 1024 * 1024;

const count = (n) => n.toLocaleString('en');
const megabytes = (bytes) => `${count(Math.round(bytes / kMegabyte * 10) / 10)} MB`;

// The worker and its formats module are fetched the first time a file is converted rather than
// for the first frame; one worker, whoever asks. Once another build has taken over the page, no
// worker is made: it would be the other build's.
class Converter {
    constructor() {
        this.page = null;
        this.worker = null;
        this.ready = null;
        this.waiting = new Map();
        this.lastId = 0;
    }

    start() {
        if (this.ready) return this.ready;
        if (this.page?.outdated) {
            return Promise.reject(
                new Error('KROMBIX has been updated since this page was loaded: reload it first'));
        }
        const worker = (this.worker = new Worker('palette_worker.js', {type: 'module'}));
        this.ready = new Promise((resolve, reject) => {
            // Not fetched (offline before the cache holds it), or fetched but not to be parsed or
            // compiled, which the page says too, with a way to fetch it afresh: the next use makes
            // another worker.
            const fail = (unusable) => {
                const error = new Error(
                    unusable ? `${unusable} was fetched but cannot be read or run` :
                               'the palette formats could not be fetched');
                if (unusable)
                    document.dispatchEvent(new CustomEvent('krombix-broken', {detail: unusable}));
                this.stop(error);
                reject(error);
            };
            worker.onmessage = ({data}) => {
                if (data.ready)
                    resolve();
                else if (data.notStarted)
                    fail(data.unusable);
                else
                    this.answer(data);
            };
            // This script itself did not come, or came but does not parse.
            worker.onerror = (event) => {
                event.preventDefault();
                fetch('palette_worker.js')
                    .then(
                        (response) => fail(response.ok ? 'palette_worker.js' : null),
                        () => fail(null));
            };
        });
        return this.ready;
    }

    answer({id, failed, result}) {
        const waiter = this.waiting.get(id);
        this.waiting.delete(id);
        if (failed !== undefined)
            waiter?.reject(new Error(failed));
        else
            waiter?.resolve(result);
    }

    stop(error) {
        this.worker?.terminate();
        this.worker = null;
        this.ready = null;
        for (const waiter of this.waiting.values()) waiter.reject(error);
        this.waiting.clear();
    }

    async ask(kind, request) {
        await this.start();
        const id = ++this.lastId;
        return new Promise((resolve, reject) => {
            this.waiting.set(id, {resolve, reject});
            this.worker.postMessage({id, kind, ...request});
        });
    }
}

const converter = new Converter();

// The strip's line after a file of one palette was read in.
function madeLine(fileName, {made, notes}) {
    return `${fileName}: made 1 MAP file: ${made[0].name}` + (notes ? ` (${notes})` : '') + '.';
}

const files = {
    status: null,

    say(line) {
        if (!this.status) this.status = document.getElementById('convert-status');
        this.status.textContent = line;
    },

    // The MAP file to put in the folder for another program's palette file of one palette added
    // there (a File), under a name that no file of the folder has, so that none is overwritten;
    // none for a file of several (kept as a library collection instead), for one that its format
    // refuses and for one that is too big; null for any other file, a .txt file that is no
    // Paint.NET palette among them, which goes in as it is.
    async convertIn(file, namesInFolder = []) {
        const fileName = file.name;
        const picture = kPicture.test(fileName);
        if (!picture && !kReadable.test(fileName)) return null;
        if (picture && file.size > kMostPictureBytes) {
            this.say(`${fileName}: ${megabytes(file.size)} is more than the ${
                megabytes(kMostPictureBytes)} a picture may be; nothing was added.`);
            return [];
        }
        if (!picture && file.size > kMostBytes) {
            this.say(`${fileName}: ${megabytes(file.size)} is more than the ${
                megabytes(kMostBytes)} a palette file may be (and one file gives at most ${
                count(kMostPalettes)} palettes); nothing was added.`);
            return [];
        }
        this.say(`${fileName}: reading its palettes…`);
        let read;
        try {
            read = await converter.ask(
                'readIn',
                {fileName, file, picture, names: namesInFolder, mostPalettes: kMostPalettes});
        } catch (error) {
            this.say(`${fileName}: ${error.message}; nothing was added.`);
            return [];
        }
        if ('refused' in read) {
            if (kCommonEnding.test(fileName)) {
                this.say(`${fileName} is no Paint.NET palette (${
                    read.refused}), so it goes in as it is.`);
                return null;
            }
            this.say(`${fileName}: ${read.refused}; nothing was added.`);
            return [];
        }
        if (read.collection) {
            const library = await window.krombixPage?.loadLibrary().catch(() => null);
            const over = read.count > kMostPalettes ?
                ` ${count(read.count)} palettes are more than the ${
                    count(kMostPalettes)} one file may give, so only the first ${
                    count(kMostPalettes)} were taken:` :
                '';
            const kept = library ? await library.addCollection(fileName, read.collection) :
                                   'the library is not there to keep it; nothing was added.';
            this.say(`${fileName}:${over} ${kept}`);
            return [];
        }
        this.say(madeLine(fileName, read));
        return read.made;
    },

    // The file in another format, with what it does not hold of the palette, when it reads as a
    // MAP file; null when it does not.
    exportAs(
        fileName, bytes, ending) { return converter.ask('writeOut', {fileName, bytes, ending}); },

    // Download links in every other format, each converted from the file's bytes as they are
    // when it is followed; a file that is no MAP file says so instead. A link pointed at or
    // focused starts the worker, so that a click mostly finds it there. The conversion takes a
    // moment: the click is made again once the link holds its bytes.
    downloadLinks(fileName, readBytes) {
        const links = document.createElement('span');
        links.className = 'formats';
        const prepare = () => converter.start().catch(() => {});
        links.addEventListener('pointerover', prepare, {once: true});
        links.addEventListener('focusin', prepare, {once: true});
        const base = fileName.replace(/\.map$/i, '');
        for (const ending of kDownloads) {
            const link = document.createElement('a');
            link.textContent = ending.slice(1);
            link.download = base + ending;
            link.href = '#';
            link.title = `Download ${fileName} as ${base}${ending}`;
            link.addEventListener('click', (event) => {
                if (link.dataset.ready) {
                    delete link.dataset.ready;
                    return;
                }
                event.preventDefault();
                if (link.href.startsWith('blob:')) URL.revokeObjectURL(link.href);
                link.href = '#';
                this.convertForLink(link, fileName, readBytes, ending);
            });
            links.append(' ', link);
        }
        return links;
    },

    async convertForLink(link, fileName, readBytes, ending) {
        let bytes;
        try {
            bytes = await readBytes();
        } catch (error) {
            return;  // Gone from the folder: the folder's own link says so.
        }
        let converted;
        try {
            converted = await this.exportAs(fileName, bytes, ending);
        } catch (error) {
            this.say(`${error.message}, so ${fileName} has no ${ending} form now.`);
            return;
        }
        if (converted === null) {
            this.say(
                `${fileName} is not a MAP file that PLOAD takes, so it has no ${ending} form.`);
            return;
        }
        link.href =
            URL.createObjectURL(new Blob([converted.bytes], {type: 'application/octet-stream'}));
        if (converted.notes) this.say(`${link.download}: ${converted.notes.replace(/\n/g, '; ')}.`);
        link.dataset.ready = 'yes';
        link.click();
    },
};

// The strip's palette files for `page`, which says when another build has taken over.
export function paletteFilesFor(page) {
    converter.page = page;
    return files;
}
