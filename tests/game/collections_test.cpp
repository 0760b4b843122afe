/*
 * Pins down the behaviour of three small helpers: a read-only view over a map, a two-level
 * dictionary and a random number range. The view's tests share a fixture that holds a map, the
 * view over it and the same view seen as IDictionary, because the mutating calls can be reached
 * only through that interface. The dictionary's tests set reading by index, which creates entries,
 * against ContainsKey, which must not. The range's tests seed the shared generator first wherever
 * the picks can vary.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "common/multi_key_dictionary.h"
#include "common/random_value.h"
#include "common/read_only_dictionary.h"
#include "engine/random.h"

namespace {

// ---------------------------------------------------------------------------------------------
// ReadOnlyDictionary

using Map = std::unordered_map<std::string, int>;
using View = ReadOnlyDictionary<std::string, int>;
using Pair = View::Pair;

// The mutating operations are not part of the view's own surface, only of the interface.
template <typename D>
concept CanAdd = requires(D& d) {
  // Only tested for whether it compiles, never run; a call that is missing or inaccessible makes
  // the concept false instead of stopping the build.
  d.Add(std::string(), 0);
};
template <typename D>
concept CanRemove = requires(D& d) {
  d.Remove(std::string());
};
template <typename D>
concept CanSet = requires(D& d) {
  d.Set(std::string(), 0);
};
template <typename D>
concept CanClear = requires(D& d) {
  d.Clear();
};
static_assert(!CanAdd<View> && !CanRemove<View> && !CanSet<View> && !CanClear<View>);
// Guards the line above: a concept that was false for every type would satisfy the negated checks
// too.
static_assert(CanAdd<IDictionary<std::string, int>> && CanClear<IDictionary<std::string, int>>);
// Handlers written for std::logic_error catch this error as well.
static_assert(std::is_base_of_v<std::logic_error, NotSupportedError>);

// Each member refers to the one before it, so they must be declared in this order.
class ReadOnlyDictionaryTest : public testing::Test {
 protected:
  Map map_{{"one", 1}, {"two", 2}};
  View view_{map_};
  IDictionary<std::string, int>& dictionary_ = view_;
};

TEST_F(ReadOnlyDictionaryTest, ReadsAreThoseOfTheViewedMap) {
  EXPECT_TRUE(view_.IsReadOnly());
  EXPECT_EQ(view_.Count(), 2u);
  EXPECT_TRUE(view_.ContainsKey("one"));
  EXPECT_FALSE(view_.ContainsKey("three"));
  EXPECT_EQ(view_["two"], 2);
  EXPECT_THROW(view_["three"], std::out_of_range);
  EXPECT_FALSE(map_.count("three")) << "a failed read must not add the key";

  // Starts at a value neither call should leave: a hit must write 1, and a miss must overwrite
  // that with 0.
  int value = 99;
  EXPECT_TRUE(view_.TryGetValue("one", value));
  EXPECT_EQ(value, 1);
  EXPECT_FALSE(view_.TryGetValue("three", value));
  EXPECT_EQ(value, 0);

  EXPECT_TRUE(view_.Contains(Pair("one", 1)));
  EXPECT_FALSE(view_.Contains(Pair("one", 2)));
  // A missing key is no match even for 0, the value TryGetValue hands back for it.
  EXPECT_FALSE(view_.Contains(Pair("three", 0)));

  std::vector<std::string> keys = view_.Keys();
  // An unordered_map has no fixed order, so results are sorted before they are compared.
  std::sort(keys.begin(), keys.end());
  EXPECT_EQ(keys, (std::vector<std::string>{"one", "two"}));
  std::vector<int> values = view_.Values();
  std::sort(values.begin(), values.end());
  EXPECT_EQ(values, (std::vector<int>{1, 2}));

  std::map<std::string, int> walked(view_.begin(), view_.end());
  EXPECT_EQ(walked, (std::map<std::string, int>{{"one", 1}, {"two", 2}}));
  std::map<std::string, int> visited;
  dictionary_.ForEach([&](const std::string& key, int v) { visited[key] = v; });
  EXPECT_EQ(visited, walked);
}

TEST_F(ReadOnlyDictionaryTest, CopyToFillsFromTheIndexOrFailsWithoutCopying) {
  std::vector<Pair> room(4, Pair("-", -1));
  // Two pairs from index 1 fill slots 1 and 2, in either order; slots 0 and 3 must keep their
  // filler.
  view_.CopyTo(room, 1);
  EXPECT_EQ(room[0], Pair("-", -1));
  EXPECT_EQ(room[3], Pair("-", -1));
  std::vector<Pair> copied(room.begin() + 1, room.begin() + 3);
  std::sort(copied.begin(), copied.end());
  EXPECT_EQ(copied, (std::vector<Pair>{{"one", 1}, {"two", 2}}));

  std::vector<Pair> tight(2, Pair("-", -1));
  // One free slot for two pairs: the room has to be checked before the first pair is written.
  EXPECT_THROW(view_.CopyTo(tight, 1), std::out_of_range);
  // An index past the end needs its own care, since 2 - 3 in unsigned arithmetic wraps to a huge
  // amount of room.
  EXPECT_THROW(view_.CopyTo(tight, 3), std::out_of_range);
  EXPECT_EQ(tight, std::vector<Pair>(2, Pair("-", -1)));
}

TEST_F(ReadOnlyDictionaryTest, EveryMutationFailsAsReadOnlyAndLeavesTheMapAlone) {
  // Calls that would fail on an ordinary map are included: adding "one" again must be refused as
  // read-only, not as a duplicate.
  const std::pair<const char*, std::function<void()>> mutations[] = {
      {"Add", [&] { dictionary_.Add("three", 3); }},
      {"AddExisting", [&] { dictionary_.Add("one", 10); }},
      {"Remove", [&] { dictionary_.Remove("one"); }},
      {"Set", [&] { dictionary_.Set("one", 10); }},
      {"AddPair", [&] { dictionary_.AddPair(Pair("three", 3)); }},
      {"Clear", [&] { dictionary_.Clear(); }},
      {"RemovePair", [&] { dictionary_.RemovePair(Pair("one", 1)); }},
  };
  const Map before = map_;
  for (const auto& [name, mutate] : mutations) {
    SCOPED_TRACE(name);
    try {
      mutate();
      // Reached only if the mutation returned normally. An error of another type passes the catch
      // below and fails the test as a whole.
      ADD_FAILURE() << "no error";
    } catch (const NotSupportedError& error) {
      EXPECT_STREQ(error.what(), "This dictionary is read-only");
    }
    EXPECT_EQ(map_, before);
  }
}

TEST_F(ReadOnlyDictionaryTest, ChangesToTheMapShowThroughTheView) {
  // The view refers to the map and holds no copy: one key added and one erased leave the count at
  // 2.
  map_["three"] = 3;
  map_.erase("one");
  map_["two"] = 20;
  EXPECT_EQ(view_.Count(), 2u);
  EXPECT_FALSE(view_.ContainsKey("one"));
  EXPECT_EQ(view_["three"], 3);
  EXPECT_EQ(view_["two"], 20);
}

TEST(ReadOnlyDictionaryOverMapTest, AnOrderedMapKeepsItsOrder) {
  std::map<int, char> letters{{3, 'c'}, {1, 'a'}, {2, 'b'}};
  // The third argument names the type of the viewed map; its own order, here ascending keys,
  // carries through to Keys and Values.
  ReadOnlyDictionary<int, char, std::map<int, char>> view(letters);
  EXPECT_EQ(view.Keys(), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(view.Values(), (std::vector<char>{'a', 'b', 'c'}));
}

// ---------------------------------------------------------------------------------------------
// MultiKeyDictionary

TEST(MultiKeyDictionaryTest, ReadingANewFirstKeyStoresAnEmptyInnerDictionary) {
  MultiKeyDictionary<std::string, int, float> table;
  // A reference to the stored inner dictionary, so the write through it below is seen by the next
  // lookup.
  auto& inner = table["easy"];
  EXPECT_TRUE(inner.empty());
  EXPECT_EQ(table.size(), 1u);
  EXPECT_EQ(table.count("easy"), 1u);
  inner[3] = 0.5f;
  // Reads with at, which throws on a missing key, where [] would quietly add one.
  EXPECT_EQ(table["easy"].at(3), 0.5f);
  std::string key = "hard";
  table[std::move(key)][1] = 2.0f;
  EXPECT_EQ(table.size(), 2u);
}

TEST(MultiKeyDictionaryTest, ContainsKeyNeedsBothKeysAndCreatesNothing) {
  MultiKeyDictionary<std::string, int, float> table;
  table["easy"][3] = 0.5f;
  // The bare lookup is enough to store an empty inner dictionary, giving a first key without any
  // second key.
  table["empty"];

  EXPECT_TRUE(table.ContainsKey("easy", 3));
  EXPECT_FALSE(table.ContainsKey("easy", 4));
  EXPECT_FALSE(table.ContainsKey("empty", 3));
  EXPECT_FALSE(table.ContainsKey("hard", 3));
  // Still just "easy" and "empty": the failed lookup of "hard" added nothing.
  EXPECT_EQ(table.size(), 2u);
  EXPECT_EQ(table.count("hard"), 0u);
  EXPECT_EQ(table["easy"].size(), 1u);
}

// ---------------------------------------------------------------------------------------------
// RandomValue

TEST(RandomValueTest, EqualBoundsGiveThatValue) {
  EXPECT_EQ(RandomValue{}.GetValue(), 0.0f);
  EXPECT_EQ((RandomValue{2.5f, 2.5f}).GetValue(), 2.5f);
}

TEST(RandomValueTest, PicksSpreadOverTheRangeWhicheverWayRoundItIsGiven) {
  // A fixed seed makes every run draw the same picks.
  eng::SeedRandom(7);
  for (const RandomValue range : {RandomValue{-1.0f, 3.0f}, RandomValue{3.0f, -1.0f}}) {
    SCOPED_TRACE(std::to_string(range.min) + ".." + std::to_string(range.max));
    // Both start beyond the far end of the range, so the first pick replaces them.
    float low = 10.0f;
    float high = -10.0f;
    for (int i = 0; i < 2000; ++i) {
      const float value = range.GetValue();
      // Fatal, so a bad range stops at its first wrong pick and doesn't report up to 2000 of them.
      ASSERT_GE(value, -1.0f);
      ASSERT_LE(value, 3.0f);
      low = std::min(low, value);
      high = std::max(high, value);
    }
    // Each end zone is 0.1 wide out of 4, or 2.5% of the range. With even picks, 2000 draws would
    // expect about 50 in each, so an empty zone means the spread is wrong.
    EXPECT_LT(low, -0.9f);
    EXPECT_GT(high, 2.9f);
  }
}

}  // namespace
