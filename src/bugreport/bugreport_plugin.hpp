#pragma once
// The bug report module in the running client: the last run judged and this run marked at
// start-up, undelivered reports sent again, the marker kept alive, hangs, freezes and the crash
// test switch watched every frame, and the marker removed at a clean end.
#include "engine/core/app.hpp"

namespace orv::bugreport {

struct BugReportPlugin {
  void build(engine::App& app);
};

}  // namespace orv::bugreport
