// The storage behind every handle kind: records in slots that are reused, each with a
// generation that goes up when the slot is released, so an old handle never reaches the next
// record in its slot. Generation 0 is never used: it means "none".
//
//   SlotPool<Record> pool;              // Record has a `uint32_t generation = 1;` member
//   const uint32_t i = pool.Acquire();  // a fresh or a reused slot; the caller fills it
//   Id id{i, pool[i].generation};
//   pool.Release(i);                    // id is stale from now on
#pragma once

#include <cstdint>
#include <vector>

namespace eng {

template <class Record>
class SlotPool {
 public:
  uint32_t Acquire() {
    if (!free_.empty()) {
      const uint32_t index = free_.back();
      free_.pop_back();
      return index;
    }
    records_.emplace_back();
    return static_cast<uint32_t>(records_.size() - 1);
  }

  void Release(uint32_t index) {
    Record& r = records_[index];
    if (++r.generation == 0) r.generation = 1;
    free_.push_back(index);
  }

  // The record a handle names, or nullptr for a stale or empty handle.
  Record* Find(uint32_t index, uint32_t generation) {
    if (generation == 0 || index >= records_.size()) return nullptr;
    Record& r = records_[index];
    return r.generation == generation ? &r : nullptr;
  }
  const Record* Find(uint32_t index, uint32_t generation) const {
    return const_cast<SlotPool*>(this)->Find(index, generation);
  }

  Record& operator[](uint32_t index) { return records_[index]; }
  const Record& operator[](uint32_t index) const { return records_[index]; }
  size_t size() const { return records_.size(); }
  size_t freeCount() const { return free_.size(); }
  // Slots in index order (free ones included), for walks over everything.
  typename std::vector<Record>::iterator begin() { return records_.begin(); }
  typename std::vector<Record>::iterator end() { return records_.end(); }
  typename std::vector<Record>::const_iterator begin() const { return records_.begin(); }
  typename std::vector<Record>::const_iterator end() const { return records_.end(); }

 private:
  std::vector<Record> records_;
  std::vector<uint32_t> free_;
};

}  // namespace eng
