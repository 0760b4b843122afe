/*
 * Turns the command line into an Options value, or prints one line to stderr and returns false at
 * the first argument it cannot accept. The loop handles each argument in turn, and the press, tap
 * and drag forms all go through ParsePress. Rules about which options go together are checked
 * after the loop, so the order on the command line does not matter to them.
 */
#include "app/options.h"

#include <cstdio>
#include <cstdlib>

namespace app {

// The frame defaults told here are applied in main.cpp, where a negative options.frames becomes
// 120 for a headless run and 1 for a screenshot; change both places together.
const char* const kUsage =
    "usage: creasely [options]\n"
    "A paper-folding puzzle game: press a part of the sheet to fold its flap, fold every flap in\n"
    "the right order and the picture is complete.\n"
    "\n"
    "  (no mode)            open the game window at the level last reached (level 1 the first\n"
    "                       time); the progress is saved in the data folder\n"
    "  --headless           play without a window for --frames frames (fixed 1/60 s steps),\n"
    "                       then print one line of what the last frame showed; exits 1 when\n"
    "                       the level cannot be opened\n"
    "  --screenshot FILE    open the window, run --frames frames (fixed 1/60 s steps, real\n"
    "                       pointer ignored), write the last frame drawn to FILE (PNG)\n"
    "  --frames N           frames to run for --headless (default 120) or --screenshot (default 1)\n"
    "  --press X,Y@F        with --headless or --screenshot: press and release at world point\n"
    "                       (X, Y) during frame F (counted from 1); may be repeated\n"
    "  --tap X,Y@F          likewise at window point (X, Y), pixels from the top left\n"
    "  --drag X,Y:U,V@F     press at window point (X, Y) during frame F, move to (U, V) and\n"
    "                       release there in the next frame\n"
    "  --size WxH           window size in screen coordinates (default 540x960)\n"
    "  --level FILE         open this one level file instead of the game (default: the whole\n"
    "                       game, at the level last reached; level 1 with no saved state)\n"
    "  --open LINK          open the level a level link carries: the web game's address\n"
    "                       ending in #play=..., as the game's share gives it, or the same\n"
    "                       link as creasely:#play=... (the system's link handler starts\n"
    "                       `creasely --open LINK`); --open with no link opens the game\n"
    "  --sample             open the built-in sample sheet instead of a level\n"
    "  --content-dir DIR    the content folder (levels, pictures, interface, music); default:\n"
    "                       $CREASELY_CONTENT_DIR, else share/creasely beside the program's\n"
    "                       bin/ folder, else the source tree's content/\n"
    "  --data-dir DIR       where the saved state lives (default: the XDG data folder; a\n"
    "                       --screenshot or --headless run without it keeps its state in memory)\n"
    "  --verbose            print information lines of the log too (and the sound system's own)\n"
    "  --help               print this text\n";

namespace {

// Succeeds only if the number reaches the end of the text: "12" passes, "12a" and "" do not. A
// sign is accepted, so callers check the range themselves.
bool ParseWhole(const char* text, long& out) {
  char* end = nullptr;
  out = std::strtol(text, &end, 10);
  return end != text && *end == '\0';
}

}  // namespace

// Reads "1.5,-2@30" as x 1.5, y -2, frame 30, cutting at the first comma and the first @. On
// failure press may be partly filled, so use it only when this returns true.
bool ParsePress(const std::string& text, ScriptedPress& press) {
  const size_t comma = text.find(',');
  const size_t at = text.find('@');
  if (comma == std::string::npos || at == std::string::npos || at < comma) return false;
  const std::string xs = text.substr(0, comma), ys = text.substr(comma + 1, at - comma - 1),
                    fs = text.substr(at + 1);
  char* end = nullptr;
  press.world.x = std::strtof(xs.c_str(), &end);
  // The empty test is needed because strtof stops at once on an empty string, where *end is
  // already the closing zero.
  if (xs.empty() || *end != '\0') return false;
  press.world.y = std::strtof(ys.c_str(), &end);
  if (ys.empty() || *end != '\0') return false;
  return ParseWhole(fs.c_str(), press.frame) && press.frame >= 1;
}

// On false, options may hold the values read so far. A repeated option overwrites its earlier
// value, except that presses, taps and drags add up.
bool ParseOptions(int argc, const char* const* argv, Options& options) {
  // Options whose value is taken as it stands.
  const struct {
    const char* name;
    std::string* value;
  } kTextOptions[] = {{"--screenshot", &options.screenshot},
                      {"--level", &options.level},
                      {"--content-dir", &options.contentDir},
                      {"--data-dir", &options.dataDir}};
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Moves i on to the value, so the loop's own step then lands on the next option. The value is
    // taken even if it begins with two dashes.
    auto value = [&](const char* name) -> const char* {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "creasely: %s needs a value\n", name);
        return nullptr;
      }
      return argv[++i];
    };
    // Needed because a continue inside the inner loop would only go on to the next table entry,
    // not to the next argument.
    bool taken = false;
    for (const auto& option : kTextOptions) {
      if (arg != option.name) continue;
      const char* v = value(option.name);
      if (!v) return false;
      *option.value = v;
      taken = true;
      break;
    }
    if (taken) continue;
    // An argument beginning with two dashes is not taken as the link: in "--open --verbose" the
    // link stays empty and --verbose is read next as an option.
    if (arg == "--open") {
      // A launcher with no link to give (the game started from the menu) drops its placeholder
      // and leaves "--open" last.
      if (i + 1 < argc && std::string(argv[i + 1]).rfind("--", 0) != 0) options.link = argv[++i];
    } else if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--frames") {
      const char* v = value("--frames");
      if (!v) return false;
      // Negative counts are refused, which leaves a negative value free to mean that no count was
      // given.
      if (!ParseWhole(v, options.frames) || options.frames < 0) {
        std::fprintf(stderr, "creasely: --frames takes a whole number, not '%s'\n", v);
        return false;
      }
    } else if (arg == "--press") {
      const char* v = value("--press");
      if (!v) return false;
      ScriptedPress press;
      if (!ParsePress(v, press)) {
        std::fprintf(stderr, "creasely: --press takes X,Y@FRAME (world units, frame from 1), not '%s'\n", v);
        return false;
      }
      options.presses.push_back(press);
    } else if (arg == "--tap") {
      const char* v = value("--tap");
      if (!v) return false;
      ScriptedPress press;
      if (!ParsePress(v, press)) {
        std::fprintf(stderr, "creasely: --tap takes X,Y@FRAME (window pixels, frame from 1), not '%s'\n", v);
        return false;
      }
      // The text has the same form as a --press; this flag makes the point a window position,
      // which is then delivered without going through the camera.
      press.onScreen = true;
      options.presses.push_back(press);
    } else if (arg == "--drag") {
      const char* v = value("--drag");
      if (!v) return false;
      const std::string text = v;
      const size_t colon = text.find(':'), at = text.find('@');
      ScriptedPress from, to;
      // Splits one drag into two presses that share the frame: "10,20:30,40@5" becomes "10,20@5"
      // and "30,40@5". Only the point of the second is kept, as the place of release.
      if (colon == std::string::npos || at == std::string::npos || at < colon ||
          !ParsePress(text.substr(0, colon) + text.substr(at), from) ||
          !ParsePress(text.substr(colon + 1), to)) {
        std::fprintf(stderr, "creasely: --drag takes X,Y:U,V@FRAME (window pixels, frame from 1), not '%s'\n",
                     v);
        return false;
      }
      from.onScreen = true;
      from.isDrag = true;
      from.to = to.world;
      options.presses.push_back(from);
    } else if (arg == "--size") {
      const char* v = value("--size");
      if (!v) return false;
      int w = 0, h = 0;
      char tail = 0;
      // The extra %c catches anything after the height: "540x960" converts two fields, "540x960px"
      // three, and only exactly two pass.
      if (std::sscanf(v, "%dx%d%c", &w, &h, &tail) != 2 || w < 1 || h < 1 || w > 16384 || h > 16384) {
        std::fprintf(stderr, "creasely: --size takes WIDTHxHEIGHT, not '%s'\n", v);
        return false;
      }
      options.width = w;
      options.height = h;
    } else if (arg == "--sample") {
      options.sample = true;
    } else if (arg == "--verbose") {
      options.verbose = true;
    } else if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else {
      std::fprintf(stderr, "creasely: unknown option '%s' (try --help)\n", arg.c_str());
      return false;
    }
  }
  // Each term counts as 0 or 1, so --level with --sample gives 2 and is refused. An --open without
  // a link leaves its term at 0.
  if (!options.level.empty() + !options.link.empty() + options.sample > 1) {
    std::fprintf(stderr, "creasely: --level, --open and --sample each choose what opens: give one\n");
    return false;
  }
  if (options.headless && !options.screenshot.empty()) {
    std::fprintf(stderr, "creasely: --headless and --screenshot cannot be combined\n");
    return false;
  }
  // Taps and drags sit in the same list, so this check covers them as well; a normal window run
  // does not deliver scripted presses.
  if (!options.presses.empty() && options.screenshot.empty() && !options.headless) {
    std::fprintf(stderr, "creasely: --press needs --screenshot or --headless\n");
    return false;
  }
  return true;
}

}  // namespace app
