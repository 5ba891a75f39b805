// SPDX-License-Identifier: GPL-2.0-or-later
// The touch pad: buttons that give the editor its keys, Up and Down repeating while held as a
// held key does, and a text field that opens the on-screen keyboard while the editor waits for
// typing and hands it each character, Backspace and Enter. Shown on a device without a
// physical keyboard, or when asked for (remembered).
const kRepeatDelayMs = 500;
const kRepeatEveryMs = 33;
const kShowPadKey = 'krombix-show-pad';

export class Pad {
  constructor(page) {
    this.page = page;
    this.element = document.getElementById('pad');
    this.typeLine = document.getElementById('type-line');
    this.field = document.getElementById('type');
    this.toggle = document.getElementById('show-pad');
    this.repeat = null;
    const asked = localStorage.getItem(kShowPadKey);
    const touchOnly = matchMedia('(hover: none) and (pointer: coarse)').matches;
    this.toggle.checked = asked === null ? touchOnly : asked === 'yes';
    this.element.hidden = !this.toggle.checked;
    this.toggle.addEventListener('change', () => {
      localStorage.setItem(kShowPadKey, this.toggle.checked ? 'yes' : 'no');
      this.element.hidden = !this.toggle.checked;
      window.dispatchEvent(new Event('resize'));
    });
    for (const button of this.element.querySelectorAll('button[data-key]')) {
      this.watchButton(button, button.dataset.key);
    }
    this.watchField();
  }

  shown() {
    return !this.element.hidden;
  }

  key(key) {
    const code = key.length === 1 ? (key >= '0' && key <= '9' ? `Digit${key}` : '') : key;
    return this.page.sendKey(key, code, 0, performance.now());
  }

  watchButton(button, key) {
    const repeats = key === 'ArrowUp' || key === 'ArrowDown';
    button.addEventListener('pointerdown', (event) => {
      // The screen keeps the focus, so a keyboard goes on working beside the pad.
      event.preventDefault();
      this.key(key);
      if (repeats) this.startRepeat(key);
    });
    for (const end of ['pointerup', 'pointercancel', 'pointerleave']) {
      button.addEventListener(end, () => this.stopRepeat());
    }
    // From the keyboard a button is clicked without a pointer.
    button.addEventListener('click', (event) => {
      if (event.detail === 0) this.key(key);
    });
    button.addEventListener('contextmenu', (event) => event.preventDefault());
  }

  startRepeat(key) {
    this.stopRepeat();
    const again = () => {
      this.key(key);
      this.repeat = setTimeout(again, kRepeatEveryMs);
    };
    this.repeat = setTimeout(again, kRepeatDelayMs);
  }

  stopRepeat() {
    if (this.repeat !== null) clearTimeout(this.repeat);
    this.repeat = null;
  }

  // The field stays empty: each character goes to the editor, which shows it on its screen.
  watchField() {
    this.field.addEventListener('beforeinput', (event) => {
      event.preventDefault();
      if (event.inputType === 'insertText' || event.inputType === 'insertReplacementText') {
        for (const character of event.data ?? '') this.key(character);
      } else if (event.inputType === 'deleteContentBackward') {
        this.key('Backspace');
      } else if (event.inputType === 'insertLineBreak') {
        this.key('Enter');
      }
    });
    this.field.addEventListener('keydown', (event) => {
      if (event.key === 'Enter' || event.key === 'Backspace' || event.key === 'Escape') {
        event.preventDefault();
        this.key(event.key);
      }
    });
  }

  showTyping(typing) {
    const open = typing && this.shown();
    if (open === !this.typeLine.hidden) return;
    const hadFocus = document.activeElement === this.field;
    this.typeLine.hidden = !open;
    if (open) return;
    this.field.value = '';
    if (hadFocus) document.getElementById('screen').focus({preventScroll: true});
  }
}
