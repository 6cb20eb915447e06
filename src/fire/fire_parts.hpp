#pragma once
// The fire module's particles and the prepared looks they switch between. Particles never edit a
// material: they change look by taking another prepared handle.
#include "assets/asset_context.hpp"
#include "engine/asset/handle.hpp"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace engine {
struct Mesh;
}

namespace orv::fire {

using Material = assets::StandardMaterialHandle;
using Shades = std::vector<Material>;

// The looks three families share: brazier flames, smoke puffs and torch embers.
struct Look {
  std::vector<Shades> flame_sets;  // by texture, then shade 0..10
  Shades light_puffs;              // brightness 0.0 .. 2.0
  Shades dark_puffs;               // opacity 0 .. 1
  std::vector<Shades> ember_sets;  // by tint level, then strip frame
  std::optional<engine::Handle<engine::Mesh>> quad;
  glm::vec2 ember_size{112.0f, 28.0f};
  bool flames_ready = false;
};

// A family with one set of shades, one quad and its texture's width.
struct ShadeSet {
  Shades materials;
  std::optional<engine::Handle<engine::Mesh>> quad;
  float width = 64.0f;
};
struct Pyres : ShadeSet {};
struct Sparks : ShadeSet {};
struct Bubbles : ShadeSet {};

struct Ember {
  std::size_t level = 0;
  float life = 24.0f;
  float size = 1.0f;
  float rise = 0.0f;
  glm::vec3 velocity{0.0f};
  std::uint8_t kind = 0;  // 0 shrinks through its strip, 1..3 grow and slow
};

struct Flame {
  std::size_t texture = 0;  // the largest value marks the glow
  float life = 0.0f;
  float size = 0.0f;
  float shrink = 0.0f;
  float rise = 0.0f;
  float angle = 0.0f;
  float fade = 0.0f;
};
inline constexpr std::size_t kGlowTexture = static_cast<std::size_t>(-1);

struct Blaze {
  float life = 24.0f;
  float size = 1.0f;
  glm::vec2 drift{0.0f};
  float rise = 0.0f;
};

struct Spark {
  float life = 0.0f;
  float size = 0.0f;
};

struct Bubble {
  float life = 0.0f;
  float size = 0.0f;
  float frame = 0.0f;
};

struct Puff {
  float life = 0.0f;
  float size = 0.0f;
  float rise = 0.0f;
  float angle = 0.0f;
  bool dark = false;
};

}  // namespace orv::fire
