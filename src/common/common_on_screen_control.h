// CommonOnScreenControl: an empty scene component with no fields and no behaviour; scenes carry
// it as a marker.
#pragma once

#include "engine/component.h"

class CommonOnScreenControl : public eng::ComponentOf<CommonOnScreenControl> {};
