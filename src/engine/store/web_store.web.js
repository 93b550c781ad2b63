// The saved state in the browser. The data folder /kerbside (defaultDataDir in
// data_dir_web.cpp) lives in memory on emscripten's IndexedDB file system: before main
// runs, the page mounts it and loads what IndexedDB holds into memory, holding the
// program's start until that is done; after each commit of the store it copies the
// folder back into IndexedDB. Where the browser gives no IndexedDB (disabled storage, a
// refused open) the folder stays in memory for the run and the store tells the player.
//
// FS.syncfs(true) loads IndexedDB into memory, FS.syncfs(false) saves memory into it.
// One save runs at a time: sets made while one is in flight share exactly one more save
// after it. A failed save is logged and tried again at the next set or when the page is
// hidden. Module.kerbsideStoreSaved() resolves once every set made before the call is in
// IndexedDB (tests wait on it), and rejects when nothing can be kept.
//
// Link with -lidbfs.js.

mergeInto(LibraryManager.library, {
  $KerbsideStore__deps: ['$FS', '$IDBFS'],
  $KerbsideStore__postset: 'KerbsideStore.install();',
  $KerbsideStore: {
    folder: '/kerbside',
    persistent: false, // the folder is mounted on IndexedDB and was loaded from it
    problem: '',       // why it is not, once mounting has failed
    commits: 0,        // commits of the store reported so far
    covered: 0,        // commits the last finished save covered
    stamp: 0,          // the time of change given to the last commit's file
    saving: false,
    again: false,      // a commit came while a save was in flight
    waiters: [],       // {upTo, resolve} for kerbsideStoreSaved()

    install: function() {
      Module['kerbsideStoreSaved'] = function() { return KerbsideStore.saved(); };
      addOnPreRun(function() { KerbsideStore.mount(); });
      if (typeof document !== 'undefined') {
        document.addEventListener('visibilitychange', function() {
          if (document.visibilityState === 'hidden') KerbsideStore.flush();
        });
      }
      if (typeof window !== 'undefined') {
        window.addEventListener('pagehide', function() { KerbsideStore.flush(); });
      }
    },

    mount: function() {
      var folder = KerbsideStore.folder;
      try {
        FS.mkdir(folder);
      } catch (e) {
        // already there (a page that runs the program twice)
      }
      if (typeof indexedDB === 'undefined' || !indexedDB) {
        KerbsideStore.memoryOnly('this browser has no IndexedDB');
        return;
      }
      try {
        FS.mount(IDBFS, {}, folder);
      } catch (e) {
        KerbsideStore.memoryOnly('mounting ' + folder + ' on IndexedDB failed: ' + e);
        return;
      }
      addRunDependency('kerbside-store');
      FS.syncfs(true, function(error) {
        if (error) {
          // Whatever half of it came in is dropped: the run starts from an empty folder
          // rather than from part of a save.
          try {
            FS.unmount(folder);
          } catch (e) {
            // left mounted; it is not saved all the same
          }
          KerbsideStore.memoryOnly('loading ' + folder + ' from IndexedDB failed: ' + KerbsideStore.describe(error));
        } else {
          KerbsideStore.persistent = true;
        }
        removeRunDependency('kerbside-store');
      });
    },

    memoryOnly: function(problem) {
      KerbsideStore.persistent = false;
      KerbsideStore.problem = problem;
      err('kerbside: ' + problem + '; the saved state lives in memory for this run');
      var waiters = KerbsideStore.waiters;
      KerbsideStore.waiters = [];
      waiters.forEach(function(waiter) { waiter.reject(new Error(problem)); });
    },

    describe: function(error) {
      if (error && error.message) return error.message;
      if (error && error.errno !== undefined) return 'file system error ' + error.errno;
      return String(error);
    },

    // A save copies only the files whose time of change differs from the copy's, and the
    // clock counts milliseconds: a commit in the millisecond of the last save's copy would
    // look unchanged and be lost. Each commit's file gets a time later than any before.
    committed: function(file) {
      var stamp = Math.max(Date.now(), KerbsideStore.stamp + 1);
      KerbsideStore.stamp = stamp;
      try {
        FS.utime(file, stamp, stamp);
      } catch (e) {
        err('kerbside: could not mark ' + file + ' as changed (' + KerbsideStore.describe(e) + ')');
      }
      KerbsideStore.commits++;
      KerbsideStore.request();
    },

    // Page hidden: anything not yet in IndexedDB (a failed save's sets among it) goes now.
    flush: function() {
      if (KerbsideStore.covered < KerbsideStore.commits) KerbsideStore.request();
    },

    request: function() {
      if (!KerbsideStore.persistent) return;
      if (KerbsideStore.saving) {
        KerbsideStore.again = true;
        return;
      }
      KerbsideStore.start();
    },

    start: function() {
      var upTo = KerbsideStore.commits;
      KerbsideStore.saving = true;
      KerbsideStore.again = false;
      FS.syncfs(false, function(error) {
        KerbsideStore.saving = false;
        if (error) {
          err('kerbside: saving ' + KerbsideStore.folder + ' to IndexedDB failed (' + KerbsideStore.describe(error) +
              '); it is tried again at the next change');
        } else {
          KerbsideStore.covered = Math.max(KerbsideStore.covered, upTo);
          KerbsideStore.settle();
        }
        if (KerbsideStore.again) KerbsideStore.start();
      });
    },

    settle: function() {
      var covered = KerbsideStore.covered;
      KerbsideStore.waiters = KerbsideStore.waiters.filter(function(waiter) {
        if (waiter.upTo > covered) return true;
        waiter.resolve(true);
        return false;
      });
    },

    saved: function() {
      return new Promise(function(resolve, reject) {
        if (KerbsideStore.problem) {
          reject(new Error(KerbsideStore.problem));
          return;
        }
        KerbsideStore.waiters.push({upTo: KerbsideStore.commits, resolve: resolve, reject: reject});
        KerbsideStore.settle();
      });
    },
  },

  kerbside_store_persistent__deps: ['$KerbsideStore'],
  kerbside_store_persistent__proxy: 'sync',
  kerbside_store_persistent__sig: 'i',
  kerbside_store_persistent: function() {
    return KerbsideStore.persistent ? 1 : 0;
  },

  kerbside_store_committed__deps: ['$KerbsideStore'],
  kerbside_store_committed__proxy: 'sync',
  kerbside_store_committed__sig: 'vi',
  kerbside_store_committed: function(file) {
    KerbsideStore.committed(UTF8ToString(file));
  },
});
