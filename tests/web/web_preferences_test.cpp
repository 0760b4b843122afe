// The localStorage store, run under node against the Map-backed localStorage of
// node_storage.js. Opening a second store over the same storage is what a page reload does.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <variant>

#include <emscripten/emscripten.h>
#include <gtest/gtest.h>

#include "engine/log.h"
#include "platform/web/web_preferences.h"

namespace {

// Resets the two fault switches as well as the items, since creaselyStorageControl outlives a
// single test.
EM_JS(void, test_storage_reset, (), {
  localStorage.clear();
  creaselyStorageControl.refuseWrites = false;
  creaselyStorageControl.blocked = false;
});
// Writes behind the store's back. The name is used as given, so a test that means one of the
// store's items must include the "creasely:" prefix itself.
EM_JS(void, test_storage_put, (const char* name, const char* value), {
  localStorage.setItem(UTF8ToString(name), UTF8ToString(value));
});
// The raw item, or "<absent>".
EM_JS(char*, test_storage_raw, (const char* name), {
  var v = localStorage.getItem(UTF8ToString(name));
  if (v === null) v = "<absent>";
  var size = lengthBytesUTF8(v) + 1;
  var text = _malloc(size);
  stringToUTF8(v, text, size);
  return text;
});
// Counts every item, inside the namespace or not, so a leftover journal or an unexpected default
// would show up here.
EM_JS(int, test_storage_count, (), { return localStorage.length; });
// Stores `value` under the name with a lone surrogate (0xD800) appended to the value (which = 1)
// or to the name (which = 2): text no UTF-8 string can carry.
EM_JS(void, test_storage_put_lone_surrogate, (const char* name, const char* value, int which), {
  var n = UTF8ToString(name), v = UTF8ToString(value);
  if (which === 1) v += String.fromCharCode(0xD800);
  if (which === 2) n += String.fromCharCode(0xDC00);
  localStorage.setItem(n, v);
});
// 1 when every item's name and value is well-formed text (what a browser keeps as it is).
EM_JS(int, test_storage_all_plain, (), {
  for (var i = 0; i < localStorage.length; i++) {
    var n = localStorage.key(i), v = localStorage.getItem(n);
    // A NUL or U+FFFD in an item means raw bytes got through unescaped. U+FFFD is what decoding
    // puts in place of invalid UTF-8, after which the original bytes cannot be recovered.
    if (n.indexOf(String.fromCharCode(0)) >= 0 || v.indexOf(String.fromCharCode(0)) >= 0) return 0;
    if (n.indexOf(String.fromCharCode(0xFFFD)) >= 0 || v.indexOf(String.fromCharCode(0xFFFD)) >= 0) return 0;
  }
  return 1;
});
// Makes writes fail while what is already stored stays readable. Tests switch it on after Open, to
// fail a store that is already running.
EM_JS(void, test_storage_refuse_writes, (int refuse), { creaselyStorageControl.refuseWrites = !!refuse; });
// Takes the whole storage away rather than just writes. It is switched on before Open, because
// that is where the store decides whether it is persistent.
EM_JS(void, test_storage_block, (int blocked), { creaselyStorageControl.blocked = !!blocked; });

// Copies the text before freeing the buffer that test_storage_raw allocated. A missing item comes
// back as "<absent>", so it cannot be confused with an empty one.
std::string Raw(const std::string& name) {
  char* text = test_storage_raw(name.c_str());
  std::string copy(text);
  std::free(text);
  return copy;
}

// Storage is shared by the whole process, so it is reset on both sides of each test. The log
// capture lives as long as the fixture and therefore also sees what Open logs.
class WebPreferencesTest : public ::testing::Test {
 protected:
  void SetUp() override { test_storage_reset(); }
  void TearDown() override { test_storage_reset(); }
  eng::LogCapture log;
};

TEST_F(WebPreferencesTest, ValuesSetSurviveAReloadAsNamespacedItems) {
  {
    auto prefs = web::WebPreferences::Open();
    ASSERT_TRUE(prefs->IsPersistent());
    prefs->SetInt("CurrentLevel", 4);
    prefs->SetInt("Track12Status", -1);
    prefs->SetString("FBNextInvitableFriends", "cursor:after=Q2x");
    prefs->SetString("Empty", "");
  }
  // Integers are stored as bare decimal text and plain strings behind "s:". The prefix keeps the
  // string "12" apart from the number 12, and only the leading one counts, so colons inside the
  // value are harmless.
  EXPECT_EQ(Raw("creasely:CurrentLevel"), "4");
  EXPECT_EQ(Raw("creasely:Track12Status"), "-1");
  EXPECT_EQ(Raw("creasely:FBNextInvitableFriends"), "s:cursor:after=Q2x");

  auto reloaded = web::WebPreferences::Open();
  EXPECT_EQ(reloaded->GetInt("CurrentLevel", 1), 4);
  EXPECT_EQ(reloaded->GetInt("Track12Status", 2), -1);
  EXPECT_EQ(reloaded->GetString("FBNextInvitableFriends", ""), "cursor:after=Q2x");
  EXPECT_TRUE(reloaded->HasKey("Empty"));
  // An empty string is a stored value, not a missing one: the key exists and the default must not
  // be returned.
  EXPECT_EQ(reloaded->GetString("Empty", "default"), "");
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(WebPreferencesTest, ReadsSupplyDefaultsWithoutWritingThem) {
  auto prefs = web::WebPreferences::Open();
  EXPECT_EQ(prefs->GetInt("CurrentLevel", 1), 1);
  EXPECT_EQ(prefs->GetString("FBNextInvitableFriends", "none"), "none");
  EXPECT_FALSE(prefs->HasKey("CurrentLevel"));
  // Neither a read with a default nor HasKey may create an item.
  EXPECT_EQ(test_storage_count(), 0);
}

TEST_F(WebPreferencesTest, ItemsOutsideTheNamespaceAreNotTheGames) {
  test_storage_put("CurrentLevel", "9");
  test_storage_put("other:CurrentLevel", "8");
  auto prefs = web::WebPreferences::Open();
  EXPECT_EQ(prefs->GetInt("CurrentLevel", 1), 1);
  prefs->SetInt("CurrentLevel", 3);
  EXPECT_EQ(Raw("CurrentLevel"), "9");
  EXPECT_EQ(Raw("other:CurrentLevel"), "8");
}

// A key holds one value of one kind. The default of -7 differs from the old 5, so an integer
// surviving in memory or in storage would be noticed.
TEST_F(WebPreferencesTest, SettingTheOtherKindReplacesTheValue) {
  auto prefs = web::WebPreferences::Open();
  prefs->SetInt("Key", 5);
  prefs->SetString("Key", "text");
  EXPECT_EQ(prefs->GetInt("Key", -7), -7);
  auto reloaded = web::WebPreferences::Open();
  EXPECT_EQ(reloaded->GetInt("Key", -7), -7);
  EXPECT_EQ(reloaded->GetString("Key", ""), "text");
}

// The whole text must parse: a lenient parser would stop at the letters and return 12. The bad
// item counts as absent, but stays in storage until the key is set again.
TEST_F(WebPreferencesTest, AStoredValueThatIsNotAnIntReadsAsTheDefaultWithAWarning) {
  test_storage_put("creasely:CurrentLevel", "12abc");
  test_storage_put("creasely:MusicEnable", "1");
  auto prefs = web::WebPreferences::Open();
  EXPECT_EQ(prefs->GetInt("CurrentLevel", 1), 1);
  EXPECT_FALSE(prefs->HasKey("CurrentLevel"));
  EXPECT_EQ(prefs->GetInt("MusicEnable", 0), 1) << "one bad item must not cost the others";
  EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "CurrentLevel"));
  EXPECT_EQ(Raw("creasely:CurrentLevel"), "12abc") << "reading never rewrites what the player's storage holds";

