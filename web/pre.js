// Inside wexolo.js, before the game starts: the store on IndexedDB, the script asked for, and the
// page's side of the host calls. Module comes from page.js.
Module['arguments'] = [location.search];

// The store is copied in from IndexedDB before main() and out after every change. One copy runs at a
// time; changes during it make one more. Each copy is one IndexedDB transaction, so a tab closed in
// the middle of it leaves the previous copy whole.
var wexoloStore = {
  root: '/data',
  busy: false,
  again: false,
  lastStamp: 0,
  waiters: [],
  // Two changes within one millisecond would leave a file's time as it was at the last copy, and the
  // copy compares times: every file gets a fresh one first.
  touchAll: function() {
    var stamp = Math.max(Date.now(), wexoloStore.lastStamp + 1);
    wexoloStore.lastStamp = stamp;
    FS.readdir(wexoloStore.root).forEach(function(name) {
      if (name === '.' || name === '..') return;
      var path = wexoloStore.root + '/' + name;
      if (FS.isFile(FS.stat(path).mode)) FS.utime(path, stamp, stamp);
    });
  },
  copyOut: function() {
    wexoloStore.busy = true;
    wexoloStore.again = false;
    wexoloStore.touchAll();
    FS.syncfs(false, function(error) {
      if (error) console.error('wexolo: the store could not be saved to the browser: ' + error);
      wexoloStore.busy = false;
      if (wexoloStore.again) {
        wexoloStore.copyOut();
        return;
      }
      var waiters = wexoloStore.waiters;
      wexoloStore.waiters = [];
      waiters.forEach(function(resolve) { resolve(); });
    });
  },
};

Module['wexoloRequestSync'] = function() {
  if (wexoloStore.busy) {
    wexoloStore.again = true;
    return;
  }
  // Later in this frame's task: the game's several writes of one step become one copy.
  wexoloStore.busy = true;
  setTimeout(wexoloStore.copyOut, 0);
};

// Resolves once every change made so far is in IndexedDB.
Module['wexoloStoreSaved'] = function() {
  if (!wexoloStore.busy) return Promise.resolve();
  return new Promise(function(resolve) { wexoloStore.waiters.push(resolve); });
};

Module['wexoloCallHost'] = function(name, argumentsJson) {
  try {
    window.wexoloHost.call(name, JSON.parse(argumentsJson));
  } catch (error) {
    console.error('wexolo: host call ' + name + ' failed: ' + error);
  }
};

// At the script's start, while the game's code still compiles: the store's database is opened (its
// creation, on a first visit, is the slow part) and the script asked for is fetched. Files go into
// the file system only once the code is instantiated, in preRun; main() waits for them.
var wexoloEarly = {};
Module['preInit'] = (Module['preInit'] || []).concat([function() {
  IDBFS.getDB(wexoloStore.root, function() {});
  var script = Module['wexoloScript'];
  if (script) {
    // Settled either way, so that a failure waits for preRun to be told.
    wexoloEarly.script = fetch(script).then(function(response) {
      if (!response.ok) throw new Error(response.status + ' ' + response.statusText);
      return response.arrayBuffer();
    }).then(function(data) { return { data: data }; }, function(error) { return { error: error }; });
  }
}]);

Module['preRun'] = (Module['preRun'] || []).concat([function() {
  FS.mkdir(wexoloStore.root);
  FS.mount(IDBFS, {}, wexoloStore.root);
  addRunDependency('wexolo-store');
  FS.syncfs(true, function(error) {
    if (error) console.error('wexolo: the saved store could not be read from the browser: ' + error);
    removeRunDependency('wexolo-store');
  });
  var script = Module['wexoloScript'];
  if (script) {
    FS.mkdir('/page');
    addRunDependency('wexolo-script');
    wexoloEarly.script.then(function(fetched) {
      if (fetched.error) console.error('wexolo: script ' + script + ': ' + fetched.error.message);
      else FS.writeFile('/page/' + script, new Uint8Array(fetched.data));
      removeRunDependency('wexolo-script');
    });
  }
}]);
