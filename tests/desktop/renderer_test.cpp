// The shared renderer drawing hand-made render lists into an offscreen GLES 3 context; the
// pixels read back are checked at chosen places.
#include "platform/gl/renderer.h"

#include <gtest/gtest.h>
#include <stb_image.h>
#include <stb_image_write.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <glm/gtc/matrix_transform.hpp>
#include <memory>
#include <string>

#include "desktop/gl_test_support.h"
#include "engine/content_source.h"
#include "engine/font_atlas.h"
#include "engine/image_store.h"
#include "engine/log.h"
#include "engine/render_list.h"
#include "platform/desktop/offscreen_gl_context.h"
#include "platform/gl/draw_batch.h"
#include "platform/gl/screenshot.h"

namespace {

using gltest::Describe;
using gltest::Image;
using gltest::Near;
using gltest::Rgb;

constexpr int kWidth = 270;
constexpr int kHeight = 480;
const glm::vec4 kClear{0.9f, 0.9f, 0.9f, 1.0f};
const glm::vec4 kRed{0.9f, 0.1f, 0.1f, 1.0f};
const glm::vec4 kBlue{0.1f, 0.2f, 0.9f, 1.0f};
const glm::vec4 kGreen{0.1f, 0.8f, 0.2f, 1.0f};

class RendererTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    gl_ = eng::OffscreenGlContext::Create(kWidth, kHeight).release();
    dir_ = new std::filesystem::path(std::filesystem::temp_directory_path() /
                                     ("creasely_renderer_test_" + std::to_string(::getpid())));
    std::filesystem::create_directories(*dir_);
    // 2 x 2: top row red, bottom row blue, so a flipped image shows at once.
    const uint8_t pixels[16] = {230, 25, 25, 255, 230, 25, 25, 255, 25, 50, 230, 255, 25, 50, 230, 255};
    stbi_write_png((*dir_ / "top_red.png").c_str(), 2, 2, 4, pixels, 8);
  }
  static void TearDownTestSuite() {
    delete gl_;
    gl_ = nullptr;
    std::filesystem::remove_all(*dir_);
    delete dir_;
  }

  void SetUp() override {
    if (!gl_) GTEST_SKIP() << "no offscreen GLES 3 context on this machine";
    gl_->Bind();
    renderer_ = eng::Renderer::Create(dir_->string());
    ASSERT_NE(renderer_, nullptr);
    camera_.screenWidth = kWidth;
    camera_.screenHeight = kHeight;
    list_.viewProjection = camera_.ViewProjection();
    list_.clearColor = kClear;
    list_.screenWidth = kWidth;
    list_.screenHeight = kHeight;
  }
  void TearDown() override { renderer_.reset(); }

  eng::WorldDraw& AddSprite(glm::vec2 center, glm::vec2 size, glm::vec4 color, std::string texture = "",
                            eng::MaskInteraction mask = eng::MaskInteraction::None,
                            eng::SortKey sort = {2, 0}) {
    eng::WorldDraw d;
    d.sprite = eng::MakeRectSprite(std::move(texture), size);
    d.model = glm::translate(glm::mat4(1.0f), glm::vec3(center, 0.0f));
    d.color = color;
    d.mask = mask;
    d.sort = sort;
    d.sequence = list_.world.size();
    list_.world.push_back(d);
    return list_.world.back();
  }

  eng::MaskDraw& AddMask(glm::vec2 center, glm::vec2 size, eng::SortKey back, eng::SortKey front) {
    eng::MaskDraw m;
    m.sprite = eng::MakeRectSprite("", size);
    m.model = glm::translate(glm::mat4(1.0f), glm::vec3(center, 0.0f));
    m.isCustomRangeActive = true;
    m.back = back;
    m.front = front;
    list_.masks.push_back(m);
    return list_.masks.back();
  }

  Image Draw() {
    gl_->Bind();
    renderer_->Draw(list_, kWidth, kHeight);
    return Image{kWidth, kHeight, eng::ReadPixels(kWidth, kHeight)};
  }

  glm::ivec3 At(const Image& image, glm::vec2 world) const {
    return gltest::WorldPixel(image, world, camera_);
  }

  static eng::OffscreenGlContext* gl_;
  static std::filesystem::path* dir_;
  std::unique_ptr<eng::Renderer> renderer_;
  eng::Camera camera_;
  eng::RenderList list_;
};

