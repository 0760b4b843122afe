/*
 * Turns JSON text into a checked tree in two passes over the same text: StrictSax judges nesting
 * and duplicate keys, and only if it accepts does json::parse build the value. ReadJsonFile puts a
 * bounded file read in front of this. JsonReader then checks the finished tree field by field,
 * with JsonPath naming the place. Failures travel as strings and false returns, and an empty error
 * string means success throughout.
 */
#include "level/json_reader.h"

#include <cmath>
#include <set>
#include <vector>

#include "engine/content_file.h"
#include "engine/log.h"

namespace levels {
namespace {

using nlohmann::json;

// How much of a value or of the parser's last token a message shows.
constexpr size_t kShownBytes = 40;

// A key as a path shows it: plain names as they are, anything else quoted.
std::string PathKey(const std::string& key) {
  // A key such as a.b is quoted, so its dot cannot be taken for a step in the path; an empty key
  // is quoted too, so it stays visible.
  bool plain = !key.empty() && key.size() <= kShownBytes;
  for (unsigned char c : key) {
    plain = plain && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      c == '_' || c == '-');
  }
  return plain ? key : eng::QuoteForLog(key, kShownBytes);
}

// A first pass over the text that builds nothing: it follows the nesting on an explicit stack
// (nlohmann's SAX parser is iterative), so depth and duplicate keys are judged before the
// recursive parts of the library (copying, printing, comparing a tree) ever see the value.
class StrictSax : public nlohmann::json_sax<json> {
 public:
  explicit StrictSax(int maxDepth) : maxDepth_(maxDepth) {}
  std::string error;

  // Returning false from a handler stops sax_parse. Scalars need no check of their own, only
  // counting for the path.
  bool null() override { return Value(); }
  bool boolean(bool) override { return Value(); }
  bool number_integer(number_integer_t) override { return Value(); }
  bool number_unsigned(number_unsigned_t) override { return Value(); }
  bool number_float(number_float_t, const string_t&) override { return Value(); }
  bool string(string_t&) override { return Value(); }
  bool binary(binary_t&) override { return Value(); }
  bool start_object(std::size_t) override { return Open(true); }
  bool end_object() override { return Close(); }
  bool start_array(std::size_t) override { return Open(false); }
  bool end_array() override { return Close(); }
  bool key(string_t& k) override {
    // A key event comes only inside an open object, so the stack has a frame here.
    Frame& frame = stack_.back();
    if (!frame.keys.insert(k).second) {
      // Stored before Path runs, which would otherwise end in the key before this one.
      frame.key = k;
      error = Path() + ": duplicate key " + eng::QuoteForLog(k);
      return false;
    }
    frame.key = k;
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) override {
    error = "not valid JSON: " + BoundedParserMessage(ex.what());
    return false;
  }

 private:
  struct Frame {
    bool object = false;
    size_t count = 0;  // elements seen, for an array
    std::string key;   // the key being read, for an object
    // One set for each open object, so the same key may recur in a sibling or nested object.
    std::set<std::string> keys;
  };

  bool Value() {
    // Counts for an enclosing array only; object members are placed by their key, and a top-level
    // value has no frame.
    if (!stack_.empty() && !stack_.back().object) ++stack_.back().count;
    return true;
  }
  bool Open(bool object) {
    // A container is itself an element of the array around it, and is counted before the depth
    // check so that the error path names its index.
    Value();
    // Tested before the push: with a limit of 32, the 32nd open container is accepted and the 33rd
    // refused. The stack can be empty here only when the limit is 0 or less.
    if (static_cast<int>(stack_.size()) >= maxDepth_) {
      error = (stack_.empty() ? std::string("document") : Path()) + ": nested deeper than " +
              std::to_string(maxDepth_) + " arrays and objects";
      return false;
    }
    stack_.push_back(Frame{object, 0, {}, {}});
    return true;
  }
  bool Close() {
    stack_.pop_back();
    return true;
  }
  // The path of the value being read: "groups[1].line". Keys come out bounded and escaped.
  std::string Path() const {
    std::string path;
    for (const Frame& frame : stack_) {
      if (frame.object) {
        if (!path.empty()) path += '.';
        path += PathKey(frame.key);
      } else if (frame.count > 0) {
        // The count already includes the element being read, so at the second group it is 2 and
        // the path reads groups[1].
        path += '[';
        path += std::to_string(frame.count - 1);
        path += ']';
      }
    }
    return path;
  }

  // nlohmann ends its syntax errors with the token it stopped at ("last read: '<token>'"),
  // which may be a string of any length from the file.
  static std::string BoundedParserMessage(const std::string& message) {
    const std::string marker = "; last read: '";
    // The first match is taken, so a token that itself contains the marker is kept whole until it
    // is quoted and cut.
    const size_t at = message.find(marker);
    if (at == std::string::npos) return message.substr(0, 200);  // names no content of the file
    std::string token = message.substr(at + marker.size());
    if (!token.empty() && token.back() == '\'') token.pop_back();
    return message.substr(0, std::min<size_t>(at, 200)) +
           "; last read: " + eng::QuoteForLog(token, kShownBytes);
  }

  int maxDepth_;
  std::vector<Frame> stack_;
};

}  // namespace

