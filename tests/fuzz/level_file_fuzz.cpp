// Level files: parse and validate any bytes. A refused file must carry a message naming the
// file; an accepted one must hold only indices that resolve, and must build into a template and
// a running copy of it without fault.
#include <string>
#include <string_view>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/world.h"
#include "fuzz_check.h"
#include "level/level_builder.h"
#include "level/level_file.h"

namespace {

bool InRange(int index, size_t count) {
  return index >= 0 && static_cast<size_t>(index) < count;
}

void CheckAccepted(const levels::LevelFile& level) {
  const size_t parts = level.parts.size();
  FUZZ_CHECK(parts >= 1 && parts <= levels::kMaxParts);
  FUZZ_CHECK(level.lines.size() <= levels::kMaxLines);
  FUZZ_CHECK(!level.groups.empty() && level.groups.size() <= levels::kMaxGroups);
  FUZZ_CHECK(InRange(level.center, parts));
  for (int w : level.win) FUZZ_CHECK(InRange(w, parts));
  for (const levels::PartDef& part : level.parts) {
    FUZZ_CHECK(part.polygon.size() >= 3 && part.polygon.size() <= levels::kMaxPolygonPoints);
  }
  for (const levels::GroupDef& group : level.groups) {
    FUZZ_CHECK(!group.parts.empty());
    FUZZ_CHECK(InRange(group.line, level.lines.size()));
    for (int p : group.parts) FUZZ_CHECK(InRange(p, parts));
    for (int p : group.overlap) FUZZ_CHECK(InRange(p, parts));
    for (int g : group.prev) FUZZ_CHECK(InRange(g, level.groups.size()));
    for (int g : group.next) FUZZ_CHECK(InRange(g, level.groups.size()));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  eng::LogCapture quiet;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const levels::LevelLoadResult loaded = levels::ParseLevelFile(text, "fuzz.json");
  if (!loaded.ok()) {
    FUZZ_CHECK(loaded.error.rfind("'fuzz.json'", 0) == 0);
    return 0;
  }
  CheckAccepted(*loaded.level);

  eng::World world;
  eng::GameObject& dash = levels::BuildDashedLineTemplate(world);
  eng::GameObject& lv = levels::BuildLevelTemplate(world, *loaded.level, "Lv", dash);
  world.Instantiate(lv);
  for (int i = 0; i < 3; ++i) world.Frame(1.0 / 60.0);
  return 0;
}