eng::OffscreenGlContext* RendererTest::gl_ = nullptr;
std::filesystem::path* RendererTest::dir_ = nullptr;

#define EXPECT_COLOR(image, world, want)                                                                     \
  do {                                                                                                       \
    const glm::ivec3 got_ = At(image, world);                                                                \
    EXPECT_TRUE(Near(got_, want)) << "at (" << (world).x << ", " << (world).y << "): got " << Describe(got_) \
                                  << ", want " << Describe(want);                                            \
  } while (0)

TEST_F(RendererTest, LaterItemsInTheListCoverEarlierOnesAndTintsMultiply) {
  AddSprite({-0.5f, 0.0f}, {2.0f, 2.0f}, kRed);
  AddSprite({0.5f, 0.0f}, {2.0f, 2.0f}, glm::vec4(glm::vec3(kBlue) * 0.85f, 1.0f));
  const Image image = Draw();
  EXPECT_COLOR(image, glm::vec2(-1.2f, 0.0f), Rgb(kRed));
  EXPECT_COLOR(image, glm::vec2(0.0f, 0.0f), Rgb(glm::vec4(glm::vec3(kBlue) * 0.85f, 1.0f)));
  EXPECT_COLOR(image, glm::vec2(2.0f, 0.0f), Rgb(kClear));
}

TEST_F(RendererTest, ModelRotationsAboutAnInPlaneAxisForeshortenTheSprite) {
  // A 2 x 2 square turned about the x axis spans |cos a| in y; turned over it is still drawn.
  struct Case {
    float degrees;
    float inside;   // a y inside the projected square
    float outside;  // a y beyond it
  };
  const Case cases[] = {{60.0f, 0.4f, 0.7f}, {-45.0f, 0.6f, 0.85f}, {180.0f, 0.9f, 1.2f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.degrees);
    list_.world.clear();
    AddSprite({0.0f, 0.0f}, {2.0f, 2.0f}, kGreen).model =
        glm::rotate(glm::mat4(1.0f), glm::radians(c.degrees), glm::vec3(1.0f, 0.0f, 0.0f));
    const Image image = Draw();
    EXPECT_COLOR(image, glm::vec2(0.0f, c.inside), Rgb(kGreen));
    EXPECT_COLOR(image, glm::vec2(0.0f, -c.inside), Rgb(kGreen));
    EXPECT_COLOR(image, glm::vec2(0.0f, c.outside), Rgb(kClear));
  }
}

