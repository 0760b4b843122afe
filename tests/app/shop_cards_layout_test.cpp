// The shop's cards on phone screens, measured on the render list the game presents: each card's
// controls lie inside its frame with room to spare, the unlock label fits its pill clear of the
// pill's rounded ends in every language at a size that reads, and the themes' thumbnails fill
// their slots (on the cards and on the theme offer) instead of sitting letterboxed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_fixture.h"
#include "engine/font_atlas.h"
#include "engine/image.h"
#include "engine/render_list.h"
#include "engine/text.h"
#include "locale/language.h"
#include "settings/player_options.h"
#include "shop/new_themes_panel.h"
#include "shop/shop_manager.h"
#include "shop/themes.h"
#include "shop/track.h"

namespace {

using game_test::Game;

struct ScreenSize {
  int width;
  int height;
};
constexpr ScreenSize kSizes[] = {{360, 640}, {390, 844}, {1080, 1920}};

// Room between a card's frame and each of its controls, in canvas units (6 px on a 360-wide
// screen): a control closer than this reads as pressed against the frame.
constexpr float kLeastMargin = 16.0f;
// Room between a pill's label and either of its ends, as a share of the pill's height.
constexpr float kLeastLabelEndRoom = 0.2f;
// A label may shrink a little for a longer translation, never below this share of its size.
constexpr float kShrinkFloor = 0.8f;

std::string Describe(const eng::Rect& r) {
  std::ostringstream out;
  out << "(" << r.min.x << ", " << r.min.y << ")-(" << r.max.x << ", " << r.max.y << ")";
  return out.str();
}

bool SameRect(const eng::Rect& a, const eng::Rect& b, float tolerance = 0.5f) {
  return std::fabs(a.min.x - b.min.x) <= tolerance && std::fabs(a.min.y - b.min.y) <= tolerance &&
         std::fabs(a.max.x - b.max.x) <= tolerance && std::fabs(a.max.y - b.max.y) <= tolerance;
}

// The least distance from `inner` to the edges of `outer` (negative when it pokes out).
float LeastRoom(const eng::Rect& inner, const eng::Rect& outer) {
  return std::min({inner.min.x - outer.min.x, outer.max.x - inner.max.x, inner.min.y - outer.min.y,
                   outer.max.y - inner.max.y});
}

class ShopCards : public ::testing::Test {
 protected:
  void TearDown() override { PlayerOptions::Reset(); }

  // The game in `language` on a screen of `size` at level 22, with track 1 and theme 1 offered
  // and locked.
  std::unique_ptr<Game> Start(const LanguageInfo& language, ScreenSize size) {
    prefs_ = eng::MemoryPreferences();
    prefs_.SetString(PlayerOptions::LANGUAGE_KEY, language.code);
    prefs_.SetInt("Track1Status", 0);
    prefs_.SetInt("Track2Status", 0);  // offered at level 14, behind the saved level
    prefs_.SetInt("Themes1Status", 0);
    prefs_.SetInt("CurrentLevel", 22);
    auto game = std::make_unique<Game>(prefs_, game_test::kContent,
                                       [](app::GameComposition& c) { c.startServices = false; });
    game->world().camera().screenWidth = size.width;
    game->world().camera().screenHeight = size.height;
    EXPECT_TRUE(game->RunUntilPlaying());
    EXPECT_EQ(CurrentLanguage(), language.language);
    game->DeclineOffers();
    return game;
  }

  static const eng::Canvas* CanvasOf(const eng::GameObject& widget) {
    for (const eng::GameObject* o = &widget; o; o = o->parent()) {
      if (const auto* canvas = o->GetComponent<eng::Canvas>()) return canvas;
    }
    return nullptr;
  }
  // Screen pixels per canvas unit.
  static float Scale(Game& game, const eng::GameObject& widget) {
    const eng::Canvas* canvas = CanvasOf(widget);
    return canvas ? game.world().ui().ScaleFactor(*canvas) : 0.0f;
  }
  // Where the widget's rect lies on the screen.
  static eng::Rect ScreenRect(Game& game, const eng::GameObject& widget) {
    const eng::Canvas* canvas = CanvasOf(widget);
    const auto* rect = widget.GetComponent<eng::RectTransform>();
    if (!canvas || !rect) return {};
    return game.world().ui().CanvasToScreen(*canvas, rect->CanvasRect());
  }
  // The presented item that draws the widget: of that kind, over the widget's rect (an image
  // that keeps its aspect may be drawn smaller, inside it: `fitted`).
  static const eng::UiDraw* Drawn(Game& game, const eng::GameObject& widget, eng::UiDraw::Kind kind,
                                  const std::string& texture = "", bool fitted = false) {
    const eng::Rect at = ScreenRect(game, widget);
    for (const eng::UiDraw& d : game.platform().lastPresented().ui) {
      if (d.kind != kind || (!texture.empty() && d.texture != texture)) continue;
      if (fitted ? LeastRoom(d.rect, at) >= -0.5f : SameRect(d.rect, at)) return &d;
    }
    return nullptr;
  }
  // The shop opened by its button, as a player opens it (on its music page); null when the
  // button or the shop is missing.
  static ShopManager* OpenShop(Game& game) {
    eng::GameObject* object = game.Find("Shop Button");
    eng::Button* button = object ? object->GetComponent<eng::Button>() : nullptr;
    if (!button) return nullptr;
    game.Tap(*button);
    game.Run(40);  // the box has slid in
    return game.Get<ShopManager>();
  }
  // Its themes page, by its tab.
  static bool ShowThemes(Game& game, ShopManager& shop) {
    eng::Button* tab = Game::ButtonUnder(shop.gameObject(), "Themes Tab");
    if (!tab) return false;
    game.Tap(*tab);
    game.Run(2);
    return true;
  }
  static const eng::GameObject* Child(const eng::GameObject& parent, const char* name) {
    return parent.FindChild(name);
  }

