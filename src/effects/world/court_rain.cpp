/*
 * Keeps a list of statue drip points that is worked out when the map folder changes and then
 * reused, so the model and object files are not read on each run. rain_in_ombrath_court refreshes
 * that list, lights the matrons, gathers the animated people and then pushes drops into the Scene
 * for each due tick. People move, so their drip points come from their current pose, computed only
 * when a drop is actually rolled. The statue geometry in court_statue_points needs no world, just
 * records and bone matrices.
 */
#include "effects/world/court_rain.hpp"

#include "actors/actor.hpp"
#include "assets/cache.hpp"
#include "assets/models/animated.hpp"
#include "assets/shading/model_lighting.hpp"
#include "effects/log_target.hpp"
#include "effects/machinery/scene.hpp"
#include "effects/machinery/spawn.hpp"
#include "effects_core/clock.hpp"
#include "engine/core/commands.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/log/debug_form.hpp"
#include "engine/log/log.hpp"
#include "orv/models/bmd_files.hpp"
#include "orv/models/posing.hpp"
#include "paths/folders.hpp"
#include "player_core/hero_control.hpp"
#include "world/maps/map_records.hpp"
#include "world/objects/placement.hpp"
#include "world/terrain/terrain_map.hpp"

#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <array>
#include <cmath>
#include <optional>

