// The user interface: layout at two screen sizes, the hit test, buttons, the frame's press
// dispatch between widgets and the world, and the draw list.
#include "engine/ui.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/button.h"
#include "engine/font_atlas.h"
#include "engine/game_object.h"
#include "engine/hit_area.h"
#include "engine/image.h"
#include "engine/log.h"
#include "engine/render_list.h"
#include "engine/text.h"
#include "engine/ui_draws.h"
#include "engine/world.h"
#include "platform/headless/headless_platform.h"

namespace {

// Checks the user interface from layout to drawing: where widgets land on the screen, which one a
// point hits, how presses and clicks are delivered, and what the draw list holds. UiScene makes a
// world with one canvas and offers widget builders. Fixtures inherit it, while the hit-test and
// interactable tables create a fresh one per case so that no setup leaks into the next. Widget
// centres are given in canvas units from the bottom left, and CanvasToScreen turns them into
// pixels from the top left. Press tests have to run frames before a result shows; draw tests call
// BuildUiDraws directly.
class PressCounter : public eng::ComponentOf<PressCounter> {
 public:
  int presses = 0;

 protected:
  void OnPress() override { ++presses; }
};

// Rects are compared edge by edge, so a failure names the edge that is off.
void ExpectRectNear(const eng::Rect& actual, const eng::Rect& expected) {
  EXPECT_NEAR(actual.min.x, expected.min.x, 1e-3f);
  EXPECT_NEAR(actual.min.y, expected.min.y, 1e-3f);
  EXPECT_NEAR(actual.max.x, expected.max.x, 1e-3f);
  EXPECT_NEAR(actual.max.y, expected.max.y, 1e-3f);
}

// A world with one canvas at the reference screen size, and widget builders.
struct UiScene {
  eng::World world;
  // MakeCanvas runs while the scene is still being constructed. It may use world, which is
  // declared above, but must not touch the members declared below.
  eng::GameObject& canvasObject = MakeCanvas("Canvas", 0);
  eng::Canvas& canvas = *canvasObject.GetComponent<eng::Canvas>();

