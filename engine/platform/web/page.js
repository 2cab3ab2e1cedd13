// The page's side of the game (emscripten --pre-js): the loading bar, the saves in IndexedDB, the sound's
// unlock on the first touch, and the hooks the game and the tests call.
Module.canvas = document.getElementById('canvas');

(function () {
  var loading = document.getElementById('loading');
  var fill = loading.querySelector('.fill');
  var label = loading.querySelector('.label');

  // Emscripten reports the data download as "Downloading data... (done/total)".
  Module.setStatus = function (text) {
    var parts = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
    if (parts && Number(parts[2]) > 0) fill.style.width = (100 * Number(parts[1]) / Number(parts[2])) + '%';
  };
  function stopped(why) {
    loading.style.display = '';
    loading.classList.add('failed');
    label.textContent = 'Sandscan stopped: ' + why;
  }
  Module.onAbort = stopped;
  Module.onExit = function (status) {
    if (status !== 0) stopped('exit status ' + status);
  };
  Module.sandscanFirstFrame = function () {
    Module.sandscanFirstFrameMs = performance.now();
    loading.style.display = 'none';
  };

  // Browsers start sound suspended until the player touches the page. Emscripten resumes it on touchstart, which
  // mobile browsers do not count as the player's gesture; touchend and pointerdown they do.
  function unlockAudio() {
    var context = Module.SDL2 && Module.SDL2.audioContext;
    if (context && context.state === 'suspended') context.resume();
    if (!context || context.state !== 'suspended') {
      ['touchend', 'pointerdown', 'keydown'].forEach(function (type) {
        document.removeEventListener(type, unlockAudio, true);
      });
    }
  }
  ['touchend', 'pointerdown', 'keydown'].forEach(function (type) {
    document.addEventListener(type, unlockAudio, true);
  });

  // The save folder lives in IndexedDB: read before the game starts, written back after every commit.
  var saveRoot = '/saves';
  var syncing = false;
  var again = false;
  var waiters = [];
  function sync() {
    syncing = true;
    FS.syncfs(false, function (error) {
      if (error) err('sandscan: the save could not be stored in the browser (' + error + ')');
      syncing = false;
      if (again) {
        again = false;
        sync();
        return;
      }
      waiters.splice(0).forEach(function (resolve) { resolve(!error); });
    });
  }
  /// Called by the save store after each committed write batch; overlapping calls coalesce into one more sync.
  Module.sandscanPersist = function () {
    if (syncing) again = true;
    else sync();
  };
  /// A promise that settles once every commit so far is in IndexedDB.
  Module.sandscanPersisted = function () {
    return syncing ? new Promise(function (resolve) { waiters.push(resolve); }) : Promise.resolve(true);
  };
  /// The state dump, the same JSON text as `--dump-state`.
  Module.sandscanDumpState = function () {
    return UTF8ToString(Module._sandscan_dump_state());
  };

  Module.preRun = (Module.preRun || []).concat(function () {
    ENV.XDG_DATA_HOME = saveRoot;
    FS.mkdir(saveRoot);
    FS.mount(IDBFS, {}, saveRoot);
    addRunDependency('sandscan-saves');
    FS.syncfs(true, function (error) {
      if (error) err('sandscan: the saved game could not be read from the browser (' + error + ')');
      removeRunDependency('sandscan-saves');
    });
  });
})();
