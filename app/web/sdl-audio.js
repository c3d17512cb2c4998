// SDL's browser sound calls these helpers of emscripten's from its own scripts, which the
// linker cannot see: named here, they are linked in.
mergeInto(LibraryManager.library, {
  castaway_sdl_audio_helpers__deps: ['$autoResumeAudioContext', '$dynCall'],
  castaway_sdl_audio_helpers: function () {},
});
