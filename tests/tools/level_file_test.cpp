// Level files: what a valid file reads as, and the message every kind of refusal gives.
#include "level/level_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

namespace {

const std::string kLevels = std::string(CREASELY_SOURCE_DIR) + "/tests/fixtures/levels/";

std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(LevelFile, ReadsIdsAsIndicesAndAppliesDefaults) {
  const levels::LevelLoadResult r = levels::LoadLevelFile(kLevels + "lv3.json");
  ASSERT_TRUE(r.ok()) << r.error;
  const levels::LevelFile& level = *r.level;
  ASSERT_EQ(level.parts.size(), 3u);
  ASSERT_EQ(level.groups.size(), 2u);
  // Groups keep file order; ids resolve to indices.
  EXPECT_EQ(level.groups[1].id, "g_flap");
  EXPECT_EQ(level.groups[1].parts, (std::vector<int>{1, 2}));
  EXPECT_EQ(level.groups[1].line, 0);
  EXPECT_EQ(level.groups[1].prev, (std::vector<int>{0}));
  EXPECT_EQ(level.groups[0].next, (std::vector<int>{1}));
  EXPECT_EQ(level.win, (std::vector<int>{1, 2, 2, 0}));
  EXPECT_EQ(level.center, 0);
  EXPECT_EQ(level.parts[2].order, 2);
  // A face left out is plain paper of the level's paper colour; "#fbf8f2" = (251, 248, 242).
  EXPECT_TRUE(level.parts[0].front.texture.empty());
  EXPECT_NEAR(level.parts[0].front.color.r, 251.0f / 255.0f, 1e-6f);
  EXPECT_NEAR(level.parts[0].back.color.g, 237.0f / 255.0f, 1e-6f);
  EXPECT_TRUE(level.warnings.empty());
}

TEST(LevelFile, TextureFacesAndPictureRectangle) {
  const std::string text = R"({"format": "creasely-level", "version": 1,
    "picture": {"texture": "pictures/p.png", "size": [2, 1], "position": [1, 0]},
    "parts": [{"id": "a", "polygon": [[0,0],[1,0],[0,1]], "front": {"texture": "faces/a.png", "uv": [-2, -1, 2, 1]}}],
    "lines": [{"id": "l", "from": [5, 0], "to": [5, 1]}],
    "groups": [{"id": "g", "parts": ["a"], "line": "l"}], "win": ["a"], "center": "a"})";
  const levels::LevelLoadResult r = levels::ParseLevelFile(text, "t.json");
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.level->parts[0].front.texture, "faces/a.png");
  EXPECT_EQ(r.level->parts[0].front.uvRect, glm::vec4(-2, -1, 2, 1));
  // Without "uv" the picture's texture covers the picture's own rectangle.
  EXPECT_EQ(r.level->picture.face.uvRect, glm::vec4(0.0f, -0.5f, 2.0f, 0.5f));
  ASSERT_EQ(r.level->warnings.size(), 1u);
  EXPECT_NE(r.level->warnings[0].find("odd number"), std::string::npos);
}