TEST_F(RendererTest, MaskedSpritesAreClippedByTheMasksWhoseRangeHoldsThem) {
  // The sprite is 3 x 1 at the origin; the mask is 1 x 1.6 at the origin, taller than it.
  const eng::SortKey spriteSort{2, 5};
  struct Case {
    const char* name;
    eng::MaskInteraction interaction;
    eng::SortKey back, front;  // the mask's range (back, front]
    bool drawnInsideMask;
    bool drawnOutsideMask;
  };
  const Case cases[] = {
      {"inside, in range", eng::MaskInteraction::VisibleInside, {2, 4}, {2, 5}, true, false},
      {"outside, in range", eng::MaskInteraction::VisibleOutside, {2, 4}, {2, 5}, false, true},
      {"inside, range below", eng::MaskInteraction::VisibleInside, {2, 0}, {2, 4}, false, false},
      {"inside, back bound excludes", eng::MaskInteraction::VisibleInside, {2, 5}, {3, 0}, false, false},
      {"outside, range above", eng::MaskInteraction::VisibleOutside, {2, 6}, {3, 0}, true, true},
      {"no interaction", eng::MaskInteraction::None, {2, 4}, {2, 5}, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    list_.world.clear();
    list_.masks.clear();
    AddMask({0.0f, 0.0f}, {1.0f, 1.6f}, c.back, c.front);
    AddSprite({0.0f, 0.0f}, {3.0f, 1.0f}, kRed, "", c.interaction, spriteSort);
    const Image image = Draw();
    EXPECT_COLOR(image, glm::vec2(0.0f, 0.0f), Rgb(c.drawnInsideMask ? kRed : kClear));
    EXPECT_COLOR(image, glm::vec2(1.2f, 0.0f), Rgb(c.drawnOutsideMask ? kRed : kClear));
    // Masks themselves never draw colour.
    EXPECT_COLOR(image, glm::vec2(0.0f, 0.7f), Rgb(kClear));
  }
}

TEST_F(RendererTest, EachRunOfMaskedItemsSeesOnlyItsOwnMasks) {
  // Two windows, each affecting one order; a plain sprite between the runs must not disturb
  // them, and the second run must not see the first window.
  AddMask({-1.0f, 0.0f}, {0.8f, 0.8f}, {2, 0}, {2, 1});
  AddMask({1.0f, 0.0f}, {0.8f, 0.8f}, {2, 1}, {2, 2});
  AddSprite({0.0f, 0.0f}, {3.0f, 1.0f}, kRed, "", eng::MaskInteraction::VisibleInside, {2, 1});
  AddSprite({0.0f, 2.0f}, {1.0f, 1.0f}, kGreen, "", eng::MaskInteraction::None, {2, 1});
  AddSprite({0.0f, -0.2f}, {3.0f, 0.4f}, kBlue, "", eng::MaskInteraction::VisibleInside, {2, 2});
  const Image image = Draw();
  EXPECT_COLOR(image, glm::vec2(-1.0f, 0.3f), Rgb(kRed));   // first run, its window
  EXPECT_COLOR(image, glm::vec2(1.0f, 0.3f), Rgb(kClear));  // first run, the other window
  EXPECT_COLOR(image, glm::vec2(1.0f, -0.2f), Rgb(kBlue));  // second run, its window
  EXPECT_COLOR(image, glm::vec2(-1.0f, -0.2f), Rgb(kRed));  // second run outside its window
  EXPECT_COLOR(image, glm::vec2(0.0f, 2.0f), Rgb(kGreen));
  EXPECT_EQ(renderer_->lastStats().stencilClears, 2);
}

// The masks written before each run of masked items, read back from the batch: mask m is placed
// at x = 100 m, so each written vertex names its mask.
std::vector<std::vector<int>> StencilSets(const eng::DrawBatch& batch) {
  std::vector<std::vector<int>> sets;
  for (const eng::DrawCommand& c : batch.commands) {
    if (c.op == eng::DrawOp::ClearStencil) sets.emplace_back();
    if (c.op != eng::DrawOp::WriteMask) continue;
    for (uint32_t i = c.firstIndex; i < c.firstIndex + c.indexCount; ++i) {
      const int mask = static_cast<int>(std::lround(batch.vertices[batch.indices[i]].position.x / 100.0f));
      if (sets.back().empty() || sets.back().back() != mask) sets.back().push_back(mask);
    }
  }
  return sets;
}

TEST_F(RendererTest, MaskedItemsGetTheMasksWhoseRangeHoldsThemInAnyListOrder) {
  // Random lists (sorted and not) of masked and plain items against masks of every kind: layer
  // masks, custom ranges, empty ranges, each on a paper of its own drawing order. The stencil
  // is written where, and with what, asking every mask (MaskDraw::Affects) says, each set from
  // the lowest paper up (ties in mask order). Few masks, and the hundreds a large sheet has,
  // where the masks are put in order another way.
  struct Case {
    int rounds, fewestMasks, masksSpread, mostItems;
  };
  for (const Case& c : {Case{200, 0, 6, 12}, Case{6, 256, 400, 40}}) {
    uint32_t seed = 7;
    auto next = [&](int n) {
      seed = seed * 1664525u + 1013904223u;
      return static_cast<int>((seed >> 8) % static_cast<uint32_t>(n));
    };
    for (int round = 0; round < c.rounds; ++round) {
      list_.world.clear();
      list_.masks.clear();
      const int masks = c.fewestMasks + next(c.masksSpread);
      for (int m = 0; m < masks; ++m) {
        eng::MaskDraw& mask = AddMask({100.0f * static_cast<float>(m), 0.0f}, {0.5f, 0.5f},
                                      {1 + next(3), next(4)}, {1 + next(3), next(4)});
        mask.isCustomRangeActive = next(3) != 0;
        mask.layer = 1 + next(3);
        mask.owner = {1 + next(3), next(5) - 2};
      }
      const int items = 1 + next(c.mostItems);
      for (int i = 0; i < items; ++i) {
        const auto interaction = static_cast<eng::MaskInteraction>(next(3));
        AddSprite({0.0f, 0.0f}, {0.2f, 0.2f}, kRed, "", interaction, {1 + next(3), next(4)});
      }
      if (next(2) == 0) {
        std::stable_sort(list_.world.begin(), list_.world.end(),
                         [](const eng::WorldDraw& a, const eng::WorldDraw& b) { return a.sort < b.sort; });
      }
      std::vector<std::vector<int>> want;
      std::vector<int> last;
      bool written = false;
      for (const eng::WorldDraw& d : list_.world) {
        if (d.mask == eng::MaskInteraction::None) continue;
        std::vector<int> set;
        for (int m = 0; m < masks; ++m) {
          if (list_.masks[static_cast<size_t>(m)].Affects(d.sort)) set.push_back(m);
        }
        if (written && set == last) continue;
        written = true;
        last = set;
        std::stable_sort(set.begin(), set.end(), [&](int x, int y) {
          return list_.masks[static_cast<size_t>(x)].owner < list_.masks[static_cast<size_t>(y)].owner;
        });
        want.push_back(set);
      }
      eng::DrawBatch batch;
      eng::BuildDrawBatch(list_, renderer_->textures(), eng::TextFont{}, batch);
      EXPECT_EQ(StencilSets(batch), want) << masks << " masks, round " << round;
    }
  }
}

TEST_F(RendererTest, LinesAreQuadsOfTheirWidth) {
  eng::WorldDraw line;
  line.kind = eng::WorldDraw::Kind::Line;
  line.positions = {{-2.0f, 1.0f, 0.0f}, {2.0f, 1.0f, 0.0f}, {2.0f, -1.0f, 0.0f}};
  line.width = 0.2f;
  line.color = kBlue;
  line.sort = {3, 0};
  list_.world.push_back(line);
  const Image image = Draw();
  EXPECT_COLOR(image, glm::vec2(0.0f, 1.06f), Rgb(kBlue));
  EXPECT_COLOR(image, glm::vec2(0.0f, 0.94f), Rgb(kBlue));
  EXPECT_COLOR(image, glm::vec2(0.0f, 1.2f), Rgb(kClear));
  EXPECT_COLOR(image, glm::vec2(2.0f, 0.0f), Rgb(kBlue));  // the second segment, vertical
  EXPECT_COLOR(image, glm::vec2(1.8f, 0.0f), Rgb(kClear));
}

TEST_F(RendererTest, TexturesKeepTheirTopRowAtTheTopInTheWorldAndTheUi) {
  AddSprite({0.0f, 2.0f}, {2.0f, 2.0f}, glm::vec4(1.0f), "top_red.png");
  eng::UiDraw ui;
  ui.rect = {{20.0f, 300.0f}, {120.0f, 400.0f}};  // screen pixels, y down
  ui.texture = "top_red.png";
  list_.ui.push_back(ui);
  const Image image = Draw();
  EXPECT_COLOR(image, glm::vec2(0.0f, 2.8f), glm::ivec3(230, 25, 25));
  EXPECT_COLOR(image, glm::vec2(0.0f, 1.2f), glm::ivec3(25, 50, 230));
  EXPECT_TRUE(Near(image.At(70, 310), {230, 25, 25})) << Describe(image.At(70, 310));
  EXPECT_TRUE(Near(image.At(70, 390), {25, 50, 230})) << Describe(image.At(70, 390));
}

TEST_F(RendererTest, UiImagesDrawOverTheWorldWithTheirAlpha) {
  AddSprite({0.0f, 0.0f}, {5.0f, 9.0f}, kBlue);
  eng::UiDraw plain;
  plain.rect = {{10.0f, 10.0f}, {60.0f, 60.0f}};
  plain.color = kRed;
  eng::UiDraw half = plain;
  half.rect = {{100.0f, 10.0f}, {150.0f, 60.0f}};
  half.color = {1.0f, 1.0f, 1.0f, 0.5f};
  list_.ui = {plain, half};
  const Image image = Draw();
  EXPECT_TRUE(Near(image.At(35, 35), Rgb(kRed))) << Describe(image.At(35, 35));
  const glm::ivec3 blended = Rgb(glm::vec4(0.5f * glm::vec3(kBlue) + 0.5f, 1.0f));
  EXPECT_TRUE(Near(image.At(125, 35), blended)) << Describe(image.At(125, 35));
  EXPECT_TRUE(Near(image.At(80, 35), Rgb(kBlue))) << Describe(image.At(80, 35));
}

// A frame in which only UI images moved is drawn clipped to their region over the last frame,
// and gives exactly the pixels of a whole redraw: masked world items, a text and half-transparent
// images overlapping the bars included.
TEST_F(RendererTest, ARegionRedrawGivesThePixelsOfAWholeRedraw) {
  AddSprite({0.0f, 0.0f}, {5.0f, 9.0f}, kBlue, "top_red.png");
  AddSprite({0.5f, -2.0f}, {3.0f, 3.0f}, kGreen, "", eng::MaskInteraction::VisibleInside, {2, 1});
  AddMask({0.0f, -2.0f}, {2.0f, 2.0f}, {2, 0}, {2, 1});
  eng::UiDraw panel;
  panel.rect = {{20.0f, 300.0f}, {250.0f, 420.0f}};
  panel.color = {1.0f, 1.0f, 1.0f, 0.6f};
  eng::UiDraw label;
  label.kind = eng::UiDraw::Kind::Text;
  label.rect = {{20.0f, 300.0f}, {250.0f, 340.0f}};
  label.text = "Paper Morning";
  label.fontSize = 24.0f;
  label.color = {0.2f, 0.2f, 0.2f, 1.0f};
  list_.ui = {panel, label};
  for (int bar = 0; bar < 4; ++bar) {  // the spectrum's bars, scaled up from their foot
    eng::UiDraw b;
    b.rect = {{40.0f + 12.0f * bar, 380.0f}, {48.0f + 12.0f * bar, 400.0f}};
    b.color = {0.95f, 0.55f, 0.3f, 0.9f};
    list_.ui.push_back(b);
  }
  gl_->Bind();
  EXPECT_EQ(renderer_->DrawChanges(list_, kWidth, kHeight, true),
            eng::Damage::Kind::Whole);  // nothing drawn before
  const Image first{kWidth, kHeight, eng::ReadPixels(kWidth, kHeight)};
  for (int bar = 0; bar < 4; ++bar)
    list_.ui[2 + static_cast<size_t>(bar)].rect.min.y = 400.0f - 7.5f * (bar + 1);
  list_.ui[3].color.a = 0.5f;
  gl_->Bind();
  EXPECT_EQ(renderer_->DrawChanges(list_, kWidth, kHeight, true), eng::Damage::Kind::Region);
  const Image partial{kWidth, kHeight, eng::ReadPixels(kWidth, kHeight)};
  const Image whole = Draw();
  int differing = 0;
  for (size_t i = 0; i < whole.rgba.size(); ++i) differing += whole.rgba[i] != partial.rgba[i] ? 1 : 0;
  EXPECT_EQ(differing, 0) << "bytes that differ between the region redraw and the whole one";
  // The last bar rose from y = 380 to 370: the region redraw drew it there.
  EXPECT_FALSE(Near(first.At(80, 375), partial.At(80, 375), 10)) << Describe(partial.At(80, 375));
  // Nothing changed: nothing is drawn, and a framebuffer that lost its pixels gets a whole frame.
  EXPECT_EQ(renderer_->DrawChanges(list_, kWidth, kHeight, true), eng::Damage::Kind::None);
  list_.ui[2].rect.min.y = 390.0f;
  EXPECT_EQ(renderer_->DrawChanges(list_, kWidth, kHeight, false), eng::Damage::Kind::Whole);
}

// A host that fetches content as it is wanted: a picture is answered "not yet" until the test
// lets it arrive, as the web page's content loader does.
class LateContent : public eng::ContentSource {
 public:
  bool Request(const std::string&) override { return arrived; }
  uint64_t Generation() const override { return arrived ? 1 : 0; }
  bool Ships(const std::string&) const override { return true; }
  bool arrived = false;
};

// A popup's card whose picture was still on its way when the popup first showed is drawn as a
// transparent stand-in. Once the picture arrives the list is the same (or only a small indicator
// elsewhere stepped), yet the screen must now show the card: a region redraw, or none at all,
// would leave it out for good.
TEST_F(RendererTest, AFrameDrawnWithAPictureStillOnItsWayIsRedrawnWholeOnceItArrives) {
  struct Case {
    const char* name;
    bool indicatorSteps;  // besides the arrival, a small image elsewhere moved
  };
  for (const Case& c : {Case{"the same list", false}, Case{"an indicator stepped elsewhere", true}}) {
    SCOPED_TRACE(c.name);
    renderer_ = eng::Renderer::Create(dir_->string());
    ASSERT_NE(renderer_, nullptr);
    LateContent source;
    eng::SetCurrentContentSource(&source);
    eng::UiDraw card;
    card.rect = {{20.0f, 100.0f}, {200.0f, 300.0f}};
    card.texture = "top_red.png";
    eng::UiDraw bar;
    bar.rect = {{240.0f, 440.0f}, {250.0f, 470.0f}};
    bar.color = kGreen;
    list_.ui = {card, bar};
    gl_->Bind();
    renderer_->DrawChanges(list_, kWidth, kHeight, true);
    const Image before{kWidth, kHeight, eng::ReadPixels(kWidth, kHeight)};
    EXPECT_TRUE(Near(before.At(110, 120), Rgb(kClear)))
        << "stand-in drawn: " << Describe(before.At(110, 120));

    source.arrived = true;
    if (c.indicatorSteps) list_.ui[1].rect.min.y = 450.0f;
    EXPECT_EQ(renderer_->DrawChanges(list_, kWidth, kHeight, true), eng::Damage::Kind::Whole);
    const Image after{kWidth, kHeight, eng::ReadPixels(kWidth, kHeight)};
    EXPECT_TRUE(Near(after.At(110, 120), {230, 25, 25})) << Describe(after.At(110, 120));
    EXPECT_TRUE(Near(after.At(110, 280), {25, 50, 230})) << Describe(after.At(110, 280));
    // With every picture here, a small change is a region again.
    list_.ui[1].rect.min.y = 445.0f;
    EXPECT_EQ(renderer_->DrawChanges(list_, kWidth, kHeight, true), eng::Damage::Kind::Region);
    eng::SetCurrentContentSource(nullptr);
  }
}

// Pictures a loader decoded ahead become textures in the frames drawn before the one that shows
// them, one a frame, oldest first; the frame that shows them reads no file (here both files are
// gone by then) and draws their own pixels.
TEST_F(RendererTest, PicturesDecodedAheadAreUploadedOneAFrameBeforeTheyShow) {
  eng::ClearPreloadedImages();
  for (const char* name : {"ahead_first.png", "ahead_second.png"}) {
    std::filesystem::copy_file(*dir_ / "top_red.png", *dir_ / name,
                               std::filesystem::copy_options::overwrite_existing);
    ASSERT_TRUE(eng::PreloadImage(dir_->string(), name));
  }
  Draw();
  EXPECT_TRUE(renderer_->textures().Contains("ahead_first.png"));
  EXPECT_FALSE(renderer_->textures().Contains("ahead_second.png"));
  Draw();
  EXPECT_TRUE(renderer_->textures().Contains("ahead_second.png"));
  EXPECT_EQ(eng::PreloadedImageCount(), 0u);

  std::filesystem::remove(*dir_ / "ahead_first.png");
  std::filesystem::remove(*dir_ / "ahead_second.png");
  eng::LogCapture log;
  AddSprite({-1.0f, 2.0f}, {1.0f, 2.0f}, glm::vec4(1.0f), "ahead_first.png");
  AddSprite({1.0f, 2.0f}, {1.0f, 2.0f}, glm::vec4(1.0f), "ahead_second.png");
  const Image image = Draw();
  for (const float x : {-1.0f, 1.0f}) {
    EXPECT_COLOR(image, glm::vec2(x, 2.6f), glm::ivec3(230, 25, 25));
    EXPECT_COLOR(image, glm::vec2(x, 1.4f), glm::ivec3(25, 50, 230));
  }
  EXPECT_EQ(log.Count(eng::LogLevel::Error, "ahead_"), 0);
  eng::ClearPreloadedImages();
}

// A level's picture is let go once no drawn frame has used it for a while, and drawn again
// from its file, or from a loader that read it ahead once more, with its own pixels. The small
// pictures of the interface stay, and so does a picture uploaded ahead that no frame drew yet.
TEST_F(RendererTest, LargePicturesNoFrameUsesAreLetGoAndReadAgainWhenWanted) {
  eng::ClearPreloadedImages();
  // 512 x 512, the smallest picture that is let go: top half red, bottom half blue.
  const int side = 512;
  std::vector<uint8_t> pixels(static_cast<size_t>(side) * side * 4);
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      uint8_t* p = &pixels[(static_cast<size_t>(y) * side + x) * 4];
      const bool top = y < side / 2;
      p[0] = top ? 230 : 25;
      p[1] = top ? 25 : 50;
      p[2] = top ? 25 : 230;
      p[3] = 255;
    }
  }
  for (const char* name : {"large.png", "large_ahead.png"}) {
    ASSERT_TRUE(stbi_write_png((*dir_ / name).c_str(), side, side, 4, pixels.data(), side * 4));
  }
  const auto drawPictures = [&] {
    list_.world.clear();
    AddSprite({-1.0f, 2.0f}, {1.0f, 2.0f}, glm::vec4(1.0f), "large.png");
    AddSprite({1.0f, 2.0f}, {1.0f, 2.0f}, glm::vec4(1.0f), "top_red.png");
    return Draw();
  };
  const auto expectPicturesDrawn = [&](const Image& image) {
    for (const float x : {-1.0f, 1.0f}) {
      EXPECT_COLOR(image, glm::vec2(x, 2.6f), glm::ivec3(230, 25, 25));
      EXPECT_COLOR(image, glm::vec2(x, 1.4f), glm::ivec3(25, 50, 230));
    }
  };
  eng::LogCapture log;
  expectPicturesDrawn(drawPictures());
  ASSERT_TRUE(eng::PreloadImage(dir_->string(), "large_ahead.png"));
  list_.world.clear();
  Draw();  // the first frame without the pictures; it uploads the one read ahead
  ASSERT_TRUE(renderer_->textures().Contains("large_ahead.png"));

  for (uint64_t f = 2; f < eng::TextureCache::kFramesBeforeRelease; ++f) Draw();
  EXPECT_TRUE(renderer_->textures().Contains("large.png")) << "let go one frame early";
  Draw();
  EXPECT_FALSE(renderer_->textures().Contains("large.png"));
  EXPECT_TRUE(renderer_->textures().Contains("top_red.png"));
  EXPECT_TRUE(renderer_->textures().Contains("large_ahead.png"));

  expectPicturesDrawn(drawPictures());  // read from its file again

  // Let go again, it can be read ahead again: the frame that shows it reads no file.
  list_.world.clear();
  for (uint64_t f = 0; f <= eng::TextureCache::kFramesBeforeRelease; ++f) Draw();
  ASSERT_FALSE(renderer_->textures().Contains("large.png"));
  ASSERT_TRUE(eng::PreloadImage(dir_->string(), "large.png"));
  std::filesystem::remove(*dir_ / "large.png");
  expectPicturesDrawn(drawPictures());
  EXPECT_EQ(log.Count(eng::LogLevel::Error, "large"), 0);
  eng::ClearPreloadedImages();
}

