// The level editor: its model alone (cuts, fold order, the verdict of the tools' check, the
// document that makes the sheet again), My levels in the store (damaged entries refused), and
// the editor in the whole game, driven as a player would: cut, order, verdict, test-play to a
// win, save, reopen from My levels, share and delete, with the main levels' progress untouched.
#include "editor/level_editor.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../../tools/lib/touch_solution.h"
#include "app/game_fixture.h"
#include "app/link_game.h"
#include "common/ui_kit.h"
#include "editor/editor_screen.h"
#include "editor/my_levels.h"
#include "editor/verdict_runner.h"
#include "engine/button.h"
#include "engine/memory_preferences.h"
#include "engine/preferences.h"
#include "engine/text.h"
#include "level/game_manager.h"
#include "level/level_file.h"
#include "level/level_link.h"
#include "locale/language.h"

namespace {

using editor::LevelEditor;
using editor::MyLevels;

struct Line {
  glm::dvec2 a, b;
};

// A strip across the top and a line across that strip's own fold: two flaps side by side on
// one fold. The apple fits the base that is left; the check passes it.
const std::vector<Line> kTwoFlaps{{{-3, 2.0}, {3, 2.0}}, {{0.5, 1.5}, {0.5, 4}}};

LevelEditor Cut(const std::vector<Line>& lines, const std::string& picture = "red-apple") {
  LevelEditor editor(game_test::kContent);
  EXPECT_EQ(editor.SetPicture(picture), "");
  for (const Line& line : lines) EXPECT_EQ(editor.Cut(line.a, line.b), "");
  return editor;
}

TEST(LevelEditor, AWholeSheetIsNoLevelAndACutMakesOneTheCheckPasses) {
  LevelEditor editor(game_test::kContent);
  ASSERT_FALSE(editor.Pictures().empty());
  EXPECT_EQ(editor.Verdict().problem, "choose a picture");
  EXPECT_NE(editor.SetPicture("no-such-picture"), "");
  ASSERT_EQ(editor.SetPicture("red-apple"), "");
  EXPECT_FALSE(editor.Verdict().built);
  EXPECT_NE(editor.Verdict().problem.find("cut the sheet"), std::string::npos);

  for (const Line& line : kTwoFlaps) ASSERT_EQ(editor.Cut(line.a, line.b), "");
  ASSERT_EQ(editor.FlapCount(), 2);
  // Side by side on the fold they were cut across, both hanging from the base.
  EXPECT_EQ(editor.Parts()[1].parent, 0);
  EXPECT_EQ(editor.Parts()[2].parent, 0);
  const editor::EditorVerdict& verdict = editor.Verdict();
  EXPECT_TRUE(verdict.built);
  EXPECT_TRUE(verdict.savable) << verdict.problem;
  EXPECT_EQ(verdict.winningOrders, 2u);
  // The file is the game's own level format, with a group per flap.
  const levels::LevelLoadResult parsed = levels::ParseLevelFile(editor.LevelText(), "made.json");
  ASSERT_TRUE(parsed.ok()) << parsed.error;
  EXPECT_EQ(parsed.level->groups.size(), 2u);
}

TEST(LevelEditor, CutsThatMakeNoFlapAreRefusedWithTheirReason) {
  const struct {
    const char* what;
    Line line;
    const char* reason;
  } cases[] = {
      {"off the paper", {{4, 4}, {5, 5}}, "the line must cross the paper"},
      {"a tap, not a line", {{0, 0}, {0.05, 0}}, "draw a longer line"},
      {"across the strip's fold line's ends", {{-3, -1}, {3, -1}}, ""},
      {"a sliver at the edge", {{-3, -3.38}, {3, -3.38}}, "must cut right across"},
      {"across a fold already there", {{0.5, -3}, {0.5, 1.9}}, "crosses a fold already there"},
      {"along a fold already there", {{-1, 2.0}, {1, 2.0}}, "a fold already there"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LevelEditor editor = Cut({{{-3, 2.0}, {3, 2.0}}});
    const std::string refused = editor.Cut(c.line.a, c.line.b);
    if (*c.reason == '\0') {
      EXPECT_EQ(refused, "");
      EXPECT_EQ(editor.FlapCount(), 2);
    } else {
      EXPECT_NE(refused.find(c.reason), std::string::npos) << refused;
      EXPECT_EQ(editor.FlapCount(), 1) << "a refused cut changed the sheet";
    }
  }
}

TEST(LevelEditor, AFlapOfAFlapMustFoldFirstAndATapPutsItThere) {
  // A strip, then a narrower strip cut off that strip: a flap of the flap, which the editor
  // places last in the order, so the verdict asks for it first.
  LevelEditor editor = Cut({{{-3, 1.0}, {3, 1.0}}, {{-3, 2.6}, {3, 2.6}}});
  ASSERT_EQ(editor.FlapCount(), 2);
  EXPECT_EQ(editor.Parts()[2].parent, 1);
  EXPECT_FALSE(editor.Verdict().savable);
  EXPECT_NE(editor.Verdict().problem.find("folds before its own flap"), std::string::npos)
      << editor.Verdict().problem;
  editor.TapFlap(1);  // 1 -> 2, and the other flap takes its place
  EXPECT_EQ(editor.Parts()[1].order, 2);
  EXPECT_EQ(editor.Parts()[2].order, 1);
  EXPECT_TRUE(editor.Verdict().savable) << editor.Verdict().problem;
  EXPECT_EQ(editor.Verdict().winningOrders, 1u);
  editor.TapFlap(0);  // the base has no place in the order
  EXPECT_EQ(editor.Parts()[0].order, 0);
}

TEST(LevelEditor, TheCheckNamesTheRuleThatFailsAndWhere) {
  // The sun's rays leave a scrap of the picture on a strip folded over them.
  LevelEditor editor = Cut({{{-3, 2.0}, {3, 2.0}}, {{-3, -2.6}, {3, -2.6}}}, "sun");
  EXPECT_TRUE(editor.Verdict().winnable);
  EXPECT_FALSE(editor.Verdict().savable);
  EXPECT_NE(editor.Verdict().problem.find("part 'p2': a scrap of the picture"), std::string::npos)
      << editor.Verdict().problem;
  // Two strips leave too little of the sheet for the picture.
  LevelEditor small = Cut({{{-3, 1.6}, {3, 1.6}}, {{-3, -1.6}, {3, -1.6}}});
  EXPECT_NE(small.Verdict().problem.find("does not fit the base"), std::string::npos);
}

// The browser's link test opens the sheet this editor cuts (web/tests/link.test.mjs reads the
// fixture): the fixture is the editor's own output, held in step here. Run with
// CREASELY_WRITE_FIXTURES=1 to write it anew after a change to what the editor makes.
TEST(LevelEditor, TheSheetTheBrowserOpensByLinkIsTheEditorsOwn) {
  LevelEditor made = Cut(kTwoFlaps);
  const std::string path = std::string(CREASELY_SOURCE_DIR) + "/tests/fixtures/links/editor_two_flaps.json";
  if (std::getenv("CREASELY_WRITE_FIXTURES")) {
    std::ofstream(path, std::ios::binary) << made.LevelText();
  }
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in) << path;
  std::ostringstream kept;
  kept << in.rdbuf();
  EXPECT_EQ(kept.str(), made.LevelText()) << "rewrite it with CREASELY_WRITE_FIXTURES=1";
  EXPECT_LE(levels::MakeLevelLink(made.LevelText()).size(), 2000u);
}

TEST(LevelEditor, ADocumentMakesTheSameSheetAgainAndABadOneIsRefused) {
  LevelEditor made = Cut(kTwoFlaps);
  made.TapFlap(2);
  const editor::EditorDocument document = made.Document();
  LevelEditor again(game_test::kContent);
  ASSERT_EQ(again.Open(document), "");
  EXPECT_EQ(again.LevelText(), made.LevelText());

  auto damaged = [&](auto change) {
    editor::EditorDocument d = document;
    change(d);
    return d;
  };
  const struct {
    const char* what;
    editor::EditorDocument document;
  } cases[] = {
      {"unknown picture", damaged([](auto& d) { d.picture = "../levels/lv1"; })},
      {"a cut off the paper", damaged([](auto& d) {
         d.cuts[1] = {9, 9, 9.5, 9.5};
       })},
      {"a cut that is not a number", damaged([](auto& d) { d.cuts[0].x = std::nan(""); })},
      {"an order twice", damaged([](auto& d) {
         d.orders = {0, 1, 1};
       })},
      {"an order missing", damaged([](auto& d) {
         d.orders = {0, 1};
       })},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LevelEditor editor(game_test::kContent);
    EXPECT_NE(editor.Open(c.document), "");
    EXPECT_EQ(editor.FlapCount(), 0) << "a refused document left a sheet half made";
  }
}

TEST(MyLevels, DamagedEntriesAreRefusedWithALineAndTheRestStay) {
  eng::MemoryPreferences store;
  eng::SetCurrentPreferences(&store);
  LevelEditor made = Cut(kTwoFlaps);
  std::string error;
  const int good = MyLevels::Save(0, made.Document(), made.LevelText(), error);
  ASSERT_EQ(good, 1) << error;
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"not JSON", "{\"picture\":"},
      {"not an object", "[1,2]"},
      {"a field missing", R"({"picture":"red-apple","cuts":[],"orders":[0]})"},
      {"a cut of three numbers", R"({"picture":"red-apple","cuts":[[1,2,3]],"orders":[0],"level":""})"},
      {"a huge number", R"({"picture":"red-apple","cuts":[[1e300,2,3,4]],"orders":[0,1],"level":""})"},
      {"a level file the reader refuses", R"({"picture":"red-apple","cuts":[],"orders":[0],"level":"{}"})"},
      {"too large", std::string(MyLevels::kMaxEntryBytes + 1, ' ')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    store.SetString(std::string(MyLevels::ENTRY_KEY_PREFIX) + "7", c.text);
    store.SetString(MyLevels::INDEX_KEY, "1,7,x9");
    std::vector<std::string> refused;
    const std::vector<editor::SavedLevel> listed = MyLevels::List(&refused);
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].id, good);
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].rfind("my levels: My level 7 is refused: ", 0), 0u) << refused[0];
  }
  // The refused entry keeps its place (nothing stored is thrown away); a full list takes no
  // more, and a known id is replaced in place.
  int saved = 0;
  while (saved <= MyLevels::kMaxLevels && MyLevels::Save(0, made.Document(), made.LevelText(), error) != 0)
    ++saved;
  EXPECT_EQ(saved, MyLevels::kMaxLevels - 2);
  EXPECT_NE(error.find("at most"), std::string::npos);
  EXPECT_EQ(MyLevels::Save(good, made.Document(), made.LevelText(), error), good);
  eng::SetCurrentPreferences(nullptr);
}

