#pragma once
// The place where the viewers, the test screenshots and the fake packets register their systems
// with the developer plugin; none is built yet.
#include "engine/core/app.hpp"

namespace orv::dev {

void add_viewer_hooks(engine::App& app);

}  // namespace orv::dev
