// Sound on the web: a Web Audio ScriptProcessor node pulls interleaved stereo frames from the
// engine's mixer (the same Mix the desktop's audio callback calls) and plays them.
//
//   web::StartAudioOnFirstGesture(eng::DefaultMixer());   // once, at start (WebPlatform::OpenAudio)
//
// Browsers let a page make sound only after the player touched it, so the audio context is
// created and resumed by the first pointer press or key. While the page is hidden (another tab,
// the phone's screen off) the context is suspended, so nothing plays and no mixing runs; it
// resumes when the page is shown again. The context runs at the mixer's 48 kHz; a browser that
// refuses that rate gets its own rate and a warning (sounds then play at a shifted pitch).
// A ScriptProcessor runs on the page's main thread, like the rest of the game, so Mix needs no
// second thread; an AudioWorklet would need the wasm module shared with a worklet thread.
#pragma once

namespace eng {
class AudioMixer;
}

namespace web {

// A second call only changes the mixer pulled from.
void StartAudioOnFirstGesture(eng::AudioMixer& mixer);

}  // namespace web
