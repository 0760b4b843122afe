// A read-only view of a dictionary that someone else owns and may go on changing.
//
//   std::unordered_map<std::string, int> scores = {{"a", 1}};
//   ReadOnlyDictionary<std::string, int> view(scores);
//   view["a"];              // 1; a missing key throws std::out_of_range, as map.at() does
//   scores["b"] = 2;        // shows through: view.Count() == 2
//   IDictionary<std::string, int>& any = view;
//   any.Add("c", 3);        // throws NotSupportedError("This dictionary is read-only")
//
// The view holds the dictionary by reference: it must outlive the view. Reads are forwarded
// unchanged, with the map's own results and failures. The mutating operations exist only
// through IDictionary, where code written against any dictionary can reach them; they always
// throw and never touch the map. Keys() and Values() are copies, in the map's iteration order.
#pragma once

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <vector>

// The failure of an operation that a dictionary declares but this one does not allow.
class NotSupportedError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// The whole dictionary protocol, for code that takes any dictionary.
template <typename TKey, typename TValue>
class IDictionary {
 public:
  using Pair = std::pair<TKey, TValue>;

  virtual ~IDictionary() = default;

  virtual bool ContainsKey(const TKey& key) const = 0;
  // On a miss, value is set to TValue{} and false is returned.
  virtual bool TryGetValue(const TKey& key, TValue& value) const = 0;
  virtual std::vector<TKey> Keys() const = 0;
  virtual std::vector<TValue> Values() const = 0;
  // Reading a missing key throws std::out_of_range.
  virtual const TValue& operator[](const TKey& key) const = 0;
  // True when key is present with a value equal to pair's.
  virtual bool Contains(const Pair& pair) const = 0;
  // Copies every pair into array from arrayIndex on; throws std::out_of_range, copying nothing,
  // when arrayIndex is past the end or the pairs do not fit.
  virtual void CopyTo(std::vector<Pair>& array, size_t arrayIndex) const = 0;
  virtual size_t Count() const = 0;
  virtual bool IsReadOnly() const = 0;
  virtual void ForEach(const std::function<void(const TKey& key, const TValue& value)>& visit) const = 0;

  virtual void Add(const TKey& key, const TValue& value) = 0;
  virtual bool Remove(const TKey& key) = 0;
  // The indexer's write: stores value under key, adding the key if needed.
  virtual void Set(const TKey& key, const TValue& value) = 0;
  virtual void AddPair(const Pair& pair) = 0;
  virtual void Clear() = 0;
  virtual bool RemovePair(const Pair& pair) = 0;
};

template <typename TKey, typename TValue, typename Map = std::unordered_map<TKey, TValue>>
class ReadOnlyDictionary final : public IDictionary<TKey, TValue> {
 public:
  using Pair = typename IDictionary<TKey, TValue>::Pair;
  using const_iterator = typename Map::const_iterator;

  explicit ReadOnlyDictionary(const Map& dictionary) : _dictionary(dictionary) {}
  // A view of a temporary would dangle at once.
  explicit ReadOnlyDictionary(Map&&) = delete;

  bool ContainsKey(const TKey& key) const override { return _dictionary.find(key) != _dictionary.end(); }

  bool TryGetValue(const TKey& key, TValue& value) const override {
    auto it = _dictionary.find(key);
    if (it == _dictionary.end()) {
      value = TValue{};
      return false;
    }
    value = it->second;
    return true;
  }

  std::vector<TKey> Keys() const override {
    std::vector<TKey> keys;
    keys.reserve(_dictionary.size());
    for (const auto& entry : _dictionary) keys.push_back(entry.first);
    return keys;
  }

  std::vector<TValue> Values() const override {
    std::vector<TValue> values;
    values.reserve(_dictionary.size());
    for (const auto& entry : _dictionary) values.push_back(entry.second);
    return values;
  }

  const TValue& operator[](const TKey& key) const override { return _dictionary.at(key); }

  bool Contains(const Pair& pair) const override {
    auto it = _dictionary.find(pair.first);
    return it != _dictionary.end() && it->second == pair.second;
  }

  void CopyTo(std::vector<Pair>& array, size_t arrayIndex) const override {
    if (arrayIndex > array.size() || array.size() - arrayIndex < _dictionary.size()) {
      throw std::out_of_range("the destination has no room for the dictionary's pairs");
    }
    for (const auto& entry : _dictionary) array[arrayIndex++] = Pair(entry.first, entry.second);
  }

  size_t Count() const override { return _dictionary.size(); }
  bool IsReadOnly() const override { return true; }

  void ForEach(const std::function<void(const TKey& key, const TValue& value)>& visit) const override {
    for (const auto& entry : _dictionary) visit(entry.first, entry.second);
  }

  const_iterator begin() const { return _dictionary.begin(); }
  const_iterator end() const { return _dictionary.end(); }

 private:
  static NotSupportedError ReadOnlyException() { return NotSupportedError("This dictionary is read-only"); }

  void Add(const TKey&, const TValue&) override { throw ReadOnlyException(); }
  bool Remove(const TKey&) override { throw ReadOnlyException(); }
  void Set(const TKey&, const TValue&) override { throw ReadOnlyException(); }
  void AddPair(const Pair&) override { throw ReadOnlyException(); }
  void Clear() override { throw ReadOnlyException(); }
  bool RemovePair(const Pair&) override { throw ReadOnlyException(); }

  const Map& _dictionary;
};
