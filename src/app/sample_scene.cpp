/*
 * Builds a one-flap paper scene in code and gives the flap its turn. Build puts sheet, flap and
 * picture on one sorting layer, and the title and button on a canvas. A press on the flap, or on
 * the button while the flap is folded, goes through Flap::StartTurn, which lets one turn run at a
 * time as a coroutine spread over frames. The flap is made before the button, whose listener
 * refers to it.
 */
#include "app/sample_scene.h"

#include <cmath>

#include "engine/button.h"
#include "engine/game_object.h"
#include "engine/hit_area.h"
#include "engine/image.h"
#include "engine/sprite.h"
#include "engine/text.h"
#include "engine/ui.h"
#include "engine/world.h"

namespace sample_scene {
namespace {

// A flap that turns over a line in the paper's plane, one 15° step a frame.
class Flap : public eng::ComponentOf<Flap> {
 public:
  glm::vec3 linePoint{0.0f};
  glm::vec3 lineDirection{1.0f, 0.0f, 0.0f};
  glm::vec4 backColor{1.0f};
  glm::vec4 frontColor{1.0f};

  bool isFolded() const { return faceUp_; }
  void StartTurn() {
    if (!turning_) StartRoutine(Turn(), "Flap.Turn");
  }

 protected:
  void OnPress() override { StartTurn(); }

 private:
  void Tint(glm::vec4 color) {
    if (auto* r = gameObject().GetComponent<eng::SpriteRenderer>()) r->color = color;
  }

  eng::Routine Turn() {
    turning_ = true;
    // Swing so the flap rises toward the viewer (negative z) whichever side it lies on.
    const glm::vec3 toCentre = transform().position() - linePoint;
    // With the line along +x and the flap's centre 0.75 above it, the cross product points to +z,
    // the dot product is -0.75 and the steps are -15°. Once folded, the centre lies below the line
    // and the sign becomes +1.
    const float sense =
        glm::dot(glm::vec3(0.0f, 0.0f, -1.0f), glm::cross(lineDirection, toCentre)) >= 0.0f ? 1.0f : -1.0f;
    const glm::vec4 shown = faceUp_ ? frontColor : backColor;
    Tint(glm::vec4(glm::vec3(shown) * kTurnShade, shown.a));
    for (int step = 1; step <= 12; ++step) {
      transform().RotateAround(linePoint, lineDirection, sense * 15.0f);
      // Six steps make 90°, where the other face starts to show. faceUp_ still holds the side the
      // turn began with, since it flips only after the loop.
      if (step == 6) Tint(faceUp_ ? backColor : frontColor);
      co_await eng::NextFrame{};
    }
    const glm::vec3 p = transform().position();
    // Twelve floating-point rotations can leave a small z; the flap must come to rest in the
    // paper's plane.
    transform().SetPosition({p.x, p.y, 0.0f});
    faceUp_ = !faceUp_;
    turning_ = false;
  }

