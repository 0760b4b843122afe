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

// About 85 ms at 48 kHz. The worklet asks for the next block once less than one is queued, so
// a tap's sound starts within about 85 to 170 ms, and a main thread held up by up to 85 ms
// (a level being built) still leaves no gap. Each request is a task of its own on the page's
// thread, whose cost in the browser (about 1 ms on a busy machine, against 0.16 ms of mixing)
// outweighs the mix, so the page's cost of playing music goes with the requests a second:
// about 12 at this size.
constexpr int kBlockFrames = 4096;

EM_JS(void, creasely_audio_install, (int sampleRate, int blockFrames), {
  // kind is "worklet" or "script-processor" once sound runs; blocksMixed counts the blocks
  // pulled from the mixer, so the page can tell sound is flowing.
  var audio = Module.creaselyAudio = { context: null, started: false, kind: null, blocksMixed: 0 };
  var buffer = 0;
  // Mixes `frames` frames into the module's buffer; the interleaved samples, as a view.
  function mix(frames) {
    if (!buffer) buffer = _malloc(blockFrames * 2 * 4);
    _creasely_audio_mix(buffer, frames);
    audio.blocksMixed++;
    return HEAPF32.subarray(buffer >> 2, (buffer >> 2) + 2 * frames);  // read after Mix: memory may grow in it
  }
  // The worklet plays blocks the page mixes: it keeps at least one block queued and asks for
  // the next one (a message to the page's thread, where the mixer lives) when it falls below.
  var processor = [
    "class CreaselyOutput extends AudioWorkletProcessor {",
    "  constructor(options) {",
    "    super();",
    "    this.block = options.processorOptions.blockFrames;",
    "    this.queue = []; this.offset = 0; this.queued = 0; this.asked = 0;",
    "    this.port.onmessage = (e) => { this.queue.push(e.data); this.queued += e.data.length / 2; this.asked--; };",
    "    this.ask();",
    "  }",
    "  ask() {",
    "    while (this.queued + this.asked * this.block < this.block) { this.asked++; this.port.postMessage(this.block); }",
    "  }",
    "  process(inputs, outputs) {",
    "    const left = outputs[0][0], right = outputs[0][1] || left;",
    "    for (let i = 0; i < left.length; i++) {",
    "      const b = this.queue[0];",
    "      if (!b) { left[i] = 0; right[i] = 0; continue; }",
    "      left[i] = b[this.offset]; right[i] = b[this.offset + 1];",
    "      this.offset += 2; this.queued--;",
    "      if (this.offset >= b.length) { this.queue.shift(); this.offset = 0; }",
    "    }",
    "    this.ask();",
    "    return true;",
    "  }",
    "}",
    "registerProcessor('creasely-output', CreaselyOutput);"
  ].join("\n");
  function startWorklet(context) {
    var url = URL.createObjectURL(new Blob([processor], { type: "text/javascript" }));
    return context.audioWorklet.addModule(url).then(function() {
      URL.revokeObjectURL(url);
      var node = new AudioWorkletNode(context, "creasely-output", {
        numberOfInputs: 0, numberOfOutputs: 1, outputChannelCount: [2],
        processorOptions: { blockFrames: blockFrames }
      });
      node.port.onmessage = function(event) {
        var frames = Math.min(event.data | 0, blockFrames);
        var block = new Float32Array(mix(frames));
        node.port.postMessage(block, [block.buffer]);
      };
      node.connect(context.destination);
      audio.kind = "worklet";
    });
  }
  // Browsers without AudioWorklet: a ScriptProcessor node, on the page's thread.
  function startScriptProcessor(context) {
    var node = context.createScriptProcessor(blockFrames, 0, 2);
    node.onaudioprocess = function(event) {
      var out = event.outputBuffer;
      var frames = Math.min(out.length, blockFrames);
      var samples = mix(frames);
      var left = out.getChannelData(0), right = out.getChannelData(1);
      for (var i = 0; i < frames; i++) {
        left[i] = samples[2 * i];
        right[i] = samples[2 * i + 1];
      }
    };
    node.connect(context.destination);
    audio.kind = "script-processor";
  }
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
    var context = audio.context;
    var worklet = context.audioWorklet && typeof AudioWorkletNode !== "undefined"
      ? startWorklet(context) : Promise.reject(new Error("no AudioWorklet"));
    worklet.catch(function(error) {
      if (context.audioWorklet) console.warn("audio: the worklet did not start (" + error.message + "); using a ScriptProcessor");
      startScriptProcessor(context);
    });
    if (!document.hidden) context.resume();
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
