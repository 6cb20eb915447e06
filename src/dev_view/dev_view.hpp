#pragma once
// The developer switches that show and record: the viewers, the off-screen image, the test
// screenshots, fake and raw packets, and the frame-rate, pose and zoom pins. Each hook does
// nothing unless its switch is set.
#include "engine/core/app.hpp"

namespace orv::dev {

// Registers every system of this module in its stage.
void add_viewers(engine::App& app);

}  // namespace orv::dev
