#include "platform/gl/draw_batch.h"

#include <algorithm>
#include <cstdint>

#include "engine/font_atlas.h"
#include "engine/radix_sort.h"
#include "platform/gl/texture_cache.h"

namespace eng {
namespace {

class BatchWriter {
 public:
  BatchWriter(TextureCache& textures, DrawBatch& batch) : textures_(textures), batch_(batch) {}

  // `leaveOutEdges`: a mask (WriteMask) whose shape leaves out its edge lines' bands.
  void Sprite(const eng::Sprite& sprite, const glm::mat4& model, glm::vec4 color, DrawOp op,
              float unitsPerPixel, bool leaveOutEdges = false) {
    if ((sprite.triangles.empty() || sprite.vertices.empty()) && sprite.edges.empty()) return;
    const GLuint texture = TextureFor(sprite);
    const uint32_t base = static_cast<uint32_t>(batch_.vertices.size());
    const uint32_t packed = PackColor(color);
    const size_t n = sprite.vertices.size();
    batch_.vertices.resize(base + n);
    DrawVertex* out = batch_.vertices.data() + base;
    // z = 0 in the sprite's plane: the third column of the model drops out.
    const glm::vec3 c0(model[0]), c1(model[1]), c3(model[3]);
    for (size_t i = 0; i < n; ++i) {
      const glm::vec2 v = sprite.vertices[i];
      const glm::vec2 uv = i < sprite.uvs.size() ? sprite.uvs[i] : glm::vec2(0.0f);
      out[i] = {c0 * v.x + c1 * v.y + c3, uv, packed};
    }
    const uint32_t firstIndex = static_cast<uint32_t>(batch_.indices.size());
    batch_.indices.resize(firstIndex + sprite.triangles.size());
    uint32_t* index = batch_.indices.data() + firstIndex;
    for (uint16_t t : sprite.triangles) {
      if (t < n) *index++ = base + t;
    }
    batch_.indices.resize(static_cast<size_t>(index - batch_.indices.data()));
    // A malformed mesh whose indices run past its vertices loses only those triangles.
    const uint32_t count = static_cast<uint32_t>(batch_.indices.size()) - firstIndex;
    batch_.indices.resize(firstIndex + count / 3 * 3);
    if (op == DrawOp::WriteMask) {
      Emit(op, texture, firstIndex);
      if (!leaveOutEdges || sprite.edges.empty()) return;
      edges_.clear();
      BuildEdgeQuads(sprite, model, unitsPerPixel, edges_);
      const uint32_t firstBand = static_cast<uint32_t>(batch_.indices.size());
      for (const EdgeQuad& e : edges_) {
        const glm::vec2 uv[4] = {e.uv, e.uv, e.uv, e.uv};
        Quad(e.band, uv, packed);
      }
      Emit(DrawOp::EraseMask, texture, firstBand);
      return;
    }
    // The edges over the mesh, in its slot of the drawing order.
    if (!sprite.edges.empty()) {
      edges_.clear();
      BuildEdgeQuads(sprite, model, unitsPerPixel, edges_);
      for (const EdgeQuad& e : edges_) {
        const uint32_t line =
            e.shade == 1.0f ? packed : PackColor(color * glm::vec4(e.shade, e.shade, e.shade, 1.0f));
        const uint32_t clear = line & 0x00ffffffu;
        const glm::vec2 uv[4] = {e.uv, e.uv, e.uv, e.uv};
        Quad(e.core, uv, line);
        // The feathers: opaque along the core, transparent at their outer side.
        QuadShaded({e.outer[0], e.outer[1], e.core[1], e.core[0]}, e.uv, clear, line);
        QuadShaded({e.core[3], e.core[2], e.outer[2], e.outer[3]}, e.uv, line, clear);
      }
    }
    Emit(op, texture, firstIndex);
  }

