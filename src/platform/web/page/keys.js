// SPDX-License-Identifier: GPL-2.0-or-later
// The keyboard: the editor hears keys only while its screen has focus, and keeps from the
// browser only the keys it takes. Shift+Tab, which the editor never takes, leaves the screen
// for the strip beside it, even while a line is being typed (where Tab types blanks).
export function watchKeys(page, canvas) {
    canvas.addEventListener('keydown', (event) => {
        if (event.isComposing) return;
        const modifiers = (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) |
            (event.altKey ? 4 : 0) | (event.metaKey ? 8 : 0);
        if (page.sendKey(event.key, event.code, modifiers, event.timeStamp, event.repeat)) {
            event.preventDefault();
            return;
        }
        if (event.key === 'Tab' && event.shiftKey && !event.ctrlKey && !event.altKey &&
            !event.metaKey) {
            event.preventDefault();
            firstControlIn(document.getElementById('strip'))?.focus();
        }
    });
}

// The control that Tab reaches first in `container`.
function firstControlIn(container) {
    const controls =
        container.querySelectorAll('a[href], button, input, select, textarea, summary, [tabindex]');
    return [...controls].find(
        (control) => control.tabIndex >= 0 && !control.disabled &&
            control.checkVisibility({visibilityProperty: true}));
}
