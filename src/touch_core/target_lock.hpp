#pragma once
// The Target button's gesture and the lock it keeps.
#include "touch_core/fingers.hpp"
#include "touch_core/target_choice.hpp"

#include <glm/vec2.hpp>

#include <cstdint>
#include <optional>
#include <span>

namespace orv::touch {

inline constexpr float kFlickSlop = 10.0f;  // a Target lift farther than this from its start is a flick

enum class TargetEnd : std::uint8_t { Nothing, Locked, LetGo, PlayersOn, PlayersOff };

// A Target finger's lift at p; `found` is what the flick points at (ignored for a tap). Updates the
// lock and players mode and queues the Ctrl press or release a players-mode toggle needs.
TargetEnd end_target_finger(Fingers& f, glm::vec2 p, bool cancelled, std::optional<std::uint16_t> found);

// The frame's target rules: the Target button's players mode and the duel's opponent.
TargetRules target_rules(const Fingers& f, std::optional<std::uint16_t> opponent);

// Whether the lock's actor is still an eligible target in view; clears the lock when not.
bool keep_lock(Fingers& f, std::span<const TargetCandidate> candidates, const TargetRules& rules);

// The touch controls' pick_target with the lock of `f` as the given target.
std::optional<std::uint16_t> preferred_target(const Fingers& f, std::span<const TargetCandidate> candidates,
                                              std::optional<glm::vec3> hero, const TargetRules& rules);

}  // namespace orv::touch
