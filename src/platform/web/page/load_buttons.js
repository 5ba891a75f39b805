// SPDX-License-Identifier: GPL-2.0-or-later
// A Load button on every file of the strip's list (items with a data-name), usable while the
// editor waits at its menu bar. It loads the file as pload with its name does, and gives the
// focus back to the screen, where the load goes on. A folder may hold thousands of files, so
// only the items added get buttons, and the buttons change only when the menu bar comes or goes.
export function watchLoadButtons(page) {
    const list = document.getElementById('files');
    let enabled = page.atMenuBar;
    const enable = () => {
        if (page.atMenuBar === enabled) return;
        enabled = page.atMenuBar;
        for (const button of list.querySelectorAll('button.load')) button.disabled = !enabled;
    };
    const addButton = (item) => {
        if (!item.matches?.('li[data-name]') || item.querySelector('button.load')) return;
        const name = item.dataset.name;
        const button = document.createElement('button');
        button.type = 'button';
        button.className = 'load';
        button.textContent = 'Load';
        button.title = `Load ${name} into the editor`;
        button.disabled = !enabled;
        button.addEventListener('click', () => {
            if (page.loadFile(name)) document.getElementById('screen').focus();
        });
        item.prepend(button);
    };
    new MutationObserver((changes) => {
        for (const change of changes)
            for (const item of change.addedNodes) addButton(item);
    }).observe(list, {childList: true});
    document.addEventListener('krombix-screen', enable);
    for (const item of list.children) addButton(item);
}