JsonDocument ReadJsonFile(const std::string& path, size_t maxBytes, int maxDepth) {
  std::vector<unsigned char> bytes;
  const std::string why = eng::ReadWholeFile(path, maxBytes, bytes);
  if (!why.empty()) {
    JsonDocument doc;
    doc.error = why;
    return doc;
  }
  // The view borrows `bytes`, which outlives the call; the parsed tree keeps its own strings.
  return ParseJson(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), maxDepth);
}

JsonDocument ParseJson(std::string_view text, int maxDepth) {
  JsonDocument doc;
  StrictSax sax(maxDepth);
  if (!json::sax_parse(text.begin(), text.end(), &sax) || !sax.error.empty()) {
    // ok() goes by an empty error, so a refusal that left no text gets a fallback here.
    doc.error = sax.error.empty() ? std::string("not valid JSON: parse error") : sax.error;
    return doc;
  }
  // With exceptions off, a failed parse yields a discarded value instead of throwing.
  doc.value = json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (doc.value.is_discarded()) doc.error = "not valid JSON: parse error";
  return doc;
}

JsonPath JsonPath::operator[](std::string_view key) const {
  // The key is joined as given, without the quoting PathKey does; an empty path gets no leading
  // dot.
  return JsonPath(path_.empty() ? std::string(key) : path_ + "." + std::string(key));
}

JsonPath JsonPath::operator[](size_t index) const {
  return JsonPath(path_ + "[" + std::to_string(index) + "]");
}

std::string ShowJsonValue(const json& value) {
  if (value.is_number() || value.is_boolean() || value.is_null()) return value.dump();
  // Strings can hold bytes that are not valid UTF-8, on which a plain dump throws; the replace
  // handler substitutes them.
  return eng::QuoteForLog(value.dump(-1, ' ', false, json::error_handler_t::replace), kShownBytes);
}

bool JsonReader::Fail(const JsonPath& at, const std::string& what) {
  if (error_.empty()) error_ = at.path().empty() ? what : at.path() + ": " + what;
  return false;
}

const json* JsonReader::Find(const json& object, std::string_view key) const {
  // On a value that is not an object, find gives end(), so the result is null. The pointer leads
  // into the tree and lasts no longer than it.
  auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

const json* JsonReader::Require(const json& object, std::string_view key, const JsonPath& at) {
  const json* found = Find(object, key);
  // A key whose value is null counts as present; the typed read that follows has to refuse it.
  if (!found) Fail(at, "missing key " + eng::QuoteForLog(key));
  return found;
}

bool JsonReader::ExpectObject(const json& value, const JsonPath& at,
                              std::initializer_list<std::string_view> allowedKeys) {
  if (!value.is_object()) return Fail(at, "expected an object");
  for (auto it = value.begin(); it != value.end(); ++it) {
    bool known = false;
    // Only surplus keys are refused here; a key that is absent is for Require to report.
    for (std::string_view k : allowedKeys) known = known || it.key() == k;
    if (!known) return Fail(at, "unknown key " + eng::QuoteForLog(it.key()));
  }
  return true;
}

bool JsonReader::ExpectArray(const json& value, const JsonPath& at, size_t maxSize) {
  if (!value.is_array()) return Fail(at, "expected an array");
  if (value.size() > maxSize) {
    return Fail(at, "too many entries (" + std::to_string(value.size()) + ", at most " +
                        std::to_string(maxSize) + ")");
  }
  return true;
}

bool JsonReader::ReadFloat(const json& value, const JsonPath& at, double limit, float& out) {
  if (!value.is_number()) return Fail(at, "expected a number");
  const double d = value.get<double>();
  // Must come before the range test: NaN compares false with any limit and would pass it.
  if (!std::isfinite(d)) return Fail(at, "number is not finite");
  if (std::fabs(d) > limit) {
    return Fail(
        at, "number out of range (at most " + std::to_string(static_cast<int64_t>(limit)) + " either way)");
  }
  out = static_cast<float>(d);
  return true;
}

bool JsonReader::ReadInt(const json& value, const JsonPath& at, int32_t limit, int32_t& out) {
  // Goes by how the number was written: 3 is accepted, 3.0 is a float and refused.
  if (!value.is_number_integer()) return Fail(at, "expected an integer");
  bool tooBig = false;
  if (value.is_number_unsigned()) {
    // Compared as unsigned, because a value above the int64 range would wrap: 18446744073709551615
    // would read as -1 and pass.
    tooBig = value.get<uint64_t>() > static_cast<uint64_t>(limit);
  } else {
    const int64_t v = value.get<int64_t>();
    // The limit is widened before it is negated; the range is symmetric, so even with the largest
    // limit -2147483648 is refused.
    tooBig = v > limit || v < -static_cast<int64_t>(limit);
  }
  if (tooBig) return Fail(at, "integer out of range (at most " + std::to_string(limit) + " either way)");
  out = static_cast<int32_t>(value.get<int64_t>());
  return true;
}

bool JsonReader::ReadPoint(const json& value, const JsonPath& at, double limit, glm::vec2& out) {
  if (!value.is_array() || value.size() != 2) return Fail(at, "expected a point [x, y]");
  // x is written before y is checked, so `out` may be half changed when this returns false.
  return ReadFloat(value[0], at[0], limit, out.x) && ReadFloat(value[1], at[1], limit, out.y);
}

}  // namespace levels
