// Every text of every language in its box on a phone 360 x 640: the game screen, each popup,
// the shop's two pages, the two offers and the level editor, at the three text sizes; and every
// message the editor can show, in its status line and its verdict. At 100 % each text fits its
// rect at 80 % of its size or more; at every size no two texts of a screen ink over each other.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "app/game_fixture.h"
#include "editor/editor_screen.h"
#include "editor/my_levels.h"
#include "editor/verdict_runner.h"
#include "engine/font_atlas.h"
#include "engine/text.h"
#include "level/daily_puzzle_control.h"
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

// A text as the UI draw list lays it out in its node's box; false when it draws no glyph.
bool Measure(const eng::UiSystem& ui, const eng::UiNode& node, const eng::Text& text, DrawnText& d) {
  const eng::FontAtlas* font = eng::DefaultFont();
  if (!font) return false;
  d.object = node.object->name();
  d.box = ui.CanvasToScreen(*node.canvas, node.placement.DrawnRect());
  d.wanted =
      text.fontSize * eng::TextScale() * ui.ScaleFactor(*node.canvas) * std::fabs(node.placement.scale.y);
  const eng::LaidText laid = eng::LayOutText(*font, text, d.wanted, d.box.size());
  d.text = laid.text;
  d.drawn = laid.pixels;
  const std::vector<eng::GlyphQuad> quads = font->Layout(d.text, d.drawn, d.box, text.alignment);
  if (quads.empty()) return false;
  d.ink = quads.front().rect;
  for (const eng::GlyphQuad& q : quads) {
    d.ink.min = glm::min(d.ink.min, q.rect.min);
    d.ink.max = glm::max(d.ink.max, q.rect.max);
  }
  return true;
}

