// SPDX-License-Identifier: GPL-2.0-or-later
// The screen reader's line: after each key, what changed on the screen, as the program read it
// from its own text grid. While a key repeats, what it changes is held back and said once the
// repeat pauses, so that a held key is not read out many times a second.
export const kRepeatPauseMs = 300;

export class Reader {
    constructor(region) {
        this.region = region;
        // Replaceable, so that a test can say when the pause is over.
        this.clock = {
            setTimeout: (run, ms) => setTimeout(run, ms),
            clearTimeout: (timer) => clearTimeout(timer),
        };
        this.repeating = false;
        this.held = null;
        this.pause = null;
    }

    // Each key the editor takes, before the frame that shows what it did.
    keyTaken(repeated) {
        this.repeating = repeated;
        if (repeated && this.held !== null) this.waitForPause();
    }

    say(text) {
        if (!text) return;
        if (this.repeating) {
            this.held = text;
            this.waitForPause();
            return;
        }
        this.stopWaiting();
        this.held = null;
        this.region.textContent = text;
    }

    waitForPause() {
        this.stopWaiting();
        this.pause = this.clock.setTimeout(() => {
            this.pause = null;
            const text = this.held;
            this.held = null;
            if (text !== null) this.region.textContent = text;
        }, kRepeatPauseMs);
    }

    stopWaiting() {
        if (this.pause !== null) this.clock.clearTimeout(this.pause);
        this.pause = null;
    }
}