TEST_F(RendererTest, TextsDrawGlyphsInsideTheirRectInTheirColour) {
  if (!eng::DefaultFont()) GTEST_SKIP() << "no default font";
  eng::UiDraw text;
  text.kind = eng::UiDraw::Kind::Text;
  text.rect = {{10.0f, 100.0f}, {260.0f, 160.0f}};
  text.text = "HELLO";
  text.fontSize = 40.0f;
  text.color = {0.1f, 0.1f, 0.1f, 1.0f};
  list_.ui.push_back(text);
  const Image image = Draw();
  int dark = 0, darkOutside = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      if (!Near(image.At(x, y), {26, 26, 26}, 10)) continue;
      const bool inside = x >= 10 && x < 260 && y >= 100 && y < 160;
      (inside ? dark : darkOutside)++;
    }
  }
  EXPECT_GT(dark, 200);  // the strokes of five capitals at 40 px
  EXPECT_EQ(darkOutside, 0);
}

TEST_F(RendererTest, MissingTexturesShowMagentaAndAreReportedOnce) {
  eng::LogCapture log;
  AddSprite({-1.0f, 0.0f}, {1.0f, 1.0f}, glm::vec4(1.0f), "no/such/picture.png");
  AddSprite({1.0f, 0.0f}, {1.0f, 1.0f}, glm::vec4(1.0f), "no/such/picture.png");
  AddSprite({0.0f, 2.0f}, {1.0f, 1.0f}, glm::vec4(1.0f), "#1a80e6ff");  // a plain-colour name
  Draw();
  const Image image = Draw();
  EXPECT_COLOR(image, glm::vec2(-1.0f, 0.0f), glm::ivec3(255, 0, 255));
  EXPECT_COLOR(image, glm::vec2(1.0f, 0.0f), glm::ivec3(255, 0, 255));
  EXPECT_COLOR(image, glm::vec2(0.0f, 2.0f), glm::ivec3(0x1a, 0x80, 0xe6));
  EXPECT_EQ(log.Count(eng::LogLevel::Error, "no/such/picture.png"), 1);
}

