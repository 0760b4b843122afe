/*
 * Animates the shop dialog each time it becomes active and again on CloseDialog. Opening sets its
 * own start values, so it does not depend on where the last closing left the box. The dialog is
 * switched off by OnComplete, once the closing slide has ended.
 */
#include "shop/shop_menu.h"

#include "engine/game_object.h"
#include "engine/ui.h"
#include "engine/world.h"

void ShopMenu::VisitRefs(eng::RefVisitor& visitor) {
  visitor.Visit(box);
  visitor.Visit(background);
}

void ShopMenu::OnEnable() {
  const int w = world().camera().screenWidth;
  const int h = world().camera().screenHeight;
  if (eng::CanvasGroup* dim = background.get()) {
    dim->alpha = 0.0f;
    world().tweens().Alpha(*dim, 1.0f, FADE_SECONDS);
  }
  if (eng::GameObject* b = box.get()) {
    // Set at once because the slide waits 0.1 s; until then the box would show at its old place.
    b->transform().SetLocalPosition({static_cast<float>(-w), static_cast<float>(-h), 0.0f});
    world()
        .tweens()
        .MoveLocalX(*b, 0.0f, SLIDE_SECONDS)
        .SetDelay(SLIDE_DELAY_SECONDS)
        .SetEase(eng::CalmEase(eng::Ease::OutExpo));
    world()
        .tweens()
        .MoveLocalY(*b, 0.0f, SLIDE_SECONDS)
        .SetDelay(SLIDE_DELAY_SECONDS)
        .SetEase(eng::CalmEase(eng::Ease::OutExpo));
  }
}

void ShopMenu::CloseDialog() {
  const int w = world().camera().screenWidth;
  const int h = world().camera().screenHeight;
  if (eng::CanvasGroup* dim = background.get()) world().tweens().Alpha(*dim, 0.0f, FADE_SECONDS);
  if (eng::GameObject* b = box.get()) {
    const float x = static_cast<float>(-w);
    // Whole-number division: a height of 1921 gives -960.
    const float y = static_cast<float>(-(h / 2));
    world()
        .tweens()
        .Move(*b, {x, y}, SLIDE_SECONDS)
        .SetEase(eng::CalmEase(eng::Ease::OutExpo))
        .OnComplete([menu = eng::Ref<ShopMenu>(this)] {
          if (ShopMenu* m = menu.get()) m->OnComplete();
        });
  } else {
    // With no box there is no slide to wait for, so the dialog closes immediately.
    OnComplete();
  }
}

void ShopMenu::OnComplete() {
  gameObject().SetActive(false);
}