// The editor in the whole game.
class EditorInTheGame : public ::testing::Test {
 protected:
  void SetUp() override {
    store.SetInt("CurrentLevel", 3);
    game = std::make_unique<game_test::Game>(store);
    ASSERT_TRUE(game->RunUntilPlaying());
    screen = game->Get<editor::EditorScreen>();
    ASSERT_NE(screen, nullptr);
    // One step of the check a frame: the verdicts come on the same frames in every run.
    screen->UseVerdictRunner(std::make_unique<editor::SteppedVerdictRunner>(std::chrono::microseconds{0}));
  }
  // Frames until the sheet on screen has its verdict.
  void AwaitVerdict() {
    ASSERT_GE(game->RunUntil([&] { return !screen->IsChecking(); }, 400), 0);
  }
  void Press(const std::string& name, eng::GameObject* under = nullptr) {
    eng::GameObject* object = under ? under->FindChild(name) : game->Find(name);
    ASSERT_NE(object, nullptr) << name;
    const eng::Button* button = object->GetComponent<eng::Button>();
    ASSERT_NE(button, nullptr) << name;
    game->Tap(*button);
    game->Run(1);
  }
  // The way a player takes: the settings popup, then its editor button.
  void OpenEditor() {
    Press("Settings Button");
    Press("Editor Button");
  }
  std::string PictureName() const {
    const eng::GameObject* name = game->Find("Editor Picture Name");
    const eng::Text* text = name ? name->GetComponent<eng::Text>() : nullptr;
    return text ? text->text : "(no picture name)";
  }
  void Stroke(glm::vec2 a, glm::vec2 b) {
    const eng::Camera& camera = game->world().camera();
    screen->Stroke(camera.WorldToScreen(a), camera.WorldToScreen(b));
  }
  // Wins the side level in play and waits for the editor to come back.
  void WinAndComeBack(const std::string& levelText) {
    const GameManager* manager = game->manager();
    ASSERT_NE(manager, nullptr);
    ASSERT_TRUE(manager->IsSideLevel());
    EXPECT_FALSE(screen->IsOpen());
    const levels::LevelLoadResult level = levels::ParseLevelFile(levelText, "made.json");
    ASSERT_TRUE(level.ok()) << level.error;
    const level_tools::TouchSolution solved = level_tools::SolveByTouch(*level.level);
    ASSERT_TRUE(solved.found);
    GameController* controller = game->controller();
    ASSERT_NE(controller, nullptr);
    game->Run(1);
    for (int index : solved.presses) {
      ASSERT_EQ(game->TapPart(*controller->partList.at(static_cast<size_t>(index)).get()), "")
          << "part " << index;
    }
    game->Run(1);  // the win test runs in the frame after the last fold
    EXPECT_TRUE(controller->IsPassed());
    ASSERT_GE(game->RunUntil([&] { return screen->IsOpen(); }, 400), 0);
    EXPECT_FALSE(game->manager()->IsSideLevel());
    EXPECT_EQ(game->manager()->CurrentLevel(), 3);
    EXPECT_EQ(store.GetInt("CurrentLevel", 0), 3);
  }

