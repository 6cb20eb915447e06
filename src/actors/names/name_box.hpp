#pragma once
// The name box over an actor: an interface node tree anchored above the actor's head, with up to
// two guild lines over a coloured name row that holds the name and the Gold Member crown. The
// actor messages spawn it with the actor; update_name_boxes keeps it current every frame.
#include "assets/models/animated.hpp"
#include "engine/core/entity.hpp"
#include "orv/models/bmd_model.hpp"

#include <glm/mat4x4.hpp>

#include <cstdint>
#include <optional>
#include <span>

namespace engine {
class Commands;
class World;
}  // namespace engine

namespace orv::actors {

// A guild text line of a box: 0 the alliance line, 1 the guild line (the root's first two
// children, above the name row).
struct GuildLine {
  std::uint8_t line = 0;
};
// The row under the guild lines: a background behind the name and the crown.
struct NameRow {};
// The name's text node.
struct TagName {};
// The crown badge image node (it also carries CrownIcon).
struct Badge {};

// Text size and name-row margins in canvas units (times the canvas scale).
inline constexpr float kNameBoxTextSize = 10.0f;

// Spawns the box tree for `actor` (its root carries NameTag and the world anchor) and returns the
// root. Every part starts hidden of guild lines and crown; the name is filled in by the update.
engine::Entity spawn_name_box(engine::Commands& commands, engine::Entity actor);

// The highest posed vertex height of the base model and of every part that hangs on no bone and
// has no motion of its own; heights that are not numbers are passed over. None without vertices.
std::optional<float> model_top(const bmd::BmdModel& base, std::span<const assets::ModelPart> parts,
                               std::span<const glm::mat4> bones);

// Each frame (the chain's NameBoxes step): visibility, guild lines, colours, sizes and the crown of
// every box, written only where they change.
void update_name_boxes(engine::World& world);

}  // namespace orv::actors
