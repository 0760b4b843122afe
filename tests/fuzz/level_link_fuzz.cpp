// Level links, read from any bytes. A refused link must carry a bounded message starting
// "link: "; an accepted one must hold a level within the level file limits whose text, made
// into a link again, reads back the same. And any bytes, made into a link as the game makes
// one, must come back byte for byte (the coder agrees with itself at every length).
#include <string>
#include <string_view>

#include "engine/log.h"
#include "fuzz_check.h"
#include "level/level_link.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  eng::LogCapture quiet;
  const std::string_view input(reinterpret_cast<const char*>(data), size);

  const levels::LevelLinkResult opened = levels::ReadLevelLink(input);
  if (!opened.ok()) {
    FUZZ_CHECK(opened.error.rfind("link: ", 0) == 0);
    FUZZ_CHECK(opened.error.size() <= 400);
  } else {
    FUZZ_CHECK(opened.error.empty());
    FUZZ_CHECK(opened.text.size() <= levels::kMaxLinkLevelBytes);
    const levels::LevelFile& level = *opened.level;
    FUZZ_CHECK(!level.parts.empty() && level.parts.size() <= levels::kMaxParts);
    FUZZ_CHECK(!level.groups.empty() && level.groups.size() <= levels::kMaxGroups);
    const levels::LevelLinkResult again = levels::ReadLevelLink(levels::MakeLevelLink(opened.text));
    FUZZ_CHECK(again.ok() && again.text == opened.text);
  }

  const std::string made = levels::MakeLevelLink(input);
  if (made.size() <= levels::kMaxLinkChars) {
    const levels::LevelLinkResult back = levels::ReadLevelLink(made);
    // The text comes back whether or not it is a level; only a level is accepted.
    FUZZ_CHECK(back.text == input);
    FUZZ_CHECK(back.ok() == levels::ParseLevelFile(input, "link").ok());
  }
  return 0;
}
