// host::JsonNode over nlohmann-json. The text is bounded (size, then nesting depth by a linear
// scan that skips strings) before nlohmann's parser sees it, and parsed without exceptions.
#include "host/json_node.h"

#include <nlohmann/json.hpp>

namespace host {

namespace {
// The deepest nesting of arrays and objects, or -1 past `limit`.
int NestingDepth(std::string_view text, int limit) {
  // Brackets inside strings do not count: [{"a":"]]"}] gives 2. An escaped quote does not end its
  // string.
  int depth = 0, deepest = 0;
  bool inString = false, escaped = false;
  for (char c : text) {
    if (inString) {
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        inString = false;
      }
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > limit) return -1;
      if (depth > deepest) deepest = depth;
    } else if (c == ']' || c == '}') {
      // Unbalanced closers are not refused here, as the parser rejects such text.
      --depth;
    }
  }
  return deepest;
}
}  // namespace

JsonNode JsonNode::Parse(std::string_view text) {
  JsonNode node;
  // Oversized, too deeply nested and malformed text all return the same node, without a document
  // and with parsed_ left at its default.
  if (text.size() > kMaxBytes || NestingDepth(text, kMaxDepth) < 0) return node;
  auto document =
      std::make_shared<nlohmann::json>(nlohmann::json::parse(text.begin(), text.end(), nullptr, false));
  if (document->is_discarded()) return node;
  // Taken before the move, which leaves `document` empty.
  node.node_ = document.get();
  node.document_ = std::move(document);
  node.parsed_ = true;
  return node;
}

bool JsonNode::IsArray() const {
  return node_ && node_->is_array();
}
bool JsonNode::IsObject() const {
  return node_ && node_->is_object();
}

// A missing key, or a node that is not an object, gives an empty child, so lookups can be chained
// without a check at each step.
JsonNode JsonNode::operator[](std::string_view key) const {
  JsonNode child;
  if (!node_ || !node_->is_object()) return child;
  auto found = node_->find(std::string(key));
  if (found == node_->end()) return child;
  // Sharing the document keeps the child's raw pointer valid after the parent node is gone.
  child.document_ = document_;
  child.node_ = &*found;
  child.parsed_ = parsed_;
  return child;
}

JsonNode JsonNode::operator[](size_t index) const {
  JsonNode child;
  if (!node_ || !node_->is_array() || index >= node_->size()) return child;
  child.document_ = document_;
  child.node_ = &(*node_)[index];
  child.parsed_ = parsed_;
  return child;
}

size_t JsonNode::Count() const {
  // The kind is checked because nlohmann's size() reports 1 for a string or a number.
  if (!node_ || !(node_->is_array() || node_->is_object())) return 0;
  return node_->size();
}

std::string JsonNode::Value() const {
  if (!node_) return {};
  if (node_->is_string()) return node_->get<std::string>();
  // Numbers and booleans come back as their JSON text, such as "1.5" or "true"; null, arrays and
  // objects give an empty string.
  if (node_->is_number() || node_->is_boolean()) return node_->dump();
  return {};
}

std::string JsonNode::Dump() const {
  if (!node_) return {};
  // Compact, on one line; invalid UTF-8 is replaced where dump would otherwise throw.
  return node_->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace host
