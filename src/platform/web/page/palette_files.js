// SPDX-License-Identifier: GPL-2.0-or-later
// Other programs' palette files in the strip: one added to the folder becomes MAP files, one a
// palette, under names that pload takes, and a picture one MAP file of its colours; every MAP
// file of the folder can be downloaded in each format. The conversions are the formats
// library's; the browser decodes the pictures.
const kReadable = /\.(gpl|ggr|ugr|xml|flame|flam3|act|pal|hex|txt|css|aco|ase)$/i;
const kPicture = /\.(png|jpe?g|gif|webp|bmp|avif)$/i;
// A picture's pixels go to the formats library this many bytes at a time.
const kPictureChunk = 1 << 20;
const kDownloads =
    ['.gpl', '.ggr', '.ugr', '.act', '.pal', '.png', '.xml', '.hex', '.txt', '.css', '.aco', '.ase'];
// An ending that plenty of files other than palettes have: one that does not read as a palette
// goes in as it is.
const kCommonEnding = /\.txt$/i;
const kLongestBase = 32;

// A name that line entry can type and pload opens: letters, digits, '-', '_' and '.', at most
// 32 before ".map", never "none" (which cancels).
export function mapName(title, taken) {
  let base = title.replace(/[^A-Za-z0-9._-]+/g, '_').replace(/^[._]+|_+$/g, '').slice(0, kLongestBase);
  if (base === '' || base.toLowerCase() === 'none') base = 'palette' + (base ? '_' + base : '');
  let name = base + '.map';
  for (let n = 2; taken.has(name.toLowerCase()); ++n) name = `${base}-${n}.map`;
  taken.add(name.toLowerCase());
  return name;
}

// The formats library is a module of its own (krombix_formats.js), fetched the first time a
// file is converted rather than for the first frame; one fetch, whoever asks. Texts cross as
// NUL-ended UTF-8.
let formats = null;
let loading = null;

function loadFormats() {
  loading ??= import('./krombix_formats.js')
                  .then((made) => made.default())
                  .then((module) => (formats = module), (error) => {
                    // Offline before the worker has cached it: the next use tries again.
                    loading = null;
                    throw error;
                  });
  return loading;
}

function withBytes(bytes, work) {
  const at = formats._malloc(bytes.length + 1);
  try {
    // Read after the allocation, which may have grown the memory.
    formats.HEAPU8.set(bytes, at);
    formats.HEAPU8[at + bytes.length] = 0;
    return work(at);
  } finally {
    formats._free(at);
  }
}

function withText(text, work) {
  return withBytes(new TextEncoder().encode(text), work);
}

function textAt(at) {
  const heap = formats.HEAPU8;
  return new TextDecoder().decode(heap.subarray(at, heap.indexOf(0, at)));
}

// Reads a file of palettes; gives how many, or throws the reader's reason.
function readPalettes(name, bytes) {
  const count = withText(name, (namePointer) => withBytes(
      bytes, (at) => formats._krombix_read_palettes(namePointer, at, bytes.length)));
  if (count < 0) throw new Error(textAt(formats._krombix_palette_message()));
  return count;
}

// The picture's pixels as stored, as krombix-convert reads them: no colour profile or gamma
// applied, alpha not multiplied in.
async function picturePixels(bytes) {
  const bitmap = await createImageBitmap(
      new Blob([bytes]), {colorSpaceConversion: 'none', premultiplyAlpha: 'none'});
  try {
    const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
    const context = canvas.getContext('2d', {willReadFrequently: true});
    context.drawImage(bitmap, 0, 0);
    return context.getImageData(0, 0, bitmap.width, bitmap.height);
  } finally {
    bitmap.close();
  }
}

// Makes the picture the formats library's one palette; throws its reason when it cannot be.
function readPicture(image) {
  const rowBytes = image.width * 4;
  const rowsAtOnce = Math.max(1, Math.floor(kPictureChunk / rowBytes));
  if (formats._krombix_picture_start(image.width) < 0) {
    throw new Error(textAt(formats._krombix_palette_message()));
  }
  const at = formats._malloc(rowsAtOnce * rowBytes);
  try {
    for (let y = 0; y < image.height; y += rowsAtOnce) {
      const rows = Math.min(rowsAtOnce, image.height - y);
      // Read after the allocations, which may have grown the memory.
      formats.HEAPU8.set(image.data.subarray(y * rowBytes, (y + rows) * rowBytes), at);
      formats._krombix_picture_rows(at, rows);
    }
  } finally {
    formats._free(at);
  }
  const count = formats._krombix_picture_finish();
  if (count < 0) throw new Error(textAt(formats._krombix_palette_message()));
  return count;
}

function paletteName(index) {
  return textAt(formats._krombix_palette_name(index));
}

