// The flocks' flight: flying members wheel by their neighbours, swoop near the hero now and then
// and come back near the hero; hovering members circle over the ground. Members near the hero call.
#include "ambience/ambience.hpp"
#include "ambience/scene.hpp"
#include "assets/models/animated.hpp"
#include "audio_core/sfx.hpp"
#include "engine/core/time.hpp"
#include "engine/log/log.hpp"
#include "orv/terrain/terrain.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <span>
#include <string_view>
#include <vector>

namespace orv::ambience {
namespace {

// Moves the members one step per frame, in units of 1/25 s so that the pace does not depend on the
// frame rate. Positions and aims are copied before anyone moves, so members steer by the same
// earlier state whatever order the query visits them in. Hovering members take a short path of
// their own; the others get a height from their kind and state, then a heading from their
// neighbours, then the move, and may be put back near the hero. Sounds and fades are gathered on
// the way and issued after the loop.
constexpr float kPi = std::numbers::pi_v<float>;

// The divisor sets how rare a call is: the chance per 1/25 s is one in that many, so 512 gives
// about 5 % per second for a member near the hero.
struct Call {
  std::string_view sound;
  float divisor;
};

// The tables are static, so the returned span stays valid. Maps without a rule give an empty span
// and therefore silence, and maps 11 to 17 have crows just while the hero stands on a safe tile.
std::span<const Call> calls_of(const world::TerrainMap& map, glm::vec3 hero) {
  static constexpr Call kBirds[] = {{"Sound/aBird1.wav", 512.0f}, {"Sound/aBird2.wav", 512.0f}};
  static constexpr Call kBat[] = {{"Sound/aBat.wav", 256.0f}};
  static constexpr Call kCrow[] = {{"Sound/eCrow.wav", 128.0f}};
  const std::uint16_t m = map.record.map;
  if (m == 0) return kBirds;
  if (m == 1 || m == 4) return kBat;
  if (m >= 11 && m <= 17) {
    if (safe_tile(map.terrain.attributes, orv::terrain::tile_of(hero.x), orv::terrain::tile_of(hero.y))) return kCrow;
  }
  return {};
}

// Brings an angle into -pi up to but not including pi, so a difference of headings means the
// shorter turn. An input of 3.5 gives about -2.78.
float wrap_pi(float a) {
  a = std::fmod(a + kPi, 2.0f * kPi);
  if (a < 0.0f) a += 2.0f * kPi;
  return a - kPi;
}

struct Snapshot {
  engine::Entity entity;
  glm::vec3 position;
  glm::vec2 aim;
};

}  // namespace

// The grid is stored row by row, so tile (3, 2) is entry 515. An empty or short grid answers
// false, unlike the walk test for paths, which treats missing entries as open.
bool safe_tile(const std::vector<std::uint8_t>& attributes, std::int64_t x, std::int64_t y) {
  if (x < 0 || y < 0 || x > 255 || y > 255) return false;
  const auto at = static_cast<std::size_t>(y * 256 + x);
  return at < attributes.size() && (attributes[at] & 1u) != 0;
}

void fly_flock(engine::World& world) {
  auto& rng = world.local<Rng>();
  seed_if_unset(rng, 0x2545F491u);
  const auto* time = world.get_resource<engine::Time>();
  const auto* map = world.get_resource<world::TerrainMap>();
  const std::optional<Hero> hero = find_hero(world);
  if (!time || !map || !hero || world.count<Bird>() == 0) return;
  const float dt = time->delta_secs;
  const float k = 25.0f * dt;
  // A window of 8192 ms shared by the whole flock; swoops can begin in its first 2048 ms, a
  // quarter of the time.
  const auto clock = static_cast<std::uint64_t>(time->elapsed_secs_f64 * 1000.0) % 8192u;
  const glm::vec3 h = hero->transform.translation;
  const std::span<const Call> calls = calls_of(*map, h);

  std::vector<Snapshot> list;
  for (auto [e, bird, place] : world.query<const Bird, const engine::Transform>()) list.push_back({e, place.translation, bird.aim});

  std::vector<std::pair<std::string_view, glm::vec3>> sounds;
  std::vector<engine::Entity> faded_in;
  for (auto [e, bird, place] : world.query<Bird, engine::Transform>()) {
    glm::vec3 p = place.translation;
    if (glm::length(glm::vec2(p - h)) < 600.0f) {
      for (const Call& call : calls) {
        if (k / call.divisor > rng.next()) {
          sounds.emplace_back(call.sound, p);
          ORV_LOG(info, kLog, "ambience: boid calls {}", call.sound);
        }
      }
    }
    if (bird.kind == 2) {
      const glm::vec2 to = glm::vec2(h) - glm::vec2(p);
      const float d = glm::length(to);
      glm::vec2 steer(0.0f);
      const float v = glm::length(bird.velocity);
      // Beyond 1200 units the push is toward the hero, nearer it is at right angles to the flight,
      // which bends the path into a circle. A member at rest within that range gets no push, as
      // there is no direction to turn from.
      if (d > 1200.0f) steer = bird.cruise * (to / d) * 0.66f;
      else if (v > 0.0f) steer = bird.cruise * glm::vec2(-bird.velocity.y, bird.velocity.x) / v * 0.13f;
      bird.velocity += steer * dt;
      const float speed = glm::length(bird.velocity);
      if (speed > 0.0f && speed < 0.66f * bird.cruise) bird.velocity *= 0.66f * bird.cruise / speed;
      else if (speed > 1.07f * bird.cruise) bird.velocity *= 1.07f * bird.cruise / speed;
      bird.lift = 0.0f;
      const float g = ground_at(*map, p.x, p.y);
      p.x += bird.velocity.x * dt;
      p.y += bird.velocity.y * dt;
      p.z += bird.lift * dt;
      // Closes the gap to the wanted height by the fraction dt each frame, so height follows the
      // terrain softly.
      p.z += (g + bird.height - p.z) * dt;
      place.translation = p;
      place.rotation = glm::angleAxis(std::atan2(bird.velocity.y, bird.velocity.x) + kPi / 2.0f, glm::vec3(0, 0, 1));
      continue;
    }

    const float g = ground_at(*map, p.x, p.y);
    const float d = glm::length(glm::vec2(p - h));
    float z = p.z;
    if (bird.kind == 1) {
      // Bats bob between 200 and 350 units above the ground.
      z = g + 350.0f - 150.0f * std::abs(std::sin(bird.phase));
      bird.phase += 0.2f * k;
    } else {
      const float j = std::floor(16.0f * rng.next()) - 8.0f;
      bool started = false, turned = false;
      // The three state blocks run in sequence, not as alternatives: a member that starts a swoop
      // dives in the same frame, and one that meets the ground starts climbing in the same frame.
      if (bird.state == 0) {
        if (clock < 2048 && d >= 200.0f && d <= 400.0f) {
          bird.state = 1;
          started = true;
        }
        bird.speed = 1.0f;
        z = p.z + k * j;
        // These bounds are absolute heights, not heights over the ground. Between them the last
        // climb value is kept, so members drift from one bound to the other.
        if (z < 200.0f) bird.climb = 10.0f;
        else if (z > 600.0f) bird.climb = -10.0f;
      }
      if (bird.state == 1) {
        bird.climb = -20.0f;
        if (g > z) {
          bird.state = 2;
          bird.climb = 20.0f;
          bird.speed = 1.1f;
          turned = true;
        } else if (started) {
          ORV_LOG(info, kLog, "ambience: boid swoops down at d={:.0f}", d);
        }
      }
      if (bird.state == 2) {
        // Speed falls from 1.1 to 1.0 in about 20 steps, and at 20 units a step the climb regains
        // roughly 400 units.
        bird.speed -= 0.005f * k;
        z += k * j;
        if (bird.speed <= 1.0f) bird.state = 0;
        else if (turned) ORV_LOG(info, kLog, "ambience: boid touches the ground at d={:.0f}, climbs again", d);
      }
    }

    glm::vec2 sum(0.0f);
    int counted = 0;
    const glm::vec3 me(p.x, p.y, z);
    for (const Snapshot& other : list) {
      if (other.entity == e) continue;
      const float dist = glm::length(other.position - me);
      // Written as a negation so that a distance that is not a number is skipped too.
      if (!(dist < 400.0f)) continue;
      glm::vec2 w = other.aim - glm::vec2(p);
      // Closer than 80 units the pull toward the neighbour's aim becomes a push away. The
      // neighbour's own flight direction is added either way.
      if (dist < 80.0f) w = -w;
      w += other.aim - glm::vec2(other.position);
      const float len = glm::length(w);
      if (len > 0.0f && std::isfinite(len)) sum += w / len;
      ++counted;
    }
    if (counted > 0) {
      const glm::vec2 a = sum / static_cast<float>(counted);
      // This angle is a quarter turn ahead of the mean direction: a mean of (1, 0) gives 90
      // degrees, which the flight below takes as +y.
      float target = glm::degrees(std::atan2(a.x, -a.y));
      target = std::fmod(target, 360.0f);
      if (target < 0.0f) target += 360.0f;
      // From heading 350 to target 10 the difference is +20 degrees, not -340, and one 1/25 s step
      // turns at most 13 of them.
      const float delta = wrap_pi(glm::radians(target) - bird.heading);
      const float most = glm::radians(13.0f) * k;
      bird.heading += std::clamp(delta, -most, most);
    }
    const glm::vec2 v = bird.speed * 25.0f * glm::vec2(std::cos(bird.heading), std::sin(bird.heading));
    p.x += v.x * k;
    p.y += v.y * k;
    bird.aim = glm::vec2(p) + 3.0f * v;

    const float far = glm::length(glm::vec2(p - h));
    const char* reason = nullptr;
    if (far >= 1500.0f) reason = "1500 away";
    else if (rng.next() < k / 512.0f) reason = "1 in 512";
    // The new place is within 512 units of the hero on each axis and 150 to 350 above the ground
    // there. State, climb and speed are reset so that an interrupted swoop does not carry on.
    if (reason) {
      const float r1 = rng.next(), r2 = rng.next();
      p.x = h.x + 1024.0f * r1 - 512.0f;
      p.y = h.y + 1024.0f * r2 - 512.0f;
      const float ground = ground_at(*map, p.x, p.y);
      const float r3 = rng.next(), r4 = rng.next();
      p.z = ground + 150.0f + 200.0f * r3;
      bird.phase = 3.14f * r4;
      bird.aim = glm::vec2(p);
      bird.heading = 0.0f;
      bird.climb = 0.0f;
      bird.speed = 1.0f;
      bird.state = 0;
      faded_in.push_back(e);
      ORV_LOG(info, kLog, "ambience: boid respawns near the hero ({})", reason);
    } else {
      p.z = z + bird.climb * k;
    }
    place.translation = p;
    // The added quarter turn brings the model's -y side onto the flight direction.
    place.rotation = glm::angleAxis(bird.heading + kPi / 2.0f, glm::vec3(0, 0, 1));
  }
  for (const auto& [sound, at] : sounds) world.write(audio::SfxAt{std::string(sound), at});
  auto cmd = world.commands();
  for (engine::Entity e : faded_in) cmd.entity(e).insert(assets::Fade{0.0f, 1.0f, 1.25f});
}

}  // namespace orv::ambience
