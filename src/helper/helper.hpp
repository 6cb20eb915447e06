#pragma once
// The automatic helper's run state. The helper's systems and the rest of its record come with
// the helper itself; what other features read of it is here.
#include <optional>

namespace orv::helper {

struct Helper {
  std::optional<float> pause_until;  // paused until this frame-clock time
  bool on = false;                   // the helper runs
};

// Paused counts only while the helper runs.
inline bool helper_paused(const Helper& helper) { return helper.on && helper.pause_until.has_value(); }

}  // namespace orv::helper
