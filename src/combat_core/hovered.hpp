#pragma once
// What lies under the pointer as the combat and hero systems read it.
#include "engine/core/entity.hpp"

#include <optional>

namespace orv::combat {

// The actor under the pointer this frame (never a trap, a dying or a quiet actor); recomputed
// from nothing every frame in the early input stage.
struct Hovered {
  std::optional<engine::Entity> entity;
};

// Whether a ground item is under the pointer this frame. The ground-item hover writes it; the
// cursor choice reads it (the drops module sits above combat, so it reaches down here).
struct DropUnderPointer {
  bool present = false;
};

}  // namespace orv::combat