  // The label of a pill as drawn: inside the pill, clear of both rounded ends, at a size that
  // reads.
  static void ExpectLabelFitsPill(Game& game, const eng::GameObject& pill) {
    const eng::UiDraw* shape = Drawn(game, pill, eng::UiDraw::Kind::Image);
    const eng::GameObject* labelObject = Child(pill, "Label");
    ASSERT_NE(shape, nullptr) << "the pill is drawn";
    ASSERT_NE(labelObject, nullptr);
    const eng::UiDraw* label = Drawn(game, *labelObject, eng::UiDraw::Kind::Text);
    ASSERT_NE(label, nullptr) << "the label is drawn";
    const eng::FontAtlas* font = eng::DefaultFont();
    ASSERT_NE(font, nullptr);
    const std::vector<eng::GlyphQuad> quads =
        font->Layout(label->text, label->fontSize, label->rect, static_cast<eng::TextAlign>(label->align));
    ASSERT_FALSE(quads.empty());
    eng::Rect ink = quads.front().rect;
    for (const eng::GlyphQuad& q : quads) {
      ink.min = glm::min(ink.min, q.rect.min);
      ink.max = glm::max(ink.max, q.rect.max);
    }
    const float height = shape->rect.size().y;
    const std::string what =
        "\"" + label->text + "\" ink " + Describe(ink) + " in the pill " + Describe(shape->rect);
    EXPECT_GE(ink.min.x - shape->rect.min.x, kLeastLabelEndRoom * height)
        << what << ": pressed to its left end";
    EXPECT_GE(shape->rect.max.x - ink.max.x, kLeastLabelEndRoom * height)
        << what << ": pressed to its right end";
    EXPECT_GE(ink.min.y, shape->rect.min.y) << what;
    EXPECT_LE(ink.max.y, shape->rect.max.y) << what;
    const auto* text = labelObject->GetComponent<eng::Text>();
    ASSERT_NE(text, nullptr);
    const float wanted = text->fontSize * Scale(game, pill);
    EXPECT_GE(label->fontSize, kShrinkFloor * wanted)
        << "\"" << label->text << "\" is drawn at " << label->fontSize << " px of " << wanted;
  }

  // Each control drawn inside the frame with the least margin all round.
  static void ExpectInsideWithMargin(Game& game, const eng::Rect& frame, const eng::GameObject& control) {
    const eng::UiDraw* drawn = Drawn(game, control, eng::UiDraw::Kind::Image);
    ASSERT_NE(drawn, nullptr) << control.name() << " is drawn";
    const float least = kLeastMargin * Scale(game, control);
    EXPECT_GE(LeastRoom(drawn->rect, frame), least)
        << control.name() << " " << Describe(drawn->rect) << " in the frame " << Describe(frame);
  }

  // The picture drawn over the whole of its rect, at its own proportions.
  static void ExpectFillsItsSlot(Game& game, const eng::GameObject& picture, const std::string& texture) {
    const eng::UiDraw* drawn = Drawn(game, picture, eng::UiDraw::Kind::Image, texture, true);
    ASSERT_NE(drawn, nullptr) << texture << " is drawn in " << picture.name();
    const eng::Rect slot = ScreenRect(game, picture);
    EXPECT_TRUE(SameRect(drawn->rect, slot, 1.0f))
        << texture << " drawn at " << Describe(drawn->rect) << " in its slot " << Describe(slot);
    const glm::vec2 size = drawn->rect.size();
    EXPECT_NEAR(size.x / size.y, 9.0f / 16.0f, 0.01f) << texture << " is drawn out of its proportions";
  }

