// SPDX-License-Identifier: GPL-2.0-or-later
// The PC speaker through Web Audio: each tone one square-wave oscillator, faded in and out so
// that it does not click. Browsers start audio only after a gesture, so the context is made on
// the first key or click; until it runs, the editor keeps its tones' timing in silence. A quiet
// speaker suspends the context, so that an idle page plays no silence either. Each gesture
// tries once until the context runs; after that the gestures cost nothing.
const gestureTypes = ['keydown', 'pointerdown'];

// The gain of one tone as [kind, level, time] steps, `set` or `ramp` (linear) to the level at the
// time: silent at its start, up over the fade, held, and down to silence at its stop. A tone
// shorter than two fades fades over half its length each way, so that it still reaches silence.
export function toneEnvelope(start, stop, amplitude, fade) {
    const ramp = Math.min(fade, (stop - start) / 2);
    return [
        ['set', 0, start],
        ['ramp', amplitude, start + ramp],
        ['set', amplitude, stop - ramp],
        ['ramp', 0, stop],
    ];
}

export const speaker = {
    amplitude: 0.25,
    fade: 0.002,
    context: null,
    allowed: false,
    voices: [],
    gestures: null,

    // Keys and presses anywhere in `target`, seen before any other listener, try to start audio.
    // A held key's repeats are one gesture.
    listen(target) {
        if (this.allowed || this.gestures) return;
        const onGesture = (event) => {
            if (!event.repeat) this.unlock();
        };
        this.gestures = {target, onGesture};
        for (const type of gestureTypes) target.addEventListener(type, onGesture, true);
    },

    unlock() {
        if (this.allowed) return;
        if (!this.context) {
            const AudioContextType = window.AudioContext || window.webkitAudioContext;
            if (!AudioContextType) return;
            try {
                this.context = new AudioContextType();
            } catch (error) {
                return;
            }
        }
        this.context.resume().then(() => {
            this.allowed = true;
            this.stopListening();
            this.rest();
        }, () => {});
    },

    stopListening() {
        if (!this.gestures) return;
        const {target, onGesture} = this.gestures;
        for (const type of gestureTypes) target.removeEventListener(type, onGesture, true);
        this.gestures = null;
    },

    // The audio clock in seconds, or -1 while there is no sound. A context at rest wakes; its
    // clock stands still until it runs, and the tones placed meanwhile start when it does.
    now() {
        if (!this.context || !this.allowed || this.context.state === 'closed') return -1;
        if (this.context.state === 'suspended') this.context.resume().catch(() => {});
        return this.context.currentTime;
    },

    // Without a timer: the last tone's end suspends the context, the next tone wakes it.
    rest() {
        if (this.voices.length === 0) this.context.suspend().catch(() => {});
    },

    play(frequency, start, stop) {
        const context = this.context;
        if (!context) return;
        const oscillator = context.createOscillator();
        oscillator.type = 'square';
        oscillator.frequency.setValueAtTime(frequency, start);
        const gain = context.createGain();
        for (const [kind, level, time] of toneEnvelope(start, stop, this.amplitude, this.fade)) {
            if (kind === 'set')
                gain.gain.setValueAtTime(level, time);
            else
                gain.gain.linearRampToValueAtTime(level, time);
        }
        oscillator.connect(gain);
        gain.connect(context.destination);
        oscillator.start(start);
        oscillator.stop(stop);
        const voice = {oscillator, gain, start, stop};
        this.voices.push(voice);
        oscillator.onended = () => {
            gain.disconnect();
            this.voices = this.voices.filter((other) => other !== voice);
            this.rest();
        };
    },

    // Silences every tone: one sounding fades out at once, one still to come never starts.
    cut(now) {
        for (const voice of this.voices) {
            if (voice.stop <= now) continue;
            if (voice.start >= now) {
                voice.gain.disconnect();
                continue;
            }
            const level = voice.gain.gain;
            if (level.cancelAndHoldAtTime) {
                level.cancelAndHoldAtTime(now);
            } else {
                level.cancelScheduledValues(now);
                level.setValueAtTime(this.amplitude, now);
            }
            level.linearRampToValueAtTime(0, now + this.fade);
            voice.oscillator.stop(now + this.fade);
            voice.stop = now + this.fade;
        }
    },
};
