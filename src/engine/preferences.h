// The durable key-value preferences store: 32-bit ints and strings under string keys.
//
//   eng::Preferences& prefs = eng::CurrentPreferences();   // the one route to the saved state
//   prefs.SetInt("CurrentLevel", 4);            // durable when it returns
//   int level = prefs.GetInt("CurrentLevel", 1); // the default is returned, never written
//
// Backings: MemoryPreferences (tests, headless), an SQLite file on desktop, localStorage on the web.
// A backing never throws: a failed write is logged and the value stays readable for the run.
//
// A change that spans several keys (a selection moving from one item to another, a level with
// the reveal it brings) is one batch, kept whole or not at all when the process dies mid-way:
//
//   {
//     eng::PreferencesBatch batch;              // on CurrentPreferences()
//     prefs.SetInt("Track1Status", 1);          // readable at once, written at the batch's end
//     prefs.SetInt("Track4Status", 2);
//   }                                           // one commit: durable when the scope ends
//
// Batches nest: only the outermost one commits. Reads inside a batch see its sets.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace eng {

class Preferences {
 public:
  virtual ~Preferences() = default;
  virtual int32_t GetInt(std::string_view key, int32_t defaultValue) const = 0;
  virtual void SetInt(std::string_view key, int32_t value) = 0;
  virtual std::string GetString(std::string_view key, std::string_view defaultValue) const = 0;
  virtual void SetString(std::string_view key, std::string_view value) = 0;
  virtual bool HasKey(std::string_view key) const = 0;

  // Sets between these two are committed together by the last EndBatch (see PreferencesBatch).
  void BeginBatch() {
    if (batchDepth_++ == 0) OnBatchBegin();
  }
  void EndBatch() {
    if (batchDepth_ > 0 && --batchDepth_ == 0) OnBatchCommit();
  }
  bool InBatch() const { return batchDepth_ > 0; }

 protected:
  // The outermost batch opens and commits. A backing that writes every set at once buffers
  // what is set in between and writes it in one piece here; the default keeps nothing back.
  virtual void OnBatchBegin() {}
  virtual void OnBatchCommit() {}

 private:
  int batchDepth_ = 0;
};

// A batch on a store for the length of a scope.
class PreferencesBatch {
 public:
  PreferencesBatch();
  explicit PreferencesBatch(Preferences& store) : store_(store) { store_.BeginBatch(); }
  ~PreferencesBatch() { store_.EndBatch(); }
  PreferencesBatch(const PreferencesBatch&) = delete;
  PreferencesBatch& operator=(const PreferencesBatch&) = delete;

 private:
  Preferences& store_;
};

// The one route to the saved state: the store the game's static save operations
// (SaveLoadManager) use. app::ComposeGame sets it for the game (a test of a part may set its
// own); it is never owned here.
Preferences& CurrentPreferences();
void SetCurrentPreferences(Preferences* store);

}  // namespace eng
