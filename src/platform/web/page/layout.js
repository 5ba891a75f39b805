// SPDX-License-Identifier: GPL-2.0-or-later
// Where the screen goes and how large: the strip beside it or under it, whichever lets the
// screen be larger; the largest whole scale of device pixels that fits, or, where that would
// fill less than two thirds of the room (or when asked for, remembered), the whole room, drawn
// at the next whole scale up and smoothed down to it. Laid out again when the window or the
// device pixel ratio changes.
const kWidth = 640;
const kHeight = 480;
const kFillKey = 'krombix-screen-fill';
const kLeastShare = 2 / 3;

export class Layout {
    constructor(screen, pad) {
        this.screen = screen;
        this.pad = pad;
        this.stage = document.getElementById('stage');
        this.strip = document.getElementById('strip');
        this.fill = document.getElementById('fill');
        this.ratioQuery = null;
        const asked = localStorage.getItem(kFillKey);
        this.asked = asked === null ? null : asked === 'fill';
        this.fill.addEventListener('change', () => {
            this.asked = this.fill.checked;
            localStorage.setItem(kFillKey, this.asked ? 'fill' : 'whole');
            this.apply();
        });
        window.addEventListener('resize', () => this.apply());
        this.apply();
    }

    // A move to a screen of another density changes the ratio without a resize.
    watchRatio(ratio) {
        if (this.ratioQuery) this.ratioQuery.removeEventListener('change', this.onRatio);
        this.onRatio = () => this.apply();
        this.ratioQuery = matchMedia(`(resolution: ${ratio}dppx)`);
        this.ratioQuery.addEventListener('change', this.onRatio);
    }

    // The screen's size in device pixels per screen pixel, in a room of CSS pixels.
    static fitIn(width, height, ratio) {
        return Math.max(0, Math.min(width * ratio / kWidth, height * ratio / kHeight));
    }

    apply() {
        const ratio = window.devicePixelRatio || 1;
        this.watchRatio(ratio);
        const width = document.documentElement.clientWidth;
        const height = window.innerHeight;
        const padHeight = this.pad.shown() ? this.pad.element.offsetHeight : 0;
        const stripWidth = this.besideWidth();
        const beside = Layout.fitIn(width - stripWidth, height - padHeight, ratio);
        const under = Layout.fitIn(width, height - padHeight, ratio);
        const shown = (fit) => (this.choose(fit).fills || fit < 1 ? fit : Math.floor(fit));
        const putUnder = shown(under) > shown(beside);
        document.body.classList.toggle('under', putUnder);
        // Under the screen a long strip makes the page scroll, and its scroll bar takes width.
        const fit = putUnder ?
            Layout.fitIn(document.documentElement.clientWidth, height - padHeight, ratio) :
            beside;
        const {fills} = this.choose(fit);
        const scale = fills || fit < 1 ? fit : Math.floor(fit);
        this.fill.checked = fills;
        this.screen.setFillScale(fills ? Math.max(1, Math.ceil(fit)) : 0);
        for (const canvas of [this.screen.canvas, this.screen.fillCanvas]) {
            canvas.style.width = `${kWidth * scale / ratio}px`;
            canvas.style.height = `${kHeight * scale / ratio}px`;
        }
    }

    // The strip's width when it stands beside the screen: its CSS width in this page.
    besideWidth() {
        const em = parseFloat(getComputedStyle(this.strip).fontSize) || 16;
        return 17 * em + 1;
    }

    // Whether the screen fills the room: as asked, else where a whole scale would not fill two
    // thirds of it (or none fits).
    choose(fit) {
        const whole = Math.floor(fit);
        const automatic = whole < 1 || whole < kLeastShare * fit;
        return {fills: this.asked === null ? automatic : this.asked};
    }
}