// The texts drawn under `root` (everything when null), as the UI draw list lays them out.
std::vector<DrawnText> TextsUnder(eng::World& world, const eng::GameObject* root) {
  std::vector<DrawnText> out;
  const eng::UiSystem& ui = world.ui();
  ui.Walk([&](const eng::UiNode& node) {
    if (!node.rectTransform || node.canvas->behindWorld || !(node.alpha > 0.0f)) return;
    if (root && !Under(node.object, root)) return;
    const auto* text = node.object->GetComponent<eng::Text>();
    if (!text || !text->enabled() || text->text.empty() || !(text->color.a > 0.0f)) return;
    DrawnText d;
    if (Measure(ui, node, *text, d)) out.push_back(d);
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

// The level editor opened the way a player opens it, its pictures read.
editor::EditorScreen* OpenEditor(Game& g) {
  if (eng::Button* settings = ButtonNamed(g, "Settings Button")) g.Tap(*settings);
  if (eng::Button* open = ButtonNamed(g, "Editor Button")) g.Tap(*open);
  editor::EditorScreen* screen = g.Get<editor::EditorScreen>();
  if (!screen || g.RunUntil([&] { return screen->model() != nullptr; }, 60) < 0) return nullptr;
  return screen;
}

// The editor's My levels panel, with one saved sheet of two flaps or none.
const eng::GameObject* OpenMyLevels(Game& g, bool withALevel) {
  editor::EditorScreen* screen = OpenEditor(g);
  if (!screen) return nullptr;
  if (withALevel) {
    // One step of the check a frame, so the save lands on the same frame in every run.
    screen->UseVerdictRunner(std::make_unique<editor::SteppedVerdictRunner>(std::chrono::microseconds{0}));
    const eng::Camera& camera = g.world().camera();
    screen->Stroke(camera.WorldToScreen({-3.0f, 2.0f}), camera.WorldToScreen({3.0f, 2.0f}));
    screen->Stroke(camera.WorldToScreen({0.5f, 1.5f}), camera.WorldToScreen({0.5f, 4.0f}));
    screen->Save();  // waits for the sheet's verdict
    if (g.RunUntil([&] { return screen->editingId() != 0; }, 400) < 0) return nullptr;
  }
  screen->ShowMyLevels(true);
  return g.Find("Editor My Levels Panel");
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
      {"daily button, a long streak",
       [](Game& g) -> const eng::GameObject* {
         DailyPuzzleControl* daily = g.Get<DailyPuzzleControl>();
         eng::Text* label = daily ? daily->streakLabel.get() : nullptr;
         if (!label) return nullptr;
         label->text = DailyPuzzleControl::StreakText(365);
         return &daily->gameObject();
       }},
      {"credits popup",
       [](Game& g) -> const eng::GameObject* {
         if (eng::Button* settings = ButtonNamed(g, "Settings Button")) g.Tap(*settings);
         if (eng::Button* credits = ButtonNamed(g, "Credits Button")) g.Tap(*credits);
         return g.Find("Popup Credits");
       }},
      {"editor",
       [](Game& g) -> const eng::GameObject* { return OpenEditor(g) ? g.Find("Editor Canvas") : nullptr; }},
      {"editor, my levels", [](Game& g) { return OpenMyLevels(g, true); }},
      {"editor, no levels yet", [](Game& g) { return OpenMyLevels(g, false); }},
      {"track offer", [](Game& g) { return Activate(g.Get<NewMusicPanel>()); }},
      {"theme offer", [](Game& g) { return Activate(g.Get<NewThemesPanel>()); }},
  };
  return screens;
}

// A one-line text may shrink a little to hold a longer translation (a title in German, a
// language's name on its button); shrinking beyond this is a layout that needs changing.
constexpr float kShrinkFloor = 0.8f;

// One text at `percent`: at 100 % it keeps 80 % of its size or more; a larger size may shrink
// to fit, but never below what 100 % allows; its glyphs stay inside its box.
void ExpectHeld(const DrawnText& t, int percent) {
  if (percent == 100) {
    EXPECT_GE(t.drawn, t.wanted * kShrinkFloor)
        << t.object << " \"" << t.text << "\" is too large for its box";
  } else {
    EXPECT_GE(t.drawn, t.wanted * 100.0f / static_cast<float>(percent) * kShrinkFloor)
        << t.object << " \"" << t.text << "\" is drawn smaller than at 100 %";
  }
  EXPECT_GE(t.ink.min.x, t.box.min.x - 1.0f) << t.object << " \"" << t.text << "\" spills out of its box";
  EXPECT_LE(t.ink.max.x, t.box.max.x + 1.0f) << t.object << " \"" << t.text << "\" spills out of its box";
}

// A store holding the player's language and text size.
eng::MemoryPreferences PlayersChoice(const LanguageInfo& language, int percent) {
  eng::MemoryPreferences prefs;
  prefs.SetString(PlayerOptions::LANGUAGE_KEY, language.code);
  prefs.SetInt(PlayerOptions::TEXT_SIZE_KEY, percent);
  return prefs;
}

void OnAPhone(Game& game) {
  game.world().camera().screenWidth = 360;
  game.world().camera().screenHeight = 640;
}

class TextLayout : public ::testing::TestWithParam<int> {};

TEST_P(TextLayout, EveryTextOfEveryLanguageHoldsItsBoxWithoutOverlap) {
  const int percent = GetParam();
  for (const LanguageInfo& language : AllLanguages()) {
    for (const Screen& screen : Screens()) {
      SCOPED_TRACE(std::string(language.code) + ", " + screen.name + ", " + std::to_string(percent) + " %");
      eng::MemoryPreferences prefs = PlayersChoice(language, percent);
      Game game(prefs, game_test::kContent, [](app::GameComposition& c) { c.startServices = false; });
      OnAPhone(game);
      ASSERT_TRUE(game.RunUntilPlaying());
      ASSERT_EQ(CurrentLanguage(), language.language);
      const eng::GameObject* root = screen.open(game);
      if (std::string(screen.name) != "game") {
        ASSERT_NE(root, nullptr) << "the screen opened";
      }
      game.Run(1);
      const std::vector<DrawnText> texts = TextsUnder(game.world(), root);
      ASSERT_FALSE(texts.empty());
      for (const DrawnText& t : texts) ExpectHeld(t, percent);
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

// Every message of the editor as the player's language words it, the numbers at their widest.
struct EditorMessages {
  std::vector<std::string> status, verdict;
};

EditorMessages EditorMessagesNow() {
  const auto name = [](TextKey key, const char* value) { return TrName(key, value); };
  const auto two = [](TextKey key, int64_t n, const std::string& second) {
    return FillSlot(Tr(key, n), 1, second);
  };
  const std::string eight = FormatNumber(CurrentLanguage(), 8);
  const std::vector<std::string> cutRefusals = {
      Tr(TextKey::EditorCutShort),     Tr(TextKey::EditorMaxFlaps, 8),    Tr(TextKey::EditorCutOffPaper),
      Tr(TextKey::EditorCutAlongFold), Tr(TextKey::EditorCutCrossesFold), Tr(TextKey::EditorCutAcross)};
  const std::vector<std::string> problems = {Tr(TextKey::EditorChoosePicture),
                                             Tr(TextKey::EditorCutTheSheet),
                                             FillSlot(name(TextKey::EditorFoldFirst, "8"), 1, "7"),
                                             Tr(TextKey::EditorPictureNoFit),
                                             Tr(TextKey::CheckNoWin),
                                             Tr(TextKey::CheckTooDeep),
                                             name(TextKey::CheckFlapOnFold, "8"),
                                             name(TextKey::CheckScrap, "8"),
                                             Tr(TextKey::CheckPictureMismatch),
                                             Tr(TextKey::CheckPictureSpills),
                                             Tr(TextKey::CheckPictureSize),
                                             Tr(TextKey::CheckNoOverlap),
                                             Tr(TextKey::CheckOther)};
  EditorMessages m;
  m.status = {Tr(TextKey::EditorHowTo),
              Tr(TextKey::EditorLoading),
              Tr(TextKey::EditorTapHint),
              two(TextKey::EditorFlapOrder, 8, eight),
              Tr(TextKey::EditorCutDone, 1),
              Tr(TextKey::EditorCutDone, 8),
              name(TextKey::EditorNotSaved, Tr(TextKey::EditorLevelsFull, 40).c_str()),
              name(TextKey::EditorNotSaved, Tr(TextKey::EditorTooLarge).c_str()),
              name(TextKey::EditorSaved, "40"),
              name(TextKey::EditorDamaged, "40"),
              Tr(TextKey::EditorSomeDamaged),
              name(TextKey::EditorEditing, "40"),
              name(TextKey::EditorDeleted, "40")};
  for (const std::string& r : cutRefusals) m.status.push_back(name(TextKey::EditorNotCut, r.c_str()));
  m.verdict = {two(TextKey::EditorWinnable, 1, FormatNumber(CurrentLanguage(), 1)),
               two(TextKey::EditorWinnable, 8, FormatNumber(CurrentLanguage(), 40320))};
  for (const std::string& p : problems) {
    m.status.push_back(name(TextKey::EditorNothingToPlay, p.c_str()));
    m.status.push_back(name(TextKey::EditorNotSaved, p.c_str()));
    m.verdict.push_back(p);
    m.verdict.push_back(two(TextKey::EditorWinnableBut, 8, p));
    m.verdict.push_back(name(TextKey::EditorNotWinnable, p.c_str()));
  }
  return m;
}

// The node of the text object named `name`, with its text set to `text` and measured.
bool MeasureAs(eng::World& world, const std::string& name, const std::string& text, DrawnText& d) {
  bool found = false;
  world.ui().Walk([&](const eng::UiNode& node) {
    if (found || !node.rectTransform || node.object->name() != name) return;
    auto* shown = const_cast<eng::GameObject*>(node.object)->GetComponent<eng::Text>();
    if (!shown) return;
    shown->text = text;
    found = Measure(world.ui(), node, *shown, d);
  });
  return found;
}

TEST_P(TextLayout, EveryEditorMessageOfEveryLanguageHoldsTheEditorsLines) {
  const int percent = GetParam();
  for (const LanguageInfo& language : AllLanguages()) {
    SCOPED_TRACE(std::string(language.code) + ", " + std::to_string(percent) + " %");
    eng::MemoryPreferences prefs = PlayersChoice(language, percent);
    Game game(prefs, game_test::kContent, [](app::GameComposition& c) { c.startServices = false; });
    OnAPhone(game);
    ASSERT_TRUE(game.RunUntilPlaying());
    ASSERT_NE(OpenMyLevels(game, true), nullptr);
    editor::EditorScreen* screen = game.Get<editor::EditorScreen>();
    screen->ShowMyLevels(false);
    // The share line as the screen writes it, with a real link.
    screen->ShareSaved(screen->editingId());
    game.Run(1);
    EditorMessages messages = EditorMessagesNow();
    messages.status.push_back(screen->message());
    for (const auto& [box, texts] :
         {std::pair{"Editor Status", &messages.status}, std::pair{"Editor Verdict", &messages.verdict}}) {
      for (const std::string& text : *texts) {
        DrawnText d;
        ASSERT_TRUE(MeasureAs(game.world(), box, text, d)) << box << ": " << text;
        ExpectHeld(d, percent);
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(TextSizes, TextLayout, ::testing::Values(100, 125, 150),
                         [](const ::testing::TestParamInfo<int>& p) {
                           return "percent_" + std::to_string(p.param);
                         });

}  // namespace
