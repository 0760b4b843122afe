// A JSON reader for responses of outside services: parse a text, index by key and by position,
// count, read a value as text. A missing key or position reads as an empty node whose value is
// the empty text, so a chain of look-ups never fails.
//
//   host::JsonNode root = host::JsonNode::Parse(response);
//   if (!root.ok()) ...                           // not JSON, too large or too deeply nested
//   for (size_t i = 0; i < root["data"].Count(); ++i) use(root["data"][i]["id"].Value());
//
// Outside input is bounded before it is parsed: at most kMaxBytes of text and kMaxDepth levels
// of nesting; anything beyond is refused as not parsed. Nodes share their parsed document and
// stay valid while any node of it lives. Nothing here throws.
#pragma once

#include <cstddef>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace host {

class JsonNode {
 public:
  static constexpr size_t kMaxBytes = 1 << 20;
  static constexpr int kMaxDepth = 64;

  JsonNode() = default;  // an empty node
  static JsonNode Parse(std::string_view text);

  // Whether Parse read a document (false for a refused or malformed text).
  bool ok() const { return parsed_; }
  bool IsEmpty() const { return node_ == nullptr; }
  bool IsArray() const;
  bool IsObject() const;

  JsonNode operator[](std::string_view key) const;
  JsonNode operator[](size_t index) const;
  // Elements of an array or members of an object; 0 for anything else.
  size_t Count() const;
  // A string as it stands; a number, true or false as JSON writes it; "" for null, an object, an
  // array or an empty node.
  std::string Value() const;
  // The node written back as JSON text ("" for an empty node).
  std::string Dump() const;

 private:
  std::shared_ptr<const nlohmann::json> document_;
  const nlohmann::json* node_ = nullptr;
  bool parsed_ = false;
};

}  // namespace host
