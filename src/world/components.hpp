#pragma once
// The components and resources the world builder leaves on the map's entities and the per-frame
// world systems read.
#include "engine/asset/handle.hpp"
#include "engine/core/entity.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/scene/mesh.hpp"
#include "engine/render/scene/standard_material.hpp"
#include "world/terrain/frame_lights.hpp"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace orv::world {

using MeshHandle = engine::Handle<engine::Mesh>;
using MaterialHandle = engine::Handle<engine::StandardMaterial>;

// On every entity built for the current map; the map switch despawns them all.
struct MapPart {};

// A ground mesh entity of the terrain batches.
struct Ground {};
// A light-pass mesh entity.
struct LitPass {};

// A water batch: its vertices' texture coordinates as built and a phase per vertex (x / 100).
struct Ripple {
  std::vector<glm::vec2> base_uvs;
  std::vector<float> phases;
};

// A sea layer: 1 the coloured water2 layer, 0 the plain water1 layer.
struct Sea {
  std::uint8_t layer = 0;
};

// A marked map object: its placement transform, angles (degrees), type, and the flag of types 9
// and 10 on folder 12.
struct MapObject {
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 translation{0.0f};
  glm::vec3 scale{1.0f};
  glm::vec3 angles{0.0f};
  std::uint16_t type = 0;
  bool flag = false;
};

// The map's water batch materials whose textures slide along u.
struct SlidingTileMaterials {
  std::vector<MaterialHandle> materials;
};

// Map 7's moving caustics, left by the ground builder: the upper water's material and its twin
// overlay (both or neither), and the caustic frames they show, 25 a second.
struct Caustics {
  std::optional<MaterialHandle> base;
  std::optional<MaterialHandle> twin;
  std::vector<engine::Handle<engine::Image>> frames;
};

// While set, the ground meshes are not drawn.
struct GroundHidden {
  bool hidden = false;
};

// The map whose files are being fetched, if any.
struct Fetching {
  bool fetching = false;
  std::uint16_t map = 0;
};

// A built light pass: its entity and mesh.
struct PassEntity {
  engine::Entity entity;
  MeshHandle mesh;
};

// The ground light passes of the current map (replaced with every build).
struct LightPasses {
  std::vector<FrameLight> previous;  // the light list of the last rebuild (none yet: empty)
  std::optional<PassEntity> darkening;
  std::unordered_map<std::uint8_t, PassEntity> brightening;
  bool logged_ease = false;
  bool logged_lift = false;
};

// The arrival notice of a map this client cannot draw; the chat posts it.
struct ArrivalNotice {
  std::string text;
  engine::Color colour;
};

// The hero's translation in map space: that of the one entity with player::Player; nothing
// otherwise.
std::optional<glm::vec3> hero_translation(engine::World& world);

}  // namespace orv::world