// Version 2 faces: a map from where the part lies to the texture, and pieces drawn one over
// another, the later ones with one texture point of their own.
TEST(LevelFile, Version2FacesReadTheirMapAndPieces) {
  nlohmann::json doc = nlohmann::json::parse(ReadText(kLevels + "lv3.json"));
  doc["version"] = 2;
  const nlohmann::json triangle = {{0, 0}, {1, 0}, {0, 1}};
  doc["parts"][1]["front"] = {
      {"texture", "faces/a.png"},
      {"uv", {0, 0, 1, 1}},
      {"map", {1, 2, 3, 4, 0.5, -1}},
      {"pieces", {{{"polygon", triangle}}, {{"polygon", triangle}, {"at", {0.25, 0.75}}}}}};
  const levels::LevelLoadResult r = levels::ParseLevelFile(doc.dump(), "lv3.json");
  ASSERT_TRUE(r.ok()) << r.error;
  const levels::Face& face = r.level->parts[1].front;
  // (x, y) -> (a x + b y + e, c x + d y + f): read in rows, not columns.
  EXPECT_EQ(face.Map({1.0f, 1.0f}), glm::vec2(3.5f, 6.0f));
  EXPECT_EQ(face.Map({0.0f, 0.0f}), glm::vec2(0.5f, -1.0f));
  ASSERT_EQ(face.pieces.size(), 2u);
  EXPECT_FALSE(face.pieces[0].fixed);
  EXPECT_EQ(face.pieces[0].polygon.size(), 3u);
  EXPECT_TRUE(face.pieces[1].fixed);
  EXPECT_EQ(face.pieces[1].at, glm::vec2(0.25f, 0.75f));
  // A face without a map keeps the identity.
  EXPECT_EQ(r.level->parts[0].front.Map({2.0f, -3.0f}), glm::vec2(2.0f, -3.0f));

  const struct {
    int version;
    const char* front;  // JSON of parts[1].front
    const char* message;
  } refusals[] = {
      {1, R"({"texture": "a.png", "uv": [0,0,1,1], "map": [1,0,0,1,0,0]})",
       "parts[1].front.map: needs version 2"},
      {1, R"({"texture": "a.png", "uv": [0,0,1,1], "pieces": []})", "parts[1].front.pieces: needs version 2"},
      {2, R"({"texture": "a.png", "uv": [0,0,1,1], "map": [1,0,0,1,0]})",
       "parts[1].front.map: expected a map [a, b, c, d, e, f]"},
      {2, R"({"texture": "a.png", "uv": [0,0,1,1], "map": [1,2,2,4,0,0]})",
       "parts[1].front.map: map is degenerate"},
      {2, R"({"texture": "a.png", "uv": [0,0,1,1], "map": [1,0,0,1,"0",0]})",
       "parts[1].front.map[4]: expected a number"},
      {2,
       R"({"texture": "a.png", "uv": [0,0,1,1], "pieces": [{"polygon": [[0,0],[1,0],[0,1]], "at": [1.5, 0]}]})",
       "parts[1].front.pieces[0].at: texture point outside 0..1"},
      {2, R"({"texture": "a.png", "uv": [0,0,1,1], "pieces": [{"polygon": [[0,0],[1,0]]}]})",
       "parts[1].front.pieces[0].polygon: a polygon needs at least 3 points, got 2"},
      {2, R"({"texture": "a.png", "uv": [0,0,1,1], "pieces": [{"at": [0, 0]}]})",
       "parts[1].front.pieces[0]: missing key 'polygon'"},
      {2, R"({"color": "#ffffff", "map": [1,0,0,1,0,0]})",
       "parts[1].front.map: a colour face takes no 'map'"},
  };
  for (const auto& c : refusals) {
    SCOPED_TRACE(c.front);
    doc["version"] = c.version;
    doc["parts"][1]["front"] = nlohmann::json::parse(c.front);
    const levels::LevelLoadResult refused = levels::ParseLevelFile(doc.dump(), "lv3.json");
    ASSERT_FALSE(refused.ok());
    EXPECT_NE(refused.error.find(c.message), std::string::npos) << refused.error;
  }
}

// Each case edits the valid lv3.json at a JSON pointer (a null value removes the key) and
// names a fragment of the expected message.
struct Refusal {
  const char* pointer;
  const char* value;  // JSON text, or nullptr to remove
  const char* message;
};

class LevelFileRefusal : public ::testing::TestWithParam<Refusal> {};

