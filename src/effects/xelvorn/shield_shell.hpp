#pragma once
// Xelvorn's and his illusions' immunity: while immune a monster wears an inflated, pulsing chrome
// copy of its own model (green for physical, blue while magic holds); when an illusion's shield
// is cancelled by the server or runs out it breaks into stone chips with a crystal sound.
#include "engine/asset/handle.hpp"
#include "engine/core/entity.hpp"
#include "engine/render/scene/mesh.hpp"

#include <cstdint>
#include <optional>
#include <vector>

namespace engine {
class World;
}

namespace orv::effects::xelvorn {

// Ticks an immunity lasts without a new notice (11 s).
inline constexpr std::uint32_t kShieldTimeout = 276;

struct ShellPart {
  engine::Handle<engine::Mesh> mesh;
  std::uint64_t index = 0;  // the model mesh it copies
  engine::Entity entity;
};

struct ShieldRecord {
  std::vector<ShellPart> shells;
  bool built = false;  // the shell was made (over no meshes, for a model without any)
  std::optional<std::uint32_t> magic_since;
  std::optional<std::uint32_t> physical_since;
  std::uint16_t monster = 0;
};

void xelvorn_shield_effects(engine::World& world);

}  // namespace orv::effects::xelvorn
