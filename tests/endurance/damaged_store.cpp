/*
 * Fills a store with values the game could have written, damages it in one of six ways picked by
 * the index, has an automated player start the game on it and play a level, and then checks what
 * survived. The values still readable are noted after the damage and before the game opens the
 * file; keys spoiled on purpose or written by the game are left out of the final comparison. The
 * outcome travels as one line of text, which is later parsed by position and summed into the
 * totals, so the writer and the parser must change together.
 */
#include "endurance/damaged_store.h"

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <vector>

#include "endurance/game_player.h"
#include "endurance/reporting_preferences.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/ui.h"
#include "fold/game_controller.h"
#include "level/game_manager.h"
#include "platform/headless/data_dir.h"
#include "platform/sqlite/sqlite_preferences.h"

namespace endurance {
namespace {

namespace fs = std::filesystem;

// The game's keys (its saved state) with the range of values the game itself writes.
struct KeyRule {
  std::string key;
  bool text = false;
  // Inclusive bounds, used for whole-number keys; the text key leaves both at 0.
  int lo = 0, hi = 0;
};

// Gives 24 keys: 7 listed, 11 tracks and 6 themes. The order matters for repeating a run, since
// values are drawn key by key from one random stream: a key added in the middle changes the stores
// that a known seed produces.
std::vector<KeyRule> GameKeys() {
  std::vector<KeyRule> keys = {{"CurrentLevel", false, 1, 400},       {"HapticEnable", false, 0, 1},
                               {"MusicEnable", false, 0, 1},          {"SoundEnable", false, 0, 1},
                               {"CurrentTrackIndex", false, 0, 10},   {"CurrentThemesIndex", false, 0, 5},
                               {"FBNextInvitableFriends", true, 0, 0}};
  for (int i = 0; i <= 10; ++i) keys.push_back({"Track" + std::to_string(i) + "Status", false, -1, 2});
  for (int i = 0; i <= 5; ++i) keys.push_back({"Themes" + std::to_string(i) + "Status", false, -1, 2});
  return keys;
}

// Binary mode keeps the bytes exact. A file that cannot be opened gives an empty string.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The temporary stream closes at the end of the statement, so the bytes are written out before
// SQLite opens the file next.
void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Uses its own short connection, closed again before the game's store opens the file. The close
// also runs after a failed open, because SQLite can return a handle that still has to be released.
void Exec(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  if (sqlite3_open(path.c_str(), &db) == SQLITE_OK) sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
  sqlite3_close(db);
}

// The values a read-only look at a copy of the file gives, as the store reads them: whole
// numbers that fit 32 bits, and text.
std::map<std::string, StoredValue> Readable(const std::string& path) {
  std::map<std::string, StoredValue> values;
  // Looking at a copy leaves the damaged store exactly as the game will find it.
  const std::string copy = path + ".look";
  WriteFile(copy, ReadFile(path));
  sqlite3* db = nullptr;
  // With immutable=1 SQLite takes no locks and looks for no journal, which suits a private copy
  // that nobody else writes. The flag is only understood when the name is opened as a URI.
  const std::string uri = "file:" + copy + "?immutable=1";
  if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, int_value, text_value FROM preferences", -1, &select, nullptr) ==
        SQLITE_OK) {
      // Anything but a row ends the loop, so damage met half way keeps the values read before it.
      // A file that cannot be read at all gives an empty map, and then nothing can count as lost.
      while (sqlite3_step(select) == SQLITE_ROW) {
        const char* keyText = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        if (!keyText) continue;
        // Damaged pages can give keys with NUL bytes inside: the length is the column's.
        const std::string key(keyText, static_cast<size_t>(sqlite3_column_bytes(select, 0)));
        StoredValue v;
        // The stored type is checked before the value is fetched, because SQLite converts on
        // request: 2.5 would come back as the integer 2.
        if (sqlite3_column_type(select, 1) == SQLITE_INTEGER) {
          const sqlite3_int64 n = sqlite3_column_int64(select, 1);
          if (n < INT32_MIN || n > INT32_MAX) continue;
          v.kind = StoredValue::Kind::Int;
          v.number = static_cast<int32_t>(n);
        } else if (sqlite3_column_type(select, 2) == SQLITE_TEXT) {
          v.kind = StoredValue::Kind::Text;
          v.text.assign(reinterpret_cast<const char*>(sqlite3_column_text(select, 2)),
                        static_cast<size_t>(sqlite3_column_bytes(select, 2)));
        } else {
          continue;
        }
        values[key] = v;
      }
    }
    // Finalizing a null statement does nothing, so this also covers a failed prepare.
    sqlite3_finalize(select);
  }
  sqlite3_close(db);
  fs::remove(copy);
  return values;
}

