// Before the game starts: the browser's persistent storage (IndexedDB) mounted at /persist and
// read into memory, so the store opens with what the last visit flushed.
if (typeof ENVIRONMENT_IS_PTHREAD === 'undefined' || !ENVIRONMENT_IS_PTHREAD) {
  Module['preRun'] = Module['preRun'] || [];
  Module['preRun'].push(function () {
    FS.mkdir('/persist');
    FS.mount(IDBFS, {}, '/persist');
    Module['addRunDependency']('persist');
    FS.syncfs(true, function (error) {
      if (error) console.error('castaway: the saved game could not be read from the browser', error);
      Module['removeRunDependency']('persist');
    });
  });
}