TEST_P(LevelFileRefusal, NamesFileAndField) {
  const Refusal& c = GetParam();
  nlohmann::json doc = nlohmann::json::parse(ReadText(kLevels + "lv3.json"));
  const nlohmann::json::json_pointer at(c.pointer);
  if (c.value) {
    doc[at] = nlohmann::json::parse(c.value);
  } else {
    doc[at.parent_pointer()].erase(at.back());
  }
  const levels::LevelLoadResult r = levels::ParseLevelFile(doc.dump(), "lv3.json");
  ASSERT_FALSE(r.ok()) << "accepted: " << c.pointer;
  EXPECT_NE(r.error.find(c.message), std::string::npos) << r.error;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LevelFileRefusal,
    ::testing::Values(
        Refusal{"/format", R"("paper-level")", "'lv3.json': format: expected \"creasely-level\""},
        Refusal{"/version", "3", "'lv3.json': version: unsupported version 3"},
        Refusal{"/version", nullptr, "'lv3.json': missing key 'version'"},
        Refusal{"/extra", "1", "'lv3.json': unknown key 'extra'"},
        Refusal{"/groups/1/line", R"("l9")", "'lv3.json': groups[1].line: unknown line id 'l9'"},
        Refusal{"/groups/1/line", nullptr, "'lv3.json': groups[1]: group 'g_flap' has no fold line"},
        Refusal{"/groups/0/parts/0", R"("nope")", "'lv3.json': groups[0].parts[0]: unknown part id 'nope'"},
        Refusal{"/groups/1/overlap/0", R"("flap")",
                "groups[1].overlap[0]: part 'flap' is in the group itself"},
        Refusal{"/groups/1/parts/1", R"("flap")", "groups[1].parts[1]: part id 'flap' is listed twice"},
        Refusal{"/groups/1/prev", "[]",
                "groups[0].next[0]: group 'g_flap' does not list 'g_sub' in its 'prev'"},
        Refusal{"/groups/0/next", "[]",
                "groups[1].prev[0]: group 'g_sub' does not list 'g_flap' in its 'next'"},
        Refusal{"/groups/0/next", R"(["g_sub"])", "groups[0].next[0]: a group cannot come after itself"},
        Refusal{"/groups/1/id", R"("g_sub")", "groups[1].id: duplicate group id 'g_sub'"},
        Refusal{"/parts/2/id", R"("flap")", "parts[2].id: duplicate part id 'flap'"},
        Refusal{"/lines/1/id", R"("l_flap")", "lines[1].id: duplicate line id 'l_flap'"},
        // The sub-flap's centre (1.7, 0) on a line through x = 1.7.
        Refusal{"/lines/1", R"({"id": "l_sub", "from": [1.7, -1], "to": [1.7, 1]})",
                "groups[0].parts[0]: the centre of part 'sub' lies on the group's fold line 'l_sub'"},
        // Behind point 0 of the line still counts: the whole line, not only its forward ray.
        Refusal{"/lines/1", R"({"id": "l_sub", "from": [1.7, 5], "to": [1.7, 6]})",
                "lies on the group's fold line"},
        Refusal{"/lines/0/to", "[0.0, -1.0]", "lines[0]: fold line has no length"},
        Refusal{"/parts/0/polygon", "[[0,0],[1,0]]",
                "parts[0].polygon: a polygon needs at least 3 points, got 2"},
        Refusal{"/parts/0/polygon", "[[0,0],[1,1],[2,2]]", "parts[0].polygon: polygon has no area"},
        Refusal{"/parts/0/polygon/1/0", "1e300", "parts[0].polygon[1][0]: number out of range"},
        Refusal{"/parts/0/polygon/1/0", R"("1")", "parts[0].polygon[1][0]: expected a number"},
        Refusal{"/parts/0/order", "2.5", "parts[0].order: expected an integer"},
        Refusal{"/parts/0/order", "3000000000", "parts[0].order: integer out of range"},
        Refusal{"/parts/0/order", "-9223372036854775808", "parts[0].order: integer out of range"},
        Refusal{"/parts/0/front", R"({"color": "#12345"})", "parts[0].front.color: expected a colour"},
        Refusal{"/parts/0/front", R"({"color": "#123456", "texture": "a.png"})",
                "exactly one of 'texture' and 'color'"},
        Refusal{"/parts/0/front", R"({"texture": "a.png"})", "parts[0].front: missing key 'uv'"},
        Refusal{"/parts/0/front", R"({"texture": "../../etc/passwd", "uv": [0,0,1,1]})", "must be relative"},
        Refusal{"/parts/0/front", R"({"texture": "/etc/passwd", "uv": [0,0,1,1]})", "must be relative"},
        Refusal{"/parts/0/front", R"({"texture": "C:\\x.png", "uv": [0,0,1,1]})", "may hold only letters"},
        Refusal{"/parts/0/front", R"({"texture": "a.png", "uv": [1,0,1,1]})",
                "parts[0].front.uv: rectangle has no area"},
        Refusal{"/parts", "[]", "parts: a level needs at least one part"},
        Refusal{"/groups", "[]", "groups: a level needs at least one fold group"},
        Refusal{"/groups/0/parts", "[]", "groups[0].parts: a group needs at least one part"},
        Refusal{"/win/1", R"("ghost")", "win[1]: unknown part id 'ghost'"},
        Refusal{"/center", R"("ghost")", "center: unknown part id 'ghost'"},
        Refusal{"/picture/size", "[0, 1]", "picture.size: size must be positive"},
        Refusal{"/parts/0/id", R"("")", "parts[0].id: empty id"}));

TEST(LevelFile, RefusesBadJsonAndAbsurdCounts) {
  struct Case {
    std::string text;
    const char* message;
  };
  std::string manyParts = R"({"format": "creasely-level", "version": 1, "parts": [)";
  for (int i = 0; i < 257; ++i) manyParts += std::string(i ? "," : "") + "{}";
  manyParts += "]}";
  const Case cases[] = {
      {"{\"format\": \"creasely-level\",", "'bad.json': not valid JSON: "},
      {"", "'bad.json': not valid JSON: "},
      {"[1, 2]", "'bad.json': expected an object"},
      {std::string(200000, '['), "'bad.json': [0][0][0]"},
      {manyParts, "'bad.json': parts: too many entries (257, at most 256)"},
  };
  for (const Case& c : cases) {
    const levels::LevelLoadResult r = levels::ParseLevelFile(c.text, "bad.json");
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error.rfind(c.message, 0), 0u) << r.error;
  }
}

