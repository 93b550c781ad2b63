// Kerbside's page: takes the program's arguments from the address, loads the packed
// content and then the program, threaded where the page is cross-origin isolated (the
// browser gives shared memory only then), single-threaded otherwise.
//
//   kerbside.html                                   the game
//   kerbside.html?args=--headless --scenario /scenarios/x.ksc
//                                                   the program's own arguments
//   kerbside.html?threads=off                       the single-threaded program anyway
(function () {
  'use strict';
  const params = new URLSearchParams(window.location.search);
  const args = (params.get('args') || '').split(' ').filter((word) => word.length > 0);
  // The saved state lives in the browser's storage, mounted at /kerbside.
  if (!args.includes('--data-dir')) args.push('--data-dir', '/kerbside');
  const threaded = window.crossOriginIsolated === true && params.get('threads') !== 'off';
  const canvas = document.getElementById('canvas');
  const status = document.getElementById('status');

  canvas.addEventListener('contextmenu', (event) => event.preventDefault());
  // WebGL can lose its context (a phone under memory pressure): say so rather than freeze.
  canvas.addEventListener('webglcontextlost', (event) => {
    event.preventDefault();
    status.textContent = 'The graphics were reset by the browser: reload the page to go on.';
    status.style.display = 'block';
  });

  window.Module = {
    canvas: canvas,
    arguments: args,
    preRun: [],
    // What the program prints goes to the console; the tests read it there.
    print: (text) => console.log(text),
    printErr: (text) => (/\berror\b/i.test(text) ? console.error(text) : console.warn(text)),
    setStatus: (text) => {
      status.textContent = text;
      status.style.display = text ? 'block' : 'none';
    },
    onAbort: (what) => {
      status.textContent = 'Kerbside stopped: ' + what;
      status.style.display = 'block';
    },
    kerbsideThreaded: threaded,
  };
  window.Module.setStatus('Loading Kerbside…');

  function load(src) {
    return new Promise((resolve, reject) => {
      const script = document.createElement('script');
      script.src = src;
      script.onload = resolve;
      script.onerror = () => reject(new Error('could not load ' + src));
      document.body.appendChild(script);
    });
  }

  console.log('kerbside: page loads the ' + (threaded ? 'threaded' : 'single-threaded') + ' program');
  load('kerbside-data.js')
    .then(() => load(threaded ? 'kerbside-mt.js' : 'kerbside.js'))
    .catch((error) => {
      console.error('kerbside: ' + error.message);
      window.Module.setStatus('Kerbside could not be loaded: ' + error.message);
    });
})();
