/*
 * Mirrors the game's controls into the page's DOM for screen readers and speaks announcements
 * there. After each frame the C++ side writes the controls as JSON and calls the page only if the
 * text differs from the last one sent; the script then rebuilds its buttons, and a click on one
 * goes back to the game through the page's input queue. Install must come first, because it
 * creates the Module.creaselyA11y state that the other scripts need and without which they return
 * at once.
 */
#include "app/web_accessibility.h"

#include <emscripten/emscripten.h>

#include <cstdio>

#include "engine/world.h"
#include "locale/language.h"

namespace {

EM_JS(void, creasely_a11y_install, (const char* selector, const char* lang), {
  var canvas = document.querySelector(UTF8ToString(selector));
  if (!canvas) return;
  var layer = document.createElement("div");
  layer.id = "creasely-a11y";
  layer.setAttribute("aria-label", "Creasely");
  layer.style.cssText = "position:fixed;left:0;top:0;width:0;height:0;overflow:visible;z-index:2;";
  var live = document.createElement("div");
  live.id = "creasely-announcer";
  live.setAttribute("role", "status");
  live.setAttribute("aria-live", "polite");
  live.style.cssText = "position:fixed;left:-10000px;top:0;width:1px;height:1px;overflow:hidden;";
  document.body.appendChild(layer);
  document.body.appendChild(live);
  document.documentElement.lang = UTF8ToString(lang);
  Module.creaselyA11y = {canvas: canvas, layer: layer, live: live, said: []};
});

// `json`: [[label, x, y, w, h], ...] in canvas pixels.
EM_JS(void, creasely_a11y_sync, (const char* json), {
  var a = Module.creaselyA11y;
  if (!a) return;
  var controls = JSON.parse(UTF8ToString(json));
  var r = a.canvas.getBoundingClientRect();
  var sx = r.width / Math.max(a.canvas.width, 1), sy = r.height / Math.max(a.canvas.height, 1);
  var focused = document.activeElement && document.activeElement.parentNode === a.layer ?
                document.activeElement.getAttribute("aria-label") : null;
  a.layer.textContent = "";
  controls.forEach(function(c) {
    var b = document.createElement("button");
    b.type = "button";
    b.textContent = c[0];
    b.setAttribute("aria-label", c[0]);
    // Invisible, and no target for the pointer: fingers and the mouse reach the canvas as
    // before; a screen reader activates the button itself.
    b.style.cssText = "position:fixed;margin:0;padding:0;border:0;opacity:0;pointer-events:none;" +
                      "left:" + (r.left + c[1] * sx) + "px;top:" + (r.top + c[2] * sy) + "px;" +
                      "width:" + Math.max(c[3] * sx, 1) + "px;height:" + Math.max(c[4] * sy, 1) + "px;";
    // The position comes from the control's own canvas pixels, not the scaled CSS ones. With a
    // 1080-pixel canvas shown 540 wide, a control at x 200 and 100 wide gets a button 50 wide, yet
    // its tap is queued at x 250.
    b.addEventListener("click", function(e) {
      e.preventDefault();
      // The same tap a finger makes on the control's centre.
      var x = c[1] + c[3] / 2, y = c[2] + c[4] / 2;
      if (Module.creaselyInputQueue) {
        Module.creaselyInputQueue.push([1, x, y, ""]);
        Module.creaselyInputQueue.push([3, x, y, ""]);
      }
    });
    a.layer.appendChild(b);
    // Emptying the layer removed the focused button, so focus is given back by label; otherwise a
    // change of the list would throw the reader's user off the control.
    if (focused !== null && c[0] === focused) b.focus();
  });
});

// The live region keeps the last three lines, while said keeps each line in order.
EM_JS(void, creasely_a11y_say, (const char* text), {
  var a = Module.creaselyA11y;
  if (!a) return;
  var line = UTF8ToString(text);
  a.said.push(line);
  // A new node each time, so the same words said twice are spoken twice.
  var p = document.createElement("p");
  p.textContent = line;
  a.live.appendChild(p);
  while (a.live.childNodes.length > 3) a.live.removeChild(a.live.firstChild);
});

std::string JsonString(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", u);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

}  // namespace

namespace app {

void WebAccessibility::Install(const char* canvasSelector) { creasely_a11y_install(canvasSelector, InfoOf(CurrentLanguage()).code); }

void WebAccessibility::AfterFrame(const eng::World& world) {
  std::string json = "[";
  for (const AccessibleControl& c : AccessibleControls(world)) {
    if (json.size() > 1) json += ",";
    char numbers[96];
    // The closing bracket of the entry is in this format and the opening one is added below:
    // ["Play",10.0,20.0,100.0,50.0]. Rounding to tenths also keeps smaller movements from causing
    // a rebuild, unless they change a printed digit.
    std::snprintf(numbers, sizeof numbers, ",%.1f,%.1f,%.1f,%.1f]", c.rect.min.x, c.rect.min.y, c.rect.size().x,
                  c.rect.size().y);
    json += "[" + JsonString(c.label) + numbers;
  }
  json += "]";
  // With no controls the text is "[]", which still differs from the initial empty synced_, so the
  // first frame is sent too.
  if (json != synced_) {
    creasely_a11y_sync(json.c_str());
    synced_ = std::move(json);
  }
  for (const std::string& line : announcer_.Poll(world)) creasely_a11y_say(line.c_str());
}

}  // namespace app
