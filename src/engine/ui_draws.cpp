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
glm::vec4 TintOf(const GameObject& object) {
  for (const Button* b : object.GetComponents<Button>()) {
    if (b->enabled()) return b->CurrentTint();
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
    const std::vector<Graphic*> graphics = node.object->GetComponents<Graphic>();
    if (graphics.empty()) return;
    const glm::vec4 tint = TintOf(*node.object);
    const float groupAlpha = std::clamp(node.alpha, 0.0f, 1.0f);
    const Rect canvasRect = node.placement.DrawnRect();
    for (const Graphic* graphic : graphics) {
      if (!graphic->enabled()) continue;
      glm::vec4 color = graphic->color * tint;
      color.a *= groupAlpha;
      if (!(color.a > 0.0f)) continue;
      if (const auto* image = dynamic_cast<const Image*>(graphic)) {
        UiDraw d;
        d.kind = UiDraw::Kind::Image;
        d.rect = ui.CanvasToScreen(*node.canvas, image->FitRect(canvasRect));
        d.color = color;
        d.texture = image->texture();
        push(std::move(d));
      } else if (const auto* text = dynamic_cast<const Text*>(graphic)) {
        const float pixels = text->fontSize * ui.ScaleFactor(*node.canvas) * std::fabs(node.placement.scale.y);
        if (text->text.empty() || !(pixels > 0.0f) || !DefaultFont()) continue;
        UiDraw d;
        d.kind = UiDraw::Kind::Text;
        d.rect = ui.CanvasToScreen(*node.canvas, canvasRect);
        d.color = color;
        d.text = text->text;
        d.fontSize = pixels;
        d.align = static_cast<int>(text->alignment);
        push(std::move(d));
      }
    }
  });
}

}  // namespace eng
