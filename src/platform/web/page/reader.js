// SPDX-License-Identifier: GPL-2.0-or-later
// The screen reader's line: after each key, what changed on the screen, as the program read it
// from its own text grid.
export class Reader {
  constructor(region) {
    this.region = region;
  }

  say(text) {
    if (text) this.region.textContent = text;
  }
}