  eng::GameObject& MakeCanvas(const char* name, int sortingOrder) {
    eng::GameObject& o = world.CreateObject(name);
    o.AddComponent<eng::Canvas>().sortingOrder = sortingOrder;
    return o;
  }
  // A widget centred at `center` of its parent's rect (measured from the parent's bottom left).
  eng::GameObject& Widget(const char* name, eng::GameObject& parent, glm::vec2 center, glm::vec2 size) {
    eng::GameObject& o = world.CreateObject(name, &parent);
    auto& rect = o.AddComponent<eng::RectTransform>();
    // With both anchors in the parent's bottom left corner there is no stretching, so sizeDelta is
    // the full size and anchoredPosition is measured from that corner.
    rect.anchorMin = rect.anchorMax = {0.0f, 0.0f};
    rect.anchoredPosition = center;
    rect.sizeDelta = size;
    return o;
  }
  eng::GameObject& ImageWidget(const char* name, eng::GameObject& parent, glm::vec2 center, glm::vec2 size) {
    eng::GameObject& o = Widget(name, parent, center, size);
    o.AddComponent<eng::Image>();
    return o;
  }
  glm::vec2 Screen(glm::vec2 canvasPoint) const { return world.ui().CanvasToScreen(canvas, canvasPoint); }
  // Takes canvas units and returns the name of the hit that is drawn on top, or an empty string if
  // nothing is hit. RaycastAll lists hits from bottom to top, which is why the last one counts.
  std::string TopAt(glm::vec2 canvasPoint) const {
    const std::vector<eng::Graphic*> hits = world.ui().RaycastAll(Screen(canvasPoint));
    return hits.empty() ? "" : hits.back()->gameObject().name();
  }
};

// Inherits the scene next to the gtest fixture so that tests can call the builders without a
// prefix, while UiScene itself stays usable outside a fixture.
struct UiTest : ::testing::Test, UiScene {};

// --- layout ------------------------------------------------------------------------------------

struct LayoutCase {
  const char* name;
  glm::ivec2 screen;
  // With anchors apart, sizeDelta is added to the stretched size: a margin of 50 on each side is
  // written as -100.
  glm::vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  eng::Rect expectedScreen;  // pixels, top left origin
};

TEST_F(UiTest, AnchorsAndCanvasScalingPlaceWidgetsInScreenPixels) {
  // In the top-right case the pivot sits on the widget's own corner, 20 units left of and 30 below
  // the canvas corner, so on the reference screen it spans x 960 to 1060 and y 30 to 80. In the
  // landscape case the scale is 1080 / 1920 = 0.5625, so 200 units are 112.5 pixels high and the
  // top edge lies at 1080 - 112.5 = 967.5.
  const LayoutCase cases[] = {
      {"centred, reference screen",
       {1080, 1920},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0, 0},
       {200, 100},
       {{440, 910}, {640, 1010}}},
      {"centred, half-size screen",
       {540, 960},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0, 0},
       {200, 100},
       {{220, 455}, {320, 505}}},
      {"stretched with margins, reference",
       {1080, 1920},
       {0, 0},
       {1, 1},
       {0.5f, 0.5f},
       {0, 0},
       {-100, -100},
       {{50, 50}, {1030, 1870}}},
      {"stretched with margins, half-size",
       {540, 960},
       {0, 0},
       {1, 1},
       {0.5f, 0.5f},
       {0, 0},
       {-100, -100},
       {{25, 25}, {515, 935}}},
      {"top-right corner, reference",
       {1080, 1920},
       {1, 1},
       {1, 1},
       {1, 1},
       {-20, -30},
       {100, 50},
       {{960, 30}, {1060, 80}}},
      {"top-right corner, half-size",
       {540, 960},
       {1, 1},
       {1, 1},
       {1, 1},
       {-20, -30},
       {100, 50},
       {{480, 15}, {530, 40}}},
      // A landscape window fits the reference height; the canvas grows wider than 1080 units.
      {"bottom stretch, landscape",
       {1920, 1080},
       {0, 0},
       {1, 0},
       {0.5f, 0},
       {0, 0},
       {0, 200},
       {{0, 967.5f}, {1920, 1080}}},
  };
  // One widget serves all cases. That works because the loop sets all five layout fields each
  // time; a field added to the table has to be assigned there too.
  eng::GameObject& o = world.CreateObject("Widget", &canvasObject);
  auto& rect = o.AddComponent<eng::RectTransform>();
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Changing the camera's screen size is enough: the rects below are read without a frame in
    // between.
    world.camera().screenWidth = c.screen.x;
    world.camera().screenHeight = c.screen.y;
    rect.anchorMin = c.anchorMin;
    rect.anchorMax = c.anchorMax;
    rect.pivot = c.pivot;
    rect.anchoredPosition = c.anchoredPosition;
    rect.sizeDelta = c.sizeDelta;
    // CanvasRect is in canvas units, so this conversion applies the canvas scale and also turns y
    // from upward to downward.
    ExpectRectNear(world.ui().CanvasToScreen(canvas, rect.CanvasRect()), c.expectedScreen);
  }
}

TEST_F(UiTest, ChildRectsFollowTheirParentsPositionAndScale) {
  eng::GameObject& panel = Widget("Panel", canvasObject, {540, 960}, {400, 200});
  eng::GameObject& corner = world.CreateObject("Corner", &panel);
  auto& rect = corner.AddComponent<eng::RectTransform>();
  // Anchors and pivot all sit in the top right corner, so the widget touches the panel's corner
  // from inside: the panel ends at (740, 1060), and taking off 40 x 20 gives (700, 1040).
  rect.anchorMin = rect.anchorMax = rect.pivot = {1.0f, 1.0f};
  rect.sizeDelta = {40, 20};
  ExpectRectNear(rect.CanvasRect(), {{700, 1040}, {740, 1060}});

  // Half scale about the panel's centre pulls the corner in; a local move shifts both.
  panel.transform().SetLocalScale({0.5f, 0.5f, 1.0f});
  ExpectRectNear(panel.GetComponent<eng::RectTransform>()->CanvasRect(), {{440, 910}, {640, 1010}});
  ExpectRectNear(rect.CanvasRect(), {{620, 1000}, {640, 1010}});
  // The local position is added to the place the layout gives and does not replace it: the
  // corner's left edge goes from 620 to 520, and its bottom edge from 1000 to 1050.
  panel.transform().SetLocalPosition({-100.0f, 50.0f, 0.0f});
  ExpectRectNear(rect.CanvasRect(), {{520, 1050}, {540, 1060}});
}

