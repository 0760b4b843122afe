// What the browser says of its user: the languages they read, most wanted first
// (navigator.languages, or navigator.language), and whether they ask for less motion
// (the prefers-reduced-motion media query).
#pragma once

#include <string>
#include <vector>

namespace web {

std::vector<std::string> BrowserLanguages();
bool BrowserPrefersReducedMotion();

}  // namespace web