  eng::MemoryPreferences store;
  std::unique_ptr<game_test::Game> game;
  editor::EditorScreen* screen = nullptr;
};

TEST_F(EditorInTheGame, CutOrderTestPlaySaveReopenShareAndDelete) {
  OpenEditor();
  ASSERT_TRUE(screen->IsOpen());
  ASSERT_GE(game->RunUntil([&] { return screen->model() != nullptr; }, 60), 0);
  EXPECT_FALSE(game->manager()->Level()->activeSelf()) << "the main level shows through the editor";
  const std::string count = std::to_string(screen->model()->Pictures().size());
  EXPECT_EQ(PictureName(), "Picture 1 of " + count);
  Press("Editor Next Picture");
  ASSERT_EQ(screen->model()->Picture(), "cat-face");
  EXPECT_EQ(PictureName(), "Picture 2 of " + count);
  Press("Editor Previous Picture");
  ASSERT_EQ(screen->model()->Picture(), "red-apple");
  EXPECT_EQ(PictureName(), "Picture 1 of " + count);

  AwaitVerdict();
  Press("Editor Save");
  EXPECT_NE(screen->message().find("Not saved"), std::string::npos) << "a whole sheet was saved";
  for (const Line& line : kTwoFlaps) Stroke(line.a, line.b);
  ASSERT_EQ(screen->model()->FlapCount(), 2) << screen->message();
  Stroke({-1.0, 2.5}, {-1.0, -3});  // across the left flap's fold, on the base: refused
  EXPECT_NE(screen->message().find("Not cut"), std::string::npos);
  const eng::Camera& camera = game->world().camera();
  const glm::vec2 flap{1.5f, 2.7f};
  screen->Stroke(camera.WorldToScreen(flap), camera.WorldToScreen(flap));
  EXPECT_EQ(screen->model()->Parts()[2].order, 1);
  AwaitVerdict();
  ASSERT_NE(screen->verdict(), nullptr);
  EXPECT_TRUE(screen->verdict()->savable) << screen->verdict()->problem;

  const std::string made = screen->model()->LevelText();
  Press("Editor Test Play");
  WinAndComeBack(made);
  // Back on the sheet that was played: both flaps drawn, the main level hidden again.
  eng::GameObject* sheet = game->Find("Editor Sheet");
  ASSERT_NE(sheet, nullptr);
  EXPECT_TRUE(sheet->activeSelf());
  EXPECT_NE(sheet->FindChild("Editor Part 2"), nullptr);
  EXPECT_FALSE(game->manager()->Level()->activeSelf()) << "the main level shows through the editor";

  Press("Editor Save");
  EXPECT_EQ(screen->message(), "Saved as My level 1");
  Press("Editor Clear");
  EXPECT_EQ(screen->model()->FlapCount(), 0);

  Press("Editor My Levels");
  eng::GameObject* row = game->Find("Editor Row 1");
  ASSERT_NE(row, nullptr);
  Press("Editor Edit", row);
  EXPECT_EQ(screen->model()->FlapCount(), 2);
  EXPECT_EQ(screen->model()->Parts()[2].order, 1);
  EXPECT_EQ(screen->editingId(), 1);

  Press("Editor My Levels");
  Press("Editor Share", game->Find("Editor Row 1"));
  const levels::LevelLinkResult link = levels::ReadLevelLink(screen->lastLink());
  ASSERT_TRUE(link.ok()) << link.error;
  EXPECT_EQ(link.level->groups.size(), 2u);

  Press("Editor Play", game->Find("Editor Row 1"));
  WinAndComeBack(made);

  Press("Editor My Levels");
  Press("Editor Delete", game->Find("Editor Row 1"));
  game->Run(1);
  EXPECT_EQ(game->Find("Editor Row 1"), nullptr);
  EXPECT_TRUE(MyLevels::List().empty());
  // The panel over the editor takes every press until it is closed.
  Press("Editor Close");
  EXPECT_TRUE(screen->IsOpen());
  eng::GameObject* panel = game->Find("Editor My Levels Panel");
  ASSERT_NE(panel, nullptr);
  Press("Close", &ui::PanelOf(*panel));
  Press("Editor Close");
  EXPECT_FALSE(screen->IsOpen());
  // Escape leaves the panel first, then the editor.
  OpenEditor();
  Press("Editor My Levels");
  game->Key(eng::Key::Escape);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_TRUE(screen->IsOpen());
  game->Key(eng::Key::Escape);
  EXPECT_FALSE(screen->IsOpen());
  EXPECT_TRUE(game->manager()->Level()->activeSelf());
  EXPECT_EQ(store.GetInt("CurrentLevel", 0), 3);
  // Opened again after the language changed, the top bar speaks the new one.
  SetCurrentLanguage(Language::De);
  OpenEditor();
  EXPECT_EQ(PictureName(), "Bild 1 von " + count);
  SetCurrentLanguage(Language::En);
}