// --- hit test ----------------------------------------------------------------------------------

// Back 600 x 600 and, drawn over it, Front 200 x 200, both inside Panel and centred on (540, 960).
struct HitScene {
  eng::GameObject* panel;
  eng::GameObject* back;
  eng::GameObject* front;
};

struct HitCase {
  const char* name;
  // Changes a freshly built scene before the point is tested; cases that need no change pass an
  // empty lambda.
  std::function<void(UiScene&, HitScene&)> setup;
  glm::vec2 point;  // canvas units
  const char* expectedTop;
};

TEST(UiHitTest, FindsTheTopmostActiveTargetUnderThePoint) {
  const glm::vec2 centre{540, 960};
  // Front covers x from 440 to 640 and Back from 240 to 840, so an offset of 150 lands at 690, on
  // Back alone. The point (20, 20) is still inside Panel, which has no graphic and therefore
  // cannot be hit.
  const HitCase cases[] = {
      {"later sibling is on top", [](UiScene&, HitScene&) {}, centre, "Front"},
      {"point beside the front widget", [](UiScene&, HitScene&) {}, centre + glm::vec2(150, 0), "Back"},
      {"point outside every widget", [](UiScene&, HitScene&) {}, {20, 20}, ""},
      {"inactive widget is ignored", [](UiScene&, HitScene& s) { s.front->SetActive(false); }, centre,
       "Back"},
      {"disabled graphic is ignored",
       [](UiScene&, HitScene& s) {
         // Asks for the Graphic base type, which finds the Image that ImageWidget added.
         if (auto* graphic = s.front->GetComponent<eng::Graphic>()) graphic->SetEnabled(false);
       },
       centre, "Back"},
      {"graphic that is not a raycast target",
       [](UiScene&, HitScene& s) {
         if (auto* graphic = s.front->GetComponent<eng::Graphic>()) graphic->raycastTarget = false;
       },
       centre, "Back"},
      {"text is not a raycast target by default",
       [](UiScene& t, HitScene&) {
         // The label is created last and directly on the canvas, so it would be the topmost hit if
         // text took presses.
         t.Widget("Label", t.canvasObject, {540, 960}, {300, 300}).AddComponent<eng::Text>().text = "Hi";
       },
       centre, "Front"},
      {"group that does not block lets presses through to the widget below",
       [](UiScene&, HitScene& s) { s.front->AddComponent<eng::CanvasGroup>().blocksRaycasts = false; },
       centre, "Back"},
      {"non-blocking group on the parent lets every widget under it through",
       [](UiScene&, HitScene& s) { s.panel->AddComponent<eng::CanvasGroup>().blocksRaycasts = false; },
       centre, ""},
      {"a disabled non-blocking group changes nothing",
       [](UiScene&, HitScene& s) {
         auto& g = s.front->AddComponent<eng::CanvasGroup>();
         g.blocksRaycasts = false;
         // With the component disabled, its blocksRaycasts value of false must have no effect, so
         // Front is hit again.
         g.SetEnabled(false);
       },
       centre, "Front"},
      {"scaled-down front widget hit-tests as drawn",
       [](UiScene&, HitScene& s) {
         // A quarter of 200 is 50, so Front now reaches 25 units from the centre and the point at
         // 60 misses it. The next case tests the same point unscaled, where Front reaches 100.
         s.front->transform().SetLocalScale({0.25f, 0.25f, 1.0f});
       },
       centre + glm::vec2(60, 0), "Back"},
      {"unscaled front widget at the same point", [](UiScene&, HitScene&) {}, centre + glm::vec2(60, 0),
       "Front"},
      {"front moved by its local position",
       [](UiScene&, HitScene& s) {
         // Front now covers x from 740 to 940, which leaves Back alone under the centre.
         s.front->transform().SetLocalPosition({300, 0, 0});
       },
       centre, "Back"},
      {"canvas with a higher sorting order is on top",
       [](UiScene& t, HitScene&) {
         t.ImageWidget("Overlay", t.MakeCanvas("Top", 1), {540, 960}, {100, 100});
       },
       centre, "Overlay"},
      {"canvas with a lower sorting order is below",
       [](UiScene& t, HitScene&) {
         // This canvas is created after the main one, so only its sorting order of -1 can put it
         // below.
         t.ImageWidget("Underlay", t.MakeCanvas("Bottom", -1), {540, 960}, {100, 100});
       },
       centre, "Front"},
      {"inactive canvas is ignored", [](UiScene& t, HitScene&) { t.canvasObject.SetActive(false); }, centre,
       ""},
  };
  for (const HitCase& c : cases) {
    SCOPED_TRACE(c.name);
    UiScene t;
    HitScene scene;
    // A bare Widget as large as the reference screen: it gives Back and Front a common parent for
    // the group case without being a target itself.
    scene.panel = &t.Widget("Panel", t.canvasObject, {540, 960}, {1080, 1920});
    scene.back = &t.ImageWidget("Back", *scene.panel, {540, 960}, {600, 600});
    scene.front = &t.ImageWidget("Front", *scene.panel, {540, 960}, {200, 200});
    c.setup(t, scene);
    EXPECT_EQ(t.TopAt(c.point), c.expectedTop);
    // The quick yes-or-no query has to agree with the full hit list. The name is wrapped in
    // std::string so that text is compared and not pointers.
    EXPECT_EQ(t.world.ui().IsPointerOverUI(t.Screen(c.point)), std::string(c.expectedTop) != "");
  }
}

