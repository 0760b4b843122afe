// ThemesManager: the game screen's background picture, the theme in use. It lives on the scene
// object named "Game Manager".
//
//   ThemesManager& themes = gameManager.AddComponent<ThemesManager>();
//   themes.background = backgroundImage;     // the screen's background UI image
//   themes.backgrounds = {theme0, ...};       // entry i is theme i's picture
//   ...                                       // at start: the recorded theme is shown
//   themes.ChangeThemes(2);                   // shows theme 2 and records it
//   themes.label = levelLabel;                // text drawn on the background: its colour
//   themes.labelColors = {ink, ..., light};   // follows the theme (entry i for theme i)
//
// ChangeThemes records the choice: "CurrentThemesIndex" and the single Selected status among the
// theme status keys (the theme before it becomes Unlocked; other statuses are left alone).
// A recorded index outside the list (a damaged store) shows theme 0, with one warning; an index
// outside the list passed to ChangeThemes is refused with a warning and changes nothing.
#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/sprite.h"

namespace eng {
class Image;
class Text;
}  // namespace eng

class ShopWidgets;
struct ShopUi;
struct ShopUiDef;

class ThemesManager : public eng::ComponentOf<ThemesManager> {
 public:
  eng::Ref<eng::Image> background;
  std::vector<eng::SpritePtr> backgrounds;
  eng::Ref<eng::Text> label;
  std::vector<glm::vec4> labelColors;  // a theme without an entry leaves the label's colour

  void ChangeThemes(int index);
  int CurrentBackgroundIndex() const { return _currentBackgroundIndex; }

  void VisitRefs(eng::RefVisitor& visitor) override {
    visitor.Visit(background);
    visitor.Visit(label);
  }

 protected:
  void Start() override;

 private:
  void Show(int index);

  int _currentBackgroundIndex = 0;
};

// The behind-world canvas with the background picture, and the ThemesManager on "Game Manager"
// that shows the theme in use there.
void BuildThemeBackground(ShopWidgets& ui, const ShopUiDef& def, ShopUi& out);
