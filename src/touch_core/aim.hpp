#pragma once
// A skill aimed by dragging from its touch button: the skill's aim shape, the aim in progress, the
// ground target the drag points at and the marks drawn for it on the ground.
#include "touch_core/ground_mesh.hpp"

#include <glm/vec2.hpp>

#include <array>
#include <cstdint>
#include <optional>

namespace orv::touch {

// Sizes in tiles. Kind -1 none; 0 and 1 a directed shape from the hero; 2 a target aim (first is
// the reach); 3 a point on the ground (first is the reach).
struct AimShape {
  std::int32_t kind = -1;
  float first = 0.0f, second = 0.0f, reach = 0.0f;
  friend bool operator==(const AimShape&, const AimShape&) = default;
};

// The skills with a shape of their own; any other known skill with a reach that is used on a
// target aims as kind 2.
AimShape skill_aim_shape(std::uint16_t skill, bool known, std::uint32_t reach, bool used_on_target);

// The held slot index of a press on the big button while it carries the main skill.
inline constexpr std::uint8_t kSkillButtonSlot = 255;

// The dead zone round the point where an aiming finger landed on its button (the big one or a
// quick slot), s the layout scale: a teleport let go within it goes nowhere.
inline float aim_dead_zone(bool big_button, float s) { return s * (big_button ? 44.0f : 25.0f) * 0.45f; }

// The aim in progress, written by the touch controls each frame.
struct Aiming {
  std::int32_t kind = -1;
  float a = 0.0f, b = 0.0f, c = 0.0f;  // the shape's first, second and reach
  glm::vec2 start{0.0f}, current{0.0f};  // the drag on screen, logical px
  glm::vec2 centre{0.0f};                // the back-to-centre test of point aims
  float radius = 0.0f;
  std::uint64_t id = 0;
  std::uint8_t size_class = 0;  // of the aimed button, 0..3
  bool active = false;
};

// The centre of the tile holding the point.
glm::vec2 tile_centre(glm::vec2 p);

struct GroundAim {
  glm::vec2 target{0.0f}, direction{0.0f};
  float length = 0.0f;  // tiles
};
// Where the aim points on the ground, from the hero's ground point, the ground direction of the
// drag, the drag's length on screen and the screen height h: directed aims reach their full
// length; area aims come closer with a short drag and sit on tile centres.
GroundAim aim_target(const Aiming& aim, glm::vec2 hero, glm::vec2 direction, float drag, float h);

// The four marks: 0 the filled target shape, 1 its bright outline, 2 its wide outline, 3 the reach
// disk round the hero.
inline constexpr std::array<float, 4> kAimMarkLift{4.0f, 6.0f, 6.0f, 4.0f};
std::array<GroundMesh, 4> aim_mark_meshes(const Aiming& aim, const GroundAim& at, glm::vec2 hero, const HeightAt& height);

// The marks fade once the skill is cast during the aim, and flash back when the aim turns.
struct AimPing {
  std::optional<std::uint64_t> aim_id;
  bool cast_seen = false;
  double cast_time = 0.0;
  bool fading = false, moved = false, has_dir = false, pinged = false;
  float fade_from = 0.0f, moved_at = 0.0f;
  glm::vec2 last_point{0.0f}, last_dir{0.0f};
};
struct AimPingFrame {
  float alpha = 1.0f;
  bool recent = true;  // the reach disk shows
  bool pinged_now = false;
};
AimPingFrame step_aim_ping(AimPing& p, std::uint64_t id, std::optional<double> last_cast, glm::vec2 point, glm::vec2 dir,
                           float now);

}  // namespace orv::touch
