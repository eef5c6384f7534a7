// The page around the game: the run's flags from the address, the saved data folder in IndexedDB,
// one tab at a time, the safe-area insets, and sound once the player has touched the page.
(function () {
  var query = new URLSearchParams(location.search);
  var args = ['--data-dir', '/data', '--width', String(innerWidth), '--height', String(innerHeight)];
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
  function notice(text) {
    var box = document.getElementById('notice');
    box.textContent = text;
    box.style.display = 'flex';
  }
  Module.ringsideNotice = notice; // the game's reason for stopping (a wrong address parameter, ...)
  Module.printErr = function (line) {
    if (/^ringside: warning:|^warning:/.test(line)) console.warn(line); else console.error(line);
  };
  Module.onAbort = function (what) { notice('Ringside stopped: ' + what); };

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

  // Browsers start sound suspended until the page is touched.
  function unlockSound() {
    var sdl = Module.SDL2;
    if (sdl && sdl.audioContext && sdl.audioContext.state === 'suspended') sdl.audioContext.resume();
  }
  ['touchend', 'mouseup', 'keydown'].forEach(function (type) {
    document.addEventListener(type, unlockSound, true);
  });

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    // Two tabs would share one IndexedDB and overwrite each other's progress: the second one waits.
    if (navigator.locks) {
      addRunDependency('ringside-lock');
      navigator.locks.request('ringside-game', { ifAvailable: true }, function (lock) {
        if (!lock) {
          document.title = 'Ringside: open elsewhere';
          notice('Ringside is already open in another tab. Close it there to play here.');
          return;
        }
        removeRunDependency('ringside-lock');
        return new Promise(function () {}); // held while this tab lives
      });
    } else {
      console.warn('ringside: warning: this page cannot tell whether the game is open in another tab ' +
                   '(no Web Locks outside https or localhost)');
    }
    // The saved progress and settings, read before the game starts. A failed read stops the game:
    // starting empty would overwrite the saved progress at the first save.
    FS.mkdir('/data');
    FS.mount(IDBFS, {}, '/data');
    addRunDependency('ringside-data');
    FS.syncfs(true, function (error) {
      if (error) {
        console.error('ringside: cannot read the saved progress from the browser storage: ' + error);
        notice('Ringside cannot read its saved progress from this browser\'s storage.');
        return;
      }
      removeRunDependency('ringside-data');
    });
  });
})();
