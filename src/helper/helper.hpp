#pragma once
// The automatic helper's run state. The helper's systems and the rest of its record come with
// the helper itself; what other features read of it is here.
#include <optional>

namespace orv::helper {

struct Helper {
  std::optional<float> pause_until;  // paused until this frame-clock time
  bool on = false;                   // the helper runs
};

// The helper's pick rule as the founder's pet applies it: pelk always, an item only when a pick
// setting selects it. Least form: the helper's full pick settings join here.
struct Setup {
  bool pick_all = false;
  bool pick_excellent = false;
  bool pick_ancient = false;
};
inline bool pick_wanted(const Setup& setup, bool pelk, bool excellent, bool ancient) {
  return pelk || setup.pick_all || (setup.pick_excellent && excellent) || (setup.pick_ancient && ancient);
}

// Paused counts only while the helper runs.
inline bool helper_paused(const Helper& helper) { return helper.on && helper.pause_until.has_value(); }

}  // namespace orv::helper
