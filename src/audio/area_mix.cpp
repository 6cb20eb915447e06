/*
 * Fades looping background beds with the hero's place on one map, and lets gulls call from its
 * shore. On arrival two distance fields are built, to shore and to camp tiles. Each frame area_mix
 * reads them at the hero's tile, derives four target levels, moves beds and their streams toward
 * them, and only then sets sink volumes, because ducking and the loudness limit need the settled
 * levels of all beds. The Beds resource carries what must outlast a frame: fields, stream records,
 * the last gull and the last log summary.
 */
#include "audio/ambience.hpp"
#include "audio/music.hpp"
#include "audio/world_view.hpp"
#include "audio_core/sfx.hpp"
#include "engine/audio/playback.hpp"
#include "engine/core/transform.hpp"
#include "engine/log/log.hpp"
#include "orv/terrain/terrain.hpp"
#include "player_core/orbit_cam.hpp"
#include "world/terrain/terrain_map.hpp"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace orv::audio {
namespace {

constexpr std::uint16_t kSeravond = 83;
constexpr float kInf = std::numeric_limits<float>::infinity();

struct BedKind {
  std::string_view base;
  float factor;
};
// The order matters: area_mix pairs entry k with targets[k], so a moved row would take another
// bed's level.
constexpr BedKind kBeds[] = {
    {"Sound/aSeravoSurf.wav", 0.7f},
    {"Sound/aSeravoMeadow.wav", 0.8f},
    {"Sound/aSeravoDesert.wav", 0.8f},
    {"Sound/aSeravoTorch.wav", 0.6f},
};
constexpr std::string_view kGulls[] = {"Sound/aGull1.wav", "Sound/aGull2.wav", "Sound/aGull3.wav", "Sound/aGull4.wav"};

float factor_of(std::string_view base) {
  for (const BedKind& b : kBeds)
    if (b.base == base) return b.factor;
  return 0.0f;
}

// Two-pass 8-neighbour chamfer distance from the seed tiles.
Field distance_field(const std::vector<bool>& seeds) {
  Field f;
  f.distance.assign(terrain::kCells, kInf);
  f.seed.assign(terrain::kCells, -1);
  for (std::size_t i = 0; i < terrain::kCells; ++i)
    if (seeds[i]) {
      f.distance[i] = 0.0f;
      f.seed[i] = static_cast<std::int32_t>(i);
    }
  constexpr float kDiagonal = 1.4142135f;
  // Offers a tile the route through one neighbour and, if that is shorter, copies the neighbour's
  // seed too, so distance and seed stay paired. Infinity plus a cost is not below infinity, so
  // without seeds all distances stay infinite and all seeds -1.
  auto relax = [&](int x, int y, int nx, int ny, float cost) {
    if (nx < 0 || ny < 0 || nx > 255 || ny > 255) return;
    const std::size_t c = static_cast<std::size_t>(y * 256 + x), n = static_cast<std::size_t>(ny * 256 + nx);
    if (f.distance[n] + cost < f.distance[c]) {
      f.distance[c] = f.distance[n] + cost;
      f.seed[c] = f.seed[n];
    }
  };
  // This pass reads only neighbours already visited, to the left and in the row above; the second
  // mirrors it from the far corner. A tile two across and one down from a seed gets 1 + 1.414 =
  // 2.414.
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) {
      relax(x, y, x - 1, y, 1.0f);
      relax(x, y, x, y - 1, 1.0f);
      relax(x, y, x - 1, y - 1, kDiagonal);
      relax(x, y, x + 1, y - 1, kDiagonal);
    }
  for (int y = 255; y >= 0; --y)
    for (int x = 255; x >= 0; --x) {
      relax(x, y, x + 1, y, 1.0f);
      relax(x, y, x, y + 1, 1.0f);
      relax(x, y, x + 1, y + 1, kDiagonal);
      relax(x, y, x - 1, y + 1, kDiagonal);
    }
  return f;
}

void build_fields(Beds& beds, const terrain::Terrain& t, std::uint16_t map) {
  std::vector<bool> shore(terrain::kCells, false), camps(terrain::kCells, false);
  std::size_t shore_count = 0, camp_count = 0;
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) {
      const auto i = static_cast<std::size_t>(y * 256 + x);
      // The size tests make a short layer yield no seeds instead of a read past its end. The
      // bounds repeat those of beach_zone, so matching tiles elsewhere do not raise the surf.
      if (x <= 118 && y <= 64 && i < t.layer2.size() && i < t.alpha.size() && t.layer2[i] == 5 && t.alpha[i] >= 128) {
        shore[i] = true;
        ++shore_count;
      }
      if (i < t.attributes.size() && (t.attributes[i] & 1u)) {
        camps[i] = true;
        ++camp_count;
      }
    }
  beds.shore = distance_field(shore);
  beds.camps = distance_field(camps);
  beds.fields_map = map;
  ORV_LOG(info, kLog, "audio: mix fields for map {}: {} shore water tiles, {} camp tiles", map, shore_count, camp_count);
}