  prefs->SetInt("CurrentLevel", 6);
  EXPECT_EQ(prefs->GetInt("CurrentLevel", 1), 6);
  EXPECT_EQ(web::WebPreferences::Open()->GetInt("CurrentLevel", 1), 6);
}

// Memory and storage part ways here: the running store answers 3, while storage still holds the 2
// written before the refusal. Writes are allowed again before the second Open, which then reads
// that 2.
TEST_F(WebPreferencesTest, ARefusedWriteIsLoggedAndTheValueLastsTheRun) {
  auto prefs = web::WebPreferences::Open();
  prefs->SetInt("CurrentLevel", 2);
  test_storage_refuse_writes(1);
  prefs->SetInt("CurrentLevel", 3);
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "CurrentLevel"));
  EXPECT_EQ(prefs->GetInt("CurrentLevel", 1), 3);
  test_storage_refuse_writes(0);
  EXPECT_EQ(web::WebPreferences::Open()->GetInt("CurrentLevel", 1), 2) << "the last value that was written";
}

// The stored 5 can't be read while storage is blocked, so the default 1 is returned. The 7 lives
// only in memory: once unblocked, the item still reads 5.
TEST_F(WebPreferencesTest, BlockedStorageKeepsValuesInMemoryForTheRun) {
  test_storage_put("creasely:CurrentLevel", "5");
  test_storage_block(1);
  auto prefs = web::WebPreferences::Open();
  EXPECT_FALSE(prefs->IsPersistent());
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "localStorage is not available"));
  EXPECT_EQ(prefs->GetInt("CurrentLevel", 1), 1);
  prefs->SetInt("CurrentLevel", 7);
  EXPECT_EQ(prefs->GetInt("CurrentLevel", 1), 7);
  test_storage_block(0);
  EXPECT_EQ(Raw("creasely:CurrentLevel"), "5");
}

