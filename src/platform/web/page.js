// The page around the game, run before it starts: the run's flags from the address, the saved data
// folder in IndexedDB (once this tab may play), the safe-area insets, the page's life (hidden,
// frozen, closed; a lost WebGL context), the rotate screen, and sound through an AudioWorklet.
(function () {
  var query = new URLSearchParams(location.search);
  // The canvas is a 9:16 column of a wide window (the shell's style): the game opens at that size.
  var height = innerHeight, width = Math.min(innerWidth, Math.floor(innerHeight * 9 / 16));
  var args = ['--data-dir', '/data', '--width', String(width), '--height', String(height)];
  var flags = { autoplay: '--autoplay', fights: '--fights', seed: '--seed', ads: '--ads', seconds: '--seconds',
                bench: '--bench-frames' };
  for (var name in flags) {
    if (query.has(name)) args.push(flags[name], query.get(name));
  }
  if (query.has('developer')) args.push('--developer'); // the console button, frame rate, clock and battery
  // A bot run prints the same log lines and summary as the command line, into the console.
  if (query.has('autoplay') || query.has('log')) args.push('--log', '--summary');
  Module.arguments = args;
  Module.canvas = document.getElementById('canvas');
  Module.print = function (line) { console.log(line); };
  var notice = Module.ringsideNotice || function (text) { console.error(text); };
  Module.printErr = function (line) {
    if (/^ringside: warning:|^warning:/.test(line)) console.warn(line); else console.error(line);
  };
  Module.onAbort = function (what) {
    console.error('ringside: stopped: ' + what);
    notice('Ringside stopped because of an error. Reload the page to play again; your progress up to the ' +
           'last fight is kept.', true);
  };

  // A C++ exception nothing caught reaches the page as a bare number: the console gets its type, the
  // player the notice.
  addEventListener('error', function (event) {
    if (typeof event.error !== 'number' || typeof ExceptionInfo !== 'function') return;
    var type = new ExceptionInfo(event.error).get_type();
    var what = '';
    try { // a std::exception's what(): the third entry of its virtual table
      what = ': ' + UTF8ToString(getWasmTableEntry(HEAP32[(HEAP32[event.error >> 2] + 8) >> 2])(event.error));
    } catch (e) {}
    console.error('ringside: stopped by an uncaught exception of type ' +
                  (type ? UTF8ToString(HEAP32[(type + 4) >> 2]) : '?') + what);
    notice('Ringside stopped because of an error. Reload the page to play again; your progress up to the ' +
           'last fight is kept.', true);
  });

  // The insets of the notch and the rounded corners, in CSS pixels: top, right, bottom, left.
  var probe = document.createElement('div');
  probe.style.cssText = 'position:fixed;visibility:hidden;pointer-events:none;padding:env(safe-area-inset-top) ' +
                        'env(safe-area-inset-right) env(safe-area-inset-bottom) env(safe-area-inset-left)';
  document.body.appendChild(probe);
  Module.ringsideInsets = function () {
    var style = getComputedStyle(probe);
    return [style.paddingTop, style.paddingRight, style.paddingBottom, style.paddingLeft].map(function (v) {
      return parseFloat(v) || 0;
    });
  };

  function audioContext() { return Module.SDL2 && Module.SDL2.audioContext; }
  // Browsers start sound suspended until the page is touched.
  function unlockSound() {
    var context = audioContext();
    if (context && context.state === 'suspended' && !document.hidden && !away) context.resume();
  }
  ['touchend', 'mouseup', 'keydown'].forEach(function (type) {
    document.addEventListener(type, unlockSound, true);
  });

  // --- The page's life. A hidden page gets no frames, so the pause cannot wait for one: the game
  // pauses and the sound stops inside the event, and the saves still on their way are sent.
  var away = false, silenced = false;
  function setAway(now) {
    if (now === away) return;
    away = now;
    var context = audioContext();
    if (context) {
      if (now && context.state === 'running') {
        context.suspend();
        silenced = true;
      } else if (!now && silenced) {
        context.resume();
        silenced = false;
      }
    }
    if (Module.ringsideListening) Module._ringside_page_away(now ? 1 : 0);
  }
  Module.ringsideIsAway = function () { return away; };
  // A phone held sideways shows the rotate screen; the fight waits meanwhile.
  var sideways = matchMedia('(orientation: landscape) and (pointer: coarse)');
  function update() {
    document.getElementById('rotate').classList.toggle('shown', sideways.matches);
    setAway(document.hidden || sideways.matches);
  }
  document.addEventListener('visibilitychange', update);
  if (sideways.addEventListener) sideways.addEventListener('change', update); else sideways.addListener(update);
  addEventListener('pagehide', function () { setAway(true); });
  addEventListener('pageshow', function (event) { if (event.persisted) update(); });
  document.addEventListener('freeze', function () { setAway(true); });
  document.addEventListener('resume', update);
  Module.ringsideUpdateAway = update;
  update();

  // The browser may take the WebGL context away (a GPU reset, too many pages): asking to have it back
  // (preventDefault), the game rebuilds what it had on the GPU once it returns.
  Module.canvas.addEventListener('webglcontextlost', function (event) {
    event.preventDefault();
    console.warn('ringside: warning: the WebGL context was lost; waiting for it to come back');
    if (Module.ringsideListening) Module._ringside_page_context(0);
  }, false);
  Module.canvas.addEventListener('webglcontextrestored', function () {
    if (typeof GL !== 'undefined' && GL.currentContext) {
      GL.currentContext.initExtensionsDone = false; // the extensions are to be enabled again
      GL.initExtensions(GL.currentContext);
    }
    if (Module.ringsideListening) Module._ringside_page_context(1);
  }, false);

  // --- Sound: the game's mixer fills the buffers of a ScriptProcessorNode, which runs on the page's
  // own thread, so every long frame is a gap. Where the page may use an AudioWorklet (a secure
  // context), its node plays from a queue of a few buffers that the mixer keeps filled.
  var workletSource = [
    'class RingsideOutput extends AudioWorkletProcessor {',
    '  constructor(options) {',
    '    super();',
    '    var o = options.processorOptions;',
    '    this.channels = o.channels; this.chunk = o.chunk; this.target = o.chunk * o.queued;',
    '    this.capacity = this.target + o.chunk * 2;',
    '    this.ring = []; for (var c = 0; c < this.channels; ++c) this.ring.push(new Float32Array(this.capacity));',
    '    this.start = 0; this.filled = 0; this.asked = 0; this.playing = false; this.gaps = 0;',
    '    var self = this;',
    '    this.port.onmessage = function (event) {',
    '      var data = event.data, n = data[0].length;',
    '      for (var c = 0; c < self.channels; ++c) {',
    '        for (var i = 0; i < n && self.filled + i < self.capacity; ++i)',
    '          self.ring[c][(self.start + self.filled + i) % self.capacity] = data[c][i];',
    '      }',
    '      self.filled = Math.min(self.capacity, self.filled + n); self.asked = Math.max(0, self.asked - n);',
    '    };',
    '  }',
    '  process(inputs, outputs) {',
    '    var out = outputs[0], n = out[0].length;',
    '    if (this.filled >= n) {',
    '      for (var c = 0; c < out.length; ++c) {',
    '        var ring = this.ring[Math.min(c, this.channels - 1)];',
    '        for (var i = 0; i < n; ++i) out[c][i] = ring[(this.start + i) % this.capacity];',
    '      }',
    '      this.start = (this.start + n) % this.capacity; this.filled -= n; this.playing = true;',
    '    } else if (this.playing) {',
    '      this.playing = false; this.port.postMessage({ gap: ++this.gaps });',
    '    }',
    '    while (this.filled + this.asked < this.target) { this.asked += this.chunk; this.port.postMessage(null); }',
    '    return true;',
    '  }',
    '}',
    "registerProcessor('ringside-output', RingsideOutput);"].join('\n');
  var kQueuedBuffers = 3; // about 64 ms at 1024 frames: the longest stall the queue rides out
  Module.ringsideAudioGaps = 0;
  function useWorklet(context) {
    // What SDL asks for when it opens its output: a node that calls onaudioprocess for each buffer.
    context.createScriptProcessor = function (size, inputs, channels) {
      var node = new AudioWorkletNode(context, 'ringside-output', {
        numberOfInputs: 0, numberOfOutputs: 1, outputChannelCount: [channels],
        processorOptions: { channels: channels, chunk: size, queued: kQueuedBuffers } });
      var buffers = [];
      for (var c = 0; c < channels; ++c) buffers.push(new Float32Array(size));
      var output = { numberOfChannels: channels, length: size, sampleRate: context.sampleRate,
                     getChannelData: function (c) { return buffers[c]; } };
      var shim = { onaudioprocess: null, connect: function (to) { node.connect(to); },
                   disconnect: function () { node.disconnect(); } };
      node.port.onmessage = function (event) {
        if (event.data && event.data.gap) {
          Module.ringsideAudioGaps = event.data.gap;
          return;
        }
        if (!shim.onaudioprocess) return;
        shim.onaudioprocess({ outputBuffer: output });
        node.port.postMessage(buffers.map(function (b) { return b.slice(); }));
      };
      return shim;
    };
  }

  // The browser closes the storage's connection when the player clears the site's data; the file
  // system would keep using it, and its copies then fail (or, for some failures, never end) until a
  // reload. A closed connection is forgotten, so the next copy opens a new one, and a failure that
  // the file system reports as success without data is reported as the failure it is.
  function watchStorage() {
    var getDB = IDBFS.getDB;
    IDBFS.getDB = function (name, callback) {
      getDB(name, function (error, db) {
        if (db && !db.ringsideWatched) {
          db.ringsideWatched = true;
          var forget = function () { if (IDBFS.dbs[name] === db) delete IDBFS.dbs[name]; };
          db.addEventListener('close', forget);
          db.addEventListener('versionchange', function () { db.close(); forget(); });
        }
        callback(error, db);
      });
    };
    var getRemoteSet = IDBFS.getRemoteSet;
    IDBFS.getRemoteSet = function (mount, callback) {
      getRemoteSet(mount, function (error, remote) {
        callback(error || (remote ? null : new Error('the browser\'s storage did not answer')), remote);
      });
    };
  }

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    performance.mark('ringside-prerun');
    if (window.isSecureContext && typeof AudioWorkletNode === 'function') {
      var context = new AudioContext({ latencyHint: 'interactive' });
      if (away) {
        context.suspend();
        silenced = true;
      }
      Module.SDL2 = Module.SDL2 || {};
      Module.SDL2.audioContext = context;
      addRunDependency('ringside-sound');
      var url = URL.createObjectURL(new Blob([workletSource], { type: 'text/javascript' }));
      context.audioWorklet.addModule(url).then(function () { useWorklet(context); }, function (error) {
        console.warn('ringside: warning: no AudioWorklet (' + error + '); sound plays through a ScriptProcessorNode');
      }).then(function () {
        performance.mark('ringside-sound');
        removeRunDependency('ringside-sound');
      });
    }
    watchStorage();
    // Only the tab that may play reads the saved progress and settings; a failed read stops the game,
    // as starting empty would overwrite the saved progress at the first save.
    addRunDependency('ringside-data');
    (Module.ringsideTab || Promise.resolve()).then(function () {
      FS.mkdir('/data');
      FS.mount(IDBFS, {}, '/data');
      performance.mark('ringside-tab');
      FS.syncfs(true, function (error) {
        if (error) {
          console.error('ringside: cannot read the saved progress from the browser storage: ' + error);
          notice('Ringside cannot read your saved progress from this browser\'s storage, so it did not start ' +
                 '(your progress is left as it was). Reload the page to try again.', true);
          return;
        }
        performance.mark('ringside-data');
        removeRunDependency('ringside-data');
      });
    });
  });
})();
