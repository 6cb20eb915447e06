#pragma once
// Whether an entity is drawn. Inherited (the default) follows the parent; Hidden hides the entity
// and everything below it unless a descendant says Visible. Used by the renderer and the UI
// alike; an entity without the component counts as Inherited.
#include <cstdint>

namespace engine {

enum class Visibility : std::uint8_t { Inherited, Hidden, Visible };

// The visibility an entity ends up with, given its own setting and its parent's outcome.
constexpr bool resolve_visibility(Visibility own, bool parent_visible) {
  return own == Visibility::Inherited ? parent_visible : own == Visibility::Visible;
}

}  // namespace engine