bool desert_zone(std::int32_t x, std::int32_t y) { return y >= 156 && ((x >= 117 && x <= 198) || (x >= 218 && y >= 196)); }
bool beach_zone(std::int32_t x, std::int32_t y) { return y <= 64 && x <= 118; }

std::string short_name(std::string_view file) {
  if (const auto slash = file.rfind('/'); slash != std::string_view::npos) file.remove_prefix(slash + 1);
  if (const auto dot = file.rfind('.'); dot != std::string_view::npos) file = file.substr(0, dot);
  return std::string(file);
}

// The hero camera's right axis in the map's own frame (x, y on the ground, z up).
glm::vec3 camera_right_in_map(engine::World& world) {
  glm::vec3 right(1.0f, 0.0f, 0.0f);
  bool found = false;
  for (auto [e, cam, global] : world.query<const player::OrbitCam, const engine::GlobalTransform>()) {
    right = glm::vec3(global.matrix[0]);
    found = true;
    break;
  }
  if (!found) return right;
  if (const auto* map = world.get_resource<world::TerrainMap>(); map && world.alive(map->root)) {
    // Tile offsets are measured in the map's frame, so the root's rotation and scale are undone
    // here. Scale alters the length, hence the normalising below.
    if (const auto* root = world.get<engine::GlobalTransform>(map->root))
      right = glm::inverse(glm::mat3(root->matrix)) * right;
  }
  const float len = glm::length(right);
  return len > 0.0f ? right / len : glm::vec3(1.0f, 0.0f, 0.0f);
}

void despawn_streams(engine::World& world, Bed& bed) {
  for (MixStream& s : bed.streams)
    if (s.entity && world.alive(*s.entity)) world.despawn(*s.entity);
  bed.streams.clear();
}

}  // namespace

// Projects the offset on the camera's right axis: (3, 4) with right (1, 0, 0) gives 0.7 * 3 / 5 =
// 0.42. Under half a tile the division nears zero, so the sound is centred.
float ground_pan(float dx, float dy, glm::vec3 right) {
  const float d = std::hypot(dx, dy);
  if (d < 0.5f) return 0.0f;
  return std::clamp(0.7f * (dx * right.x + dy * right.y) / d, -0.7f, 0.7f);
}

void reset_beds(engine::World& world) { world.insert_resource(Beds{}); }

