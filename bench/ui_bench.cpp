// The user interface's per-frame costs: the draw list of a busy screen, the press hit test, the
// font layout of a label, and a confetti burst's flight and draws.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/button.h"
#include "engine/font_atlas.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/particle_burst.h"
#include "engine/render_list.h"
#include "engine/text.h"
#include "engine/ui.h"
#include "engine/ui_draws.h"
#include "engine/world.h"

namespace {

// A shop-like screen: `cards` panels, each with an image, a label and a button.
void BuildScreen(eng::World& world, int cards) {
  eng::GameObject& canvas = world.CreateObject("Canvas");
  canvas.AddComponent<eng::Canvas>();
  for (int i = 0; i < cards; ++i) {
    eng::GameObject& card = world.CreateObject("Card", &canvas);
    auto& rect = card.AddComponent<eng::RectTransform>();
    // Rows repeat every ten cards: card 0 sits at -700, card 9 at 650, and card 10 is back at
    // -700. With 40 cards, four lie on top of each other in each row. The 150 step leaves a gap of
    // 10 between cards 140 high.
    rect.anchoredPosition = {0.0f, static_cast<float>(i % 10) * 150.0f - 700.0f};
    rect.sizeDelta = {900.0f, 140.0f};
    card.AddComponent<eng::Image>().SetTexture("content/ui/card.png", {900, 140});
    card.AddComponent<eng::CanvasGroup>().alpha = 0.9f;
    eng::GameObject& label = world.CreateObject("Label", &card);
    label.AddComponent<eng::RectTransform>().sizeDelta = {500.0f, 100.0f};
    label.AddComponent<eng::Text>().text = "Track " + std::to_string(i);
    eng::GameObject& button = world.CreateObject("Unlock", &card);
    button.AddComponent<eng::RectTransform>().sizeDelta = {200.0f, 100.0f};
    button.AddComponent<eng::Image>();
    button.AddComponent<eng::Button>();
  }
}

// Times the draw list alone: the scene is built once before the loop and does not change between
// passes. The list also lives outside the loop, so one object is filled again and again.
void BM_BuildUiDraws(benchmark::State& state) {
  eng::World world;
  BuildScreen(world, static_cast<int>(state.range(0)));
  eng::RenderList list;
  for (auto _ : state) {
    eng::BuildUiDraws(world, list);
    benchmark::DoNotOptimize(list.ui.data());
  }
  // An empty list would still give a time, and a very good one, so it is reported as an error
  // instead.
  if (list.ui.empty()) state.SkipWithError("nothing was drawn");
  // The scene stays the same, so the size of the last list stands for every pass, and the rate
  // reads as draw items per second.
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(list.ui.size()));
}
// The argument reaches BuildScreen through state.range(0) as the number of cards.
BENCHMARK(BM_BuildUiDraws)->Arg(40);

void BM_RaycastAll(benchmark::State& state) {
  eng::World world;
  BuildScreen(world, static_cast<int>(state.range(0)));
  // The middle of a 1080 x 1920 screen. The check after the loop, outside the timing, makes sure
  // that a widget lies under it, since a miss would measure a different case.
  const glm::vec2 point{540.0f, 960.0f};
  for (auto _ : state) benchmark::DoNotOptimize(world.ui().RaycastAll(point));
  if (!world.ui().IsPointerOverUI(point)) state.SkipWithError("the point misses every widget");
}
BENCHMARK(BM_RaycastAll)->Arg(40);

void BM_FontLayout(benchmark::State& state) {
  const eng::FontAtlas* font = eng::DefaultFont();
  // The loop dereferences the font, so the function has to return here when there is none.
  if (!font) {
    state.SkipWithError("no default font");
    return;
  }
  const std::string text = "Level 128\nUnlock the new theme";
  const eng::Rect box{{0.0f, 0.0f}, {1080.0f, 300.0f}};
  for (auto _ : state) benchmark::DoNotOptimize(font->Layout(text, 64.0f, box, eng::TextAlign::Center));
  // The rate counts bytes of text: 9 for the first line, 1 for the line break and 20 for the
  // second line, so 30 per layout.
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_FontLayout);

void BM_ConfettiFrame(benchmark::State& state) {
  eng::World world;
  auto& burst = world.CreateObject("Confetti").AddComponent<eng::ParticleBurst>();
  burst.count = static_cast<int>(state.range(0));
  burst.lifetimeMin = burst.lifetimeMax = 1e6f;  // keep them flying for the whole run
  world.Frame(1.0 / 60.0);
  burst.Play();
  eng::RenderList list;
  // One pass is a whole confetti frame: the step that moves the particles, then the world's draws,
  // then the particles' draws added to the same list.
  for (auto _ : state) {
    world.Frame(1.0 / 60.0);
    eng::BuildWorldDraws(world, list);
    eng::AppendParticleDraws(world, list);
  }
  // The sizes match only if the last pass left one item per particle and nothing else in the list,
  // so leftovers from earlier passes would fail here as well as missing particles.
  if (list.world.size() != burst.particles().size()) state.SkipWithError("particles were not drawn");
}
BENCHMARK(BM_ConfettiFrame)->Arg(200);

}  // namespace