TEST_F(UiTest, PressGoesToTheTopmostWidgetOnlyAndAnIconPressesItsButton) {
  eng::GameObject& back = ImageWidget("Back", canvasObject, {540, 960}, {600, 600});
  auto& backCounter = back.AddComponent<PressCounter>();
  eng::GameObject& button = ImageWidget("Button", canvasObject, {540, 960}, {300, 300});
  int clicks = 0;
  button.AddComponent<eng::Button>().AddListener([&] { ++clicks; });
  // The centre is measured from the button's bottom left, so (150, 150) is the middle of the 300 x
  // 300 button and also the middle of the screen.
  eng::GameObject& icon = ImageWidget("Icon", button, {150, 150}, {100, 100});
  auto& iconCounter = icon.AddComponent<PressCounter>();

  eng::HeadlessPlatform platform(world);
  platform.ScheduleTap(1, Screen({540, 960}));        // on the icon
  // The icon reaches 50 units from the centre and the button 150, so 120 hits the button alone. In
  // the next line, 250 lies outside the button but within the 300 that Back reaches.
  platform.ScheduleTap(2, Screen({540 + 120, 960}));  // on the button beside the icon
  platform.ScheduleTap(3, Screen({540 + 250, 960}));  // on the back widget only
  platform.RunFrames(3);
  EXPECT_EQ(iconCounter.presses, 1);
  // The first tap hit the icon, a child of the button, and still counts as a click; the second hit
  // the button itself.
  EXPECT_EQ(clicks, 2);
  // Back lies under all three taps, but it is the topmost widget only for the third.
  EXPECT_EQ(backCounter.presses, 1);
}

// --- buttons -----------------------------------------------------------------------------------

// A 300 x 120 button in the middle of the screen that counts its clicks.
struct ButtonScene : UiScene {
  // These initialisers use the canvas from UiScene, which is complete by then because a base is
  // constructed before the members of the derived type.
  eng::GameObject& buttonObject = ImageWidget("Button", canvasObject, {540, 960}, {300, 120});
  eng::Button& button = buttonObject.AddComponent<eng::Button>();
  int clicks = 0;
  // Both points are converted once, at construction, so a test that changes the screen size
  // afterwards has to convert them again. The outside point is 240 units above the centre, while
  // the button reaches only 60.
  glm::vec2 inside = Screen({540, 960});
  glm::vec2 outside = Screen({540, 1200});

