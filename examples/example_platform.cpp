/*
 * Runs a prepared world either on the headless platform for a fixed number of frames or in a
 * desktop window until its driver returns, and hands back the process's exit code. The script and
 * the check take part in the headless run only.
 */
#include "example_platform.h"

#include <cstring>

#include "engine/audio_mixer.h"
#include "engine/frame_driver.h"
#include "engine/world.h"
#include "platform/headless/headless_platform.h"

#ifdef CREASELY_HAVE_DESKTOP
#include "platform/desktop/desktop_platform.h"
#endif

namespace examples {

int Run(eng::World& world, int argc, char** argv, const RunOptions& options) {
  bool headless = true;
#ifdef CREASELY_HAVE_DESKTOP
  // Only the first argument is compared, so the flag has to come first.
  headless = argc > 1 && std::strcmp(argv[1], "--headless") == 0;
#else
  (void)argc;
  (void)argv;
#endif
  if (headless) {
    eng::HeadlessPlatform platform(world);
    if (options.audio) platform.OpenAudio(eng::DefaultMixer());
    if (options.script) options.script(platform);
    platform.RunFrames(options.frames);
    // The platform is still alive here, so a check may use a pointer to it that the script saved;
    // after the return that pointer dangles.
    return options.check ? options.check(world) : 0;
  }
#ifdef CREASELY_HAVE_DESKTOP
  std::unique_ptr<eng::DesktopPlatform> desktop = eng::DesktopPlatform::Open(eng::PlatformConfig{});
  if (!desktop) return 1;
  if (options.audio) desktop->OpenAudio(eng::DefaultMixer());
  eng::FrameDriver driver(world, *desktop);
  return driver.Run();
#else
  return 1;
#endif
}

}  // namespace examples