  eng::MemoryPreferences prefs_;
};

TEST_F(ShopCards, ControlsLieInsideTheirCardsAndUnlockFitsItsPillInEveryLanguage) {
  for (const LanguageInfo& language : AllLanguages()) {
    for (const ScreenSize size : kSizes) {
      SCOPED_TRACE(std::string(language.code) + " at " + std::to_string(size.width) + "x" +
                   std::to_string(size.height));
      std::unique_ptr<Game> game = Start(language, size);
      ShopManager* shop = OpenShop(*game);
      ASSERT_NE(shop, nullptr);

      // The music page: track 1 is locked, with its preview and unlock controls.
      const eng::GameObject& track = shop->trackList.at(1)->gameObject();
      const eng::UiDraw* frame = Drawn(*game, track, eng::UiDraw::Kind::Image, "shop/track_card_dashed.png");
      ASSERT_NE(frame, nullptr) << "track 1's dashed frame is drawn";
      const eng::GameObject* preview = Child(track, "Preview");
      const eng::GameObject* unlock = Child(track, "Unlock");
      ASSERT_NE(preview, nullptr);
      ASSERT_NE(unlock, nullptr);
      ExpectInsideWithMargin(*game, frame->rect, *preview);
      ExpectInsideWithMargin(*game, frame->rect, *unlock);
      const eng::Rect previewRect = ScreenRect(*game, *preview);
      const eng::Rect unlockRect = ScreenRect(*game, *unlock);
      EXPECT_LE(previewRect.max.x, unlockRect.min.x) << "the preview disc and the unlock pill overlap";
      // The name line stands above the controls, inside the frame.
      const eng::GameObject* name = Child(track, "Name");
      ASSERT_NE(name, nullptr);
      const eng::Rect nameRect = ScreenRect(*game, *name);
      EXPECT_LE(nameRect.max.y, std::min(previewRect.min.y, unlockRect.min.y) + 0.5f);
      EXPECT_GE(LeastRoom(nameRect, frame->rect), 0.0f) << Describe(nameRect);
      ExpectLabelFitsPill(*game, *unlock);

      // The themes page: theme 1 is locked, its pill lies on its picture, inside the card.
      ASSERT_TRUE(ShowThemes(*game, *shop));
      const eng::GameObject& theme = shop->themesList.at(1)->gameObject();
      const eng::GameObject* pill = Child(theme, "Unlock");
      const eng::GameObject* picture = Child(theme, "Picture");
      ASSERT_NE(pill, nullptr);
      ASSERT_NE(picture, nullptr);
      ExpectInsideWithMargin(*game, ScreenRect(*game, theme), *pill);
      EXPECT_GE(LeastRoom(ScreenRect(*game, *pill), ScreenRect(*game, *picture)), 0.0f)
          << "the unlock pill overhangs the picture it lies on";
      ExpectLabelFitsPill(*game, *pill);
    }
  }
}

TEST_F(ShopCards, ThumbnailsFillTheirSlots) {
  for (const ScreenSize size : kSizes) {
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
    std::unique_ptr<Game> game = Start(InfoOf(Language::En), size);
    ShopManager* shop = OpenShop(*game);
    ASSERT_NE(shop, nullptr);
    ASSERT_TRUE(ShowThemes(*game, *shop));
    // Theme 0 is in use (its colour picture), theme 1 locked (its colourless one).
    const char* const thumbs[] = {"themes/theme0_thumb.png", "themes/theme1_thumb_gray.png"};
    for (int i = 0; i < 2; ++i) {
      const eng::GameObject& card = shop->themesList.at(static_cast<size_t>(i))->gameObject();
      const eng::GameObject* picture = Child(card, "Picture");
      ASSERT_NE(picture, nullptr);
      ExpectFillsItsSlot(*game, *picture, thumbs[i]);
      // The slot is inset evenly from the card's outline.
      const eng::Rect slot = ScreenRect(*game, *picture);
      const eng::Rect outline = ScreenRect(*game, card);
      const float sides[] = {slot.min.x - outline.min.x, outline.max.x - slot.max.x,
                             slot.min.y - outline.min.y, outline.max.y - slot.max.y};
      EXPECT_LE(*std::max_element(std::begin(sides), std::end(sides)) -
                    *std::min_element(std::begin(sides), std::end(sides)),
                1.0f)
          << "theme " << i << ": " << Describe(slot) << " in " << Describe(outline);
    }

    // The offer of theme 1 shows its thumbnail filling its slot too.
    shop->gameObject().SetActive(false);
    NewThemesPanel* offer = game->Get<NewThemesPanel>();
    ASSERT_NE(offer, nullptr);
    offer->UpdateNewThemes();
    offer->gameObject().SetActive(true);
    game->Run(2);
    ASSERT_NE(offer->newThemesThumbnail.get(), nullptr);
    ExpectFillsItsSlot(*game, offer->newThemesThumbnail->gameObject(), "themes/theme1_thumb.png");
  }
}

}  // namespace