  ButtonScene() {
    // The listener keeps a pointer to this scene, so the scene must stay where it was built; a
    // copy would go on counting in the original.
    button.AddListener([this] { ++clicks; });
  }
  void Frame() { world.Frame(1.0 / 60.0); }
};

struct ButtonTest : ::testing::Test, ButtonScene {};

TEST_F(ButtonTest, ATapClicksOnceInTheFrameOfTheTap) {
  eng::HeadlessPlatform platform(world);
  platform.ScheduleTap(2, inside);
  // Stops one frame before the scheduled tap, to show that no click comes early.
  platform.RunFrames(1);
  EXPECT_EQ(clicks, 0);
  platform.RunFrames(1);
  EXPECT_EQ(clicks, 1);
  // The extra frames would reveal a click that repeats after the tap is over.
  platform.RunFrames(5);
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, AClickNeedsTheReleaseOverTheButton) {
  world.input().PointerDown(inside);
  Frame();
  // While the pointer is held, the button shows its pressed look but has not clicked: the click
  // belongs to the release.
  EXPECT_TRUE(button.IsPressed());
  EXPECT_EQ(button.CurrentTint(), button.pressedColor);
  EXPECT_EQ(clicks, 0);

  world.input().PointerMove(outside);
  Frame();
  // The press began on the button, but the release lies outside it, so no click follows and the
  // normal colour returns.
  world.input().PointerUp(outside);
  Frame();
  EXPECT_EQ(clicks, 0) << "sliding off before lifting cancels";
  EXPECT_FALSE(button.IsPressed());
  EXPECT_EQ(button.CurrentTint(), button.normalColor);

  world.input().PointerDown(inside);
  Frame();
  world.input().PointerMove(outside);
  Frame();
  // The last move was outside, so it is the position given with the release that decides.
  world.input().PointerUp(inside);
  Frame();
  EXPECT_EQ(clicks, 1) << "sliding back on before lifting clicks";
}

