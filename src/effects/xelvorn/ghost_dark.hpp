#pragma once
// Xelvorn's ghost drawn dark: two copies of every mesh that multiply what lies behind them by the
// colour-inverted texture, and a black core shrunk to 70 % inside, whose opacity falls from full
// to about 0.2 once the ghost's animation has passed frame 3.
#include "engine/asset/handle.hpp"
#include "engine/render/scene/mesh.hpp"
#include "engine/render/scene/standard_material.hpp"

#include <cstdint>
#include <optional>
#include <vector>

namespace engine {
class World;
}

namespace orv::effects::xelvorn {

struct GhostPart {
  engine::Handle<engine::Mesh> dark;  // shared by the two dark copies
  std::uint64_t mesh = 0;             // the model mesh it copies
  engine::Handle<engine::Mesh> core;
};

// On the ghost model entity; spawned empty, drawn and kept by xelvorn_ghost_dark.
struct Ghost {
  std::vector<GhostPart> parts;
  std::optional<engine::Handle<engine::StandardMaterial>> core;
  float shade = 1.0f;      // the core's opacity
  std::uint32_t tick = 0;  // the effect tick the ghost has been advanced to
};

void xelvorn_ghost_dark(engine::World& world);

}  // namespace orv::effects::xelvorn
