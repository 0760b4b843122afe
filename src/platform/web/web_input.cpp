#include "platform/web/web_input.h"

#include <emscripten/emscripten.h>

namespace {

// Event kinds shared with the listeners below.
constexpr int kNone = 0;
constexpr int kDown = 1;
constexpr int kMove = 2;
constexpr int kUp = 3;
constexpr int kKey = 4;
constexpr int kCodeBytes = 32;

EM_JS(void, creasely_input_install, (const char* selector), {
  var canvas = document.querySelector(UTF8ToString(selector));
  var queue = Module.creaselyInputQueue = [];
  // Every queued event wakes a sleeping frame loop (web_platform.cpp).
  var push = queue.push.bind(queue);
  queue.push = function(e) {
    push(e);
    if (Module.creaselyWake) Module.creaselyWake();
  };
  if (!canvas) {
    console.error("input: no element matches " + UTF8ToString(selector));
    return;
  }
  function at(e) {
    var r = canvas.getBoundingClientRect();
    return [(e.clientX - r.left) * canvas.width / Math.max(r.width, 1),
            (e.clientY - r.top) * canvas.height / Math.max(r.height, 1)];
  }
  canvas.addEventListener("pointerdown", function(e) {
    if (!e.isPrimary || e.button !== 0) return;  // the main button, the first finger
    try { canvas.setPointerCapture(e.pointerId); } catch (err) {}
    var p = at(e);
    queue.push([1, p[0], p[1], ""]);
    e.preventDefault();
  });
  canvas.addEventListener("pointermove", function(e) {
    if (!e.isPrimary) return;
    var p = at(e);
    queue.push([2, p[0], p[1], ""]);
  });
  function up(e) {
    if (!e.isPrimary) return;
    var p = at(e);
    queue.push([3, p[0], p[1], ""]);
  }
  canvas.addEventListener("pointerup", up);
  // A cancelled touch (the browser took over the gesture) releases where it was.
  canvas.addEventListener("pointercancel", up);
  // The press is the pointer's; the browser's own menu and gestures would only get in the way.
  canvas.addEventListener("contextmenu", function(e) { e.preventDefault(); });
  window.addEventListener("keydown", function(e) {
    if (e.repeat) return;
    var code = e.code || "";
    // Tab and the arrows move the game's focus while the page's own controls do not have it.
    // Keys go to the game while no control of the page has the focus (a mirrored button for
    // a screen reader handles its own Enter and Space).
    var onPage = !document.activeElement || document.activeElement === document.body ||
                 document.activeElement === canvas;
    if (!onPage) return;
    if (code === "Tab" || code.indexOf("Arrow") === 0) e.preventDefault();
    if (code === "Tab" && e.shiftKey) code = "ShiftTab";
    queue.push([4, 0, 0, code]);
  });
});

// The kind of the oldest queued event, without removing it.
EM_JS(int, creasely_input_peek, (), {
  var queue = Module.creaselyInputQueue;
  return queue && queue.length ? queue[0][0] : 0;
});

// Removes the oldest event: its position into xy[0..1], its key code into `code`.
EM_JS(void, creasely_input_take, (float* xy, char* code, int codeBytes), {
  var e = Module.creaselyInputQueue.shift();
  HEAPF32[xy >> 2] = e[1];
  HEAPF32[(xy >> 2) + 1] = e[2];
  stringToUTF8(e[3], code, codeBytes);
});

}  // namespace

namespace web {

void InstallInputListeners(const char* canvasSelector) { creasely_input_install(canvasSelector); }

eng::Key KeyFromDomCode(std::string_view code) {
  if (code == "Space") return eng::Key::Space;
  if (code == "Escape") return eng::Key::Escape;
  if (code == "Enter" || code == "NumpadEnter") return eng::Key::Enter;
  if (code == "ArrowLeft") return eng::Key::Left;
  if (code == "ArrowRight") return eng::Key::Right;
  if (code == "ArrowUp") return eng::Key::Up;
  if (code == "ArrowDown") return eng::Key::Down;
  if (code == "Tab") return eng::Key::Tab;
  if (code == "ShiftTab") return eng::Key::TabBack;
  return eng::Key::Unknown;
}

bool DrainInput(eng::Input& input) {
  bool applied = false;
  bool pressedThisFrame = input.pointerWentDown();
  for (int kind = creasely_input_peek(); kind != kNone; kind = creasely_input_peek()) {
    if (kind == kDown && pressedThisFrame) break;  // the next press belongs to the next frame
    float xy[2] = {0.0f, 0.0f};
    char code[kCodeBytes] = {};
    creasely_input_take(xy, code, kCodeBytes);
    const glm::vec2 at{xy[0], xy[1]};
    switch (kind) {
      case kDown:
        input.PointerDown(at);
        pressedThisFrame = true;
        break;
      case kMove:
        input.PointerMove(at);
        break;
      case kUp:
        input.PointerUp(at);
        break;
      case kKey:
        if (const eng::Key key = KeyFromDomCode(code); key != eng::Key::Unknown) input.KeyDown(key);
        break;
      default:
        break;
    }
    applied = true;
  }
  return applied;
}

}  // namespace web