namespace orv::effects {
namespace {

constexpr std::int16_t kCourtStatueType = 2;
constexpr std::size_t kCourtUpperBone = 23;
// The higher of the two statue bone indices, so a size check against it covers both.
constexpr std::size_t kCourtLowerBone = 31;
constexpr float kCourtStatueReach = 1500.0f;
constexpr std::uint16_t kFrostMatronClass = 25;
constexpr std::array<std::size_t, 2> kCourtPersonBones{26, 35};

bool court_finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The folder last seen and the statues built for it. Leaving the court empties the list, and
// coming back builds it again.
struct CourtRainState {
  std::uint32_t folder = 0;
  std::vector<StatuePoints> statues;
};

// Gives an empty list when the cache, the model, its bones or the object file is lacking. The
// caller has already stored the folder number, so a failed build is not tried again until the
// folder changes.
std::vector<StatuePoints> court_build_statues(engine::World& world) {
  assets::Cache* cache = world.get_resource_mut<assets::Cache>();
  if (cache == nullptr) return {};
  // With folder 10 this gives "Object10/Object03.bmd".
  const std::string path = fmt::format("Object{}/{}{:02}.bmd", kOmbrathCourtFolder, "Object", 3);
  const bmd::SharedBmd model = bmd::read_bmd(cache->models, path);
  if (!model) return {};
  const std::vector<glm::mat4> bones = bmd::bone_matrices(*model, 0, 0.0f);
  // Checked here as well as in court_statue_points, so the object file is not read for a model
  // that cannot give any points.
  if (bones.size() <= kCourtLowerBone) return {};
  const auto objects = terrain::read_terrain_objects(paths::data_dir() / "World10/EncTerrain10.obj");
  if (!objects) {
    ORV_LOG(info, kLog, "effects: ombrath court: the object file World10/EncTerrain10.obj is missing or unreadable");
    return {};
  }
  std::size_t refused = 0;
  std::vector<StatuePoints> statues = court_statue_points(*objects, bones, &refused);
  if (refused > 0) {
    ORV_LOG(info, kLog, "effects: ombrath court: {} statues with positions, angles or scales that are not numbers left out",
            refused);
  }
  return statues;
}

// An empty list is passed on as an empty optional, so the log line can be written without touching
// statues[0].
std::string court_point_form(const std::vector<StatuePoints>& statues) {
  std::optional<std::array<float, 3>> first;
  if (!statues.empty()) first = std::array<float, 3>{statues[0].first.x, statues[0].first.y, statues[0].first.z};
  return engine::debug_form(first);
}

// The query skips whoever already has a GroundLight, so a matron is lit and logged once, while one
// that appears later is caught on a later run.
void court_light_frost_matrons(engine::World& world) {
  engine::Commands commands = world.commands();
  for (auto [e, actor] : world.query<const actors::Actor>(engine::Without<assets::GroundLight>{})) {
    // Players are ruled out by kind first, so a player whose class number is also 25 is not lit.
    if (actor.kind == actors::ActorKind::Player || actor.class_number != kFrostMatronClass) continue;
    commands.entity(e).insert(assets::GroundLight{{0.0f, 0.3f, 1.0f}});
    ORV_LOG(info, kLog, "effects: Frost Matron {} lit blue in Ombrath Court", actor.index);
  }
}

// Borrows pointers to the queried components, so the entries must not outlive the run that made
// them.
struct CourtPerson {
  const engine::Transform* place;
  const assets::Animated* model;
  bool drips;
};

// The drop point of a person's bone: the bone carried through the person's transform, or the
// person's translation when the model has no such bone.
glm::vec3 court_person_point(const CourtPerson& p, std::size_t bone, std::vector<glm::mat4>& pose, bool& posed) {
  // The pose buffer is shared between people, and `posed` tells whether it holds this person's
  // bones. The caller must clear the flag for each person, or the previous one's pose would be
  // used. Without a model the buffer stays empty and the bone test below falls back to the
  // translation.
  if (!posed) {
    pose.clear();
    if (p.model->model) bmd::bone_matrices_into(pose, *p.model->model, p.model->action, p.model->frame);
    posed = true;
  }
  if (bone >= pose.size()) return p.place->translation;
  // The drop hangs 15 units along the bone's negative x axis; the final 1 makes the matrices'
  // translations apply.
  return glm::vec3(p.place->matrix() * pose[bone] * glm::vec4(-15.0f, 0.0f, 0.0f, 1.0f));
}

}  // namespace

std::vector<StatuePoints> court_statue_points(std::span<const terrain::TerrainObject> objects,
                                              std::span<const glm::mat4> bones, std::size_t* refused) {
  std::vector<StatuePoints> out;
  if (bones.size() <= kCourtLowerBone) return out;
  // All statues share one pose, so the two bone origins are found once and only the placement
  // differs per record.
  const glm::vec4 upper = bones[kCourtUpperBone] * glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
  const glm::vec4 lower = bones[kCourtLowerBone] * glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
  for (const terrain::TerrainObject& o : objects) {
    if (o.kind != kCourtStatueType) continue;
    // A record that is not finite would rain from nowhere: it is left out.
    if (!court_finite(o.position) || !court_finite(o.rotation) || !std::isfinite(o.scale)) {
      // The count is added to, not reset, so the caller must start it at zero.
      if (refused != nullptr) ++*refused;
      continue;
    }
    // Read from right to left: scale, rotate, then move. Leaving rotation aside, a bone at height
    // 50 on a statue of scale 2 placed at height 100 ends at height 200.
    const glm::mat4 place = glm::translate(glm::mat4(1.0f), o.position) *
                            glm::mat4_cast(world::placement_rotation(o.rotation)) *
                            glm::scale(glm::mat4(1.0f), glm::vec3(o.scale));
    out.emplace_back(glm::vec3(place * upper), glm::vec3(place * lower));
  }
  return out;
}

// The drop appears up to 5 units from the point on each axis, with a size from 0.8 to 1.4.
void push_court_drop(Scene& scene, glm::vec3 point) {
  const float u1 = fx_rand_unit();
  const float u2 = fx_rand_unit();
  const float u3 = fx_rand_unit();
  const float u4 = fx_rand_unit();
  Sprite drop;
  drop.anchor = Anchor::world();
  drop.texture = "World10/rain03.OZT";
  drop.life = 20;
  drop.pos = point + glm::vec3(10.0f * u1 - 5.0f, 10.0f * u2 - 5.0f, 10.0f * u3 - 5.0f);
  drop.damping = 1.0f;
  drop.size = 0.8f + 0.6f * u4;
  drop.grow = 0.03f;
  drop.colour = glm::vec3(1.0f);
  drop.fade_out = 20.0f;
  drop.dim = 1.0f;
  drop.size_mul = 1.0f;
  drop.blend = 4;
  push_sprite(scene, drop);
}

void rain_in_ombrath_court(engine::World& world) {
  const world::TerrainMap* map = world.get_resource<world::TerrainMap>();
  if (map == nullptr || !world.has_resource<Scene>()) return;
  const auto hero = world.single<const engine::Transform>(engine::With<player::Player>{});
  if (!hero) return;
  const glm::vec3 hero_at = std::get<1>(*hero).translation;

  CourtRainState& state = world.local<CourtRainState>();
  const std::uint32_t folder = world::data_folder_number(map->record);
  // The change is noticed only after the hero check, so a map entered before the hero exists is
  // still handled once the hero does.
  if (folder != state.folder) {
    state.folder = folder;
    state.statues.clear();
    if (folder == kOmbrathCourtFolder) {
      state.statues = court_build_statues(world);
      ORV_LOG(info, kLog, "effects: ombrath court rain off {} statues, the first's bone 23 at {}", state.statues.size(),
              court_point_form(state.statues));
    }
  }
  if (folder != kOmbrathCourtFolder) return;

  // Placed ahead of the clock check, so matrons are lit even on runs without a due tick.
  court_light_frost_matrons(world);

  const Clock* clock = world.get_resource<Clock>();
  if (clock == nullptr || clock->ticks_due == 0) return;
  std::vector<CourtPerson> people;
  for (auto [e, place, model, actor, player, fade] :
       world.query<const engine::Transform, const assets::Animated, engine::Maybe<const actors::Actor>,
                   engine::Maybe<const player::Player>, engine::Maybe<const assets::Fade>>()) {
    // Animated things that are neither actors nor players are left out. Faded people and actors
    // without a look stay in the list but do not drip, so the log's count includes them.
    if (actor == nullptr && player == nullptr) continue;
    const bool faded = fade != nullptr && fade->current < 0.01f;
    const bool gearless_actor = actor != nullptr && !actors::look_present(actor->look);
    people.push_back({&place, &model, !faded && !gearless_actor});
  }

  Scene& scene = world.resource_mut<Scene>();
  std::vector<glm::mat4> pose;
  for (std::uint32_t k = 1; k <= clock->ticks_due; ++k) {
    // Numbers the ticks being caught up: with tick_count 1000 and 3 due, f is 998, 999 and 1000. A
    // multiple of 250 is thus met even when several ticks fall in one run.
    const std::uint32_t f = clock->tick_count - clock->ticks_due + k;
    std::size_t in_view = 0;
    for (const auto& [upper, lower] : state.statues) {
      if (glm::length(glm::vec2(upper) - glm::vec2(hero_at)) >= kCourtStatueReach) continue;
      ++in_view;
      // One certain drop and two chances of a quarter give a near statue 1.5 drops per tick on
      // average.
      push_court_drop(scene, upper);
      if (fx_rand_unit() < 0.25f) push_court_drop(scene, upper);
      if (fx_rand_unit() < 0.25f) push_court_drop(scene, lower);
    }
    for (const CourtPerson& person : people) {
      if (!person.drips) continue;
      // Both bones of a person share one pose calculation per tick, and none is made if neither
      // rolls a drop.
      bool posed = false;
      for (const std::size_t bone : kCourtPersonBones) {
        if (fx_rand_unit() >= 0.25f) continue;
        push_court_drop(scene, court_person_point(person, bone, pose, posed));
      }
    }
    if (f % 250 == 0) {
      ORV_LOG(info, kLog, "effects: ombrath court rings off {} statues in view and {} people", in_view, people.size());
    }
  }
}

}  // namespace orv::effects
