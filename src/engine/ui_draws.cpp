#include "engine/ui_draws.h"

#include <algorithm>
#include <cmath>

#include "engine/button.h"
#include "engine/font_atlas.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/render_list.h"
#include "engine/text.h"
#include "engine/ui.h"
#include "engine/world.h"

namespace eng {
namespace {
float g_textScale = 1.0f;
}  // namespace

float TextScale() { return g_textScale; }
void SetTextScale(float scale) { g_textScale = std::isfinite(scale) && scale >= 0.5f && scale <= 3.0f ? scale : 1.0f; }

float FitTextPixels(const FontAtlas& font, std::string_view text, float pixels, glm::vec2 box) {
  const glm::vec2 size = font.Measure(text, pixels);
  float fit = 1.0f;
  // A hair of slack: a text measured exactly at its box's width fits.
  if (size.x > box.x + 0.01f && size.x > 0.0f) fit = std::min(fit, box.x / size.x);
  if (size.y > box.y + 0.01f && size.y > 0.0f) fit = std::min(fit, box.y / size.y);
  return pixels * std::max(fit, 0.0f);
}

namespace {
// The components' kind tags stand in for run-time type look-ups on this per-frame walk.
bool IsGraphic(ComponentKind kind) {
  return kind == ComponentKind::Graphic || kind == ComponentKind::Image || kind == ComponentKind::Text;
}

glm::vec4 TintOf(const GameObject& object) {
  for (const auto& c : object.components()) {
    if (c->kind() == ComponentKind::Button && !c->IsDestroyRequested() && c->enabled()) {
      return static_cast<const Button*>(c.get())->CurrentTint();
    }
  }
  return glm::vec4(1.0f);
}
}  // namespace

void BuildUiDraws(const World& world, RenderList& list) {
  const UiSystem& ui = world.ui();
  list.screenWidth = world.camera().screenWidth;
  list.screenHeight = world.camera().screenHeight;
  list.ui.clear();
  list.uiBehindWorld = 0;
  ui.Walk([&](const UiNode& node) {
    if (!node.rectTransform) return;
    // Behind-world canvases are walked first, so their items lead the list.
    auto push = [&](UiDraw&& d) {
      list.ui.push_back(std::move(d));
      if (node.canvas->behindWorld) list.uiBehindWorld = list.ui.size();
    };
    const auto& components = node.object->components();
    const bool hasGraphic = std::any_of(components.begin(), components.end(), [](const auto& c) {
      return IsGraphic(c->kind()) && !c->IsDestroyRequested();
    });
    if (!hasGraphic) return;
    const glm::vec4 tint = TintOf(*node.object);
    const float groupAlpha = std::clamp(node.alpha, 0.0f, 1.0f);
    const Rect canvasRect = node.placement.DrawnRect();
    for (const auto& component : components) {
      if (!IsGraphic(component->kind()) || component->IsDestroyRequested()) continue;
      const auto* graphic = static_cast<const Graphic*>(component.get());
      if (!graphic->enabled()) continue;
      glm::vec4 color = graphic->color * tint;
      color.a *= groupAlpha;
      if (!(color.a > 0.0f)) continue;
      if (graphic->kind() == ComponentKind::Image) {
        const auto* image = static_cast<const Image*>(graphic);
        UiDraw d;
        d.kind = UiDraw::Kind::Image;
        d.rect = ui.CanvasToScreen(*node.canvas, image->FitRect(canvasRect));
        d.color = color;
        d.texture = image->texture();
        push(std::move(d));
      } else if (graphic->kind() == ComponentKind::Text) {
        const auto* text = static_cast<const Text*>(graphic);
        const float pixels =
            text->fontSize * TextScale() * ui.ScaleFactor(*node.canvas) * std::fabs(node.placement.scale.y);
        const FontAtlas* font = DefaultFont();
        if (text->text.empty() || !(pixels > 0.0f) || !font) continue;
        UiDraw d;
        d.kind = UiDraw::Kind::Text;
        d.rect = ui.CanvasToScreen(*node.canvas, canvasRect);
        d.color = color;
        d.text = text->text;
        d.fontSize = FitTextPixels(*font, text->text, pixels, d.rect.size());
        d.align = static_cast<int>(text->alignment);
        push(std::move(d));
      }
    }
  });
}

}  // namespace eng