// A FIFO named as a texture used to stop the game before its first frame; a picture over the
// pixel budget used to decode into a gigabyte. Both show magenta at once, with a reason.
TEST_F(RendererTest, TexturesThatMustNotBeDecodedShowMagenta) {
  const std::string fifo = (*dir_ / "fifo.png").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::filesystem::copy_file(std::string(CREASELY_SOURCE_DIR) + "/tests/fixtures/pictures/huge_16384.png",
                             *dir_ / "huge.png", std::filesystem::copy_options::overwrite_existing);
  eng::LogCapture log;
  AddSprite({-1.0f, 0.0f}, {1.0f, 1.0f}, glm::vec4(1.0f), "fifo.png");
  AddSprite({1.0f, 0.0f}, {1.0f, 1.0f}, glm::vec4(1.0f), "huge.png");
  const Image image = Draw();
  std::filesystem::remove(fifo);
  EXPECT_COLOR(image, glm::vec2(-1.0f, 0.0f), glm::ivec3(255, 0, 255));
  EXPECT_COLOR(image, glm::vec2(1.0f, 0.0f), glm::ivec3(255, 0, 255));
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "not a regular file"));
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "more than the budget"));
}

TEST_F(RendererTest, ScreenshotsRoundTripThroughPng) {
  AddSprite({0.0f, 3.0f}, {1.0f, 1.0f}, kRed);
  const Image image = Draw();
  const std::string path = (*dir_ / "shot.png").string();
  ASSERT_TRUE(eng::SaveScreenshot(path, kWidth, kHeight));
  int w = 0, h = 0, n = 0;
  stbi_uc* loaded = stbi_load(path.c_str(), &w, &h, &n, 4);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(w, kWidth);
  EXPECT_EQ(h, kHeight);
  EXPECT_TRUE(std::equal(image.rgba.begin(), image.rgba.end(), loaded));
  stbi_image_free(loaded);

  eng::LogCapture log;
  EXPECT_FALSE(eng::SaveScreenshot((*dir_ / "no_folder" / "shot.png").string(), kWidth, kHeight));
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "cannot be written"));
}

}  // namespace
