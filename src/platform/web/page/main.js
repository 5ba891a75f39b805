// SPDX-License-Identifier: GPL-2.0-or-later
// The page's one entry: its modules only export, and this puts them together and starts the
// editor. The one global is the page itself, for whoever watches it.
import {Folder} from './folder.js';
import {watchLeaving} from './leaving.js';
import {page} from './page.js';
import {paletteFilesFor} from './palette_files.js';
import {startPaletteView} from './palette_view.js';

window.krombixPage = page;
page.paletteFiles = paletteFilesFor(page);
page.folder = new Folder(page.paletteFiles);
watchLeaving(page);
page.paletteView = startPaletteView();
page.start();