// Edit of a saved level whose sheet cannot be made again leaves the editor with a clear sheet:
// the screen shows that sheet, and saving it makes a new level rather than replacing the one
// edited before.
TEST_F(EditorInTheGame, ARefusedEditShowsTheClearSheetAndSavesItAsANewLevel) {
  OpenEditor();
  ASSERT_GE(game->RunUntil([&] { return screen->model() != nullptr; }, 60), 0);
  for (const Line& line : kTwoFlaps) Stroke(line.a, line.b);
  Press("Editor Save");
  AwaitVerdict();
  ASSERT_EQ(screen->message(), "Saved as My level 1");
  const std::string first = screen->model()->LevelText();
  editor::EditorDocument damaged = screen->model()->Document();
  damaged.orders = {0, 1, 1};
  std::string error;
  ASSERT_EQ(MyLevels::Save(0, damaged, first, error), 2) << error;

  screen->EditSaved(2);
  EXPECT_EQ(screen->message(), "My level 2 is damaged and cannot be opened");
  EXPECT_EQ(screen->model()->FlapCount(), 0);
  game->Run(1);
  const eng::GameObject* sheet = game->Find("Editor Sheet");
  ASSERT_NE(sheet, nullptr);
  EXPECT_NE(sheet->FindChild("Editor Part 0"), nullptr);
  EXPECT_EQ(sheet->FindChild("Editor Part 1"), nullptr)
      << "the flaps of the sheet before the edit still show";

  Stroke({-3, 1.0}, {3, 1.0});
  Press("Editor Save");
  AwaitVerdict();
  EXPECT_EQ(screen->message(), "Saved as My level 3");
  std::string loadError;
  const std::optional<editor::SavedLevel> kept = MyLevels::Load(1, loadError);
  ASSERT_TRUE(kept) << loadError;
  EXPECT_EQ(kept->levelText, first) << "the level edited before was replaced";
}

