// The page around the game: a portrait canvas at the device's pixel ratio, the loading bar, the
// message where WebGL is missing, sound unlocked on the first touch, the service worker.
(function() {
  'use strict';
  var canvas = document.getElementById('canvas');
  var loading = document.getElementById('loading');
  var bar = document.querySelector('#bar > div');
  var message = document.getElementById('message');

  function showMessage(text) {
    loading.hidden = true;
    message.textContent = text;
    message.hidden = false;
  }

  // Portrait: the whole page on a phone; a column as tall as the window, 9:16 at most, elsewhere.
  function layout() {
    var width = window.innerWidth, height = window.innerHeight;
    var columnWidth = Math.min(width, Math.round(height * 9 / 16));
    if (width <= height) columnWidth = width;
    canvas.style.width = columnWidth + 'px';
    canvas.style.height = height + 'px';
    canvas.style.left = Math.floor((width - columnWidth) / 2) + 'px';
    canvas.style.top = '0px';
  }
  layout();
  window.addEventListener('resize', layout);

  // No page scrolling, zooming or text selection under the finger.
  ['touchstart', 'touchmove', 'touchend', 'gesturestart', 'dblclick'].forEach(function(type) {
    document.addEventListener(type, function(event) {
      if (event.cancelable) event.preventDefault();
    }, { passive: false });
  });

  // The game's code is fetched and compiled from here on, beside the checks below and the load of
  // wexolo.js, which takes it through instantiateWasm. Where the server does not stream it (another
  // type than application/wasm), it is compiled once it has all arrived.
  function compileGame() {
    function whole() {
      return fetch('wexolo.wasm', { credentials: 'same-origin' }).then(function(response) {
        if (!response.ok) throw new Error('wexolo.wasm: ' + response.status + ' ' + response.statusText);
        return response.arrayBuffer();
      }).then(function(bytes) { return WebAssembly.compile(bytes); });
    }
    if (typeof WebAssembly.compileStreaming !== 'function') return whole();
    return WebAssembly.compileStreaming(fetch('wexolo.wasm', { credentials: 'same-origin' })).catch(whole);
  }
  var compiled = window.WebAssembly ? compileGame() : Promise.reject(new Error('this browser lacks WebAssembly'));
  // A page that shows a message instead of the game leaves the compile's failure unheard.
  compiled.catch(function() {});

  function hasWebGL() {
    try {
      var probe = document.createElement('canvas');
      return !!(window.WebGLRenderingContext && (probe.getContext('webgl') || probe.getContext('experimental-webgl')));
    } catch (error) {
      return false;
    }
  }
  if (!hasWebGL()) {
    showMessage('Wexolo needs WebGL, which this browser has turned off or lacks. ' +
      'Turn on hardware acceleration, or open the page in another browser.');
    return;
  }

  // Browsers keep sound off until the player touches the page.
  function unlockSound() {
    var sdl = window.Module && Module['SDL2'];
    if (sdl && sdl.audioContext && sdl.audioContext.state === 'suspended') sdl.audioContext.resume();
  }
  ['pointerdown', 'touchstart', 'keydown'].forEach(function(type) {
    document.addEventListener(type, unlockSound, { capture: true, passive: true });
  });

  var query = new URLSearchParams(location.search);
  var script = query.get('script');

  window.Module = {
    canvas: canvas,
    // A script must be a plain name beside the page (the game checks it again).
    wexoloScript: script && /^[A-Za-z0-9_-][A-Za-z0-9._-]*$/.test(script) ? script : null,
    print: function(text) { console.log(text); },
    printErr: function(text) { console.error(text); },
    setStatus: function(text) {
      var progress = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text);
      if (progress) bar.style.width = (100 * progress[1] / progress[2]) + '%';
      if (!text) loading.hidden = true;
    },
    instantiateWasm: function(imports, receiveInstance) {
      compiled.then(function(module) {
        return WebAssembly.instantiate(module, imports).then(function(instance) { receiveInstance(instance, module); });
      }).catch(function(error) {
        console.error('wexolo: ' + error);
        showMessage('The game could not be loaded. Check the connection and reload.');
      });
      return {};
    },
    onRuntimeInitialized: function() { loading.hidden = true; },
    wexoloFailed: function(text) { showMessage('Wexolo could not start: ' + text); },
    onAbort: function(what) { showMessage('Wexolo stopped: ' + what); },
  };
  window.addEventListener('webglcontextlost', function() { showMessage('The page lost its WebGL context; reload it.'); }, true);

  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    navigator.serviceWorker.register('sw.js').catch(function(error) {
      console.log('wexolo: no offline copy: ' + error);
    });
  }

  var game = document.createElement('script');
  game.src = 'wexolo.js';
  game.onerror = function() { showMessage('The game could not be loaded. Check the connection and reload.'); };
  document.body.appendChild(game);
})();