TEST(ButtonInteractable, OnlyAnInteractableButtonClicksAndOthersLookDisabled) {
  struct Case {
    const char* name;
    std::function<void(ButtonScene&)> setup;
    bool clicks;
  };
  const Case cases[] = {
      {"interactable", [](ButtonScene&) {}, true},
      {"own flag off", [](ButtonScene& t) { t.button.interactable = false; }, false},
      {"canvas group above not interactable",
       [](ButtonScene& t) { t.canvasObject.AddComponent<eng::CanvasGroup>().interactable = false; }, false},
      {"a disabled group does not count",
       [](ButtonScene& t) {
         auto& g = t.canvasObject.AddComponent<eng::CanvasGroup>();
         g.interactable = false;
         g.SetEnabled(false);
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ButtonScene t;
    c.setup(t);
    eng::HeadlessPlatform platform(t.world);
    platform.ScheduleTap(1, t.inside);
    platform.RunFrames(2);
    EXPECT_EQ(t.clicks, c.clicks ? 1 : 0);
    // A button that took the tap is back to its normal colour after the second frame, while one
    // that may not be used shows the disabled colour.
    EXPECT_EQ(t.button.CurrentTint(), c.clicks ? t.button.normalColor : t.button.disabledColor);
  }
}

TEST_F(ButtonTest, AListenerMayClearTheListenersAndHideThePanel) {
  // Added after the constructor's counting listener. It empties the listener list and hides the
  // button while the click is still being delivered, so that delivery must cope with the list
  // changing under it.
  button.AddListener([this] {
    button.RemoveAllListeners();
    buttonObject.SetActive(false);
  });
  eng::HeadlessPlatform platform(world);
  platform.ScheduleTap(1, inside);
  // The second tap comes when the button is hidden and has no listeners left, so the count must
  // stay at 1.
  platform.ScheduleTap(2, inside);
  platform.RunFrames(3);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(button.listenerCount(), 0u);
}

// --- the frame's press dispatch ---------------------------------------------------------------

TEST(UiPressDispatch, APressOverAButtonReachesTheButtonAndNotTheWorldBehindIt) {
  struct Case {
    const char* name;
    std::function<void(eng::GameObject& buttonObject)> setup;
    // Given in world units because the same point has to be judged against both the paper in the
    // world and the button on the screen.
    glm::vec2 world;  // where the press lands, in world units
    int clicks;
    int paperPresses;
  };
  // The inert button is the case to note: it does not click, yet it still takes the press, so the
  // paper behind gets nothing. A hidden button, or one under a group that does not block, lets the
  // press through to the paper.
  const Case cases[] = {
      {"on the button", [](eng::GameObject&) {}, {0.0f, 0.0f}, 1, 0},
      {"beside the button, on the paper", [](eng::GameObject&) {}, {0.9f, 0.0f}, 0, 1},
      {"on an inert button",
       [](eng::GameObject& b) {
         if (auto* button = b.GetComponent<eng::Button>()) button->interactable = false;
       },
       {0.0f, 0.0f},
       0,
       0},
      {"on a button under a group that lets presses through",
       [](eng::GameObject& b) { b.AddComponent<eng::CanvasGroup>().blocksRaycasts = false; },
       {0.0f, 0.0f},
       0,
       1},
      {"on a hidden button", [](eng::GameObject& b) { b.SetActive(false); }, {0.0f, 0.0f}, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    eng::World w;
    eng::GameObject& paper = w.CreateObject("Paper");
    // A square from -1 to 1 around the origin, so both tested points, x = 0 and x = 0.9, lie on
    // the paper. Whether the button covers the point is the only difference between the first two
    // cases.
    paper.AddComponent<eng::PolygonHitArea>().points = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    auto& paperCounter = paper.AddComponent<PressCounter>();
    eng::GameObject& canvasRoot = w.CreateObject("Canvas");
    canvasRoot.AddComponent<eng::Canvas>();
    eng::GameObject& b = w.CreateObject("Button", &canvasRoot);
    b.AddComponent<eng::RectTransform>().sizeDelta = {300, 300};  // centred on the screen
    b.AddComponent<eng::Image>();
    int clicks = 0;
    b.AddComponent<eng::Button>().AddListener([&] { ++clicks; });
    // Runs after the button is complete, since the setups look up its components.
    c.setup(b);

    eng::HeadlessPlatform platform(w);
    // Taps are scheduled in screen pixels, so the world point is converted through the camera
    // first.
    platform.ScheduleTap(1, w.camera().WorldToScreen(c.world));
    platform.RunFrames(2);
    EXPECT_EQ(clicks, c.clicks);
    EXPECT_EQ(paperCounter.presses, c.paperPresses);
  }
}

// --- the draw list -----------------------------------------------------------------------------

std::vector<std::string> Textures(const eng::RenderList& list) {
  std::vector<std::string> out;
  for (const eng::UiDraw& d : list.ui) out.push_back(d.texture);
  return out;
}

TEST_F(UiTest, DrawsFollowCanvasOrderThenTheTreeDepthFirst) {
  // Sorting order, not creation order, stacks canvases.
  ImageWidget("TopImage", MakeCanvas("Top", 5), {540, 960}, {10, 10})
      .GetComponent<eng::Image>()
      ->SetTexture("top");
  // Drawn before its own child, and the child before the next sibling: a whole subtree is finished
  // before the tree moves on.
  eng::GameObject& parent = ImageWidget("Parent", canvasObject, {540, 960}, {100, 100});
  parent.GetComponent<eng::Image>()->SetTexture("parent");
  ImageWidget("Child", parent, {50, 50}, {10, 10}).GetComponent<eng::Image>()->SetTexture("child");
  ImageWidget("Sibling", canvasObject, {540, 960}, {10, 10})
      .GetComponent<eng::Image>()
      ->SetTexture("sibling");
  // If an inactive widget were drawn, the list would have a sixth entry and the comparison would
  // fail.
  ImageWidget("Hidden", canvasObject, {540, 960}, {10, 10}).SetActive(false);
  ImageWidget("BottomImage", MakeCanvas("Bottom", -1), {540, 960}, {10, 10})
      .GetComponent<eng::Image>()
      ->SetTexture("bottom");

  eng::RenderList list;
  eng::BuildUiDraws(world, list);
  // Canvases go by sorting order -1, 0, 5, although the one with 5 was created before the one with
  // -1.
  EXPECT_EQ(Textures(list), (std::vector<std::string>{"bottom", "parent", "child", "sibling", "top"}));
}

TEST_F(UiTest, DrawColoursCarryGroupAlphaAndButtonLooks) {
  eng::GameObject& panel = ImageWidget("Panel", canvasObject, {540, 960}, {400, 400});
  panel.GetComponent<eng::Image>()->color = {1.0f, 0.5f, 0.25f, 0.8f};
  panel.AddComponent<eng::CanvasGroup>().alpha = 0.5f;
  eng::GameObject& inner = ImageWidget("Inner", panel, {200, 200}, {100, 100});
  // Inner lies under the panel's group as well, so its alpha is 1 * 0.5 * 0.5 = 0.25. The panel's
  // own image gets 0.8 * 0.5 = 0.4.
  inner.AddComponent<eng::CanvasGroup>().alpha = 0.5f;
  eng::GameObject& buttonObject = ImageWidget("Button", canvasObject, {540, 300}, {200, 100});
  auto& button = buttonObject.AddComponent<eng::Button>();
  ImageWidget("Faded", canvasObject, {100, 100}, {10, 10}).AddComponent<eng::CanvasGroup>().alpha = 0.0f;

  eng::RenderList list;
  eng::BuildUiDraws(world, list);
  // An ASSERT, because the lines below index the list up to entry 2.
  ASSERT_EQ(list.ui.size(), 3u) << "a fully transparent item is left out";
  EXPECT_EQ(list.ui[0].color, glm::vec4(1.0f, 0.5f, 0.25f, 0.4f));
  EXPECT_FLOAT_EQ(list.ui[1].color.a, 0.25f) << "nested group alphas multiply";
  EXPECT_EQ(list.ui[2].color, button.normalColor);

  button.interactable = false;
  // Builds into the same list again. The size is still 3 afterwards, so a build replaces the
  // earlier UI entries and does not append to them.
  eng::BuildUiDraws(world, list);
  ASSERT_EQ(list.ui.size(), 3u);
  EXPECT_EQ(list.ui[2].color, button.disabledColor);
}

TEST_F(UiTest, DrawRectsAreScreenPixelsAndTextSizesScaleWithTheCanvas) {
  // Half the reference size in both directions, so one canvas unit is half a pixel.
  world.camera().screenWidth = 540;
  world.camera().screenHeight = 960;
  eng::GameObject& photo = ImageWidget("Photo", canvasObject, {540, 960}, {400, 400});
  auto& image = *photo.GetComponent<eng::Image>();
  // The size given is twice as wide as high. With preserveAspect it is fitted into the 400 x 400
  // widget as 400 x 200 and stays centred.
  image.SetTexture("photo", {2.0f, 1.0f});
  image.preserveAspect = true;
  eng::GameObject& label = Widget("Label", canvasObject, {540, 1500}, {600, 100});
  auto& text = label.AddComponent<eng::Text>();
  text.text = "Level 7";
  text.fontSize = 40.0f;
  text.alignment = eng::TextAlign::Right;
  // The scale affects the rect and the font size alike: 600 x 100 units become 900 x 150, which is
  // 450 x 75 pixels, and the font becomes 40 * 0.5 * 1.5 = 30 pixels.
  label.transform().SetLocalScale({1.5f, 1.5f, 1.0f});

  eng::RenderList list;
  eng::BuildUiDraws(world, list);
  ASSERT_EQ(list.ui.size(), 2u);
  EXPECT_EQ(list.ui[0].kind, eng::UiDraw::Kind::Image);
  ExpectRectNear(list.ui[0].rect, {{170, 430}, {370, 530}});  // 400 x 200 units fitted, at half scale
  EXPECT_EQ(list.ui[1].kind, eng::UiDraw::Kind::Text);
  EXPECT_EQ(list.ui[1].text, "Level 7");
  EXPECT_FLOAT_EQ(list.ui[1].fontSize, 40.0f * 0.5f * 1.5f);
  EXPECT_EQ(list.ui[1].align, 1);
  // The centre (540, 1500) is 420 units below the top edge, so it lies at pixel (270, 210). Half
  // of 450 x 75 to each side gives these edges.
  ExpectRectNear(list.ui[1].rect, {{45, 172.5f}, {495, 247.5f}});
}

TEST_F(UiTest, TextIsNotDrawnWithoutAUsableFont) {
  ImageWidget("Box", canvasObject, {540, 960}, {100, 100});
  Widget("Label", canvasObject, {540, 960}, {100, 100}).AddComponent<eng::Text>().text = "Hi";
  // Has to exist before the first build, because it counts the errors logged from then on.
  eng::LogCapture capture;
  eng::SetDefaultFontPath("/nonexistent/fonts/Missing.ttf");
  eng::RenderList list;
  eng::BuildUiDraws(world, list);
  // The second build stands for a later frame: the font is still missing, but the error must not
  // be logged again.
  eng::BuildUiDraws(world, list);
  // The default path is a global setting, so it is restored before the first ASSERT, which would
  // leave the test early on failure and pass the bad path on to later tests.
  eng::SetDefaultFontPath(eng::kDefaultFontPath);
  ASSERT_EQ(list.ui.size(), 1u);
  EXPECT_EQ(list.ui[0].kind, eng::UiDraw::Kind::Image);
  EXPECT_EQ(capture.Count(eng::LogLevel::Error, "Missing.ttf"), 1) << "one error, not one per frame";
}

}  // namespace

namespace {
// A behind-world canvas (the screen's background) leads the draw list, counted apart, whatever
// its sorting order, and never takes a press: the widget above it and the world below get them.
TEST_F(UiTest, BehindWorldCanvasDrawsFirstAndTakesNoPress) {
  world.camera().screenWidth = 1080;
  world.camera().screenHeight = 1920;
  ImageWidget("Front", canvasObject, {200, 200}, {100, 100});
  // A sorting order of 5 would place this canvas above the main one, so its place at the front of
  // the list can only come from behindWorld.
  eng::GameObject& back = MakeCanvas("Back", 5);
  back.GetComponent<eng::Canvas>()->behindWorld = true;
  ImageWidget("Backdrop", back, {540, 960}, {1080, 1920});

  eng::RenderList list;
  eng::BuildUiDraws(world, list);
  ASSERT_EQ(list.ui.size(), 2u);
  // Counts the entries at the start of the list that belong behind the world; here that is the
  // backdrop alone.
  EXPECT_EQ(list.uiBehindWorld, 1u);
  // The right edge identifies the entry: the backdrop reaches 1080, while Front ends at 250.
  EXPECT_EQ(list.ui[0].rect.max.x, 1080.0f);  // the backdrop first
  EXPECT_EQ(TopAt({200, 200}), "Front");
  EXPECT_EQ(TopAt({800, 800}), "");  // only the backdrop lies there, and it takes nothing

  const uint64_t before = list.Hash();
  // The same canvas now follows its sorting order of 5, so the backdrop covers the main canvas and
  // takes the press at a point where nothing was hit before.
  back.GetComponent<eng::Canvas>()->behindWorld = false;
  eng::BuildUiDraws(world, list);
  EXPECT_EQ(list.uiBehindWorld, 0u);
  // The hash has to notice the change, so that two lists that draw differently are not taken for
  // the same picture.
  EXPECT_NE(list.Hash(), before);
  EXPECT_EQ(TopAt({800, 800}), "Backdrop");
}
}  // namespace