function paletteNotes(index) {
  return textAt(formats._krombix_palette_notes(index));
}

function written(index, ending, name) {
  const size = withText(ending, (endingPointer) => withText(
      name, (namePointer) => formats._krombix_write_palette(index, endingPointer, namePointer)));
  if (size < 0) throw new Error('no such palette or format');
  const at = formats._krombix_written_bytes();
  return formats.HEAPU8.slice(at, at + size);
}

// What the last file written does not hold of its palette, one note a line.
function writtenNotes() {
  return textAt(formats._krombix_written_notes());
}

const files = {
  status: null,

  say(line) {
    if (!this.status) this.status = document.getElementById('convert-status');
    this.status.textContent = line;
  },

  // The MAP files to put in the folder for another program's palette file added there, one a
  // palette, under names that no file of the folder has, so that none is overwritten; none for
  // a file that its format refuses; null for any other file, a .txt file that is no Paint.NET
  // palette among them, which goes in as it is.
  async convertIn(fileName, bytes, namesInFolder = []) {
    const picture = kPicture.test(fileName);
    if (!picture && !kReadable.test(fileName)) return null;
    try {
      await loadFormats();
    } catch (error) {
      this.say(`${fileName}: the palette formats could not be fetched; nothing was added.`);
      return [];
    }
    let image = null;
    if (picture) {
      try {
        image = await picturePixels(bytes);
      } catch (error) {
        this.say(`${fileName}: the browser cannot read it as a picture; nothing was added.`);
        return [];
      }
    }
    let count;
    try {
      count = picture ? readPicture(image) : readPalettes(fileName, bytes);
    } catch (error) {
      if (kCommonEnding.test(fileName)) {
        this.say(`${fileName} is no Paint.NET palette (${error.message}), so it goes in as it is.`);
        return null;
      }
      this.say(`${fileName}: ${error.message}; nothing was added.`);
      return [];
    }
    const base = fileName.replace(picture ? kPicture : kReadable, '');
    const taken = new Set(namesInFolder.map((name) => name.toLowerCase()));
    const made = [];
    const notes = [];
    for (let i = 0; i < count; ++i) {
      const title = paletteName(i) || base;
      const name = mapName(title, taken);
      made.push({name, bytes: written(i, '.map', title)});
      const note = paletteNotes(i).trim();
      if (note && count === 1) notes.push(note.replace(/\n/g, '; '));
    }
    const names = made.map((file) => file.name);
    const shown = names.length > 5 ? names.slice(0, 5).join(', ') + `, and ${names.length - 5} more`
                                     : names.join(', ');
    this.say(`${fileName}: made ${made.length} MAP file${made.length === 1 ? '' : 's'}: ${shown}` +
             (notes.length ? ` (${notes.join('; ')})` : '') + '.');
    return made;
  },

  // The file in another format, when it reads as a MAP file; none when it does not. The formats
  // module is there already.
  exportAs(fileName, bytes, ending) {
    const mapFile = fileName.toLowerCase().endsWith('.map') ? fileName : fileName + '.map';
    try {
      if (readPalettes(mapFile, bytes) !== 1) return null;
      return written(0, ending, fileName.replace(/\.map$/i, ''));
    } catch (error) {
      return null;
    }
  },

  // Download links in every other format, each converted from the file's bytes as they are
  // when it is followed; a file that is no MAP file says so instead. A link pointed at or
  // focused starts fetching the formats module, so that a click mostly finds it there.
  downloadLinks(fileName, readBytes) {
    const links = document.createElement('span');
    links.className = 'formats';
    const prepare = () => loadFormats().catch(() => {});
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
        if (link.href.startsWith('blob:')) URL.revokeObjectURL(link.href);
        if (!formats) {
          // The download needs its bytes in the link as the click ends: the click is made
          // again once the module is there.
          event.preventDefault();
          link.href = '#';
          loadFormats().then(
              () => link.click(),
              () => this.say(`The palette formats could not be fetched, so ${fileName} has no ${
                  ending} form now.`));
          return;
        }
        let converted = null;
        try {
          converted = this.exportAs(fileName, readBytes(), ending);
        } catch (error) {
          // Gone from the folder: the folder's own link says so.
        }
        if (converted === null) {
          event.preventDefault();
          link.href = '#';
          this.say(`${fileName} is not a MAP file that PLOAD takes, so it has no ${ending} form.`);
          return;
        }
        link.href = URL.createObjectURL(new Blob([converted], {type: 'application/octet-stream'}));
        const notes = writtenNotes().trim();
        if (notes) this.say(`${link.download}: ${notes.replace(/\n/g, '; ')}.`);
      });
      links.append(' ', link);
    }
    return links;
  },
};

window.krombixPaletteFiles = files;
