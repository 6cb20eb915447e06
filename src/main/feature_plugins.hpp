#pragma once
#include "engine/core/app.hpp"

namespace orv::startup {

// Adds every feature plugin of the client in its fixed order; each build runs as it is added.
void add_feature_plugins(engine::App& app);

}  // namespace orv::startup
