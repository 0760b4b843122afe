// Every text of every language in its box on a phone 360 x 640: the game screen, each popup,
// the shop's two pages and the two offers, at the three text sizes. At 100 % each text fits its
// rect at 80 % of its size or more; at every size no two texts of a screen ink over each other.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/game_fixture.h"
#include "engine/font_atlas.h"
#include "engine/text.h"
#include "level/popup_rate.h"
#include "level/popup_skip_level.h"
#include "locale/language.h"
#include "settings/player_options.h"
#include "settings/popup_warning.h"
#include "settings/settings_popup.h"
#include "shop/new_music_panel.h"
#include "shop/new_themes_panel.h"
#include "shop/shop_menu.h"

namespace {

using game_test::Game;

struct DrawnText {
  std::string object;
  std::string text;
  eng::Rect box;  // screen pixels
  eng::Rect ink;  // the glyphs' extent as drawn
  float wanted = 0.0f;
  float drawn = 0.0f;
};

bool Under(const eng::GameObject* object, const eng::GameObject* root) {
  for (; object; object = object->parent()) {
    if (object == root) return true;
  }
  return false;
}

// The texts drawn under `root` (everything when null), as the UI draw list lays them out.
std::vector<DrawnText> TextsUnder(eng::World& world, const eng::GameObject* root) {
  std::vector<DrawnText> out;
  const eng::FontAtlas* font = eng::DefaultFont();
  if (!font) return out;
  const eng::UiSystem& ui = world.ui();
  ui.Walk([&](const eng::UiNode& node) {
    if (!node.rectTransform || node.canvas->behindWorld || !(node.alpha > 0.0f)) return;
    if (root && !Under(node.object, root)) return;
    const auto* text = node.object->GetComponent<eng::Text>();
    if (!text || !text->enabled() || text->text.empty() || !(text->color.a > 0.0f)) return;
    DrawnText d;
    d.object = node.object->name();
    d.box = ui.CanvasToScreen(*node.canvas, node.placement.DrawnRect());
    d.wanted =
        text->fontSize * eng::TextScale() * ui.ScaleFactor(*node.canvas) * std::fabs(node.placement.scale.y);
    const eng::LaidText laid = eng::LayOutText(*font, *text, d.wanted, d.box.size());
    d.text = laid.text;
    d.drawn = laid.pixels;
    const std::vector<eng::GlyphQuad> quads = font->Layout(d.text, d.drawn, d.box, text->alignment);
    if (quads.empty()) return;
    d.ink = quads.front().rect;
    for (const eng::GlyphQuad& q : quads) {
      d.ink.min = glm::min(d.ink.min, q.rect.min);
      d.ink.max = glm::max(d.ink.max, q.rect.max);
    }
    out.push_back(d);
  });
  return out;
}

float OverlapArea(const eng::Rect& a, const eng::Rect& b) {
  const glm::vec2 lo = glm::max(a.min, b.min), hi = glm::min(a.max, b.max);
  return std::max(0.0f, hi.x - lo.x) * std::max(0.0f, hi.y - lo.y);
}

struct Screen {
  const char* name;
  // Opens the screen; returns its root (null: the whole game screen).
  std::function<const eng::GameObject*(Game&)> open;
};

eng::Button* ButtonNamed(Game& game, const char* name) {
  eng::GameObject* object = game.Find(name);
  return object ? object->GetComponent<eng::Button>() : nullptr;
}

const eng::GameObject* Activate(eng::Component* c) {
  if (!c) return nullptr;
  c->gameObject().SetActive(true);
  return &c->gameObject();
}

const std::vector<Screen>& Screens() {
  static const std::vector<Screen> screens = {
      {"game", [](Game&) -> const eng::GameObject* { return nullptr; }},
      {"skip popup", [](Game& g) { return Activate(g.Get<PopupSkipLevel>()); }},
      {"rating popup", [](Game& g) { return Activate(g.Get<PopupRate>()); }},
      {"no internet popup",
       [](Game& g) -> const eng::GameObject* {
         g.reachability.SetReachable(false);  // the level manager opens it
         g.Run(2);
         return g.manager()->popupNoInternet.get();
       }},
      {"warning popup",
       [](Game& g) {
         PopupWarning* warning = g.Get<PopupWarning>();
         if (warning) warning->SetWarningText(Tr(TextKey::NoVideoReward));
         return Activate(warning);
       }},
      {"settings popup",
       [](Game& g) -> const eng::GameObject* {
         SettingsPopup* settings = g.Get<SettingsPopup>();
         if (!settings) return nullptr;
         settings->Open();
         return &settings->gameObject();
       }},
      {"shop, music",
       [](Game& g) -> const eng::GameObject* {
         if (eng::Button* shop = ButtonNamed(g, "Shop Button")) g.Tap(*shop);
         g.Run(40);
         ShopMenu* menu = g.Get<ShopMenu>();
         return menu ? &menu->gameObject() : nullptr;
       }},
      {"shop, themes",
       [](Game& g) -> const eng::GameObject* {
         if (eng::Button* shop = ButtonNamed(g, "Shop Button")) g.Tap(*shop);
         g.Run(40);
         if (eng::Button* tab = ButtonNamed(g, "Themes Tab")) g.Tap(*tab);
         g.Run(2);
         ShopMenu* menu = g.Get<ShopMenu>();
         return menu ? &menu->gameObject() : nullptr;
       }},
      {"track offer", [](Game& g) { return Activate(g.Get<NewMusicPanel>()); }},
      {"theme offer", [](Game& g) { return Activate(g.Get<NewThemesPanel>()); }},
  };
  return screens;
}

// A one-line text may shrink a little to hold a longer translation (a title in German, a
// language's name on its button); shrinking beyond this is a layout that needs changing.
constexpr float kShrinkFloor = 0.8f;

class TextLayout : public ::testing::TestWithParam<int> {};

TEST_P(TextLayout, EveryTextOfEveryLanguageHoldsItsBoxWithoutOverlap) {
  const int percent = GetParam();
  for (const LanguageInfo& language : AllLanguages()) {
    for (const Screen& screen : Screens()) {
      SCOPED_TRACE(std::string(language.code) + ", " + screen.name + ", " + std::to_string(percent) + " %");
      eng::MemoryPreferences prefs;
      prefs.SetString(PlayerOptions::LANGUAGE_KEY, language.code);
      prefs.SetInt(PlayerOptions::TEXT_SIZE_KEY, percent);
      Game game(prefs, game_test::kContent, [](app::GameComposition& c) { c.startServices = false; });
      game.world().camera().screenWidth = 360;
      game.world().camera().screenHeight = 640;
      ASSERT_TRUE(game.RunUntilPlaying());
      ASSERT_EQ(CurrentLanguage(), language.language);
      const eng::GameObject* root = screen.open(game);
      if (std::string(screen.name) != "game") {
        ASSERT_NE(root, nullptr) << "the screen opened";
      }
      game.Run(1);
      const std::vector<DrawnText> texts = TextsUnder(game.world(), root);
      ASSERT_FALSE(texts.empty());
      for (const DrawnText& t : texts) {
        if (percent == 100) {
          EXPECT_GE(t.drawn, t.wanted * kShrinkFloor)
              << t.object << " \"" << t.text << "\" is too large for its box";
        } else {
          // Where a larger text does not fit it shrinks, but never below what 100 % allows.
          EXPECT_GE(t.drawn, t.wanted * 100.0f / static_cast<float>(percent) * kShrinkFloor)
              << t.object << " \"" << t.text << "\" is drawn smaller than at 100 %";
        }
        EXPECT_GE(t.ink.min.x, t.box.min.x - 1.0f)
            << t.object << " \"" << t.text << "\" spills out of its box";
        EXPECT_LE(t.ink.max.x, t.box.max.x + 1.0f)
            << t.object << " \"" << t.text << "\" spills out of its box";
      }
      for (size_t i = 0; i < texts.size(); ++i) {
        for (size_t j = i + 1; j < texts.size(); ++j) {
          EXPECT_LT(OverlapArea(texts[i].ink, texts[j].ink), 1.0f)
              << "\"" << texts[i].text << "\" (" << texts[i].object << ") inks over \"" << texts[j].text
              << "\" (" << texts[j].object << ")";
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(TextSizes, TextLayout, ::testing::Values(100, 125, 150),
                         [](const ::testing::TestParamInfo<int>& p) {
                           return "percent_" + std::to_string(p.param);
                         });

}  // namespace