// Remembers which keys the game wrote.
class WriteLog final : public eng::Preferences {
 public:
  explicit WriteLog(eng::Preferences& inner) : inner_(inner) {}
  int32_t GetInt(std::string_view key, int32_t d) const override { return inner_.GetInt(key, d); }
  std::string GetString(std::string_view key, std::string_view d) const override {
    return inner_.GetString(key, d);
  }
  bool HasKey(std::string_view key) const override { return inner_.HasKey(key); }
  void SetInt(std::string_view key, int32_t value) override {
    // Noted before the write is passed on, and even if the value is unchanged: the key then no
    // longer has to match its old value.
    written.insert(std::string(key));
    inner_.SetInt(key, value);
  }
  void SetString(std::string_view key, std::string_view value) override {
    written.insert(std::string(key));
    inner_.SetString(key, value);
  }
  std::set<std::string> written;

 private:
  // Batches are passed on too, so the inner store still sees the game's grouped writes as one
  // group.
  void OnBatchBegin() override { inner_.BeginBatch(); }
  void OnBatchCommit() override { inner_.EndBatch(); }

  eng::Preferences& inner_;
};

}  // namespace

std::string RunDamagedStore(const std::string& dir, long index, unsigned long long seed,
                            bool saneLevelNumbers) {
  // Spreads the seeds apart so that neighbouring ones do not share stores: seed 1, index 5 starts
  // from 1000008, while seed 2 begins at 2000006.
  std::mt19937_64 random(seed * 1000003ull + static_cast<unsigned long long>(index));
  auto uniform = [&](long lo, long hi) { return std::uniform_int_distribution<long>(lo, hi)(random); };
  const std::string folder = (fs::path(dir) / std::to_string(index)).string();
  fs::create_directories(folder);
  const std::string path = eng::PreferencesFilePath(folder);
  const std::vector<KeyRule> keys = GameKeys();
  {
    // A capture of its own keeps messages from this set-up out of the log examined after the game
    // has run. The store closes at the end of the block, before its file is read and damaged as
    // raw bytes.
    eng::LogCapture quiet;
    std::unique_ptr<eng::SqlitePreferences> store = eng::SqlitePreferences::Open(path);
    for (const KeyRule& k : keys) {
      if (k.text) {
        store->SetString(k.key, "cursor-" + std::to_string(uniform(0, 99999)));
      } else {
        store->SetInt(k.key, static_cast<int32_t>(uniform(k.lo, k.hi)));
      }
    }
  }

  // Kinds 0 to 2 damage the file's bytes, 3 and 4 spoil one key, and 5 spoils every key. Index 9,
  // for example, gives kind 3.
  const int kind = static_cast<int>(index % 6);
  std::set<std::string> damaged;  // keys given a value of the wrong kind or out of range
  // Changes the row by SQL, since the preferences interface can only write proper 32-bit numbers
  // and text.
  auto damageKey = [&](const KeyRule& k) {
    damaged.insert(k.key);
    const std::string where = " WHERE key = '" + k.key + "'";
    // Text, a fraction, a blob, and 2^40, which is an integer but does not fit 32 bits.
    static const char* const kWrongKinds[] = {
        "int_value = NULL, text_value = 'seven'", "int_value = 2.5, text_value = NULL",
        "int_value = x'00ff', text_value = NULL", "int_value = 1099511627776, text_value = NULL"};
    static const long kOutOfRange[] = {-2147483647L - 1, -1000, -2, 3, 7, 99, 1000, 2147483647L};
    // The text key always gets a number in place of its text; the other keys get a wrong kind or
    // another number with equal chance.
    if (k.text || uniform(0, 1) == 0) {
      Exec(path, std::string("UPDATE preferences SET ") +
                     (k.text ? "int_value = 12, text_value = NULL" : kWrongKinds[uniform(0, 3)]) + where);
    } else {
      long value = kOutOfRange[uniform(0, 7)];
      // A saved level near 2^31 makes the level search fold back by 190 some eleven million
      // times, a start-up of minutes; the short run leaves such numbers out.
      if (saneLevelNumbers && k.key == "CurrentLevel" && value > 100000) value = 100000;
      Exec(path, "UPDATE preferences SET int_value = " + std::to_string(value) + where);
    }
  };
  std::string bytes = ReadFile(path);
  switch (kind) {
    case 0:  // random bytes anywhere
      for (long n = uniform(1, 24); n > 0; --n)
        bytes[static_cast<size_t>(uniform(0, static_cast<long>(bytes.size()) - 1))] =
            static_cast<char>(uniform(0, 255));
      WriteFile(path, bytes);
      break;
    case 1:  // one header field
      // An SQLite file starts with a 100-byte header, so offsets 0 to 99 keep the change inside
      // it.
      bytes[static_cast<size_t>(uniform(0, 99))] = static_cast<char>(uniform(0, 255));
      WriteFile(path, bytes);
      break;
    case 2:  // cut short
      // The new length is at most one byte short of the old one and may be 0, which leaves an
      // empty file.
      WriteFile(path, bytes.substr(0, static_cast<size_t>(uniform(0, static_cast<long>(bytes.size()) - 1))));
      break;
    case 3:
    case 4:
      damageKey(keys[static_cast<size_t>(uniform(0, static_cast<long>(keys.size()) - 1))]);
      break;
    default:
      for (const KeyRule& k : keys) damageKey(k);
  }
  std::map<std::string, StoredValue> before = Readable(path);
  // Some spoiled values still read well, such as 'seven' as text or 99 as a number, but the game
  // may reject them, so they are not expected to survive.
  for (const std::string& k : damaged) before.erase(k);

  // The game on it: start, play a level through.
  eng::LogCapture capture;
  bool played = false;
  std::set<std::string> written;
  {
    // Declaration order matters: the player uses the log and the log uses the store, and they are
    // destroyed in reverse. Leaving the block closes the store before it is opened again for the
    // comparison.
    std::unique_ptr<eng::SqlitePreferences> store = eng::SqlitePreferences::Open(path);
    WriteLog log(*store);
    GamePlayer player(log, seed + static_cast<unsigned long long>(index));
    played = player.StartPlaying() && player.PlayLevel();
    // Copied out because the log ends with this block, while the comparison needs the keys later.
    written = log.written;
    // Printed here because the details come from the player's world, which is gone after the
    // block.
    if (!played && std::getenv("CREASELY_ENDURANCE_VERBOSE")) {
      const GameManager* m = player.manager();
      std::fprintf(
          stderr,
          "  store %ld: level %d (template %d), %llu solution presses, %llu button taps, %llu frames\n",
          index, m ? m->CurrentLevel() : -1, m ? m->TemplateNumber() : -1,
          static_cast<unsigned long long>(player.counts().solutionPresses),
          static_cast<unsigned long long>(player.counts().buttonTaps),
          static_cast<unsigned long long>(player.counts().frames));
      for (const char* name :
           {"Popup Skip Level", "Popup Rate", "Popup No Internet", "Popup Warning", "Block Panel"}) {
        if (player.world().Find(name)) std::fprintf(stderr, "  store %ld: %s is open\n", index, name);
      }
      for (const auto* hit : player.world().ui().RaycastAll({540.0f, 960.0f})) {
        std::fprintf(stderr, "  store %ld: over the paper: %s\n", index, hit->gameObject().name().c_str());
      }
      if (const GameController* c = player.controller()) {
        std::fprintf(stderr, "  store %ld: controller allows %d, history %zu of %zu, passed %d\n", index,
                     c->IsCoroutineAllow() ? 1 : 0, c->HistorySize(), c->foldGroups.size(),
                     c->IsPassed() ? 1 : 0);
      }
    }
  }
  if (!played && std::getenv("CREASELY_ENDURANCE_VERBOSE")) {
    for (const eng::LogLine& line : capture.lines())
      std::fprintf(stderr, "  store %ld: %s\n", index, line.text.c_str());
  }
  // Matches the wording of the store's warning; if that message changes, this text must follow.
  const bool movedAside = capture.Contains(eng::LogLevel::Warning, "moved it aside");
  std::vector<std::string> unwarned;
  // A spoiled key counts as warned about when a line above Info level contains its name. Two keys
  // may also be covered by messages that describe the value without naming the key.
  for (const std::string& k : damaged) {
    bool named = false;
    for (const eng::LogLine& line : capture.lines()) {
      named = named || (line.level != eng::LogLevel::Info && line.text.find(k) != std::string::npos);
    }
    // A damaged level number the game replaced is named by what it says about the level.
    if (!named && k == "CurrentLevel") named = capture.Contains(eng::LogLevel::Warning, "saved level");
    if (!named && k == "CurrentTrackIndex")
      named = capture.Contains(eng::LogLevel::Warning, "recorded track");
    if (!named) unwarned.push_back(k);
  }

  // Every value that could be read, and that the game did not write since, is still there.
  std::vector<std::string> lost;
  {
    eng::LogCapture quiet;
    // Reading through a newly opened store tests what reached the disk, not what the game's own
    // store held in memory.
    std::unique_ptr<eng::SqlitePreferences> store = eng::SqlitePreferences::Open(path);
    for (const auto& [key, value] : before) {
      if (written.count(key)) continue;
      if (!(ReadValue(*store, key, value) == value)) lost.push_back(key);
    }
  }
  std::ostringstream out;
  // Each count stands before its names, so the parser knows how many words to take. One lost key
  // gives, for example: kind 0 played 1 aside 0 damaged 0 lost 1 HapticEnable unwarned 0.
  out << "kind " << kind << " played " << (played ? 1 : 0) << " aside " << (movedAside ? 1 : 0) << " damaged "
      << damaged.size() << " lost " << lost.size();
  for (const std::string& k : lost) out << ' ' << k;
  out << " unwarned " << unwarned.size();
  for (const std::string& k : unwarned) out << ' ' << k;
  return out.str();
}

