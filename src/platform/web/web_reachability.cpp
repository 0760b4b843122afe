#include "platform/web/web_reachability.h"

#include <emscripten/emscripten.h>

namespace {

EM_JS(void, creasely_reachability_install, (void* service), {
  // The flag outlives a service (a test composes the game again): the answer stays current, and
  // only the service told of changes is the newest one.
  Module.creaselyReachabilityService = service;
  if (Module.creaselyOnline !== undefined) return;
  // A browser without the flag is taken as online: refusing the network on a guess would block
  // what works.
  Module.creaselyOnline = typeof navigator.onLine === "boolean" ? navigator.onLine : true;
  var follow = function(online) {
    if (Module.creaselyOnline === online) return;
    Module.creaselyOnline = online;
    if (Module.creaselyReachabilityService) _creasely_reachability_changed(Module.creaselyReachabilityService);
  };
  window.addEventListener("online", function() { follow(true); });
  window.addEventListener("offline", function() { follow(false); });
});

EM_JS(void, creasely_reachability_uninstall, (void* service), {
  if (Module.creaselyReachabilityService === service) Module.creaselyReachabilityService = 0;
});

EM_JS(int, creasely_reachability_online, (), { return Module.creaselyOnline ? 1 : 0; });

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void creasely_reachability_changed(void* service) {
  static_cast<web::WebReachability*>(service)->Changed();
}

namespace web {

WebReachability::WebReachability() { creasely_reachability_install(this); }

WebReachability::~WebReachability() { creasely_reachability_uninstall(this); }

bool WebReachability::IsInternetReachable() const { return creasely_reachability_online() != 0; }

void WebReachability::Changed() const { NotifyChange(); }

}  // namespace web
