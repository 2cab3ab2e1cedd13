// Emscripten functions that SDL's audio calls from its own JavaScript, linked in as this entry's dependencies:
// autoResumeAudioContext resumes the sound on the first key or touch, dynCall runs SDL's audio callback.
mergeInto(LibraryManager.library, {
  sandscan_sdl_audio_needs__deps: ['$autoResumeAudioContext', '$dynCall'],
  sandscan_sdl_audio_needs: function () {},
});
