// Sound on the web: the engine's mixer (the same Mix the desktop's audio callback calls) feeds
// an AudioWorklet node, which plays on the browser's audio thread; a browser without
// AudioWorklet gets a ScriptProcessor node instead.
//
//   web::StartAudioOnFirstGesture(eng::DefaultMixer());   // once, at start (WebPlatform::OpenAudio)
//
// Browsers let a page make sound only after the player touched it, so the audio context is
// created and resumed by the first pointer press or key. While the page is hidden (another tab,
// the phone's screen off) the context is suspended, so nothing plays and no mixing runs; it
// resumes when the page is shown again. The context runs at the mixer's 48 kHz; a browser that
// refuses that rate gets its own rate and a warning (sounds then play at a shifted pitch).
// The mixer stays on the page's thread with the rest of the game (no shared memory, so no
// cross-origin isolation is needed): the worklet keeps about three 1024-frame blocks queued and
// asks for the next over its message port as it uses one up, and the page mixes it in the
// message's handler, whether or not frames are being drawn.
#pragma once

namespace eng {
class AudioMixer;
}

namespace web {

// A second call only changes the mixer pulled from.
void StartAudioOnFirstGesture(eng::AudioMixer& mixer);

}  // namespace web
