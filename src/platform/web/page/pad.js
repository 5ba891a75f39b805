// SPDX-License-Identifier: GPL-2.0-or-later
// The touch pad: buttons that give the editor its keys, Up and Down repeating while held as a
// held key does, and a text field that opens the on-screen keyboard while the editor waits for
// typing and hands it each character (typed, pasted or composed), Backspace and Enter. Shown on
// a device without a physical keyboard, or when asked for (remembered).
const kRepeatDelayMs = 500;
const kRepeatEveryMs = 33;
const kShowPadKey = 'krombix-show-pad';
// The inputs that put text in the field, each handed to the editor as typed characters.
const kTextInputs = new Set([
    'insertText',
    'insertReplacementText',
    'insertFromPaste',
    'insertFromDrop',
    'insertFromYank',
    'insertFromComposition',
]);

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

    shown() { return !this.element.hidden; }

    key(key, repeated = false) {
        const code = key.length === 1 ? (key >= '0' && key <= '9' ? `Digit${key}` : '') : key;
        return this.page.sendKey(key, code, 0, performance.now(), repeated);
    }

    // Text put in the field as a whole (typed, pasted, dropped or composed) goes as its
    // characters, as if each were typed; a line break in it is no Enter, as in any one-line field.
    type(text) {
        for (const character of (text ?? '').replace(/[\r\n]+/g, '')) this.key(character);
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
            this.key(key, true);
            this.repeat = setTimeout(again, kRepeatEveryMs);
        };
        this.repeat = setTimeout(again, kRepeatDelayMs);
    }

    stopRepeat() {
        if (this.repeat !== null) clearTimeout(this.repeat);
        this.repeat = null;
    }

    // The field stays empty: each character goes to the editor, which shows it on its screen. An
    // input method composes in the field itself; what it commits goes over when it ends.
    watchField() {
        this.composedCommitted = false;
        this.field.addEventListener('beforeinput', (event) => {
            const kind = event.inputType;
            if (kind === 'insertCompositionText' || kind === 'deleteCompositionText') return;
            event.preventDefault();
            if (kTextInputs.has(kind)) {
                this.type(event.data ?? event.dataTransfer?.getData('text/plain'));
                // Where a composition ends with an input of its own, compositionend has nothing
                // more to give.
                if (kind === 'insertFromComposition' || event.isComposing)
                    this.composedCommitted = true;
            } else if (kind === 'deleteContentBackward') {
                this.key('Backspace');
            } else if (kind === 'insertLineBreak' || kind === 'insertParagraph') {
                this.key('Enter');
            }
        });
        this.field.addEventListener('compositionend', (event) => {
            if (!this.composedCommitted) this.type(event.data);
            this.composedCommitted = false;
            this.field.value = '';
        });
        this.field.addEventListener('keydown', (event) => {
            if (event.isComposing) return;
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
