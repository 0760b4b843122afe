// SDL events into the engine's pointer and keys: drawable pixels on high-DPI windows, touch as
// the same pointer, and the mouse copies SDL makes of touches left out.
#include "platform/desktop/sdl_input.h"

#include <gtest/gtest.h>

#include "engine/input.h"

namespace {

// The button is always the left one, and x and y are window points, not drawable pixels. `which`
// stays 0 for a real mouse; passing SDL_TOUCH_MOUSEID makes the event look like the copy SDL
// derives from a touch.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = x;
  e.button.y = y;
  e.button.which = which;
  return e;
}

// SDL gives touch positions as fractions of the window, so x and y run from 0 to 1 here and carry
// no pixel size.
SDL_Event Finger(Uint32 type, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

SDL_Event KeyDown(SDL_Keycode key, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = key;
  e.key.repeat = repeat;
  return e;
}

TEST(SdlInputTest, PressesLandOnDrawablePixels) {
  struct Case {
    const char* name;
    eng::PointerSpace space;
    SDL_Event event;
    glm::vec2 expected;
  };
  // Each space holds the window size, then the drawable size. On high DPI the mouse scales by 1080
  // / 540 = 2, so (100, 200) becomes (200, 400); the finger multiplies the drawable size directly:
  // 0.25 * 1080 = 270 and 0.5 * 1920 = 960.
  const Case cases[] = {
      {"mouse, 1:1", {{540, 960}, {540, 960}}, MouseButton(SDL_MOUSEBUTTONDOWN, 100, 200), {100.0f, 200.0f}},
      {"mouse, high DPI",
       {{540, 960}, {1080, 1920}},
       MouseButton(SDL_MOUSEBUTTONDOWN, 100, 200),
       {200.0f, 400.0f}},
      {"touch, high DPI", {{540, 960}, {1080, 1920}}, Finger(SDL_FINGERDOWN, 0.25f, 0.5f), {270.0f, 960.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh Input for each row, so a press left from the row before cannot satisfy the checks.
    eng::Input input;
    EXPECT_TRUE(eng::ApplySdlEvent(c.event, c.space, input));
    EXPECT_TRUE(input.pointerWentDown());
    EXPECT_TRUE(input.pointerHeld());
    EXPECT_FLOAT_EQ(input.pressPosition().x, c.expected.x);
    EXPECT_FLOAT_EQ(input.pressPosition().y, c.expected.y);
  }
}

TEST(SdlInputTest, ATouchIsOnePressNotTwo) {
  const eng::PointerSpace space{{540, 960}, {540, 960}};
  eng::Input input;
  // SDL reports the finger and then a mouse copy of it, marked as coming from touch.
  eng::ApplySdlEvent(Finger(SDL_FINGERDOWN, 0.5f, 0.5f), space, input);
  // The copy sits at (10, 10), away from the finger's 0.5 * 540 = 270, so applying it by mistake
  // would show in the press position as well as in the return value.
  EXPECT_FALSE(eng::ApplySdlEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_TOUCH_MOUSEID), space, input));
  EXPECT_FLOAT_EQ(input.pressPosition().x, 270.0f);
  eng::ApplySdlEvent(Finger(SDL_FINGERUP, 0.5f, 0.5f), space, input);
  EXPECT_FALSE(input.pointerHeld());
  EXPECT_TRUE(input.pointerWentUp());
}

TEST(SdlInputTest, KeysMapToGameKeysAndRepeatsAreDropped) {
  const eng::PointerSpace space;
  eng::Input input;
  EXPECT_TRUE(eng::ApplySdlEvent(KeyDown(SDLK_SPACE), space, input));
  EXPECT_TRUE(input.GetKeyDown(eng::Key::Space));
  // Clears the first press, so HasEvents() below answers only for the repeat and the unmapped Q.
  input.EndFrame();
  EXPECT_FALSE(eng::ApplySdlEvent(KeyDown(SDLK_SPACE, 1), space, input));
  EXPECT_FALSE(eng::ApplySdlEvent(KeyDown(SDLK_q), space, input));
  EXPECT_FALSE(input.HasEvents());
  EXPECT_EQ(eng::KeyFromSdl(SDLK_ESCAPE), eng::Key::Escape);
  EXPECT_EQ(eng::KeyFromSdl(SDLK_RETURN), eng::Key::Enter);
}

TEST(SdlInputTest, ShiftTabStepsBackAndAControllerPlaysAsKeys) {
  const eng::PointerSpace space;
  eng::Input input;
  // The keycode is the same as for plain Tab; only the modifier tells the two apart.
  SDL_Event shiftTab = KeyDown(SDLK_TAB);
  shiftTab.key.keysym.mod = KMOD_LSHIFT;
  EXPECT_TRUE(eng::ApplySdlEvent(KeyDown(SDLK_TAB), space, input));
  EXPECT_TRUE(eng::ApplySdlEvent(shiftTab, space, input));
  EXPECT_TRUE(input.GetKeyDown(eng::Key::Tab));
  EXPECT_TRUE(input.GetKeyDown(eng::Key::TabBack));
  input.EndFrame();
  const struct {
    SDL_GameControllerButton button;
    eng::Key key;
  } cases[] = {
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, eng::Key::Left}, {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, eng::Key::Right},
      {SDL_CONTROLLER_BUTTON_DPAD_UP, eng::Key::Up},     {SDL_CONTROLLER_BUTTON_DPAD_DOWN, eng::Key::Down},
      {SDL_CONTROLLER_BUTTON_A, eng::Key::Enter},        {SDL_CONTROLLER_BUTTON_B, eng::Key::Escape}};
  for (const auto& c : cases) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.button = static_cast<Uint8>(c.button);
    EXPECT_TRUE(eng::ApplySdlEvent(e, space, input)) << c.button;
    EXPECT_TRUE(input.GetKeyDown(c.key)) << c.button;
    input.EndFrame();
  }
  // A button with no game key must be reported as unused, not turned into some default key.
  SDL_Event guide{};
  guide.type = SDL_CONTROLLERBUTTONDOWN;
  guide.cbutton.button = SDL_CONTROLLER_BUTTON_GUIDE;
  EXPECT_FALSE(eng::ApplySdlEvent(guide, space, input));
}

}  // namespace
