/*
 * Rebuilds the list of interface draws from scratch on each call. UiSystem::Walk supplies the
 * nodes from bottom to top, each visible image or text on them is sized in canvas units, converted
 * to screen pixels and appended, and the focus ring goes on last. Draw order is simply list order,
 * so nothing may be inserted or sorted afterwards without moving the behind-world count too.
 */
#include "engine/ui_draws.h"

#include <algorithm>
#include <cmath>

#include "engine/button.h"
#include "engine/font_atlas.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/key_focus.h"
#include "engine/render_list.h"
#include "engine/text.h"
#include "engine/ui.h"
#include "engine/world.h"

namespace eng {
namespace {
// The components' kind tags stand in for run-time type look-ups on this per-frame walk.
bool IsGraphic(ComponentKind kind) {
  // These kinds are also what permits the static_cast to Graphic below; a graphic with a kind of
  // its own is not drawn until it is listed here.
  return kind == ComponentKind::Graphic || kind == ComponentKind::Image || kind == ComponentKind::Text;
}

// Looks at the object's own components and not its ancestors', so a label on a child of a button
// keeps its colour. White leaves the colour unchanged.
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
    // The product is clamped, not each group: 2.0 over 0.5 still gives full alpha.
    const float groupAlpha = std::clamp(node.alpha, 0.0f, 1.0f);
    const Rect canvasRect = node.placement.DrawnRect();
    for (const auto& component : components) {
      if (!IsGraphic(component->kind()) || component->IsDestroyRequested()) continue;
      const auto* graphic = static_cast<const Graphic*>(component.get());
      if (!graphic->enabled()) continue;
      glm::vec4 color = graphic->color * tint;
      color.a *= groupAlpha;
      // Written as a negation so that a NaN alpha is dropped as well.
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
        // Example: size 40 with a text scale of 1, a canvas factor of 0.5 and a widget scale of 2
        // gives 40 pixels. Only the y scale counts, so stretching sideways widens the box but not
        // the glyphs; fabs keeps mirrored widgets readable in size.
        const float pixels =
            text->fontSize * TextScale() * ui.ScaleFactor(*node.canvas) * std::fabs(node.placement.scale.y);
        const FontAtlas* font = DefaultFont();
        if (text->text.empty() || !(pixels > 0.0f) || !font) continue;
        UiDraw d;
        d.kind = UiDraw::Kind::Text;
        d.rect = ui.CanvasToScreen(*node.canvas, canvasRect);
        d.color = color;
        // Needs the box in screen pixels, so d.rect is set first. The text and size drawn are
        // those the layout returns.
        const LaidText laid = LayOutText(*font, *text, pixels, d.rect.size());
        d.text = laid.text;
        d.fontSize = laid.pixels;
        d.align = static_cast<int>(text->alignment);
        push(std::move(d));
      }
    }
  });
  // The keys' focus: a ring over everything, dark inside light so it shows on any colour.
  const KeyFocus& focus = world.keyFocus();
  if (focus.visible()) {
    const auto ring = [&](float outset, float thickness, glm::vec4 color) {
      const Rect r{focus.ringRect().min - glm::vec2(outset), focus.ringRect().max + glm::vec2(outset)};
      // The upright sides stop short of the horizontal ones; overlapping corners would blend the
      // translucent ring twice.
      const Rect sides[] = {{r.min, {r.max.x, r.min.y + thickness}},
                            {{r.min.x, r.max.y - thickness}, r.max},
                            {{r.min.x, r.min.y + thickness}, {r.min.x + thickness, r.max.y - thickness}},
                            {{r.max.x - thickness, r.min.y + thickness}, {r.max.x, r.max.y - thickness}}};
      for (const Rect& side : sides) {
        UiDraw d;
        d.kind = UiDraw::Kind::Image;
        d.rect = side;
        d.color = color;
        list.ui.push_back(std::move(d));
      }
    };
    // The light band spans 7 to 3 pixels outside the rect and the dark one 4 to 1, so the dark
    // ring must come second to cover the shared pixel.
    ring(7.0f, 4.0f, {1.0f, 1.0f, 1.0f, 0.95f});
    ring(4.0f, 3.0f, {0.10f, 0.35f, 0.85f, 1.0f});
  }
}

}  // namespace eng
