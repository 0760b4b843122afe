/*
 * Lets a page script query and drive the running game through window.creaselyTest. Its entries
 * call exported C functions, which look up the current world afresh or go to the preferences and
 * host services, so no state is kept here between calls and a missing world gives an empty answer.
 * Positions leave C++ in canvas pixels and become page coordinates in JavaScript; strings leave as
 * malloc copies that JavaScript frees. FindPressPoint does the one real search, for a spot where a
 * part would win the press.
 */
#include "platform/web/web_test_hooks.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include <emscripten/emscripten.h>
#include <nlohmann/json.hpp>

#include "engine/game_object.h"
#include "engine/hit_area.h"
#include "engine/sprite.h"
#include "engine/world.h"
#include "engine/image.h"
#include "engine/text.h"
#include "engine/ui.h"
#include "fold/game_controller.h"
#include "level/edge_samples.h"
#include "level/game_manager.h"
#include "settings/music_manager.h"
#include "engine/preferences.h"
#include "host/open_url.h"
#include "host/reachability.h"

namespace {

// Loops run from 1 to 14, so a part is probed at 14 x 14 = 196 points.
constexpr int kSamplesPerSide = 15;

// The sort the press dispatch ranks hit areas by: an area without a sprite ranks below all.
eng::SortKey RankOf(const eng::PolygonHitArea& area) {
  const eng::SpriteRenderer* sprite = area.gameObject().GetComponent<eng::SpriteRenderer>();
  return sprite ? sprite->sortKey() : eng::SortKey{-1, 0};
}

EM_JS(void, creasely_install_test_hooks, (), {
  function withText(text, use) {
    // lengthBytesUTF8 leaves out the terminating NUL, hence the extra byte: "é" is two bytes and
    // needs three.
    var size = lengthBytesUTF8(text) + 1;
    var p = _malloc(size);
    stringToUTF8(text, p, size);
    // The copy is freed even when the call throws, so the pointer is good only inside the callback
    // and the C side must not keep it.
    try { return use(p); } finally { _free(p); }
  }
  window.creaselyTest = {
    pressPoint: function(partId) {
      // Room for two 4-byte floats. HEAPF32 is indexed by float, not by byte, so address 1000 is
      // read at index 250. Both are read before the free, and mean something only when the call
      // reports success.
      var out = _malloc(8);
      var found = withText(partId, function(name) { return _creasely_test_press_point(name, out); });
      var x = HEAPF32[out >> 2], y = HEAPF32[(out >> 2) + 1];
      _free(out);
      if (!found) return null;
      var canvas = document.querySelector("#canvas");
      var r = canvas.getBoundingClientRect();
      // Scales drawable pixels to the CSS pixels that page input events use: on a canvas 1170
      // pixels wide shown 390 wide, x = 585 becomes left + 195.
      return { x: r.left + x * r.width / canvas.width, y: r.top + y * r.height / canvas.height };
    },
    levelPassed: function() { return _creasely_test_level_passed() !== 0; },
    ready: function() { return _creasely_test_ready() !== 0; },
    online: function() { return _creasely_test_online() !== 0; },
    setInt: function(key, value) { withText(key, function(k) { _creasely_test_set_int(k, value); }); },
    getInt: function(key, fallback) { return withText(key, function(k) { return _creasely_test_get_int(k, fallback); }); },
    openUrl: function(address) { return withText(address, function(a) { return _creasely_test_open_url(a) !== 0; }); },
    uiPoint: function(name) {
      var out = _malloc(8);
      var found = withText(name, function(n) { return _creasely_test_ui_point(n, out); });
      var x = HEAPF32[out >> 2], y = HEAPF32[(out >> 2) + 1];
      _free(out);
      if (!found) return null;
      var canvas = document.querySelector("#canvas");
      var r = canvas.getBoundingClientRect();
      return { x: r.left + x * r.width / canvas.width, y: r.top + y * r.height / canvas.height };
    },
    text: function(name) {
      var p = withText(name, function(n) { return _creasely_test_text(n); });
      // A null pointer arrives as 0 and becomes null, while an object showing empty text has a
      // valid pointer and gives "", so the two stay distinct.
      if (!p) return null;
      var t = UTF8ToString(p);
      _free(p);
      return t;
    },
    picture: function(name) {
      var p = withText(name, function(n) { return _creasely_test_picture(n); });
      if (!p) return null;
      var t = UTF8ToString(p);
      _free(p);
      return t;
    },
    active: function(name) { return withText(name, function(n) { return _creasely_test_active(n) !== 0; }); },
    level: function() { return _creasely_test_level(); },
    template: function() { return _creasely_test_template(); },
    ending: function() { return _creasely_test_ending() !== 0; },
    track: function() { return _creasely_test_track(); },
    trackPlaying: function() { return _creasely_test_track_playing() !== 0; },
    edges: function() {
      // No null check is needed as for text and picture: without a controller the C side still
      // returns a copy, holding an empty array.
      var p = _creasely_test_edges();
      var t = UTF8ToString(p);
      _free(p);
      return JSON.parse(t);
    }
  };
});

}  // namespace

