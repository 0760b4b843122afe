#include "platform/gl/draw_batch.h"

#include <algorithm>

#include "engine/font_atlas.h"
#include "platform/gl/texture_cache.h"

namespace eng {
namespace {

class BatchWriter {
 public:
  BatchWriter(TextureCache& textures, DrawBatch& batch) : textures_(textures), batch_(batch) {}

  void Sprite(const eng::Sprite& sprite, const glm::mat4& model, glm::vec4 color, DrawOp op) {
    if (sprite.triangles.empty() || sprite.vertices.empty()) return;
    const GLuint texture = TextureFor(sprite);
    const uint32_t base = static_cast<uint32_t>(batch_.vertices.size());
    const uint32_t packed = PackColor(color);
    const size_t n = sprite.vertices.size();
    for (size_t i = 0; i < n; ++i) {
      const glm::vec2 v = sprite.vertices[i];
      const glm::vec4 p = model * glm::vec4(v.x, v.y, 0.0f, 1.0f);
      const glm::vec2 uv = i < sprite.uvs.size() ? sprite.uvs[i] : glm::vec2(0.0f);
      batch_.vertices.push_back({glm::vec3(p), uv, packed});
    }
    const uint32_t firstIndex = static_cast<uint32_t>(batch_.indices.size());
    for (uint16_t t : sprite.triangles) {
      if (t < n) batch_.indices.push_back(base + t);
    }
    // A malformed mesh whose indices run past its vertices loses only those triangles.
    const uint32_t count = static_cast<uint32_t>(batch_.indices.size()) - firstIndex;
    batch_.indices.resize(firstIndex + count / 3 * 3);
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
    Quad({glm::vec3(lo.x, lo.y, 0), glm::vec3(hi.x, lo.y, 0), glm::vec3(hi.x, hi.y, 0), glm::vec3(lo.x, hi.y, 0)},
         {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, PackColor(color));
    Emit(DrawOp::Screen, texture, firstIndex);
  }

  void Text(const UiDraw& text, const TextFont& font) {
    const uint32_t firstIndex = static_cast<uint32_t>(batch_.indices.size());
    const uint32_t packed = PackColor(text.color);
    const TextAlign align = text.align < 0 ? TextAlign::Left : text.align > 0 ? TextAlign::Right : TextAlign::Center;
    for (const GlyphQuad& q : font.atlas->Layout(text.text, text.fontSize, text.rect, align)) {
      const glm::vec2 lo = q.rect.min, hi = q.rect.max;
      Quad({glm::vec3(lo.x, lo.y, 0), glm::vec3(hi.x, lo.y, 0), glm::vec3(hi.x, hi.y, 0), glm::vec3(lo.x, hi.y, 0)},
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
  const eng::Sprite* lastSprite_ = nullptr;
  std::string lastPath_ = "\x01";  // no texture path is this, so the first sprite looks its up
  GLuint lastTexture_ = 0;
};

void AffectingMasks(const RenderList& list, SortKey key, std::vector<uint32_t>& out) {
  out.clear();
  for (size_t m = 0; m < list.masks.size(); ++m) {
    if (list.masks[m].Affects(key)) out.push_back(static_cast<uint32_t>(m));
  }
}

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
  bool stencilWritten = false;
  std::vector<uint32_t> wanted;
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
  for (const WorldDraw& d : list.world) {
    if (d.kind == WorldDraw::Kind::Line) {
      writer.Line(d.positions, d.width, d.color);
      continue;
    }
    if (!d.sprite) continue;
    if (d.mask == MaskInteraction::None) {
      writer.Sprite(*d.sprite, d.model, d.color, DrawOp::World);
      continue;
    }
    AffectingMasks(list, d.sort, wanted);
    if (!stencilWritten || wanted != stencilSet) {
      writer.ClearStencil();
      for (uint32_t m : wanted) {
        const MaskDraw& mask = list.masks[m];
        if (mask.sprite) writer.Sprite(*mask.sprite, mask.model, glm::vec4(1.0f), DrawOp::WriteMask);
      }
      stencilSet.swap(wanted);
      stencilWritten = true;
    }
    const DrawOp op = d.mask == MaskInteraction::VisibleInside ? DrawOp::WorldInsideMask : DrawOp::WorldOutsideMask;
    writer.Sprite(*d.sprite, d.model, d.color, op);
  }
  writeUi(list.uiBehindWorld, list.ui.size());
}

}  // namespace eng
