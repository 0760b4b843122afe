/*
 * Derives what a screen reader needs from the live scene. AccessibleControls turns the key focus's
 * targets into labelled rectangles, and PressAccessibleControl feeds a tap on one back through the
 * normal input. Announcer::Poll compares the scene with what it kept from the previous poll and
 * returns the differences as lines, so one Announcer has to be kept from poll to poll.
 */
#include "app/accessible_screen.h"

#include <algorithm>
#include <map>

#include "engine/button.h"
#include "engine/game_object.h"
#include "engine/key_focus.h"
#include "engine/text.h"
#include "engine/world.h"
#include "fold/game_controller.h"
#include "level/game_manager.h"
#include "locale/language.h"

namespace app {
namespace {

// Icon controls by object name: what each does.
const std::map<std::string, TextKey>& IconNames() {
  static const std::map<std::string, TextKey> names = {
      {"Sound Button", TextKey::A11ySound},
      {"Music Button", TextKey::MusicTab},
      {"Haptics Button", TextKey::A11yHaptics},
      {"Hint Button", TextKey::A11yHint},
      {"Skip Button", TextKey::SkipAction},
      {"Settings Button", TextKey::SettingsTitle},
      {"Shop Button", TextKey::ShopTitle},
      {"Prev", TextKey::A11yPrevTrack},
      {"Next", TextKey::A11yNextTrack},
      {"Close", TextKey::A11yClose},
      {"Preview", TextKey::A11yPreview},
      {"Editor Previous Picture", TextKey::A11yPrevPicture},
      {"Editor Next Picture", TextKey::A11yNextPicture},
  };
  return names;
}

// The popups, panels and offers whose opening is announced, by the name of their root.
constexpr const char* kAnnouncedPanels[] = {
    "Popup Skip Level", "Popup Rate",      "Popup No Internet", "Popup Warning", "Popup Settings",
    "Shop Dialog",      "New Music Panel", "New Themes Panel",  "Popup Credits", "Editor My Levels Panel"};

// What goes between two texts read as one line: a full stop, unless the first ends a sentence.
std::string Joiner(const std::string& before) {
  // Nothing goes before the first text. After that, "Paused" followed by "Resume" reads "Paused.
  // Resume", while "Sure?" is followed by a space alone.
  if (before.empty()) return "";
  for (const char* end : {".", "!", "?", ":", "\u3002", "\uFF01", "\uFF1F"}) {
    const std::string e = end;
    if (before.size() >= e.size() && before.compare(before.size() - e.size(), e.size(), e) == 0) return " ";
  }
  return ". ";
}

// The texts under an object, in tree order, as one line.
std::string TextsUnder(const eng::GameObject& object) {
  std::string out;
  // The lambda is handed itself as an argument because it cannot name itself to recurse.
  const auto visit = [&](const auto& self, const eng::GameObject& o) -> void {
    // An inactive object drops its whole subtree, whereas a disabled or empty text loses only its
    // own line and its children are still read.
    if (!o.activeInHierarchy()) return;
    if (const auto* text = o.GetComponent<eng::Text>(); text && text->enabled() && !text->text.empty()) {
      std::string line = text->text;
      std::replace(line.begin(), line.end(), '\n', ' ');
      out += Joiner(out) + line;
    }
    for (const eng::GameObject* child : o.children()) self(self, *child);
  };
  visit(visit, object);
  return out;
}

// The order matters: the icon table wins over any text under the button, and the bare object name
// is the last resort.
std::string LabelOf(const eng::GameObject& button) {
  const std::string& name = button.name();
  if (const auto it = IconNames().find(name); it != IconNames().end()) return Tr(it->second);
  // "Star 3" passes 3, read from the character after the space.
  if (name.rfind("Star ", 0) == 0) return Tr(TextKey::A11yStars, std::atoi(name.c_str() + 5));
  // A button with words of its own (a pill, a language, a track card's name).
  std::string own = TextsUnder(button);
  if (!own.empty()) return own;
  // "Theme2" becomes the word for the themes tab, a space and "2".
  if (name.rfind("Theme", 0) == 0) return Tr(TextKey::ThemesTab) + " " + name.substr(5);
  return name;
}

}  // namespace

std::vector<AccessibleControl> AccessibleControls(const eng::World& world) {
  std::vector<AccessibleControl> out;
  for (const eng::KeyFocus::Target& t : world.keyFocus().ButtonTargets(world)) {
    // A target whose object no longer resolves is left out, so each listed control had a live
    // object when the list was made.
    const eng::GameObject* object = world.ResolveObject(t.object);
    if (!object) continue;
    out.push_back({t.object, LabelOf(*object), t.rect});
  }
  return out;
}

void PressAccessibleControl(eng::World& world, const AccessibleControl& control) {
  // The rectangle is the one recorded when the control was listed, so an old list presses whatever
  // has since moved to that point.
  const glm::vec2 at = control.rect.center();
  world.input().PointerDown(at);
  world.input().PointerUp(at);
}

std::vector<std::string> Announcer::Poll(const eng::World& world) {
  std::vector<std::string> lines;
  const GameManager* manager = world.FindObjectOfType<GameManager>();
  const std::string level =
      manager && manager->levelLabel.get() ? manager->levelLabel.get()->text : std::string();
  if (!level.empty() && level != level_) lines.push_back(level);
  // An empty label is stored too, so the same level is spoken again once its label comes back.
  level_ = level;
  const GameController* controller = manager ? manager->Controller() : nullptr;
  const size_t folds = controller ? controller->HistorySize() : 0;
  const bool passed = controller && controller->IsPassed();
  // Only the direction counts: going from 1 fold to 3 between two polls gives one line. The
  // winning fold is announced as solved, not as a fold.
  if (controller && !passed && folds > folds_) lines.push_back(Tr(TextKey::SpokenFolded));
  if (controller && !passed && folds < folds_ && folds_ > 0) lines.push_back(Tr(TextKey::SpokenUnfolded));
  if (passed && !passed_) lines.push_back(Tr(TextKey::SpokenSolved));
  folds_ = folds;
  passed_ = passed;
  std::vector<std::string> open;
  for (const char* name : kAnnouncedPanels) {
    const eng::GameObject* panel = world.Find(name);
    if (!panel || !panel->activeInHierarchy()) continue;
    // Recorded even if the panel has no text to say. Closed panels drop out of the list, so
    // reopening one announces it again.
    open.push_back(name);
    if (std::find(open_.begin(), open_.end(), name) == open_.end()) {
      const std::string said = TextsUnder(*panel);
      if (!said.empty()) lines.push_back(said);
    }
  }
  open_ = std::move(open);
  return lines;
}

}  // namespace app
