#pragma once
#include "engine/core/app.hpp"

namespace orv {

// The mobile platform's set-up, a plain function used as a plugin; nothing to do on the desktop.
void android(engine::App& app);

}  // namespace orv