// Texts a JavaScript string cannot hold as they are, each with a plain neighbour it must not meet.
const std::string kAwkwardTexts[] = {
    std::string("a\0b", 3),  std::string("a\0c", 3),  std::string("a"),  std::string("\0", 1),
    std::string("\xff\xfe"), std::string("\xed\xa0\x80"),  // a UTF-16 surrogate written as UTF-8
    std::string("\xc0\x80"),  // an overlong NUL
    std::string("\xe2\x82"),  // cut short
    std::string("~61"),  std::string("x:6162"), std::string("s:x"), std::string("\xf0\x9f\x98\x80"),  // U+1F600
    std::string("")};

TEST_F(WebPreferencesTest, EveryKeyAndStringRoundTripsByteForByte) {
  {
    auto prefs = web::WebPreferences::Open();
    for (const std::string& key : kAwkwardTexts) {
      // No text in the table contains "|", so every pair makes its own key and none equals a bare
      // key from the next line. With 13 texts that is 169 pairs and 13 bare keys, and two names
      // that collided would return the wrong value below.
      for (const std::string& value : kAwkwardTexts) prefs->SetString(key + "|" + value, value);
      // Using the text as both key and value tests the name escaping and the value escaping on the
      // same bytes. A key such as "~61" must not land on the item for "a", whose hex is 61.
      prefs->SetString(key, key);
    }
  }
  EXPECT_EQ(test_storage_all_plain(), 1) << "nothing the browser would change is handed to it";
  auto reloaded = web::WebPreferences::Open();
  for (const std::string& key : kAwkwardTexts) {
    EXPECT_EQ(reloaded->GetString(key, "<default>"), key) << web::CleanForLog(key);
    for (const std::string& value : kAwkwardTexts) {
      EXPECT_EQ(reloaded->GetString(key + "|" + value, "<default>"), value)
          << web::CleanForLog(key) << " = " << web::CleanForLog(value);
    }
  }
  // A warning here would mean the store rejects a form that it wrote itself.
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(WebPreferencesTest, KeysThatDifferOnlyAfterANulAreTwoItems) {
  auto prefs = web::WebPreferences::Open();
  // The explicit length of 7 (five letters, the NUL and one more) matters: built from the bare
  // literal, the string would end at the NUL and all three keys would be "Level".
  prefs->SetInt(std::string("Level\0a", 7), 1);
  prefs->SetInt(std::string("Level\0b", 7), 2);
  prefs->SetInt("Level", 3);
  EXPECT_EQ(test_storage_count(), 3);
  auto reloaded = web::WebPreferences::Open();
  EXPECT_EQ(reloaded->GetInt(std::string("Level\0a", 7), 0), 1);
  EXPECT_EQ(reloaded->GetInt(std::string("Level\0b", 7), 0), 2);
  EXPECT_EQ(reloaded->GetInt("Level", 0), 3);
}

TEST_F(WebPreferencesTest, AnItemNameNotInTheStoresOwnFormIsLeftAlone) {
  // "~4c" is the hex form of "L": written by hand, it would be a second item for the key "L".
  test_storage_put("creasely:L", "1");
  test_storage_put("creasely:~4c", "2");
  test_storage_put("creasely:~zz", "3");
  auto prefs = web::WebPreferences::Open();
  // Had "~4c" been decoded, two items would compete for the key "L" and the result could be 2.
  // "~zz" is not hex at all. Both are skipped with a warning and left in storage.
  EXPECT_EQ(prefs->GetInt("L", 0), 1);
  EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "~4c"));
  EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "~zz"));
  EXPECT_EQ(Raw("creasely:~4c"), "2");
}

