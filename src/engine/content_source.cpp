/*
 * Keeps one process-wide ContentSource pointer, null until set; setting null uninstalls it.
 */
#include "engine/content_source.h"

namespace eng {
namespace {
ContentSource* g_source = nullptr;
}

ContentSource* CurrentContentSource() {
  return g_source;
}
void SetCurrentContentSource(ContentSource* source) {
  g_source = source;
}

}  // namespace eng
