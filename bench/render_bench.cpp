// Drawing costs: a world of paper sprites (a tenth of them masked, as dashed lines are)
// turned into a render list, batched and submitted to GL. The GL context is an offscreen
// GLES 3 one (EGL, no window); without one the benchmarks report an error and skip.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/game_object.h"
#include "engine/render_list.h"
#include "engine/sprite.h"
#include "engine/world.h"
#include "platform/desktop/offscreen_gl_context.h"
#include "platform/gl/draw_batch.h"
#include "platform/gl/gl_api.h"
#include "platform/gl/renderer.h"

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

// `count` sprites in rows of 15 on "Paper"; every tenth is masked and carries a mask whose range
// holds the whole layer, so every masked sprite lies in every mask. All sprites share
// one plain-colour texture, as the plain faces of a level do, and turn slightly in 3D.
void BuildSheet(eng::World& world, int count) {
  const int paper = world.sortingLayers().IdOf("Paper");
  const eng::SpritePtr face = eng::MakeRectSprite("#f2ede4ff", {0.3f, 0.3f});
  for (int i = 0; i < count; ++i) {
    eng::GameObject& o = world.CreateObject("Part");
    o.transform().SetPosition(
        {-2.5f + 0.35f * static_cast<float>(i % 15), -4.5f + 0.45f * static_cast<float>(i / 15), 0.0f});
    o.transform().RotateAround(o.transform().position(), {1.0f, 0.0f, 0.0f},
                               static_cast<float>(i % 12) * 15.0f);
    auto& r = o.AddComponent<eng::SpriteRenderer>();
    r.sprite = face;
    r.SetSortingLayerId(paper);
    r.SetSortingOrder(i % 7);
    if (i % 10 == 0) {
      r.maskInteraction = eng::MaskInteraction::VisibleInside;
      auto& m = world.CreateObject("Mask", &o).AddComponent<eng::SpriteMask>();
      m.sprite = face;
      m.isCustomRangeActive = true;
      m.front = {paper + 1, 10};
    }
  }
}

struct GlSetup {
  std::unique_ptr<eng::OffscreenGlContext> gl = eng::OffscreenGlContext::Create(kWidth, kHeight);
  std::unique_ptr<eng::Renderer> renderer = gl ? eng::Renderer::Create("") : nullptr;
};

// Every benchmark here: a GL context and the sheet of `state.range(0)` sprites after its first
// frame. False (with the benchmark marked skipped) when there is no GL.
bool Prepare(benchmark::State& state, GlSetup& setup, eng::World& world) {
  if (!setup.renderer) {
    state.SkipWithError("no offscreen GLES 3 context");
    return false;
  }
  world.camera().screenWidth = kWidth;
  world.camera().screenHeight = kHeight;
  BuildSheet(world, static_cast<int>(state.range(0)));
  world.Frame(1.0 / 60.0);
  return true;
}

// The CPU side of a frame: the world's draws listed and sorted, then batched (vertices
// transformed, commands merged), without any GL call.
void BM_ListAndBatch(benchmark::State& state) {
  GlSetup setup;  // the texture cache makes its textures in GL
  eng::World world;
  if (!Prepare(state, setup, world)) return;
  eng::RenderList list;
  eng::DrawBatch batch;
  for (auto _ : state) {
    eng::BuildWorldDraws(world, list);
    eng::BuildDrawBatch(list, setup.renderer->textures(), eng::TextFont{}, batch);
    benchmark::DoNotOptimize(batch.vertices.data());
  }
  state.counters["commands"] = static_cast<double>(batch.commands.size());
  state.counters["ns_per_item"] =
      benchmark::Counter(static_cast<double>(state.iterations() * state.range(0)),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
// Linear: the cost per sprite stays the same from 300 to 30,000 sprites (masks included).
BENCHMARK(BM_ListAndBatch)->Arg(300)->Arg(3000)->Arg(30000)->Unit(benchmark::kMicrosecond);

// Per frame: the world's draws listed and sorted, then batched and handed to GL (not waited
// for). On llvmpipe, GL's own vertex work runs on the CPU inside these calls.
void BM_ListAndSubmit(benchmark::State& state) {
  GlSetup setup;
  eng::World world;
  if (!Prepare(state, setup, world)) return;
  eng::RenderList list;
  for (auto _ : state) {
    eng::BuildWorldDraws(world, list);
    setup.renderer->Draw(list, kWidth, kHeight);
  }
  glFinish();
  state.counters["draw_calls"] = setup.renderer->lastStats().drawCalls;
  state.counters["stencil_clears"] = setup.renderer->lastStats().stencilClears;
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ListAndSubmit)->Arg(300)->Unit(benchmark::kMicrosecond);

// The renderer's share alone: batching and submitting a list already built.
void BM_Submit(benchmark::State& state) {
  GlSetup setup;
  eng::World world;
  if (!Prepare(state, setup, world)) return;
  eng::RenderList list;
  eng::BuildWorldDraws(world, list);
  for (auto _ : state) setup.renderer->Draw(list, kWidth, kHeight);
  glFinish();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Submit)->Arg(300)->Unit(benchmark::kMicrosecond);

// For scale: the same frame waited for, software rasterisation included (llvmpipe here).
void BM_SubmitAndFinish(benchmark::State& state) {
  GlSetup setup;
  eng::World world;
  if (!Prepare(state, setup, world)) return;
  eng::RenderList list;
  eng::BuildWorldDraws(world, list);
  for (auto _ : state) {
    setup.renderer->Draw(list, kWidth, kHeight);
    glFinish();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SubmitAndFinish)->Arg(300)->Unit(benchmark::kMicrosecond);

}  // namespace