// Hostile files: each is refused with a short message, before any value is copied or printed.
TEST(LevelFile, RefusesDeepNestingDuplicateKeysAndLongKeysWithBoundedMessages) {
  const std::string head = R"({"format": "creasely-level", )";
  const std::string lv3 = ReadText(kLevels + "lv3.json");
  struct Case {
    const char* name;
    std::string text;
    const char* message;
  };
  const Case cases[] = {
      // The refusal of a bad version used to print the value; the picture's rectangle used to be
      // copied. Either ran out of stack.
      {"DeepVersion",
       head + R"("version": )" + std::string(100000, '[') + "1" + std::string(100000, ']') + "}",
       "'bad.json': version[0][0]"},
      {"DeepUv",
       head + R"("version": 1, "picture": {"uv": )" + std::string(1000000, '[') + std::string(1000000, ']') +
           "}}",
       "'bad.json': picture.uv[0][0]"},
      {"DeepMessage", head + R"("version": 1, "x": )" + std::string(40, '[') + std::string(40, ']') + "}",
       "nested deeper than 32 arrays and objects"},
      {"DuplicateTopKey", head + R"("version": 1, "format": "creasely-level"})",
       "'bad.json': format: duplicate key 'format'"},
      // The second "id" used to win, and the next part's id then read as the duplicate.
      {"DuplicatePartId",
       std::string(lv3).replace(lv3.find(R"({"id": "base",)"), 14, R"({"id": "base", "id": "flap",)"),
       "'bad.json': parts[0].id: duplicate key 'id'"},
      {"DuplicateNestedKey",
       std::string(lv3).replace(lv3.find(R"("front": {"color": "#f0ad4e"})"), 29,
                                R"("front": {"color": "#f0ad4e", "color": "#000000"})"),
       "'bad.json': parts[1].front.color: duplicate key 'color'"},
      {"UnknownKeyWithEscapes", head + R"("version": 1, ")" + std::string(1000000, 'k') + R"(\u001b[2J": 1})",
       "'bad.json': unknown key 'kkkk"},
      {"LongBadToken", head + R"("version": 1, "name": ")" + std::string(1000000, 'n') + "" + R"("})",
       "'bad.json': not valid JSON: "},
      {"BadColourQuoted", std::string(lv3).replace(lv3.find(R"("#f0ad4e"})"), 10, R"("#\u001b[2J\u001b[H"})"),
       "got '#\\x1b[2J\\x1b[H'"},
  };
  for (const Case& c : cases) {
    const levels::LevelLoadResult r = levels::ParseLevelFile(c.text, "bad.json");
    ASSERT_FALSE(r.ok()) << c.name;
    EXPECT_NE(r.error.find(c.message), std::string::npos) << c.name << ": " << r.error.substr(0, 300);
    EXPECT_LT(r.error.size(), 300u) << c.name;
    EXPECT_EQ(r.error.find_first_of("\x01\x1b\n"), std::string::npos) << c.name;
  }
}

// Groups that wait on each other can never fold: the game's loader refuses them as the content
// tool's solver does.
TEST(LevelFile, RefusesGroupsThatWaitOnEachOtherInACycle) {
  nlohmann::json doc = nlohmann::json::parse(ReadText(kLevels + "lv3.json"));
  doc["groups"][0]["prev"] = {"g_flap"};
  doc["groups"][1]["next"] = {"g_sub"};
  const levels::LevelLoadResult r = levels::ParseLevelFile(doc.dump(), "lv3.json");
  ASSERT_FALSE(r.ok());
  EXPECT_NE(r.error.find("'lv3.json': groups[0].prev: groups wait on each other in a cycle ('g_flap' -> "
                         "'g_sub' -> 'g_flap')"),
            std::string::npos)
      << r.error;

  // A third group waiting behind the cycle is named by the cycle, not by itself.
  doc["groups"].push_back({{"id", "g_late"}, {"parts", {"base"}}, {"line", "l_flap"}, {"prev", {"g_flap"}}});
  doc["groups"][1]["next"] = {"g_sub", "g_late"};
  const levels::LevelLoadResult behind = levels::ParseLevelFile(doc.dump(), "lv3.json");
  ASSERT_FALSE(behind.ok());
  EXPECT_NE(behind.error.find("in a cycle ('g_"), std::string::npos) << behind.error;
  EXPECT_EQ(behind.error.find("g_late"), std::string::npos) << behind.error;
}

TEST(LevelFile, LoadRefusesWhatIsNotARegularFile) {
#ifdef __EMSCRIPTEN__
  GTEST_SKIP() << "no FIFOs on the web build's file system";
#endif
  const std::string dir = ::testing::TempDir() + "level_file_fifo";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string fifo = dir + "/lv1.json";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // Opening a FIFO for reading waits for a writer; the loader must not.
  const levels::LevelLoadResult r = levels::LoadLevelFile(fifo);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error, "'lv1.json': not a regular file");
  const levels::LevelLoadResult folder = levels::LoadLevelFile(dir);
  EXPECT_FALSE(folder.ok());
  std::filesystem::remove_all(dir);
}

TEST(LevelFile, LoadNamesAMissingFile) {
  const levels::LevelLoadResult r = levels::LoadLevelFile(kLevels + "lv999.json");
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error.rfind("'lv999.json': no such level file", 0), 0u) << r.error;
}

}  // namespace