TEST_F(WebPreferencesTest, ALoneSurrogateInStorageReadsAsTheDefaultWithAWarning) {
  // The first item is damaged in its value and the second in its name, so "Other" is never found
  // as a key. The sound item stored after them must still load.
  test_storage_put_lone_surrogate("creasely:Name", "s:Ann", 1);
  test_storage_put_lone_surrogate("creasely:Other", "5", 2);
  test_storage_put("creasely:CurrentLevel", "4");
  auto prefs = web::WebPreferences::Open();
  EXPECT_EQ(prefs->GetString("Name", "none"), "none") << "never a changed copy of what is stored";
  EXPECT_FALSE(prefs->HasKey("Other"));
  EXPECT_EQ(prefs->GetInt("CurrentLevel", 1), 4);
  EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "Name"));
  EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "Other"));
  // The name of this item is intact, so setting the key replaces the damaged value, and a reload
  // reads the new one.
  prefs->SetString("Name", "Bo");
  EXPECT_EQ(web::WebPreferences::Open()->GetString("Name", ""), "Bo");
}

TEST_F(WebPreferencesTest, AWarningQuotesOnlyAShortCleanedStartOfABadValue) {
  // The item is over 5000 bytes long and begins with a terminal colour code, so it tests both the
  // length limit and the escaping. The escape byte must appear as the four visible characters
  // \x1b.
  test_storage_put("creasely:CurrentLevel", (std::string("\x1b[31m") + std::string(5000, 'z')).c_str());
  auto prefs = web::WebPreferences::Open();
  ASSERT_EQ(log.lines().size(), 1u);
  const std::string& line = log.lines().front().text;
  EXPECT_LT(line.size(), 160u) << line;
  EXPECT_EQ(line.find('\x1b'), std::string::npos) << "no terminal control codes reach the log";
  EXPECT_NE(line.find("\\x1b[31mzz"), std::string::npos) << line;
}

// A raw text and the form of it that may appear in a log line.
struct CleanCase {
  std::string text;
  std::string shown;
};

TEST(CleanForLogTest, PrintableAsciiStaysAndTheRestIsEscapedWithinTheLimit) {
  // The limit of 24 counts characters of output, not input, and the "..." comes on top. In the
  // last case 23 letters leave room for one more character but the escape needs four, so it is
  // dropped whole. Backslashes are doubled so that a literal one can't pass for an escape.
  const CleanCase cases[] = {
      {"CurrentLevel", "CurrentLevel"},
      {std::string("a\0b", 3), "a\\x00b"},
      {"tab\there", "tab\\x09here"},
      {"back\\slash", "back\\\\slash"},
      {"\xc3\xa9", "\\xc3\\xa9"},
      {std::string(30, 'q'), std::string(24, 'q') + "..."},
      {std::string(23, 'q') + "\x01", std::string(23, 'q') + "..."},  // an escape is never cut in two
  };
  for (const CleanCase& c : cases) EXPECT_EQ(web::CleanForLog(c.text), c.shown) << c.shown;
}

