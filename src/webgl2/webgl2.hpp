#pragma once
#include "engine/core/app.hpp"

namespace orv {

// The web-graphics platform's set-up, a plain function used as a plugin; nothing to do on the
// desktop.
void webgl2(engine::App& app);

}  // namespace orv