  bool turning_ = false;
  bool faceUp_ = false;
};

eng::SpriteRenderer& AddSprite(eng::GameObject& object, eng::SpritePtr sprite, glm::vec4 color, int order) {
  auto& r = object.AddComponent<eng::SpriteRenderer>();
  r.sprite = std::move(sprite);
  r.color = color;
  r.SetSortingLayer("Paper");
  r.SetSortingOrder(order);
  return r;
}

// The outline has 48 corners 7.5° apart, counterclockwise from (radius, 0), and the first is not
// repeated at the end. At radius 0.7 the edges stray from the true circle by about 0.0015.
eng::SpritePtr Circle(float radius) {
  std::vector<glm::vec2> outline;
  constexpr int kSides = 48;
  for (int i = 0; i < kSides; ++i) {
    const float a = 2.0f * 3.14159265f * static_cast<float>(i) / kSides;
    outline.push_back({radius * std::cos(a), radius * std::sin(a)});
  }
  return eng::MakePolygonSprite("", outline, {-radius, -radius, radius, radius}, "circle");
}

eng::RectTransform& AddRect(eng::GameObject& object, glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
  auto& rect = object.AddComponent<eng::RectTransform>();
  rect.anchorMin = rect.anchorMax = anchor;
  rect.anchoredPosition = position;
  rect.sizeDelta = size;
  return rect;
}

}  // namespace

void Build(eng::World& world) {
  eng::GameObject& base = world.CreateObject("Base");
  base.transform().SetPosition({kBaseCenter, 0.0f});
  AddSprite(base, eng::MakeRectSprite("", {3.0f, 3.0f}), kBaseColor, 0);

  eng::GameObject& flapObject = world.CreateObject("Flap");
  // The flap spans y 1.0 to 2.5, so its lower edge meets the fold line and the sheet's upper edge
  // (-0.5 + 1.5). Folded, it covers y -0.5 to 1.0.
  flapObject.transform().SetPosition({kFlapCenter, 0.0f});
  AddSprite(flapObject, eng::MakeRectSprite("", {3.0f, 1.5f}), kFlapBackColor, 1);
  flapObject.AddComponent<eng::PolygonHitArea>().points = {
      {-1.5f, -0.75f}, {1.5f, -0.75f}, {1.5f, 0.75f}, {-1.5f, 0.75f}};
  Flap& flap = flapObject.AddComponent<Flap>();
  flap.linePoint = {0.0f, kFoldLineY, 0.0f};
  flap.backColor = kFlapBackColor;
  flap.frontColor = kFlapFrontColor;

  eng::GameObject& line = world.CreateObject("FoldLine");
  auto& lr = line.AddComponent<eng::LineRenderer>();
  lr.positions = {{-1.5f, kFoldLineY, 0.0f}, {1.5f, kFoldLineY, 0.0f}};
  lr.width = 0.05f;

  // The mask's range holds only the picture's order, so the paper is never clipped by it.
  eng::GameObject& window = world.CreateObject("Mask");
  window.transform().SetPosition({kWindowCenter, 0.0f});
  auto& mask = window.AddComponent<eng::SpriteMask>();
  mask.sprite = Circle(kWindowRadius);
  mask.isCustomRangeActive = true;
  const int paper = world.sortingLayers().IdOf("Paper");
  mask.back = {paper, 9};
  mask.front = {paper, 10};
  eng::GameObject& picture = world.CreateObject("Picture");
  picture.transform().SetPosition({kWindowCenter, 0.0f});
  AddSprite(picture, eng::MakeRectSprite("", {2.4f, 1.0f}), kPictureColor, 10).maskInteraction =
      eng::MaskInteraction::VisibleInside;

  eng::GameObject& canvas = world.CreateObject("Canvas");
  canvas.AddComponent<eng::Canvas>();

  eng::GameObject& title = world.CreateObject("Title", &canvas);
  AddRect(title, {0.0f, 0.0f}, kTitleCenter, kTitleSize);
  auto& titleText = title.AddComponent<eng::Text>();
  titleText.text = "Creasely";
  titleText.fontSize = 120.0f;

  // Over the lower half of the sheet: a press there reaches the button, not the paper.
  eng::GameObject& button = world.CreateObject("Unfold", &canvas);
  AddRect(button, {0.0f, 0.0f}, kButtonCenter, kButtonSize);
  button.AddComponent<eng::Image>().color = {0.98f, 0.98f, 0.98f, 1.0f};
  // The listener keeps a reference, so the flap must live as long as the button can be pressed.
  // isFolded changes only when a turn ends; a press while the flap is unfolding passes this test
  // and is stopped by StartTurn.
  button.AddComponent<eng::Button>().AddListener([&flap] {
    if (flap.isFolded()) flap.StartTurn();
  });
  eng::GameObject& label = world.CreateObject("Label", &button);
  auto& labelRect = AddRect(label, {0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
  // Anchors at opposite corners with a zero sizeDelta make the label fill the button, whatever the
  // button's size.
  labelRect.anchorMax = {1.0f, 1.0f};
  auto& labelText = label.AddComponent<eng::Text>();
  labelText.text = "Unfold";
  labelText.fontSize = 72.0f;
}

}  // namespace sample_scene
