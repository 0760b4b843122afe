// A popup's title never runs under its close control, in any language, on a phone 360 x 640:
// measured on the title's glyphs as the UI draw list lays them out and the control's drawn disc.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/game_fixture.h"
#include "engine/font_atlas.h"
#include "engine/render_list.h"
#include "engine/text.h"
#include "level/popup_rate.h"
#include "level/popup_skip_level.h"
#include "locale/language.h"
#include "settings/player_options.h"
#include "settings/popup_warning.h"
#include "settings/settings_popup.h"

namespace {

using game_test::Game;

// One popup to check: a name for the failure trace and the way to open it in a running game. A
// null root means the game has no such popup, which fails the test.
struct Opened {
  const char* name;
  std::function<eng::GameObject*(Game&)> open;  // the popup's root
};

// Shows a popup by switching its object on directly, without the play that would normally lead to
// it.
template <class T>
eng::GameObject* Activate(Game& game) {
  T* popup = game.Get<T>();
  if (!popup) return nullptr;
  popup->gameObject().SetActive(true);
  return &popup->gameObject();
}

// Built once and shared by every language. Settings goes through its own Open() instead of
// Activate; its lambda names its return type because nullptr and the object pointer would
// otherwise deduce different types.
const std::vector<Opened>& Popups() {
  static const std::vector<Opened> popups = {
      {"rating", [](Game& g) { return Activate<PopupRate>(g); }},
      {"skip", [](Game& g) { return Activate<PopupSkipLevel>(g); }},
      {"warning", [](Game& g) { return Activate<PopupWarning>(g); }},
      {"settings",
       [](Game& g) -> eng::GameObject* {
         SettingsPopup* settings = g.Get<SettingsPopup>();
         if (!settings) return nullptr;
         settings->Open();
         return &settings->gameObject();
       }},
  };
  return popups;
}

// Finds what was drawn for a control by kind and place: both corners must lie within half a pixel
// on each axis, so a left edge expected at 10.0 matches 10.4 but not 10.6. The first match wins,
// and the pointer refers into the list, so it must be used before another frame is run.
const eng::UiDraw* DrawnOver(const eng::RenderList& list, eng::UiDraw::Kind kind, const eng::Rect& at) {
  for (const eng::UiDraw& d : list.ui) {
    if (d.kind == kind && glm::all(glm::lessThanEqual(glm::abs(d.rect.min - at.min), glm::vec2(0.5f))) &&
        glm::all(glm::lessThanEqual(glm::abs(d.rect.max - at.max), glm::vec2(0.5f))))
      return &d;
  }
  return nullptr;
}

TEST(PopupTitle, KeepsClearOfTheCloseControlInEveryLanguage) {
  for (const LanguageInfo& language : AllLanguages()) {
    for (const Opened& popup : Popups()) {
      SCOPED_TRACE(std::string(language.code) + ", " + popup.name);
      eng::MemoryPreferences prefs;
      // The language goes into the preferences before the game is built, so the game starts up in
      // it; each pair of language and popup gets a game of its own.
      prefs.SetString(PlayerOptions::LANGUAGE_KEY, language.code);
      Game game(prefs, game_test::kContent, [](app::GameComposition& c) { c.startServices = false; });
      game.world().camera().screenWidth = 360;
      game.world().camera().screenHeight = 640;
      ASSERT_TRUE(game.RunUntilPlaying());
      eng::GameObject* root = popup.open(game);
      ASSERT_NE(root, nullptr);
      // The popup has to pass through a drawn frame before its title and close control can be
      // found in the render list.
      game.Run(2);
      eng::GameObject* panel = root->FindChild("Panel");
      ASSERT_NE(panel, nullptr);
      const eng::GameObject* title = panel->FindChild("Title");
      const eng::GameObject* close = panel->FindChild("Close");
      ASSERT_NE(title, nullptr);
      if (!close) continue;  // a popup without one has nothing to keep clear of
      const eng::Canvas* canvas = nullptr;
      for (const eng::GameObject* o = panel; o && !canvas; o = o->parent())
        canvas = o->GetComponent<eng::Canvas>();
      ASSERT_NE(canvas, nullptr);
      const eng::UiSystem& ui = game.world().ui();
      const eng::RenderList& list = game.platform().lastPresented();
      const eng::UiDraw* text =
          DrawnOver(list, eng::UiDraw::Kind::Text,
                    ui.CanvasToScreen(*canvas, title->GetComponent<eng::RectTransform>()->CanvasRect()));
      const eng::UiDraw* disc =
          DrawnOver(list, eng::UiDraw::Kind::Image,
                    ui.CanvasToScreen(*canvas, close->GetComponent<eng::RectTransform>()->CanvasRect()));
      ASSERT_NE(text, nullptr) << "the title is drawn";
      ASSERT_NE(disc, nullptr) << "the close control is drawn";
      const eng::FontAtlas* font = eng::DefaultFont();
      ASSERT_NE(font, nullptr);
      // Starting at the left edge of the title's box, this becomes the furthest right edge of any
      // glyph. The maximum is taken over all quads because the last glyph need not be the
      // rightmost once text wraps.
      float inkRight = text->rect.min.x;
      // Lays the text out again with the draw's own size, box and alignment, so the glyphs are
      // measured where they were drawn; the box alone may be wider than the words.
      for (const eng::GlyphQuad& q :
           font->Layout(text->text, text->fontSize, text->rect, static_cast<eng::TextAlign>(text->align)))
        inkRight = std::max(inkRight, q.rect.max.x);
      EXPECT_LE(inkRight, disc->rect.min.x) << "\"" << text->text << "\" runs under the close control";
    }
  }
  // The reset is static and not tied to one Game, so the last language tried is not left set for
  // tests that follow in the same process.
  PlayerOptions::Reset();
}

}  // namespace