void AddDamageResult(long index, const std::string& line, DamageTotals& t) {
  ++t.stores;
  std::istringstream in(line);
  std::string word;
  int kind = -1, played = 0, aside = 0;
  long damaged = 0, lost = 0, unwarned = 0;
  in >> word >> kind >> word >> played >> word >> aside >> word >> damaged >> word >> lost;
  // A negative count would turn into a huge size, so it is raised to 0. The names must be read
  // before the next label, or the first of them would be taken for it.
  std::vector<std::string> lostKeys(static_cast<size_t>(std::max(0L, lost)));
  for (std::string& k : lostKeys) in >> k;
  in >> word >> unwarned;
  std::vector<std::string> unwarnedKeys(static_cast<size_t>(std::max(0L, unwarned)));
  for (std::string& k : unwarnedKeys) in >> k;
  // An empty line stops the reading before kind is set, leaving it at -1. Such a store counts as
  // not played and adds nothing to the other sums.
  if (kind < 0) {
    ++t.notPlayed;
    std::printf("store %ld: no result (%s)\n", index, line.c_str());
    return;
  }
  // Unlike a missing result, a store that was not played through still adds its losses and
  // warnings below.
  if (!played) {
    ++t.notPlayed;
    std::printf("store %ld (damage %d): the game did not play a level through\n", index, kind);
  }
  t.movedAside += aside;
  t.damagedKeys += damaged;
  t.lost += lost;
  for (const std::string& k : lostKeys)
    std::printf("store %ld (damage %d): lost %s\n", index, kind, k.c_str());
  t.unwarnedKeys += unwarned;
  for (const std::string& k : unwarnedKeys) {
    // Each name is kept once across all stores. The length is tested before adding, so the text
    // can pass 400 characters by one last name.
    if (t.unwarnedExamples.find(k) == std::string::npos && t.unwarnedExamples.size() < 400) {
      t.unwarnedExamples += (t.unwarnedExamples.empty() ? "" : " ") + k;
    }
  }
}

// The last two fields stay empty when there are no examples; otherwise the line ends in a colon
// and the names.
void PrintDamageTotals(const DamageTotals& t) {
  std::printf(
      "damaged: %ld stores, %ld crashes, %ld hangs, %ld did not play a level through, %ld readable values "
      "lost, "
      "%ld moved aside as damaged, %ld values of the wrong kind or out of range, %ld of them with no "
      "warning naming the key%s%s\n",
      t.stores, t.crashes, t.hangs, t.notPlayed, t.lost, t.movedAside, t.damagedKeys, t.unwarnedKeys,
      t.unwarnedExamples.empty() ? "" : ": ", t.unwarnedExamples.c_str());
}

}  // namespace endurance