TEST_F(EditorInTheGame, ALinkTheEditorMakesOpensAndWinsInTheHeadlessGame) {
#ifdef __EMSCRIPTEN__
  GTEST_SKIP() << "the web build starts no game process (the browser tests open the link)";
#endif
  OpenEditor();
  ASSERT_GE(game->RunUntil([&] { return screen->model() != nullptr; }, 60), 0);
  for (const Line& line : kTwoFlaps) Stroke(line.a, line.b);
  Press("Editor Save");  // it waits for the verdict of the sheet
  AwaitVerdict();
  ASSERT_EQ(screen->message(), "Saved as My level 1");
  Press("Editor My Levels");
  Press("Editor Share", game->Find("Editor Row 1"));
  const std::string made = screen->lastLink();
  const levels::LevelLinkResult opened = levels::ReadLevelLink(made);
  ASSERT_TRUE(opened.ok()) << opened.error;

  // The taps a player makes, found in a world composed as the run composes its own.
  std::vector<link_test::Tap> taps;
  {
    link_test::LinkGame link(made);
    link.game().Run(1);
    taps = link_test::PlayBySolution(link.game(), *opened.level, 40);
    ASSERT_FALSE(taps.empty());
  }
  std::string presses;
  for (const link_test::Tap& tap : taps) {
    presses += " --press " + std::to_string(tap.world.x) + "," + std::to_string(tap.world.y) + "@" +
               std::to_string(tap.frame);
  }
  const std::string command = "'" + std::string(CREASELY_BINARY_DIR) + "/creasely' --headless --open '" +
                              made + "' --frames " + std::to_string(taps.back().frame + 60) + presses +
                              " 2>&1";
  std::string output;
  FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
  const int status = ::pclose(pipe);
  EXPECT_NE(output.find("level passed"), std::string::npos) << output;
  EXPECT_EQ(status, 0) << output;
}

}  // namespace
