// The level editor's check of a sheet, as a frame meets it. Before the check ran in steps, the
// frame of an edit ran all of it (BM_EditorCheckWhole); now that frame only starts a check
// (BM_EditorCheckStart: the copy of the sheet the check takes), and the check runs on a worker
// or, where the build has no threads, a step or more a frame: BM_EditorCheckSteps reports the
// steps' CPU time (the largest over the runs): the largest step (max_step_ms), the longest a
// frame can wait on one, which is the art's, and the largest of the rest.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <memory>
#include <vector>

#include "editor/level_editor.h"
#include "editor/sheet_check.h"

namespace {

struct Line {
  glm::dvec2 a, b;
};

// 0: two flaps side by side on one fold; 1: a strip across the top and one across the bottom,
// each split into four flaps (eight in all).
std::unique_ptr<editor::LevelEditor> Sheet(int which) {
  static const std::vector<Line> kSheets[] = {
      {{{-3, 2.0}, {3, 2.0}}, {{0.5, 1.5}, {0.5, 4}}},
      {{{-3, 2.5}, {3, 2.5}},
       {{0, 2.0}, {0, 4}},
       {{-1.3, 2.0}, {-1.3, 4}},
       {{1.3, 2.0}, {1.3, 4}},
       {{-3, -2.5}, {3, -2.5}},
       {{0, -2.0}, {0, -4}},
       {{-1.3, -2.0}, {-1.3, -4}},
       {{1.3, -2.0}, {1.3, -4}}},
  };
  auto editor = std::make_unique<editor::LevelEditor>(CREASELY_SOURCE_DIR "/content");
  editor->SetPicture("red-apple");
  for (const Line& line : kSheets[which]) editor->Cut(line.a, line.b);
  return editor;
}

void BM_EditorCheckWhole(benchmark::State& state) {
  const std::unique_ptr<editor::LevelEditor> editor = Sheet(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    editor::SheetCheck check(editor->Sheet(), editor->ContentDir(), editor->Revision());
    while (check.Step()) {
    }
    benchmark::DoNotOptimize(check.verdict().winningOrders);
  }
  state.counters["flaps"] = editor->FlapCount();
}
BENCHMARK(BM_EditorCheckWhole)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_EditorCheckStart(benchmark::State& state) {
  const std::unique_ptr<editor::LevelEditor> editor = Sheet(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    auto check =
        std::make_unique<editor::SheetCheck>(editor->Sheet(), editor->ContentDir(), editor->Revision());
    benchmark::DoNotOptimize(check.get());
  }
}
BENCHMARK(BM_EditorCheckStart)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// CPU time of this thread, so that other work on a loaded machine does not count.
double ThreadMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

void BM_EditorCheckSteps(benchmark::State& state) {
  const std::unique_ptr<editor::LevelEditor> editor = Sheet(static_cast<int>(state.range(0)));
  std::vector<double> largest;  // by step, over the runs
  for (auto _ : state) {
    editor::SheetCheck check(editor->Sheet(), editor->ContentDir(), editor->Revision());
    bool more = true;
    for (size_t step = 0; more; ++step) {
      const double start = ThreadMilliseconds();
      more = check.Step();
      if (largest.size() <= step) largest.resize(step + 1, 0.0);
      largest[step] = std::max(largest[step], ThreadMilliseconds() - start);
    }
  }
  // The last step measures the art; the others are the design, the picture's place (most of
  // them), the file, the parse and the solver's questions.
  state.counters["steps"] = static_cast<double>(largest.size());
  state.counters["max_step_ms"] = *std::max_element(largest.begin(), largest.end());
  state.counters["art_step_ms"] = largest.back();
  state.counters["max_other_step_ms"] = *std::max_element(largest.begin(), largest.end() - 1);
}
BENCHMARK(BM_EditorCheckSteps)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
