/*
 * Builds sprite and ribbon records for the kind steps and queues their lights, marks, blast points
 * and sounds. The builders only fill a record and return it, so a caller can still change fields
 * before pushing it. The push functions append to the scene's lists, and lights and marks are
 * stamped there with the current tick.
 */
#include "effects/kinds/kind_outputs.hpp"

#include "audio_core/sfx.hpp"
#include "effects/machinery/spawn.hpp"
#include "engine/core/world.hpp"

#include <algorithm>
#include <string>

namespace orv::effects {

Sprite sprite_at(std::string_view texture, std::int32_t life, glm::vec3 pos, float size) {
  Sprite s;
  s.texture = texture;
  s.life = life;
  s.pos = pos;
  s.size = size;
  return s;
}

Sprite sprite_of(std::string_view texture, std::int32_t life, glm::vec3 pos) {
  // Size is read from a default Sprite, so a changed record default carries over here.
  return sprite_at(texture, life, pos, Sprite{}.size);
}

Sheet fire_sheet() { return Sheet{4, 1, 23, 6}; }

Sprite fire_strip(std::string_view texture, glm::vec3 pos) {
  // Life 24 covers the sheet's four frames at six ticks each.
  Sprite s = sprite_at(texture, 24, pos, 1.0f);
  s.sheet = fire_sheet();
  return s;
}

Sprite explosion_sheet(std::string_view texture, std::int32_t life, glm::vec3 pos, float size) {
  Sprite s = sprite_at(texture, life, pos, size);
  s.sheet = Sheet{4, 4, 20, 2};
  return s;
}

Sprite meteor_fire(glm::vec3 pos, glm::vec3 colour) {
  Sprite s = fire_strip("Effect/Fire01.OZJ", pos);
  s.damping = 1.0f;
  s.rise = 0.0f;
  s.rise_accel = 0.04f;
  // A draw of 0.5 gives size 1.595. The size draw must stay ahead of the angle draw, or the two
  // fields swap their random values.
  s.size = 1.28f + 0.63f * fx_rand_unit();
  s.grow = -0.04f;
  s.angle = 360.0f * fx_rand_unit();
  s.spin = 5.0f;
  s.colour = colour;
  return s;
}

void push_explosion_sheet(Scene& scene, glm::vec3 at, float size) {
  scene.blast_points.push_back(at);
  push_sprite(scene, explosion_sheet("Effect/Explotion01.OZJ", 20, at, size));
}

Joint joint_of(JointKind kind, std::string_view texture, std::string_view head_texture, std::uint64_t max_points,
               float width, glm::vec3 colour, std::int32_t life, glm::vec3 head, glm::vec3 direction, float speed) {
  Joint j;
  j.kind = kind;
  j.texture = texture;
  j.head_texture = head_texture;
  j.max_points = max_points;
  j.width = width;
  j.colour = colour;
  j.life = life;
  j.head = head;
  j.direction = direction;
  j.speed = speed;
  return j;
}

void push_ground_light(Scene& scene, float x, float y, glm::vec3 colour, float range) {
  scene.ground_lights.push_back(GroundLightRec{x, y, scene.current_tick, colour, range});
}

void push_light(Scene& scene, glm::vec3 at, glm::vec3 colour, float range) {
  push_ground_light(scene, at.x, at.y, colour, range);
}

void push_ground_mark(Scene& scene, std::string_view texture, glm::vec3 centre, float size, glm::vec3 colour,
                      float angle) {
  scene.rings.push_back(GroundRing{texture, scene.current_tick, centre, size, colour, angle});
}

// Life 20 or more gives 1, life 19 gives 15, life 10 gives 150 and life 0 gives 300. The max keeps
// the size from going to zero or below while life is 20 or higher.
float magic_mark_size(std::int32_t life) { return std::max(15.0f * (20.0f - static_cast<float>(life)), 1.0f); }

void sound_at(engine::World& world, std::string_view path, glm::vec3 point) {
  // The path is copied into a string, so the message does not depend on the caller's view staying
  // alive.
  world.write(audio::SfxAt{std::string(path), point});
}

void throw_stone(FxContext& ctx, glm::vec3 point, std::uint8_t sub) {
  const std::string_view model = fx_rand_unit() < 0.5f ? "Skill/Stone01.bmd" : "Skill/Stone02.bmd";
  spawn_sprite_particle(ctx, model, point, sub, std::nullopt, 1.0f);
}

}  // namespace orv::effects
