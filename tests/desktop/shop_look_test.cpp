// The shop's screens drawn by the real renderer (offscreen GLES 3) at the reference portrait
// size: the shop open on tracks and on themes, a track offer, a theme offer, and the game screen
// in each of the six themes. Each picture is checked at chosen places; with CREASELY_SHOTS_DIR
// set the pictures are also written there (docs/shop/ holds the committed ones).
#include <cstdlib>
#include <memory>

#include "desktop/gl_test_support.h"
#include "engine/render_list.h"
#include "engine/sprite.h"
#include "engine/ui_draws.h"
#include "platform/desktop/offscreen_gl_context.h"
#include "platform/gl/renderer.h"
#include "platform/gl/screenshot.h"
#include "shop/shop_fixture.h"
#include "shop/shop_widgets.h"

namespace {

using gltest::Describe;
using gltest::Near;
using gltest::Rgb;

constexpr int kW = 1080;
constexpr int kH = 1920;

class ShopLook : public shoptest::ShopFixture {
 protected:
  static void SetUpTestSuite() { gl_ = eng::OffscreenGlContext::Create(kW, kH).release(); }
  static void TearDownTestSuite() {
    delete gl_;
    gl_ = nullptr;
  }
  void SetUp() override {
    ShopFixture::SetUp();
    if (!gl_) GTEST_SKIP() << "no offscreen GLES 3 context on this machine";
    gl_->Bind();
    renderer_ = eng::Renderer::Create(std::string(CREASELY_SOURCE_DIR) + "/content");
    ASSERT_NE(renderer_, nullptr);
    shippedContent_ = true;
  }
  void TearDown() override {
    renderer_.reset();
    ShopFixture::TearDown();
  }

  // A sheet of paper in the world, so the background shows under it.
  void AddPaper() {
    eng::GameObject& paper = world_.CreateObject("Paper");
    auto& sprite = paper.AddComponent<eng::SpriteRenderer>();
    sprite.sprite = eng::MakeRectSprite("", {2.4f, 2.4f});
    sprite.color = {0.99f, 0.98f, 0.95f, 1.0f};
  }

  gltest::Image Draw(const char* name) {
    eng::RenderList list;
    eng::BuildWorldDraws(world_, list);
    eng::BuildUiDraws(world_, list);
    gl_->Bind();
    renderer_->Draw(list, kW, kH);
    gltest::Image image{kW, kH, eng::ReadPixels(kW, kH)};
    if (const char* dir = std::getenv("CREASELY_SHOTS_DIR")) {
      eng::WritePng(std::string(dir) + "/" + name + ".png", kW, kH, image.rgba);
    }
    return image;
  }

  // The pixel just inside a widget's left edge, half way up: a button's own colour, clear of
  // its icon and label.
  static glm::ivec3 At(const gltest::Image& image, const eng::GameObject& widget) {
    const eng::Rect r = widget.GetComponent<eng::RectTransform>()->CanvasRect();
    return image.At(static_cast<int>(r.min.x + 16.0f), kH - 1 - static_cast<int>(r.center().y));
  }
  static glm::ivec3 AtCanvas(const gltest::Image& image, glm::vec2 p) {
    return image.At(static_cast<int>(p.x), kH - 1 - static_cast<int>(p.y));
  }

