// Strict JSON for files that come from outside: parse once with limits, then read typed fields
// with messages that say where a value is wrong.
//
//   levels::JsonDocument doc = levels::ParseJson(text);
//   if (!doc.ok()) return Refuse(doc.error);          // "parts[0].id: duplicate key 'id'"
//   levels::JsonReader r;
//   const nlohmann::json* size = r.Require(doc.value, "size", levels::JsonPath("picture"));
//   glm::vec2 s;
//   if (!size || !r.ReadPoint(*size, levels::JsonPath("picture")["size"], 1000.0, s)) return
//   Refuse(r.error());
//
// What ParseJson refuses before any value is built, copied or printed: text nested deeper than
// `maxDepth` arrays and objects (so a hostile file cannot exhaust the stack of whatever walks
// the tree), an object that gives one key twice (JSON leaves the meaning open; here it is an
// error with the key's path, not "the last one wins"), and text that is not JSON. Every message
// quotes file contents through eng::QuoteForLog: bounded, with control characters escaped.
// Nothing here throws. The reader records the first failure and every Read/Expect returns false
// from then on, so a schema reads as a chain of checks that stops at the first one that fails.
#pragma once

#include <cstddef>
#include <cstdint>
#include <glm/glm.hpp>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace levels {

// Our level files nest five deep; anything past this is not a level.
inline constexpr int kMaxJsonDepth = 32;

struct JsonDocument {
  nlohmann::json value;
  std::string error;  // "<path>: <what>" or "not valid JSON: ..."; empty when parsed
  bool ok() const { return error.empty(); }
};

JsonDocument ParseJson(std::string_view text, int maxDepth = kMaxJsonDepth);
// A content file read through eng::ReadWholeFile (a regular file of at most `maxBytes`: a FIFO
// or a device is refused, never waited on) and parsed as above. The error of a file that could
// not be read is the reader's phrase: "no such file", "not a regular file", "larger than ...".
JsonDocument ReadJsonFile(const std::string& path, size_t maxBytes, int maxDepth = kMaxJsonDepth);

// A place in the document, for messages: JsonPath("groups")[1]["line"] reads "groups[1].line".
class JsonPath {
 public:
  explicit JsonPath(std::string path = {}) : path_(std::move(path)) {}
  JsonPath operator[](std::string_view key) const;
  JsonPath operator[](size_t index) const;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// A JSON value as a message may show it: short, escaped, never the whole of a large value.
std::string ShowJsonValue(const nlohmann::json& value);

class JsonReader {
 public:
  // Records "<path>: <what>" unless a failure is already recorded; always false.
  bool Fail(const JsonPath& at, const std::string& what);
  const std::string& error() const { return error_; }
  bool failed() const { return !error_.empty(); }

  const nlohmann::json* Find(const nlohmann::json& object, std::string_view key) const;
  const nlohmann::json* Require(const nlohmann::json& object, std::string_view key, const JsonPath& at);

  bool ExpectObject(const nlohmann::json& value, const JsonPath& at,
                    std::initializer_list<std::string_view> allowedKeys);
  bool ExpectArray(const nlohmann::json& value, const JsonPath& at, size_t maxSize);
  // A finite number of magnitude at most `limit`.
  bool ReadFloat(const nlohmann::json& value, const JsonPath& at, double limit, float& out);
  // An integer of magnitude at most `limit`.
  bool ReadInt(const nlohmann::json& value, const JsonPath& at, int32_t limit, int32_t& out);
  // [x, y], each as ReadFloat.
  bool ReadPoint(const nlohmann::json& value, const JsonPath& at, double limit, glm::vec2& out);

 private:
  std::string error_;
};

}  // namespace levels
