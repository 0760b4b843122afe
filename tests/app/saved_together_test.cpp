// The changes that span several saved keys reach the store as one commit: a kill between two
// of its writes could otherwise leave two items selected, none, or a reveal lost behind the
// saved level. A store that logs what each commit held shows what a kill could split.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/game_fixture.h"
#include "shop/shop_manager.h"

namespace {

// Every set outside a batch is a commit of its own; a batch is one commit at its end.
class CommitLog final : public eng::Preferences {
 public:
  using Commit = std::map<std::string, int32_t>;

  int32_t GetInt(std::string_view key, int32_t d) const override { return store_.GetInt(key, d); }
  std::string GetString(std::string_view key, std::string_view d) const override {
    return store_.GetString(key, d);
  }
  bool HasKey(std::string_view key) const override { return store_.HasKey(key); }
  void SetInt(std::string_view key, int32_t value) override {
    store_.SetInt(key, value);
    open_[std::string(key)] = value;
    if (!InBatch()) Close();
  }
  void SetString(std::string_view key, std::string_view value) override {
    store_.SetString(key, value);
    open_[std::string(key)] = 0;
    if (!InBatch()) Close();
  }

  // The commit that wrote `key` = `value` last.
  Commit CommitOf(const std::string& key, int32_t value) const {
    for (auto it = commits_.rbegin(); it != commits_.rend(); ++it) {
      auto found = it->find(key);
      if (found != it->end() && found->second == value) return *it;
    }
    return {};
  }
  void Forget() { commits_.clear(); }

 private:
  void OnBatchCommit() override { Close(); }
  void Close() {
    if (!open_.empty()) commits_.push_back(open_);
    open_.clear();
  }

  eng::MemoryPreferences store_;
  Commit open_;
  std::vector<Commit> commits_;
};

class SavedTogetherTest : public testing::Test {
 protected:
  CommitLog prefs_;
};

TEST_F(SavedTogetherTest, LeavingAnOfferLevelSavesTheNextLevelWithItsReveal) {
  prefs_.SetInt("CurrentLevel", 7);
  game_test::Game game(prefs_);
  ASSERT_TRUE(game.RunUntilPlaying());
  game.Key(eng::Key::Space);
  ASSERT_GE(game.RunUntil([&] { return game.manager() && game.manager()->CurrentLevel() == 8; }), 0);
  const CommitLog::Commit commit = prefs_.CommitOf("CurrentLevel", 8);
  ASSERT_FALSE(commit.empty());
  EXPECT_EQ(commit.count("Track1Status"), 1u)
      << "the track offered at level 7 is revealed in the same commit";
  EXPECT_EQ(prefs_.GetInt("Track1Status", -1), 0);
}

TEST_F(SavedTogetherTest, ASelectionMovesItsStatusesAndIndexInOneCommit) {
  prefs_.SetInt("CurrentLevel", 90);
  for (int i = 0; i <= 5; ++i) prefs_.SetInt("Themes" + std::to_string(i) + "Status", i == 1 ? 2 : 1);
  prefs_.SetInt("CurrentThemesIndex", 1);
  for (int i = 0; i <= 10; ++i) prefs_.SetInt("Track" + std::to_string(i) + "Status", i == 1 ? 2 : 1);
  prefs_.SetInt("CurrentTrackIndex", 1);
  game_test::Game game(prefs_);
  ASSERT_TRUE(game.RunUntilPlaying());
  ShopManager* shop = game.Get<ShopManager>();
  ASSERT_NE(shop, nullptr);
  struct Move {
    const char* what;
    std::function<void()> select;
    const char* indexKey;
    int to;
    const char* newKey;
    const char* oldKey;
  } const moves[] = {
      {"theme 1 -> 3", [&] { shop->SelectTheme(3); }, "CurrentThemesIndex", 3, "Themes3Status",
       "Themes1Status"},
      {"theme 3 -> 1", [&] { shop->SelectTheme(1); }, "CurrentThemesIndex", 1, "Themes1Status",
       "Themes3Status"},
      {"track 1 -> 4", [&] { shop->SelectTrack(4); }, "CurrentTrackIndex", 4, "Track4Status", "Track1Status"},
      {"track 4 -> 1", [&] { shop->SelectTrack(1); }, "CurrentTrackIndex", 1, "Track1Status", "Track4Status"},
  };
  for (const Move& move : moves) {
    SCOPED_TRACE(move.what);
    prefs_.Forget();
    move.select();
    game.Run(2);
    const CommitLog::Commit commit = prefs_.CommitOf(move.indexKey, move.to);
    ASSERT_FALSE(commit.empty());
    EXPECT_EQ(commit.count(move.newKey) ? commit.at(move.newKey) : -9, 2);
    EXPECT_EQ(commit.count(move.oldKey) ? commit.at(move.oldKey) : -9, 1);
    EXPECT_EQ(prefs_.GetInt(move.newKey, -1), 2);
    EXPECT_EQ(prefs_.GetInt(move.oldKey, -1), 1);
  }
}

}  // namespace
