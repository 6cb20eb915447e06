#pragma once
// How many frames the viewers count in a model's action.
#include "orv/models/bmd_model.hpp"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace orv::dev {

// The key count, one less when the last key is never shown; nothing outside the model.
inline std::optional<std::uint32_t> action_keys_shown(const bmd::BmdModel& model, std::uint64_t action) {
  if (action >= model.actions.size()) return std::nullopt;
  const bmd::BmdAction& a = model.actions[action];
  return a.lock_positions && a.key_count > 0 ? a.key_count - 1 : a.key_count;
}
// The same, at least 1 (1 outside the model): what is divided by and logged.
inline std::uint32_t action_frames(const bmd::BmdModel& model, std::uint64_t action) {
  return std::max<std::uint32_t>(action_keys_shown(model, action).value_or(1), 1);
}

}  // namespace orv::dev
