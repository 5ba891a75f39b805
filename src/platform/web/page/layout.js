// SPDX-License-Identifier: GPL-2.0-or-later
// Where the screen goes and how large. The strip gets its room first: beside the screen where
// the room left beside it still holds the screen at its own size, or under it where the room
// left under the screen holds the strip's tools; where neither can be had (a phone), whichever
// gives the larger screen, with the touch keys under it or, on a low page, beside it. Then the
// largest whole scale of device pixels that fits, or, where that would fill less than two
// thirds of the room or would be less than the screen's own size in CSS pixels (or when asked
// for, remembered), the whole room, drawn at the next whole scale up and smoothed down to it.
// Laid out again when the window or the device pixel ratio changes.
const kWidth = 640;
const kHeight = 480;
const kFillKey = 'krombix-screen-fill';
const kLeastShare = 2 / 3;
// The strip's palette view, preview and library heading, side by side, under the screen.
const kToolsUnder = 340;

// Each way the parts can stand, in the order taken where two give the same screen.
const kArrangements = [
    {stripBeside: true, padBeside: false},
    {stripBeside: true, padBeside: true},
    {stripBeside: false, padBeside: false},
    {stripBeside: false, padBeside: true},
];

// The screen's size in device pixels per screen pixel, in a room of CSS pixels.
export function fitIn(width, height, ratio) {
    return Math.max(0, Math.min(width * ratio / kWidth, height * ratio / kHeight));
}

// Whether the screen fills the room: as asked (true, false), else (null) where a whole scale
// would not fill two thirds of it, or none fits; or where the room holds the screen at less
// than its own size in CSS pixels (a phone), where its size counts more than crisp pixels.
export function fills(fit, asked, ratio) {
    if (asked !== null) return asked;
    const whole = Math.floor(fit);
    return whole < 1 || whole < kLeastShare * fit || (fit < ratio && whole < fit);
}

// The device pixels per screen pixel shown for a room that fits `fit`.
export function shownScale(fit, asked, ratio) {
    return fills(fit, asked, ratio) || fit < 1 ? fit : Math.floor(fit);
}

// Where the strip and the pad go and the screen's scale, for a window of `width` x `height` CSS
// pixels at `ratio`, a strip `strip` wide beside the screen, a page scroll bar `scrollBar` wide
// with the strip under it (the page then scrolls), a pad of `pad` {width, height} (null when
// hidden), and the fill as asked.
export function arrange({width, height, ratio, strip, scrollBar, pad, asked}) {
    const options = kArrangements.filter((way) => pad || !way.padBeside).map((way) => {
        const roomWidth =
            width - (way.stripBeside ? strip : scrollBar) - (way.padBeside ? pad.width : 0);
        const roomHeight = height - (pad && !way.padBeside ? pad.height : 0);
        const fit = fitIn(roomWidth, roomHeight, ratio);
        const scale = shownScale(fit, asked, ratio);
        const screenHeight = kHeight * scale / ratio;
        const stripHasRoom = way.stripBeside ? roomWidth >= kWidth && roomHeight >= kHeight :
                                               roomHeight - screenHeight >= kToolsUnder;
        return {...way, fit, scale, fills: fills(fit, asked, ratio), stripHasRoom};
    });
    const largest = (ways) => ways.reduce((best, way) => (way.scale > best.scale ? way : best));
    const beside = options.filter((way) => way.stripBeside && way.stripHasRoom);
    const under = largest(options.filter((way) => !way.stripBeside));
    if (under.stripHasRoom && (!beside.length || under.scale > largest(beside).scale)) return under;
    return largest(beside.length ? beside : options);
}

export class Layout {
    constructor(screen, pad) {
        this.screen = screen;
        this.pad = pad;
        this.strip = document.getElementById('strip');
        this.fill = document.getElementById('fill');
        this.ratioQuery = null;
        this.scrollBar = scrollBarWidth();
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

    apply() {
        const ratio = window.devicePixelRatio || 1;
        this.watchRatio(ratio);
        const pad = this.pad.shown() ?
            {width: this.pad.element.offsetWidth, height: this.pad.element.offsetHeight} :
            null;
        const way = arrange({
            width: window.innerWidth,
            height: window.innerHeight,
            ratio,
            strip: this.stripWidth(),
            scrollBar: this.scrollBar,
            pad,
            asked: this.asked,
        });
        document.body.classList.toggle('under', !way.stripBeside);
        document.body.classList.toggle('pad-beside', way.padBeside);
        this.fill.checked = way.fills;
        this.screen.setFillScale(way.fills ? Math.max(1, Math.ceil(way.fit)) : 0);
        for (const canvas of [this.screen.canvas, this.screen.fillCanvas]) {
            canvas.style.width = `${kWidth * way.scale / ratio}px`;
            canvas.style.height = `${kHeight * way.scale / ratio}px`;
        }
    }

    // The strip's width beside the screen, from the page's style.
    stripWidth() {
        const width = parseFloat(
            getComputedStyle(document.documentElement).getPropertyValue('--strip-width'));
        return Number.isFinite(width) ? width : 370;
    }
}

// The room a scroll bar takes beside a page that scrolls: none where scroll bars overlay the
// page, as on a phone.
function scrollBarWidth() {
    const probe = document.createElement('div');
    probe.className = 'scroll-probe';
    document.body.append(probe);
    const width = probe.offsetWidth - probe.clientWidth;
    probe.remove();
    return width;
}