// At most one of the two optionals is set, and it names the expected kind. With both empty, the
// item text must be rejected.
struct DecodeCase {
  const char* item;
  std::optional<int32_t> asInt;
  std::optional<std::string> asString;
};

class DecodeStoredValueTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeStoredValueTest, ItemTextGivesItsValueOrNone) {
  const DecodeCase& c = GetParam();
  const auto value = web::DecodeStoredValue(c.item);
  // The kind is checked as well as the value, so "s:12" decoded as the integer 12 would fail.
  if (!c.asInt && !c.asString) {
    EXPECT_FALSE(value.has_value()) << "'" << c.item << "'";
    return;
  }
  ASSERT_TRUE(value.has_value()) << "'" << c.item << "'";
  if (c.asInt) {
    ASSERT_TRUE(std::holds_alternative<int32_t>(*value)) << c.item;
    EXPECT_EQ(std::get<int32_t>(*value), *c.asInt);
  } else {
    ASSERT_TRUE(std::holds_alternative<std::string>(*value)) << c.item;
    EXPECT_EQ(std::get<std::string>(*value), *c.asString);
  }
}

// Integers must fit 32 bits and have no spaces, plus sign or trailing text. After "s:" the rest is
// taken literally, so "s:s:x" gives "s:x". After "x:" come lower-case hex pairs: 610062 is the
// bytes 61 00 62, that is a, NUL, b, while a lone digit or upper case is rejected.
INSTANTIATE_TEST_SUITE_P(
    Items, DecodeStoredValueTest,
    ::testing::Values(DecodeCase{"4", 4, std::nullopt}, DecodeCase{"-1", -1, std::nullopt},
                      DecodeCase{"2147483647", 2147483647, std::nullopt},
                      DecodeCase{"-2147483648", INT32_MIN, std::nullopt},
                      DecodeCase{"2147483648", std::nullopt, std::nullopt},
                      DecodeCase{"-2147483649", std::nullopt, std::nullopt},
                      DecodeCase{"", std::nullopt, std::nullopt}, DecodeCase{"12abc", std::nullopt, std::nullopt},
                      DecodeCase{" 5", std::nullopt, std::nullopt}, DecodeCase{"5 ", std::nullopt, std::nullopt},
                      DecodeCase{"+5", std::nullopt, std::nullopt}, DecodeCase{"1.5", std::nullopt, std::nullopt},
                      DecodeCase{"0x10", std::nullopt, std::nullopt}, DecodeCase{"-", std::nullopt, std::nullopt},
                      DecodeCase{"s:", std::nullopt, ""}, DecodeCase{"s:12", std::nullopt, "12"},
                      DecodeCase{"s:s:x", std::nullopt, "s:x"}, DecodeCase{"x:", std::nullopt, ""},
                      DecodeCase{"x:610062", std::nullopt, std::string("a\0b", 3)},
                      DecodeCase{"x:ff", std::nullopt, "\xff"}, DecodeCase{"x:f", std::nullopt, std::nullopt},
                      DecodeCase{"x:FF", std::nullopt, std::nullopt}, DecodeCase{"x:zz", std::nullopt, std::nullopt}));

