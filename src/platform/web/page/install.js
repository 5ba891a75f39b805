// SPDX-License-Identifier: GPL-2.0-or-later
// The Install button: shown only once the browser offers to install the page as an app, and
// hidden again once the offer has been taken up or turned down (the browser makes it once).
export function offerInstall(button) {
    let offer = null;
    window.addEventListener('beforeinstallprompt', (event) => {
        // The browser's own mini bar is left out: the strip makes the offer.
        event.preventDefault();
        offer = event;
        button.hidden = false;
    });
    button.addEventListener('click', async () => {
        if (!offer) return;
        const asked = offer;
        offer = null;
        button.hidden = true;
        await asked.prompt();
    });
    window.addEventListener('appinstalled', () => {
        offer = null;
        button.hidden = true;
    });
}
