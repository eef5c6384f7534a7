// The first script of the page, inlined in index.html so it runs with its first bytes: it shows the
// loading screen's progress, fetches the game's script, code and data side by side, shows a retry
// screen when one of them fails, lets one tab at a time play, and registers the offline worker.
(function () {
  'use strict';
  var files = /*RINGSIDE_FILES*/ {};
  var byId = function (id) { return document.getElementById(id); };
  var Module = (window.Module = window.Module || {});
  Module.preRun = Module.preRun || [];

  function show(id) {
    ['loading', 'retry', 'notice'].forEach(function (other) {
      byId(other).classList.toggle('shown', other === id);
    });
  }
  // What stopped the game, in the player's words; `reload` offers a button that reloads the page.
  function notice(text, reload) {
    byId('notice-text').textContent = text;
    byId('notice-button').hidden = !reload;
    show('notice');
  }
  byId('notice-button').onclick = function () { location.reload(); };
  Module.ringsideNotice = notice;

  // Without WebGL 2 nothing can be drawn. Asked once the loading screen is painted (a first context
  // can take a moment to make): the game starts only with an answer.
  var noWebGl = false;
  var webGlChecked = new Promise(function (resolve) {
    requestAnimationFrame(function () {
      setTimeout(function () {
        var probe = document.createElement('canvas').getContext('webgl2');
        if (probe) {
          // The renderer's name tells the game whether to ask for multisampling: kept, so that the
          // game need not make a context of its own to ask.
          var info = probe.getExtension('WEBGL_debug_renderer_info');
          Module.ringsideRenderer = String(probe.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : probe.RENDERER) || '');
          var lose = probe.getExtension('WEBGL_lose_context');
          if (lose) lose.loseContext();
          return resolve(true);
        }
        noWebGl = true;
        console.warn('ringside: warning: no WebGL 2 context in this browser');
        notice('Ringside needs WebGL 2, which this browser does not offer or has turned off. Play it in an ' +
               'up-to-date Chrome, Firefox, Safari or Edge, with hardware acceleration on.');
        resolve(false);
      }, 0);
    });
  });

  // --- One game per browser: the storage of an address is shared by all its tabs.
  var tab = (function () {
    var granted, whenGranted = new Promise(function (resolve) { granted = resolve; });
    var state = 'asking', told = false;
    function blocked() {
      if (state === 'waiting') return;
      state = 'waiting';
      told = true;
      document.title = 'Ringside: open elsewhere';
      notice('Ringside is already open in another tab or window. Play it there, or close it: the game ' +
             'starts here by itself.');
    }
    function own() {
      if (state === 'owner') return;
      state = 'owner';
      if (told) {
        document.title = 'Ringside';
        var failedPart = Object.keys(parts).some(function (name) { return parts[name].failed; });
        show(failedPart ? 'retry' : 'loading');
      }
      granted();
    }
    if (navigator.locks && navigator.locks.request) {
      // Held as long as this page lives; a waiting request is granted once the holder closes.
      var hold = function () { own(); return new Promise(function () {}); };
      navigator.locks.request('ringside-game', { ifAvailable: true }, function (lock) {
        if (lock) return hold();
        blocked();
        return navigator.locks.request('ringside-game', hold);
      });
    } else if (typeof BroadcastChannel === 'function') {
      // Outside a secure context (plain http to a computer on the network) there are no locks: the
      // tabs ask on a channel. The one playing answers at once; a waiting tab keeps asking and takes
      // over when the player closes the other or it stops answering. Of two tabs asking at the same
      // time the older one plays.
      var channel = new BroadcastChannel('ringside-game');
      var me = String(Math.round(performance.timeOrigin || Date.now())).padStart(16, '0') + '-' +
               Math.random().toString(36).slice(2);
      var lastAnswer = 0, askedAt = 0;
      var ask = function () {
        askedAt = Date.now();
        channel.postMessage({ type: 'who', id: me });
      };
      channel.onmessage = function (event) {
        var m = event.data || {};
        if (m.id === me) return;
        if (m.type === 'who') {
          if (state === 'owner') channel.postMessage({ type: 'here', id: me });
          else if (state === 'asking' && m.id < me) blocked();
        } else if (m.type === 'here') {
          lastAnswer = Date.now();
          if (state === 'owner') {
            if (m.id < me) stolen(); // two owners after a frozen tab came back: the older one plays
          } else {
            blocked();
          }
        } else if (m.type === 'bye' && state === 'waiting') {
          state = 'asking';
          ask();
        }
      };
      addEventListener('pagehide', function () {
        if (state === 'owner') channel.postMessage({ type: 'bye', id: me });
      });
      setInterval(function () {
        if (state === 'asking') {
          if (Date.now() - askedAt < 400) return;
          if (lastAnswer < askedAt) {
            own();
            channel.postMessage({ type: 'here', id: me }); // tells a tab that asked meanwhile
            return;
          }
          state = 'waiting';
        }
        if (state !== 'waiting') return;
        if (Date.now() - lastAnswer > 2500) state = 'asking';
        ask();
      }, 200);
      addEventListener('visibilitychange', function () {
        if (!document.hidden && state === 'waiting') ask();
      });
      ask();
    } else {
      own();
    }
    // This tab played, but another one has since taken the game: stop here before it overwrites that
    // tab's progress.
    function stolen() {
      state = 'stopped';
      if (Module.pauseMainLoop) Module.pauseMainLoop();
      if (Module.SDL2 && Module.SDL2.audioContext) Module.SDL2.audioContext.suspend();
      document.title = 'Ringside: open elsewhere';
      notice('Ringside was opened in another tab or window, so it stopped here. Play it there, or reload ' +
             'this page to play here.', true);
    }
    return { granted: whenGranted };
  })();
  Module.ringsideTab = tab.granted;

  // --- The files: bytes read of the code and the data drive the progress bar.
  var failedOnce = false;
  var parts = {};
  var total = files.wasm.size + files.data.size;
  function progress() {
    var done = (parts.wasm ? parts.wasm.read : 0) + (parts.data ? parts.data.read : 0);
    var share = total > 0 ? Math.min(1, done / total) : 0;
    byId('progress').style.width = (share * 100).toFixed(1) + '%';
    byId('progress-text').textContent = share < 1 ? 'Loading the fight\u2026 ' + Math.floor(share * 100) + ' %'
                                                  : 'Lacing up the gloves\u2026';
  }

  // Reads a response to its end, counting the bytes; resolves with them in one buffer.
  function readAll(response, part, size) {
    if (!response.body || !response.body.getReader) {
      return response.arrayBuffer().then(function (buffer) { part.read = buffer.byteLength; progress(); return buffer; });
    }
    var reader = response.body.getReader();
    var bytes = new Uint8Array(size), length = 0;
    function next() {
      return reader.read().then(function (step) {
        if (step.done) return bytes.buffer.byteLength === length ? bytes.buffer : bytes.slice(0, length).buffer;
        if (length + step.value.length > bytes.length) {
          var grown = new Uint8Array(Math.max(bytes.length * 2, length + step.value.length));
          grown.set(bytes.subarray(0, length));
          bytes = grown;
        }
        bytes.set(step.value, length);
        length += step.value.length;
        part.read = length;
        progress();
        return next();
      });
    }
    return next();
  }

  function get(name) {
    return fetch(files[name].name).then(function (response) {
      if (!response.ok) throw new Error(files[name].name + ': the server answered ' + response.status);
      return response;
    });
  }

  // Each part is fetched once; a retry fetches again only the parts that failed.
  function load(name, start) {
    var part = parts[name];
    if (part && !part.failed) return part.promise;
    part = parts[name] = { read: 0, failed: false };
    part.promise = start(part).catch(function (error) {
      part.failed = true;
      part.read = 0;
      throw error;
    });
    return part.promise;
  }

  function loadAll() {
    // The code compiles while it downloads; its copy counts the bytes.
    var wasm = load('wasm', function (part) {
      return get('wasm').then(function (response) {
        var counted = readAll(response.clone(), part, files.wasm.size);
        var compiled = WebAssembly.compileStreaming
          ? WebAssembly.compileStreaming(response)
          : response.arrayBuffer().then(function (b) { return WebAssembly.compile(b); });
        return Promise.all([compiled, counted]).then(function (both) { return both[0]; });
      });
    });
    var data = load('data', function (part) {
      return get('data').then(function (response) { return readAll(response, part, files.data.size); });
    });
    var script = load('js', function () {
      return get('js').then(function (response) { return response.text(); });
    });
    return Promise.all([wasm, data, script]);
  }

  function failed(error) {
    if (noWebGl) return;
    console.warn('ringside: warning: loading failed: ' + (error && error.message ? error.message : error));
    if (!failedOnce) failedOnce = true;
    byId('retry-text').textContent = navigator.onLine === false
      ? 'You are offline and the game is not stored on this device yet. Connect to the internet, then try again.'
      : 'The game could not load: the connection dropped or the server did not answer. Check your ' +
        'connection, then try again.';
    document.title = 'Ringside: not loaded';
    show('retry');
  }

  function start() {
    if (noWebGl) return;
    show('loading');
    document.title = 'Ringside';
    progress();
    Promise.all([loadAll(), webGlChecked]).then(function (both) {
      if (!both[1]) return;
      var loaded = both[0], module = loaded[0], data = loaded[1], source = loaded[2];
      performance.mark('ringside-files');
      Module.instantiateWasm = function (imports, receive) {
        WebAssembly.instantiate(module, imports).then(function (instance) { receive(instance, module); },
          function (error) {
            console.error('ringside: the game\'s code did not start: ' + error);
            notice('Ringside could not start in this browser. Reload the page to try again.', true);
          });
        return {};
      };
      Module.getPreloadedPackage = function () { return data; };
      var element = document.createElement('script');
      element.src = URL.createObjectURL(new Blob([source], { type: 'text/javascript' }));
      document.body.appendChild(element);
    }, failed);
  }
  byId('retry-button').onclick = start;

  // The game's first frame: the loading screen goes, the offline copy is made (after the game's own
  // downloads, so that its worker takes them from the browser's cache instead of the network).
  Module.ringsideStarted = false;
  Module.ringsideShown = function () {
    Module.ringsideStarted = true;
    window.ringsideFirstFrameMs = performance.now();
    if (byId('loading').classList.contains('shown')) show(null);
    if ('serviceWorker' in navigator && files.worker) {
      navigator.serviceWorker.register(files.worker).catch(function (error) {
        console.warn('ringside: warning: no offline copy: ' + error);
      });
    }
    // Asks the browser not to clear the saved progress when it runs short of space.
    if (navigator.storage && navigator.storage.persist) {
      navigator.storage.persisted().then(function (kept) { if (!kept) return navigator.storage.persist(); })
        .catch(function () {});
    }
  };
  start();
})();