TEST_F(WebPreferencesTest, ABatchIsWrittenInOneStepAtItsEnd) {
  auto prefs = web::WebPreferences::Open();
  prefs->SetInt("Themes1Status", 2);
  {
    // Writes are held back until this object is destroyed at the closing brace, so the inner scope
    // is what ends the batch. Reads through the store already see the pending values.
    eng::PreferencesBatch batch(*prefs);
    prefs->SetInt("Themes1Status", 1);
    prefs->SetInt("Themes3Status", 2);
    prefs->SetString("Note", std::string_view("a\0b", 3));  // stored hex-escaped
    EXPECT_EQ(Raw("creasely:Themes1Status"), "2");  // nothing reaches storage before the end
    EXPECT_EQ(prefs->GetInt("Themes3Status", -1), 2);
  }
  EXPECT_EQ(Raw("creasely:Themes1Status"), "1");
  EXPECT_EQ(Raw("creasely:Themes3Status"), "2");
  // The journal must be gone once the batch is complete, or the next Open would take it for a
  // change that was cut off.
  EXPECT_EQ(Raw("creasely:~journal"), "<absent>");
  EXPECT_EQ(web::WebPreferences::Open()->GetString("Note", ""), std::string("a\0b", 3));
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(WebPreferencesTest, AChangeCutOffAfterItsJournalIsFinishedAtTheNextStart) {
  // A tab closed after the journal was written and only one of the two items.
  test_storage_put("creasely:Track1Status", "1");
  test_storage_put("creasely:Track4Status", "1");
  // The journal is a list of pairs, each a full item name and the exact text to store. Replaying
  // it is harmless for Track1Status, which already holds "1", and moves Track4Status from "1" to
  // "2".
  test_storage_put("creasely:~journal", R"([["creasely:Track1Status","1"],["creasely:Track4Status","2"]])");
  auto prefs = web::WebPreferences::Open();
  EXPECT_EQ(prefs->GetInt("Track1Status", -1), 1);
  EXPECT_EQ(prefs->GetInt("Track4Status", -1), 2);
  EXPECT_EQ(Raw("creasely:~journal"), "<absent>");
  EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "finished a change that was cut off"));
}

TEST_F(WebPreferencesTest, AJournalThatIsNotOneOfOursIsDroppedUnapplied) {
  // One journal is valid JSON but holds numbers instead of text, one is not JSON, and one is well
  // formed but names an item outside the namespace. Applying the last would write "other:Key",
  // which must stay absent.
  for (const char* journal : {"[[1,2]]", "not json", R"([["other:Key","1"]])"}) {
    SCOPED_TRACE(journal);
    // SetUp runs once for the whole test, not once per journal, so storage and log are cleared by
    // hand. Otherwise the first warning would satisfy the later rounds too.
    test_storage_reset();
    log.Clear();
    test_storage_put("creasely:CurrentLevel", "5");
    test_storage_put("creasely:~journal", journal);
    auto prefs = web::WebPreferences::Open();
    EXPECT_EQ(prefs->GetInt("CurrentLevel", 1), 5);
    EXPECT_EQ(Raw("creasely:~journal"), "<absent>");
    EXPECT_EQ(Raw("other:Key"), "<absent>");
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "dropped an unreadable journal"));
  }
}

// A batch reaches storage as a whole or not at all: the old 7 stays and Track1Status is never
// created. Memory still moves on to 8 for the rest of the run.
TEST_F(WebPreferencesTest, ARefusedBatchChangesNothingAndSaysSoOnce) {
  auto prefs = web::WebPreferences::Open();
  prefs->SetInt("CurrentLevel", 7);
  test_storage_refuse_writes(1);
  {
    eng::PreferencesBatch batch(*prefs);
    prefs->SetInt("CurrentLevel", 8);
    prefs->SetInt("Track1Status", 0);
  }
  test_storage_refuse_writes(0);
  // A single error names both keys, rather than one error for each failed write.
  EXPECT_EQ(log.Count(eng::LogLevel::Error, "'CurrentLevel', 'Track1Status' could not be written"), 1);
  EXPECT_EQ(Raw("creasely:CurrentLevel"), "7");
  EXPECT_EQ(Raw("creasely:Track1Status"), "<absent>");
  EXPECT_EQ(prefs->GetInt("CurrentLevel", 1), 8);
}

}  // namespace
