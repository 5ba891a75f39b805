// SPDX-License-Identifier: GPL-2.0-or-later
// A Load button on every file of the strip's list (items with a data-name), usable while the
// editor waits at its menu bar. It loads the file as pload with its name does, and gives the
// focus back to the screen, where the load goes on.
export function watchLoadButtons(page) {
  const list = document.getElementById('files');
  const enable = () => {
    for (const button of list.querySelectorAll('button.load')) button.disabled = !page.atMenuBar;
  };
  const addButtons = () => {
    for (const item of list.querySelectorAll('li[data-name]')) {
      if (item.querySelector('button.load')) continue;
      const name = item.dataset.name;
      const button = document.createElement('button');
      button.type = 'button';
      button.className = 'load';
      button.textContent = 'Load';
      button.title = `Load ${name} into the editor`;
      button.disabled = !page.atMenuBar;
      button.addEventListener('click', () => {
        if (page.loadFile(name)) document.getElementById('screen').focus();
      });
      item.prepend(button);
    }
  };
  new MutationObserver(addButtons).observe(list, {childList: true});
  document.addEventListener('krombix-screen', enable);
  addButtons();
}
