#include "platform/web/web_audio.h"

#include <emscripten/emscripten.h>

#include "engine/audio_mixer.h"

namespace {

eng::AudioMixer* g_mixer = nullptr;  // the mixer the audio node pulls from

}  // namespace

// Called by the audio node for each block: fills `out` with `frames` interleaved stereo frames.
extern "C" EMSCRIPTEN_KEEPALIVE void creasely_audio_mix(float* out, int frames) {
  (g_mixer ? *g_mixer : eng::DefaultMixer()).Mix(out, frames);
}

namespace {

constexpr int kBlockFrames = 1024;  // about 21 ms at 48 kHz: short enough for a tap's sound

EM_JS(void, creasely_audio_install, (int sampleRate, int blockFrames), {
  // blocksMixed counts the blocks pulled from the mixer, so the page can tell sound is flowing.
  var audio = Module.creaselyAudio = { context: null, started: false, blocksMixed: 0 };
  var buffer = 0;
  function start() {
    if (audio.started) return;
    audio.started = true;
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) {
      console.warn("audio: this browser has no Web Audio; the game stays silent");
      return;
    }
    try {
      audio.context = new Context({ sampleRate: sampleRate });
    } catch (e) {
      console.warn("audio: no " + sampleRate + " Hz context (" + e + "); using the browser's rate");
      audio.context = new Context();
    }
    buffer = _malloc(blockFrames * 2 * 4);
    var node = audio.context.createScriptProcessor(blockFrames, 0, 2);
    node.onaudioprocess = function(event) {
      var out = event.outputBuffer;
      var frames = Math.min(out.length, blockFrames);
      _creasely_audio_mix(buffer, frames);
      audio.blocksMixed++;
      var left = out.getChannelData(0), right = out.getChannelData(1);
      var base = buffer >> 2;
      var heap = HEAPF32;  // read after Mix: a memory growth inside it replaces the view
      for (var i = 0; i < frames; i++) {
        left[i] = heap[base + 2 * i];
        right[i] = heap[base + 2 * i + 1];
      }
    };
    node.connect(audio.context.destination);
    if (!document.hidden) audio.context.resume();
  }
  window.addEventListener("pointerdown", start, { capture: true });
  window.addEventListener("keydown", start, { capture: true });
  document.addEventListener("visibilitychange", function() {
    if (!audio.context) return;
    if (document.hidden) {
      audio.context.suspend();
    } else {
      audio.context.resume();
    }
  });
});

}  // namespace

namespace web {

void StartAudioOnFirstGesture(eng::AudioMixer& mixer) {
  const bool installed = g_mixer != nullptr;
  g_mixer = &mixer;
  if (!installed) creasely_audio_install(eng::AudioMixer::kSampleRate, kBlockFrames);
}

}  // namespace web
