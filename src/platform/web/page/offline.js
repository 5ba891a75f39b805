// SPDX-License-Identifier: GPL-2.0-or-later
// The site as an app that works offline: once the first frame is drawn, the service worker is
// registered; it keeps the site's files in a cache of their build. A new build is installed
// beside the running one and taken when the user asks for it, so that a page never mixes the
// files of two builds.
export function keepOffline() {
  if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
  navigator.serviceWorker.register('service_worker.js').then(watchForUpdates, (error) => {
    console.warn('KROMBIX: working offline is not available', error);
  });
}

function watchForUpdates(registration) {
  const offer = (worker) => {
    if (!navigator.serviceWorker.controller) return;
    const line = document.getElementById('update');
    line.hidden = false;
    document.getElementById('update-now').onclick = () => {
      navigator.serviceWorker.addEventListener('controllerchange', () => location.reload());
      worker.postMessage('take-over');
    };
  };
  const whenInstalled = (worker) => {
    worker.addEventListener('statechange', () => {
      if (worker.state === 'installed') offer(worker);
    });
  };
  if (registration.waiting) offer(registration.waiting);
  if (registration.installing) whenInstalled(registration.installing);
  registration.addEventListener('updatefound', () => whenInstalled(registration.installing));
}
