/*
 * Keeps the process's one font atlas in a function-local static and builds it lazily. Setting
 * fonts stores the new list, drops the old atlas and raises the generation; the next DefaultFont
 * call does the loading.
 */
#include "engine/default_font.h"

#include <memory>
#include <utility>

#include "engine/font_atlas.h"

namespace eng {
namespace {
struct DefaultFontState {
  std::vector<std::string> paths{kDefaultFontPath};
  std::vector<uint32_t> codepoints;
  std::unique_ptr<FontAtlas> atlas;
  bool tried = false;
  uint64_t generation = 1;
};
DefaultFontState& DefaultState() {
  static DefaultFontState state;
  return state;
}
}  // namespace

const FontAtlas* DefaultFont() {
  DefaultFontState& state = DefaultState();
  if (!state.tried) {
    state.tried = true;  // one attempt: a missing font logs once, not every frame
    state.atlas = FontAtlas::LoadFiles(state.paths, state.codepoints);
  }
  return state.atlas.get();
}

void SetDefaultFontPath(std::string path) {
  SetDefaultFonts({std::move(path)}, {});
}

void SetDefaultFonts(std::vector<std::string> paths, std::vector<uint32_t> codepoints) {
  DefaultFontState& state = DefaultState();
  state.paths = std::move(paths);
  state.codepoints = std::move(codepoints);
  state.atlas.reset();
  // Without this the dropped atlas would stay null, because DefaultFont loads only while tried is
  // false.
  state.tried = false;
  ++state.generation;
}

uint64_t DefaultFontGeneration() {
  return DefaultState().generation;
}

}  // namespace eng