  static eng::OffscreenGlContext* gl_;
  std::unique_ptr<eng::Renderer> renderer_;
};

eng::OffscreenGlContext* ShopLook::gl_ = nullptr;

const glm::ivec3 kAccent = Rgb(ui::kAccent);
const glm::ivec3 kPaper = Rgb(ui::kPaper);

TEST_F(ShopLook, ShopOnTracksAndOnThemes) {
  StoreTracks({1, 2, 0, 1});
  StoreThemes({2, 0, 1});
  prefs_.SetInt("CurrentTrackIndex", 1);
  Build();
  OpenShop();
  ui_.shopManager->PreviewTrack(2);
  Frame();
  gltest::Image tracks = Draw("render_shop_tracks");
  EXPECT_TRUE(Near(At(tracks, ui_.tracksTab->gameObject()), kAccent))
      << Describe(At(tracks, ui_.tracksTab->gameObject()));
  EXPECT_TRUE(
      Near(At(tracks, *TrackCard(2).previewButton->gameObject().parent()->FindChild("Preview")), kAccent));
  // The box's paper just under its title, and a white unlocked card.
  const eng::Rect box = ui_.shopMenu->box->GetComponent<eng::RectTransform>()->CanvasRect();
  EXPECT_TRUE(Near(AtCanvas(tracks, {box.min.x + 30.0f, box.max.y - 70.0f}), kPaper))
      << Describe(AtCanvas(tracks, {box.min.x + 30.0f, box.max.y - 70.0f}));
  const eng::Rect card = TrackCard(3).gameObject().GetComponent<eng::RectTransform>()->CanvasRect();
  EXPECT_TRUE(Near(AtCanvas(tracks, {card.max.x - 40.0f, card.center().y}), {255, 255, 255}, 8));

  Tap(*ui_.themesTab);
  Frame();
  gltest::Image themes = Draw("render_shop_themes");
  EXPECT_TRUE(Near(At(themes, ui_.themesTab->gameObject()), kAccent));
  // Theme 1 is offered but locked: its unlock control shows.
  EXPECT_TRUE(Near(At(themes, ThemeCard(1)._unlockButton->gameObject()), kAccent));
}

TEST_F(ShopLook, TrackOffer) {
  prefs_.SetInt("CurrentLevel", 8);
  Build();
  ui_.musicOffer->UpdateNewMusic();
  ui_.musicOffer->gameObject().SetActive(true);
  Frame(2);
  gltest::Image image = Draw("offer_track");
  EXPECT_TRUE(Near(At(image, ui_.musicOffer->unlockButton->gameObject()), kAccent));
  const eng::Rect card =
      ui_.musicOffer->gameObject().FindChild("Card")->GetComponent<eng::RectTransform>()->CanvasRect();
  EXPECT_TRUE(Near(AtCanvas(image, {card.min.x + 40.0f, card.center().y}), kPaper));
  // Outside the card the screen is dimmed.
  const glm::ivec3 dim = AtCanvas(image, {20.0f, 1900.0f});
  EXPECT_LT(dim.r + dim.g + dim.b, 3 * 140) << Describe(dim);
}

TEST_F(ShopLook, ThemeOffer) {
  prefs_.SetInt("CurrentLevel", 22);
  Build();
  ui_.themesOffer->UpdateNewThemes();
  ui_.themesOffer->gameObject().SetActive(true);
  Frame(2);
  gltest::Image image = Draw("offer_theme");
  EXPECT_TRUE(Near(At(image, ui_.themesOffer->unlockButton->gameObject()), kAccent));
  // The offered background fills the screen above the card: not the plain paper colour.
  EXPECT_FALSE(Near(AtCanvas(image, {540.0f, 1700.0f}), kPaper, 2));
}

TEST_F(ShopLook, ScreenInEachTheme) {
  StoreThemes({1, 1, 1, 1, 1, 1});
  Build();
  AddPaper();
  glm::ivec3 previous{-1};
  for (int i = 0; i < shoptest::kThemes; ++i) {
    ui_.shopManager->SelectTheme(i);
    Frame();
    gltest::Image image = Draw(("render_screen_theme" + std::to_string(i)).c_str());
    // The paper lies over the background, which shows in the corner and differs per theme.
    EXPECT_TRUE(Near(AtCanvas(image, {540.0f, 960.0f}), Rgb({0.99f, 0.98f, 0.95f, 1.0f}), 4)) << i;
    const glm::ivec3 corner = AtCanvas(image, {30.0f, 1500.0f});
    EXPECT_NE(corner, previous) << i;
    previous = corner;
    EXPECT_TRUE(Near(At(image, ui_.shopButton->gameObject()), kAccent)) << i;
  }
}

}  // namespace