  void Line(const std::vector<glm::vec3>& points, float width, glm::vec4 color) {
    const GLuint texture = textures_.Get("");
    const uint32_t packed = PackColor(color);
    const uint32_t firstIndex = static_cast<uint32_t>(batch_.indices.size());
    const float half = 0.5f * std::max(width, 0.0f);
    for (size_t i = 0; i + 1 < points.size(); ++i) {
      const glm::vec3 a = points[i], b = points[i + 1];
      const glm::vec2 d{b.x - a.x, b.y - a.y};
      const float length = glm::length(d);
      if (length <= 0.0f) continue;
      const glm::vec3 n{-d.y / length * half, d.x / length * half, 0.0f};
      Quad({a - n, a + n, b + n, b - n}, {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, packed);
    }
    Emit(DrawOp::World, texture, firstIndex);
  }

  void ScreenRect(const Rect& rect, const std::string& texturePath, glm::vec4 color) {
    const GLuint texture = textures_.Get(texturePath);
    const uint32_t firstIndex = static_cast<uint32_t>(batch_.indices.size());
    const glm::vec2 lo = rect.min, hi = rect.max;
    Quad({glm::vec3(lo.x, lo.y, 0), glm::vec3(hi.x, lo.y, 0), glm::vec3(hi.x, hi.y, 0),
          glm::vec3(lo.x, hi.y, 0)},
         {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, PackColor(color));
    Emit(DrawOp::Screen, texture, firstIndex);
  }

  void Text(const UiDraw& text, const TextFont& font) {
    const uint32_t firstIndex = static_cast<uint32_t>(batch_.indices.size());
    const uint32_t packed = PackColor(text.color);
    const TextAlign align = text.align < 0   ? TextAlign::Left
                            : text.align > 0 ? TextAlign::Right
                                             : TextAlign::Center;
    for (const GlyphQuad& q : font.atlas->Layout(text.text, text.fontSize, text.rect, align)) {
      const glm::vec2 lo = q.rect.min, hi = q.rect.max;
      Quad({glm::vec3(lo.x, lo.y, 0), glm::vec3(hi.x, lo.y, 0), glm::vec3(hi.x, hi.y, 0),
            glm::vec3(lo.x, hi.y, 0)},
           {q.uvMin, {q.uvMax.x, q.uvMin.y}, q.uvMax, {q.uvMin.x, q.uvMax.y}}, packed);
    }
    Emit(DrawOp::Screen, font.texture, firstIndex);
  }

  void ClearStencil() {
    batch_.commands.push_back({DrawOp::ClearStencil, 0, static_cast<uint32_t>(batch_.indices.size()), 0});
    ++batch_.stencilClears;
  }

 private:
  GLuint TextureFor(const eng::Sprite& sprite) {
    // Consecutive sprites usually share one sprite or one texture: skip the map look-up then.
    if (&sprite != lastSprite_ && sprite.texture != lastPath_) {
      lastPath_ = sprite.texture;
      lastTexture_ = textures_.Get(sprite.texture);
    }
    lastSprite_ = &sprite;
    return lastTexture_;
  }

  // A quad whose first two corners take `first`, the other two `second`.
  void QuadShaded(const glm::vec3 (&p)[4], glm::vec2 uv, uint32_t first, uint32_t second) {
    const uint32_t base = static_cast<uint32_t>(batch_.vertices.size());
    batch_.vertices.push_back({p[0], uv, first});
    batch_.vertices.push_back({p[1], uv, first});
    batch_.vertices.push_back({p[2], uv, second});
    batch_.vertices.push_back({p[3], uv, second});
    batch_.indices.insert(batch_.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }

  void Quad(const glm::vec3 (&p)[4], const glm::vec2 (&uv)[4], uint32_t color) {
    const uint32_t base = static_cast<uint32_t>(batch_.vertices.size());
    for (int i = 0; i < 4; ++i) batch_.vertices.push_back({p[i], uv[i], color});
    batch_.indices.insert(batch_.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }

  // Records the indices from firstIndex on, joining the previous command when it draws the
  // same way and ends where these begin.
  void Emit(DrawOp op, GLuint texture, uint32_t firstIndex) {
    const uint32_t count = static_cast<uint32_t>(batch_.indices.size()) - firstIndex;
    if (count == 0) return;
    if (!batch_.commands.empty()) {
      DrawCommand& last = batch_.commands.back();
      if (last.op == op && last.texture == texture && last.firstIndex + last.indexCount == firstIndex) {
        last.indexCount += count;
        return;
      }
    }
    batch_.commands.push_back({op, texture, firstIndex, count});
  }

  TextureCache& textures_;
  DrawBatch& batch_;
  std::vector<EdgeQuad> edges_;
  const eng::Sprite* lastSprite_ = nullptr;
  std::string lastPath_ = "\x01";  // no texture path is this, so the first sprite looks its up
  GLuint lastTexture_ = 0;
};

// Below this many items a comparison sort is quicker than the radix sort's fixed counting.
constexpr size_t kRadixFrom = 256;

// A stable sort of `items` by `keyOf`: linear for the long lists of a large world.
template <class KeyOf>
void StableSortIndices(std::vector<uint32_t>& items, std::vector<uint32_t>& scratch, KeyOf keyOf) {
  if (items.size() < kRadixFrom) {
    std::stable_sort(items.begin(), items.end(), [&](uint32_t a, uint32_t b) { return keyOf(a) < keyOf(b); });
  } else {
    RadixSortByKey(items, scratch, keyOf);
  }
}

// The masks that affect each masked item (MaskDraw::Affects), found by a sweep: each mask holds
// one interval of sorting keys, and the items come sorted by key, so the set of masks in force
// changes only where an interval begins or ends. Each mask enters and leaves the set once per
// sweep, and the intervals are put in order once per frame (linear in the masks, where asking
// every mask for every item was n x m). A list that is not in key order starts the sweep again
// where it goes back. The set in force is one bit per mask.
class MaskSweep {
 public:
  explicit MaskSweep(const std::vector<MaskDraw>& masks) : in_((masks.size() + 63) / 64, 0) {
    for (size_t m = 0; m < masks.size(); ++m) {
      const MaskDraw& mask = masks[m];
      uint64_t first, last;  // the keys it affects, both inclusive, in SortKey::packed() terms
      if (mask.isCustomRangeActive) {
        if (!(mask.back < mask.front)) continue;  // an empty range affects nothing
        first = mask.back.packed() + 1;           // back is exclusive; back < front, so this cannot wrap
        last = mask.front.packed();
      } else {
        first = SortKey{mask.layer, INT32_MIN}.packed();
        last = SortKey{mask.layer, INT32_MAX}.packed();
      }
      spans_.push_back({first, last, static_cast<uint32_t>(m)});
    }
    byFirst_.resize(spans_.size());
    byLast_.resize(spans_.size());
    for (size_t i = 0; i < spans_.size(); ++i) byFirst_[i] = byLast_[i] = static_cast<uint32_t>(i);
    std::vector<uint32_t> scratch;
    StableSortIndices(byFirst_, scratch, [&](uint32_t i) { return spans_[i].first; });
    StableSortIndices(byLast_, scratch, [&](uint32_t i) { return spans_[i].last; });
  }

  // Moves the sweep to `key`; version() changes whenever the set in force may have changed.
  void Advance(SortKey key) {
    const uint64_t k = key.packed();
    if (k < at_) {
      std::fill(in_.begin(), in_.end(), 0);
      count_ = 0;
      nextFirst_ = nextLast_ = 0;
      ++version_;
    }
    at_ = k;
    for (; nextFirst_ < byFirst_.size() && spans_[byFirst_[nextFirst_]].first <= k; ++nextFirst_) {
      Set(spans_[byFirst_[nextFirst_]].mask, true);
      ++version_;
    }
    for (; nextLast_ < byLast_.size() && spans_[byLast_[nextLast_]].last < k; ++nextLast_) {
      Set(spans_[byLast_[nextLast_]].mask, false);
      ++version_;
    }
  }
  uint64_t version() const { return version_; }
  // The masks in force, ascending.
  void Active(std::vector<uint32_t>& out) const {
    out.clear();
    for (size_t word = 0; word < in_.size(); ++word) {
      for (uint64_t bits = in_[word]; bits != 0; bits &= bits - 1)
        out.push_back(static_cast<uint32_t>(word * 64 + static_cast<size_t>(__builtin_ctzll(bits))));
    }
  }
  // Whether `masks` (ascending, each once) are exactly the masks in force.
  bool Equals(const std::vector<uint32_t>& masks) const {
    if (masks.size() != count_) return false;
    for (uint32_t m : masks) {
      if ((in_[m / 64] >> (m % 64) & 1u) == 0) return false;
    }
    return true;
  }

 private:
  struct Span {
    uint64_t first, last;
    uint32_t mask;
  };
  void Set(uint32_t mask, bool in) {
    uint64_t& word = in_[mask / 64];
    const uint64_t bit = uint64_t{1} << (mask % 64);
    if (((word & bit) != 0) == in) return;
    word ^= bit;
    count_ += in ? 1 : static_cast<size_t>(-1);
  }
  std::vector<Span> spans_;
  std::vector<uint32_t> byFirst_, byLast_;
  size_t nextFirst_ = 0, nextLast_ = 0;
  uint64_t at_ = 0;
  uint64_t version_ = 0;
  std::vector<uint64_t> in_;  // a bit per mask: in force
  size_t count_ = 0;          // masks in force
};

}  // namespace

uint32_t PackColor(glm::vec4 color) {
  const glm::vec4 c = glm::clamp(color, 0.0f, 1.0f) * 255.0f + 0.5f;
  return static_cast<uint32_t>(c.r) | static_cast<uint32_t>(c.g) << 8 | static_cast<uint32_t>(c.b) << 16 |
         static_cast<uint32_t>(c.a) << 24;
}

void DrawBatch::Clear() {
  vertices.clear();
  indices.clear();
  commands.clear();
  stencilClears = 0;
}

void BuildDrawBatch(const RenderList& list, TextureCache& textures, const TextFont& font, DrawBatch& batch) {
  batch.Clear();
  BatchWriter writer(textures, batch);
  std::vector<uint32_t> stencilSet;  // the masks now written in the stencil
  std::vector<uint32_t> order, orderScratch;
  bool stencilWritten = false;
  auto writeUi = [&](size_t from, size_t to) {
    for (size_t i = from; i < to && i < list.ui.size(); ++i) {
      const UiDraw& u = list.ui[i];
      if (u.kind == UiDraw::Kind::Image) {
        writer.ScreenRect(u.rect, u.texture, u.color);
      } else if (font.atlas && !u.text.empty()) {
        writer.Text(u, font);
      }
    }
  };
  writeUi(0, list.uiBehindWorld);  // the screen's background, under every sprite
  // World units per screen pixel, for the edges: the projection maps the screen's width to 2.
  const float unitsPerPixel =
      list.viewProjection[0][0] != 0.0f
          ? 2.0f / (list.viewProjection[0][0] * static_cast<float>(std::max(list.screenWidth, 1)))
          : 0.0f;
  MaskSweep sweep(list.masks);
  uint64_t sweptVersion = 0;  // the sweep's version when stencilSet was last compared with it
  for (const WorldDraw& d : list.world) {
    if (d.kind == WorldDraw::Kind::Line) {
      writer.Line(d.positions, d.width, d.color);
      continue;
    }
    if (!d.sprite) continue;
    if (d.mask == MaskInteraction::None) {
      writer.Sprite(*d.sprite, d.model, d.color, DrawOp::World, unitsPerPixel);
      continue;
    }
    sweep.Advance(d.sort);
    if (!stencilWritten || (sweep.version() != sweptVersion && !sweep.Equals(stencilSet))) {
      writer.ClearStencil();
      sweep.Active(stencilSet);
      // Written bottom to top: where papers overlap, the upper one's shape and bands decide.
      order = stencilSet;
      StableSortIndices(order, orderScratch, [&](uint32_t m) { return list.masks[m].owner.packed(); });
      for (uint32_t m : order) {
        const MaskDraw& mask = list.masks[m];
        if (mask.sprite)
          writer.Sprite(*mask.sprite, mask.model, glm::vec4(1.0f), DrawOp::WriteMask, unitsPerPixel,
                        mask.leavesOutEdges);
      }
      stencilWritten = true;
    }
    sweptVersion = sweep.version();
    const DrawOp op =
        d.mask == MaskInteraction::VisibleInside ? DrawOp::WorldInsideMask : DrawOp::WorldOutsideMask;
    writer.Sprite(*d.sprite, d.model, d.color, op, unitsPerPixel);
  }
  writeUi(list.uiBehindWorld, list.ui.size());
}

}  // namespace eng
