#include "platform/web/web_reachability.h"

#include <emscripten/emscripten.h>

namespace {

EM_JS(void, creasely_reachability_install, (), {
  if (Module.creaselyOnline !== undefined) return;
  // A browser without the flag is taken as online: refusing the network on a guess would block
  // what works.
  Module.creaselyOnline = typeof navigator.onLine === "boolean" ? navigator.onLine : true;
  window.addEventListener("online", function() { Module.creaselyOnline = true; });
  window.addEventListener("offline", function() { Module.creaselyOnline = false; });
});

EM_JS(int, creasely_reachability_online, (), { return Module.creaselyOnline ? 1 : 0; });

}  // namespace

namespace web {

WebReachability::WebReachability() { creasely_reachability_install(); }

bool WebReachability::IsInternetReachable() const { return creasely_reachability_online() != 0; }

}  // namespace web