extern "C" {

// The screen pixel (canvas drawable pixels) of a press point for the part, in out[0..1].
EMSCRIPTEN_KEEPALIVE int creasely_test_press_point(const char* partId, float* out) {
  const eng::World* world = eng::World::Current();
  if (!world) return 0;
  // On failure `out` is left unwritten, so the caller must test the result before reading it.
  const std::optional<glm::vec2> point = web::FindPressPoint(*world, partId);
  if (!point) return 0;
  const glm::vec2 screen = world->camera().WorldToScreen(*point);
  out[0] = screen.x;
  out[1] = screen.y;
  return 1;
}

EMSCRIPTEN_KEEPALIVE int creasely_test_level_passed() {
  const eng::World* world = eng::World::Current();
  // No world and no controller both read as "not passed", so a script can ask this while the game
  // is still starting.
  const GameController* controller = world ? world->FindObjectOfType<GameController>() : nullptr;
  return controller && controller->IsPassed() ? 1 : 0;
}

// The controller's gate is open: no fold or unfold is running, so a press would be taken.
EMSCRIPTEN_KEEPALIVE int creasely_test_ready() {
  const eng::World* world = eng::World::Current();
  const GameController* controller = world ? world->FindObjectOfType<GameController>() : nullptr;
  return controller && controller->IsCoroutineAllow() ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int creasely_test_online() { return host::CurrentReachability().IsInternetReachable() ? 1 : 0; }

EMSCRIPTEN_KEEPALIVE void creasely_test_set_int(const char* key, int value) { eng::CurrentPreferences().SetInt(key, value); }

EMSCRIPTEN_KEEPALIVE int creasely_test_get_int(const char* key, int fallback) {
  return eng::CurrentPreferences().GetInt(key, fallback);
}

EMSCRIPTEN_KEEPALIVE int creasely_test_open_url(const char* url) { return host::CurrentUrlOpener().OpenUrl(url) ? 1 : 0; }

// The screen pixel (canvas drawable pixels) of the centre of the active interface object.
EMSCRIPTEN_KEEPALIVE int creasely_test_ui_point(const char* name, float* out) {
  const eng::World* world = eng::World::Current();
  if (!world) return 0;
  int found = 0;
  world->ui().Walk([&](const eng::UiNode& node) {
    // The walk is not stopped at a match, so `found` makes the first node of that name win over
    // later duplicates. Nodes without a canvas or rect transform have no place on screen to
    // report.
    if (found || !node.canvas || !node.rectTransform || node.object->name() != name) return;
    const eng::Rect rect = world->ui().CanvasToScreen(*node.canvas, node.placement.DrawnRect());
    const glm::vec2 centre = rect.center();
    out[0] = centre.x;
    out[1] = centre.y;
    found = 1;
  });
  return found;
}

// The text shown by the active object of that name (a copy the caller frees), or null.
EMSCRIPTEN_KEEPALIVE char* creasely_test_text(const char* name) {
  const eng::World* world = eng::World::Current();
  const eng::GameObject* object = world ? world->Find(name) : nullptr;
  const eng::Text* text = object ? object->GetComponent<eng::Text>() : nullptr;
  if (!text) return nullptr;
  // One byte more than size() carries the NUL that c_str() supplies and UTF8ToString stops at. It
  // must come from malloc, since the page releases it with _free.
  char* copy = static_cast<char*>(std::malloc(text->text.size() + 1));
  std::memcpy(copy, text->text.c_str(), text->text.size() + 1);
  return copy;
}

// The texture of the picture the active interface object of that name shows (a copy the caller
// frees), or null.
EMSCRIPTEN_KEEPALIVE char* creasely_test_picture(const char* name) {
  const eng::World* world = eng::World::Current();
  const eng::GameObject* object = world ? world->Find(name) : nullptr;
  const eng::Image* image = object ? object->GetComponent<eng::Image>() : nullptr;
  // An image with no sprite set answers null, the same as no image at all.
  if (!image || !image->sprite) return nullptr;
  const std::string& texture = image->sprite->texture;
  char* copy = static_cast<char*>(std::malloc(texture.size() + 1));
  std::memcpy(copy, texture.c_str(), texture.size() + 1);
  return copy;
}

EMSCRIPTEN_KEEPALIVE int creasely_test_active(const char* name) {
  const eng::World* world = eng::World::Current();
  return world && world->Find(name) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int creasely_test_level() {
  const eng::World* world = eng::World::Current();
  const GameManager* manager = world ? world->FindObjectOfType<GameManager>() : nullptr;
  // 0 stands for no world or no game manager.
  return manager ? manager->CurrentLevel() : 0;
}

// The template number the level in play was built from (0 when none was).
EMSCRIPTEN_KEEPALIVE int creasely_test_template() {
  const eng::World* world = eng::World::Current();
  const GameManager* manager = world ? world->FindObjectOfType<GameManager>() : nullptr;
  // The level is checked first, so a template number is reported only while a level exists.
  return manager && manager->Level() ? manager->TemplateNumber() : 0;
}

EMSCRIPTEN_KEEPALIVE int creasely_test_ending() {
  const eng::World* world = eng::World::Current();
  const GameManager* manager = world ? world->FindObjectOfType<GameManager>() : nullptr;
  return manager && manager->IsEnding() ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int creasely_test_track() {
  const eng::World* world = eng::World::Current();
  const MusicManager* music = world ? world->FindObjectOfType<MusicManager>() : nullptr;
  // -1 marks a missing music manager, so that it cannot be mistaken for the clip at index 0.
  return music ? music->CurrentClipIndex() : -1;
}

EMSCRIPTEN_KEEPALIVE int creasely_test_track_playing() {
  const eng::World* world = eng::World::Current();
  const MusicManager* music = world ? world->FindObjectOfType<MusicManager>() : nullptr;
  // Judged by whether the music source has a clip path, not by a separate playing flag.
  return music && !music->SourceClipPath().empty() ? 1 : 0;
}

// The samples of the visible edge lines as a JSON array (a copy the caller frees).
EMSCRIPTEN_KEEPALIVE char* creasely_test_edges() {
  const eng::World* world = eng::World::Current();
  const GameController* controller = world ? world->FindObjectOfType<GameController>() : nullptr;
  // Made an array explicitly: a default json value would dump as "null", not "[]", when there are
  // no samples.
  nlohmann::json samples = nlohmann::json::array();
  if (controller) {
    // A non-null controller was found through the world, so `world` needs no check of its own
    // here.
    for (const levels::EdgeSample& s : levels::SampleVisibleEdges(*controller, world->camera())) {
      samples.push_back({{"line", s.line}, {"x", s.middle.x}, {"y", s.middle.y}, {"inX", s.inward.x},
                         {"inY", s.inward.y}, {"width", s.width}, {"background", s.besideBackground}});
    }
  }
  const std::string text = samples.dump();
  char* copy = static_cast<char*>(std::malloc(text.size() + 1));
  std::memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

}  // extern "C"

namespace web {

// The exported functions look up the world when called, so this can run before one exists. Calling
// it again replaces window.creaselyTest with an equal object.
void InstallTestHooks() { creasely_install_test_hooks(); }

// Samples a grid over the part's bounding box, keeps the points inside its outline that no other
// enabled hit area of equal or higher rank covers, and returns the one nearest the box's centre in
// world space. Gives nullopt when the part has no hit area or no sample qualifies, which can also
// happen when the free sliver is narrower than the grid step.
std::optional<glm::vec2> FindPressPoint(const eng::World& world, std::string_view partId) {
  const std::string name = "Part " + std::string(partId);
  const eng::GameObject* part = world.Find(name);
  const eng::PolygonHitArea* target = part ? part->GetComponent<eng::PolygonHitArea>() : nullptr;
  if (!target) return std::nullopt;
  // Gathered once for all samples. The list can hold the target itself, which the loop below
  // skips.
  const std::vector<eng::PolygonHitArea*> areas = world.FindObjectsOfType<eng::PolygonHitArea>();
  const eng::Bounds bounds = target->WorldBounds();
  const glm::vec2 centre{bounds.center()};
  std::optional<glm::vec2> best;
  float bestDistance = 0.0f;
  // A grid over the part's box, edges left out: a point on an outline is a coin toss.
  for (int i = 1; i < kSamplesPerSide; ++i) {
    for (int j = 1; j < kSamplesPerSide; ++j) {
      // The fractions run from 1/15 to 14/15: across a box from 0 to 3 the samples go from 0.2 to
      // 2.8.
      const float u = static_cast<float>(i) / kSamplesPerSide, v = static_cast<float>(j) / kSamplesPerSide;
      const glm::vec2 p{bounds.min.x + u * (bounds.max.x - bounds.min.x), bounds.min.y + v * (bounds.max.y - bounds.min.y)};
      // The box is larger than any outline that does not fill it, so a sample may miss the part.
      if (!target->ContainsWorldPoint(p)) continue;
      bool covered = false;
      for (const eng::PolygonHitArea* other : areas) {
        // Equal ranks are decided by creation order, which the dispatch sees and this does not:
        // such a point is not taken.
        if (other != target && other->enabled() && other->ContainsWorldPoint(p) && RankOf(*target) <= RankOf(*other)) {
          covered = true;
          break;
        }
      }
      if (covered) continue;
      // The squared distance orders points just as the distance does, without a square root. No
      // sample falls on the centre itself, as 7/15 and 8/15 lie on either side of one half.
      const float distance = glm::dot(p - centre, p - centre);
      // Testing `best` first lets the opening candidate in whatever bestDistance holds. The strict
      // comparison keeps the earlier point on a tie.
      if (!best || distance < bestDistance) {
        best = p;
        bestDistance = distance;
      }
    }
  }
  return best;
}

}  // namespace web