void area_mix(engine::World& world) {
  Beds& beds = world.resource_mut<Beds>();
  const float dt = frame_seconds(world);
  const auto map = current_map(world);
  const auto hero = hero_position(world);
  const Volumes vol = volumes(world);
  const bool muted = vol.master == 0 || vol.area == 0;
  const bool on_map = map && map->number == kSeravond;
  // An empty fields_map also differs from the number, so the fields are built once and kept until
  // the hero leaves the map.
  if (on_map && beds.fields_map != kSeravond) build_fields(beds, *map->terrain, map->number);
  if (!on_map && beds.fields_map) {
    beds.fields_map.reset();
    beds.shore = {};
    beds.camps = {};
  }
  const std::int32_t x = hero ? orv::terrain::tile_of(hero->x) : 0, y = hero ? orv::terrain::tile_of(hero->y) : 0;
  const std::size_t cell = static_cast<std::size_t>(std::clamp(y, 0, 255) * 256 + std::clamp(x, 0, 255));
  float targets[4] = {0, 0, 0, 0};
  float surf = 0.0f;
  if (on_map && beds.fields_map && hero) {
    float desert = 0, beach = 0, meadow = 0;
    // 25 samples of 0.04 make the three shares add up to 1, so a zone border is crossed gradually:
    // 20 desert samples and 5 meadow ones give 0.8 and 0.2.
    for (int dy : {-6, -3, 0, 3, 6})
      for (int dx : {-6, -3, 0, 3, 6}) {
        const std::int32_t px = x + dx, py = y + dy;
        if (desert_zone(px, py)) desert += 0.04f;
        else if (beach_zone(px, py)) beach += 0.04f;
        else meadow += 0.04f;
      }
    const float s = beds.shore.distance[cell], c = beds.camps.distance[cell];
    // Full within 4 tiles of the shore and gone at 28; at 10 tiles it is 18 / 24 = 0.75, which
    // lowers an all-meadow targets[1] to 0.625. An infinite distance clamps to 0.
    surf = std::clamp((28.0f - s) / 24.0f, 0.0f, 1.0f);
    targets[0] = surf;
    targets[1] = std::clamp((meadow + 0.5f * beach) * (1.0f - 0.5f * surf), 0.0f, 1.0f);
    targets[2] = std::clamp(desert, 0.0f, 1.0f);
    targets[3] = std::clamp((12.0f - c) / 10.0f, 0.0f, 1.0f);
    // Muting only blocks new beds; existing ones go on fading. The check by base keeps one bed per
    // kind.
    if (!muted)
      for (const BedKind& kind : kBeds)
        if (std::none_of(beds.beds.begin(), beds.beds.end(), [&](const Bed& b) { return b.base == kind.base; }))
          beds.beds.push_back(Bed{.base = kind.base});
  }
  Dice& dice = world.resource_mut<Dice>();
  for (Bed& bed : beds.beds) {
    float target = 0.0f;
    for (std::size_t k = 0; k < 4; ++k)
      if (kBeds[k].base == bed.base) target = on_map ? targets[k] : 0.0f;
    // Steps of dt / 3 add up to a full swing in three seconds. Off the map the target is 0, so
    // beds fade out instead of stopping at once.
    bed.level = approach(bed.level, target, dt / 3.0f);
    if (bed.level <= 0.0f) {
      despawn_streams(world, bed);
      continue;
    }
    const std::vector<std::string_view> variants = mix_variants(bed.base);
    const std::size_t n = std::max<std::size_t>(variants.size(), 1);
    bool appended = false;
    if (bed.streams.empty()) {
      // Drawn once per bed, so a stream that failed to start is retried with the same variant. n
      // is at least 1, which keeps the modulo valid without variants.
      if (!bed.played) bed.last = dice.draw() % n;
      bed.played = true;
      bed.streams.push_back({.family = bed.base, .file = variants.empty() ? bed.base : variants[bed.last], .level = 1.0f, .fade = 2.5f});
      appended = true;
    }
    bool seam = false;
    for (MixStream& s : bed.streams) {
      s.played += dt;
      float aim = 1.0f;
      if (s.ending) aim = 0.0f;
      else if (s.played >= s.length - 2.5f) {
        // The mark makes each stream cause one seam, 2.5 seconds before its end, as long as the
        // fade lasts.
        s.ending = true;
        seam = true;
        aim = 0.0f;
      }
      s.level = approach(s.level, aim, dt / s.fade);
    }
    if (seam) {
      std::size_t next = bed.last;
      // Two seams in three repeat the variant. Otherwise the current index is skipped: with four
      // variants and last = 1, r % 3 of 0, 1, 2 becomes 0, 2, 3.
      if (dice.draw() % 3 == 0) {
        const std::uint32_t r = dice.draw();
        if (variants.size() < 2) next = 0;
        else {
          next = r % (variants.size() - 1);
          if (next >= bed.last) ++next;
        }
      }
      const std::string_view old_file = bed.streams.empty() ? bed.base : bed.streams.back().file;
      bed.last = next;
      const std::string_view new_file = variants.empty() ? bed.base : variants[next];
      ORV_LOG(info, kLog, "audio: mix bed {} seam: {} into {}", short_name(bed.base), old_file, new_file);
      // Levels were already stepped above, so the newcomer starts at dt / 2.5, the amount the
      // outgoing stream lost this frame. Pushing inside that loop would invalidate its iterators.
      bed.streams.push_back({.family = bed.base, .file = new_file, .level = dt / 2.5f, .fade = 2.5f});
      appended = true;
    }
    for (auto it = bed.streams.begin(); it != bed.streams.end();) {
      if (it->ending && it->level <= 0.0f) {
        if (it->entity && world.alive(*it->entity)) world.despawn(*it->entity);
        it = bed.streams.erase(it);
      } else {
        ++it;
      }
    }
    if (appended && !bed.streams.empty() && !bed.streams.back().entity) {
      MixStream& fresh = bed.streams.back();
      // Without the pop, a record that never started would count as playing; an emptied bed tries
      // again next frame.
      if (!start_stream(world, fresh.file, fresh)) bed.streams.pop_back();
    }
  }
  std::erase_if(beds.beds, [](const Bed& b) { return b.level <= 0.0f && b.streams.empty(); });

  const Track* track = world.get_resource<Track>();
  float duck = 0.0f;
  if (track && vol.master != 0 && vol.music != 0)
    for (const MixStream& s : track->streams) duck = std::max(duck, 0.25f * fade_gain(s.level));
  const float k = 1.0f - duck;
  float power = 0.0f;
  for (const Bed& bed : beds.beds) {
    const float w = factor_of(bed.base) * fade_gain(bed.level);
    power += w * w;
  }
  // Weights add as power: surf and meadow at gain 1 give 0.49 + 0.64 = 1.13, so the limit is about
  // 0.94. It never boosts a quiet mix.
  const float limit = power > 1.0f ? 1.0f / std::sqrt(power) : 1.0f;
  const float area_gain = volume_gain(kAreaBase, vol.master, vol.area);
  const bool offscreen = switches(world).offscreen;
  for (Bed& bed : beds.beds)
    for (MixStream& s : bed.streams) {
      auto* sink = s.entity && world.alive(*s.entity) ? world.get_mut<engine::AudioSink>(*s.entity) : nullptr;
      if (!sink) continue;
      const float v = factor_of(bed.base) * area_gain * fade_gain(bed.level) * fade_gain(s.level) * k * limit;
      sink->set_volume(offscreen ? 0.0f : v);
    }

  if (!muted && beds.fields_map && hero && surf > 0.05f) {
    // Scaling by dt keeps the rate independent of frame length: at surf 1 it is 25 / 384 per
    // second, about one call in 15 seconds.
    if (dice.draw() / 4294967296.0 < dt * 25.0 * surf / 384.0) {
      const std::uint32_t x2 = dice.draw();
      std::size_t i = 0;
      if (beds.gull_played) {
        i = x2 % 3;
        if (i >= beds.last_gull) ++i;
      } else {
        i = x2 % 4;
      }
      beds.gull_played = true;
      beds.last_gull = i;
      const std::int32_t seed = beds.shore.seed[cell];
      const std::uint32_t x3 = dice.draw(), x4 = dice.draw();
      float dx = 0.0f, dy = 0.0f;
      if (seed >= 0) {
        // Scatters the call up to 6 tiles around the nearest shore tile on each axis. Seed 2580 is
        // tile (20, 10); with the hero at x = 25 and x3 % 13 = 6, dx is 20 + 6 - 25 - 6 = -5.
        dx = static_cast<float>(seed % 256 + static_cast<std::int32_t>(x3 % 13) - x - 6);
        dy = static_cast<float>(seed / 256 + static_cast<std::int32_t>(x4 % 13) - y - 6);
      }
      const float d = std::hypot(dx, dy);
      const float pan = ground_pan(dx, dy, camera_right_in_map(world));
      const float speed = 0.94f + 0.12f * unit(dice.draw());
      const float g = 4.0f * unit(dice.draw()) - 2.0f;
      // Drops to a floor of 0.3 from 28 tiles on, then shifts by g decibels; 10 tiles with g = 0
      // gives 0.75.
      const float gain = std::clamp(1.0f - d / 40.0f, 0.3f, 1.0f) * std::pow(10.0f, g / 20.0f);
      world.write(AreaMix{std::string(kGulls[i]), pan, speed, gain});
    }
  }

  std::vector<std::uint32_t> summary;
  std::string music_items, bed_items;
  if (track)
    for (const MixStream& s : track->streams) {
      // Cut to twentieths, 0.73 counts as 14, so tiny fade steps are not seen as changes.
      summary.push_back(static_cast<std::uint32_t>(fade_gain(s.level) * 20.0f));
      if (!music_items.empty()) music_items += ", ";
      music_items += fmt::format("{} {:.2f}{}", short_name(s.file), fade_gain(s.level), s.ending ? " out" : "");
    }
  for (const Bed& bed : beds.beds) {
    summary.push_back(static_cast<std::uint32_t>(fade_gain(bed.level) * 20.0f));
    std::string streams;
    for (const MixStream& s : bed.streams) {
      summary.push_back(static_cast<std::uint32_t>(fade_gain(s.level) * 20.0f));
      if (!streams.empty()) streams += ", ";
      streams += fmt::format("{} {:.2f}{}", short_name(s.file), fade_gain(s.level), s.ending ? " out" : "");
    }
    if (!bed_items.empty()) bed_items += ", ";
    bed_items += fmt::format("{} w={:.2f} [{}]", short_name(bed.base), fade_gain(bed.level), streams);
  }
  const float now = clock_seconds(world);
  // A changed number of entries logs at once, changed values only after half a second. The figure
  // printed as duck is k, the share the beds keep.
  if (summary.size() != beds.last_summary.size() || (summary != beds.last_summary && now - beds.last_line > 0.5f)) {
    if (!summary.empty() || !beds.last_summary.empty())
      ORV_LOG(info, kLog, "audio: mix t={:.1f} tile=({},{}) music [{}] beds [{}] duck={:.2f}{}", now, x, y, music_items,
              bed_items, k, muted ? " (area muted)" : "");
    beds.last_line = now;
    beds.last_summary = std::move(summary);
  }
}

}  // namespace orv::audio
