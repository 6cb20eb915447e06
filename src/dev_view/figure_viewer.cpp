/*
 * Spawns posed figures and the cameras that frame them, driven by the ORV_VIEW_* switches at
 * start-up. spawn_figure_viewer turns the monster list into entries, gives each a place, builds
 * its model, sets its action and stores a FramingRecord for it. A class figure may join them at
 * the origin. Cameras come last because they are worked out from the records: one camera aimed at
 * the mean place, or one viewport per record when a column count is set along with a monster list.
 * Entries that can't be shown are skipped, so there can be fewer records than entries.
 */
#include "dev_view/figure_viewer.hpp"

#include "actors/looks/animation_rules.hpp"
#include "actors/looks/character_model.hpp"
#include "actors/looks/npc_looks.hpp"
#include "assets/asset_context.hpp"
#include "assets/models/model_builder.hpp"
#include "assets/shading/model_lighting.hpp"
#include "dev_core/switches.hpp"
#include "dev_view/action_frames.hpp"
#include "dev_view/switches.hpp"
#include "dev_view/view_cam.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/visibility.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "engine/render/scene/camera.hpp"
#include "engine/window/window.hpp"
#include "monsters/monster_info.hpp"
#include "orv/models/bmd_files.hpp"
#include "orv/models/posing.hpp"
#include "orv/models/skinning.hpp"
#include "player_core/move_rules.hpp"
#include "player_core/screen_geometry.hpp"
#include "shell/text.hpp"
#include "showcase/look.hpp"

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace orv::dev {
namespace {

// The three angles belong together and must change together: kHalfFovTan is tan(kFov / 2) and
// kMaxFramingAngle is kFov / 2, both in radians.
constexpr float kFov = 0.5323254f;
constexpr float kHalfFovTan = 0.27263132f;
constexpr float kMaxFramingAngle = 0.26616272f;
// Grid cameras count up from this order, one step per figure.
constexpr std::int32_t kViewOrder = 20;

// An action without a key count is treated as 0 keys, so it is too short as well.
bool too_short(const bmd::BmdModel& model, std::uint64_t action) { return action_keys_shown(model, action).value_or(0) < 2; }

// Tries the text as "idle", then as an action index, then as a clip name. An idle of fewer than
// two keys would show no motion, so the walk stands in for it.
actors::ActionPair monster_action(std::uint16_t number, const bmd::BmdModel& model, std::string_view model_file,
                                  const std::string& action) {
  if (action == "idle") {
    const actors::ActionPair idle = actors::monster_clip_for(number, model_file, "idle");
    return too_short(model, idle.action) ? actors::monster_clip_for(number, model_file, "walk") : idle;
  }
  // A bare index plays at the attack clip's speed, as an index brings no speed of its own. On a
  // model with 7 actions "6" picks the last one, while "7" is out of range and goes on as a clip
  // name.
  if (const auto index = shell::parse_unsigned<std::uint64_t>(action); index && *index < model.actions.size())
    return {*index, actors::monster_clip_for(number, model_file, "attack").speed};
  return actors::monster_clip_for(number, model_file, action);
}

// Knows only the words walk, attack and idle; any other text, an index included, gives the set's
// idle. Without a model the idle's length can't be checked, so "idle" becomes the walk.
actors::ActionPair dressed_action(const actors::MotionSet& set, const bmd::BmdModel* model, const std::string& action) {
  if (action == "walk") return set.walk;
  if (action == "attack") return set.attack;
  if (action == "idle" && (model == nullptr || too_short(*model, set.idle.action))) return set.walk;
  return set.idle;
}

// The chosen action on the built model; a fixed frame or a cycle length overrides the speed.
void set_action(assets::Animated& anim, actors::ActionPair chosen, std::optional<float> frame,
                std::optional<float> cycle_secs, std::uint32_t frames) {
  // The blend must take the old action and frame before both are overwritten. When the action
  // stays the same there is nothing to blend from, and the current frame is kept.
  if (chosen.action != anim.action) {
    anim.blend = assets::ActionBlend{anim.action, anim.frame};
    anim.frame = 0.0f;
    anim.action = static_cast<std::size_t>(chosen.action);
  }
  anim.speed = chosen.speed;
  anim.looping = true;
  // A fixed frame wins over a cycle length, and speed 0 holds it there.
  if (frame) {
    anim.speed = 0.0f;
    anim.frame = *frame;
  } else if (cycle_secs) {
    // One cycle shows all the frames: 12 frames over 2 seconds run at 6 keyframes a second.
    anim.speed = float(frames) / *cycle_secs;
  }
}

// The figure's box over eight poses of its action; the default box when nothing was seen.
std::pair<glm::vec3, glm::vec3> model_box(const bmd::BmdModel& skeleton, std::size_t action, std::uint32_t frames,
                                          const std::vector<assets::ModelPart>& parts) {
  // Starts inside out, so the first vertex sets both corners; if no vertex comes, lo stays above
  // hi, which the check after the loops relies on.
  glm::vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
  for (int k = 0; k < 8; ++k) {
    // Samples the action at eighths of its length: 16 frames give poses at 0, 2, 4 and so on up to
    // 14. The last frame itself isn't sampled, so the box is close but not exact.
    const std::vector<glm::mat4> bones = bmd::bone_matrices(skeleton, action, float(k) * float(frames) * 0.125f);
    for (const assets::ModelPart& part : parts) {
      if (!part.model) continue;
      for (const bmd::BmdMesh& mesh : part.model->meshes) {
        for (const glm::vec3& p : bmd::pose_mesh_vertices(mesh, bones).positions) {
          lo = glm::min(lo, p);
          hi = glm::max(hi, p);
        }
      }
    }
  }
  if (lo.x > hi.x) return {glm::vec3(-60.0f, -60.0f, 0.0f), glm::vec3(60.0f, 60.0f, 130.0f)};
  return {lo, hi};
}

// Works in two passes, because wear_override has to see the whole outfit before it is copied into
// the look. Slots left empty keep their default value in both arrays.
actors::GearLook gear_from_showcase(const showcase::GearLook& look) {
  player::GearSlots worn{};
  for (std::size_t k = 0; k < worn.size(); ++k) {
    const showcase::LookSlot& s = look.slots[k];
    if (!s.empty()) worn[k] = player::WornSlot{s.index, s.group, s.level, 0, s.excellent};
  }
  player::wear_override(worn);
  actors::GearLook gear;
  for (std::size_t k = 0; k < worn.size(); ++k) {
    const player::WornSlot& s = worn[k];
    if (s.present()) gear[k] = actors::GearSlot{s.index, s.group, s.level, 0, s.state};
  }
  return gear;
}

// Without a pitch the player's orbit camera decides the tilt, at a yaw of -45 degrees. With one,
// the camera stands on the +X, -Y diagonal exactly `distance` from the target: pitch 30 and
// distance 1000 give an offset of about (612, -612, 500).
engine::Transform place_camera(glm::vec3 target, float distance, std::optional<float> pitch_degrees) {
  if (!pitch_degrees) return player::orbit_camera_transform(target, -0.7853982f, distance);
  const float p = glm::radians(*pitch_degrees);
  const glm::vec3 at = target + glm::vec3(std::cos(p) * 0.70710677f * distance, -std::cos(p) * 0.70710677f * distance,
                                          std::sin(p) * distance);
  return engine::Transform::from_translation(at).looking_at(target, glm::vec3(0.0f, 0.0f, 1.0f));
}

// Each camera clears to the chroma colour and draws depths from 20 to 3500 units, so a zoom that
// puts the figures beyond 3500 shows only the clear colour.
void spawn_view_camera(engine::World& world, engine::Transform transform, glm::vec3 chroma, std::int32_t order,
                       std::optional<engine::Viewport> viewport) {
  engine::Camera camera;
  camera.order = order;
  camera.viewport = viewport;
  camera.clear_color = engine::ClearColorConfig::custom(engine::Color::srgb(chroma.r, chroma.g, chroma.b));
  engine::PerspectiveProjection p;
  p.fov = kFov;
  p.aspect_ratio = 1.0f;
  p.near = 20.0f;
  p.far = 3500.0f;
  world.spawn(engine::Camera3d{}, camera, engine::Projection::from(p), transform, ViewCam{}, engine::OverlayCamera{});
}

}  // namespace

// Entries whose number doesn't parse are kept, with their text for the warning, and still count
// when places are given out.
std::vector<MonsterEntry> parse_monster_entries(std::string_view value) {
  std::vector<MonsterEntry> out;
  for (std::string_view piece : split(value, ',')) {
    const std::string_view t = shell::trim(piece);
    if (t.empty()) continue;
    MonsterEntry e;
    // Without an "@" the position is npos, and substr(0, npos) takes the whole piece.
    const std::size_t at = t.find('@');
    e.number_text = std::string(t.substr(0, at));
    e.number = shell::parse_unsigned<std::uint16_t>(e.number_text);
    if (at != std::string_view::npos) {
      std::vector<float> numbers;
      // Pieces that are no number are dropped and later ones move up, so "7@x:50" stands at (50,
      // 0), not at (0, 50).
      for (std::string_view n : split(t.substr(at + 1), ':'))
        if (const auto f = parse_f32(n)) numbers.push_back(*f);
      e.at = glm::vec2(numbers.size() > 0 ? numbers[0] : 0.0f, numbers.size() > 1 ? numbers[1] : 0.0f);
    }
    out.push_back(std::move(e));
  }
  return out;
}

// An explicit place wins even in a grid. Grid figures stand 8000 units apart, well beyond the
// cameras' far plane of 3500, so a cell doesn't show its neighbour. A row is centred on x = 0:
// three figures with gap 220 stand at -220, 0 and 220. n must be at least 1, as n - 1 is unsigned.
glm::vec2 figure_place(const MonsterEntry& entry, std::size_t i, std::size_t n, bool grid, float gap) {
  if (entry.at) return *entry.at;
  if (grid) return {float(i) * 8000.0f, 0.0f};
  return {(float(i) - float(n - 1) / 2.0f) * gap, 0.0f};
}

// All or nothing: one bad piece or a wrong count gives magenta, never a half-read colour. Values
// aren't clamped to 0..1.
glm::vec3 parse_chroma(std::optional<std::string_view> value) {
  const glm::vec3 magenta(1.0f, 0.0f, 1.0f);
  if (!value) return magenta;
  const auto pieces = split(*value, ',');
  if (pieces.size() != 3) return magenta;
  glm::vec3 c;
  for (int k = 0; k < 3; ++k) {
    const auto f = parse_f32(shell::trim(pieces[std::size_t(k)]));
    if (!f) return magenta;
    c[k] = *f;
  }
  return c;
}

// Setting the lowest bit means that an even value and the next odd one give the same dress: 6 and
// 7 both become 7. The seed is never 0.
std::uint32_t view_seed(std::optional<float> value) { return value ? cut_u32(*value) | 1u : 1u; }

// Rounds the rows up, so the last row may be part empty: 5 figures in 2 columns on 800x600 make 3
// rows of 400x200 cells. Zero columns count as one.
GridCell grid_cell(std::size_t figures, std::size_t columns, std::uint32_t width, std::uint32_t height) {
  GridCell g;
  columns = std::max<std::size_t>(columns, 1);
  g.rows = std::max<std::uint32_t>(1, std::uint32_t((figures + columns - 1) / columns));
  g.width = std::uint32_t(width / columns);
  g.height = height / g.rows;
  // Half the horizontal view angle, from the cell's aspect ratio and the vertical half angle. The
  // narrower of the two limits the framing: a 200x400 cell gives about 0.136, while a 400x200 cell
  // would give about 0.499 and is held at the vertical 0.266.
  const float a = std::atan(float(g.width) / float(std::max<std::uint32_t>(g.height, 1)) * kHalfFovTan);
  g.framing_angle = std::min(a, kMaxFramingAngle);
  return g;
}

// Treats the box as a sphere, which touches the edge of the view cone at r / sin(angle); the
// factor 1.1 leaves a margin. A box with a diagonal of 200 at the full angle needs about 418
// units. The floor of 10 keeps an empty box from putting the camera on its target.
float framing_distance(const FramingRecord& record, float framing_angle) {
  const float r = glm::length(record.box_max - record.box_min) / 2.0f;
  return std::max(r, 10.0f) / std::sin(framing_angle) * 1.1f;
}

void spawn_figure_viewer(engine::World& world) {
  const auto monster_text = text("ORV_VIEW_MONSTER");
  const auto class_text = text("ORV_VIEW_CLASS");
  std::optional<std::uint8_t> class_number;
  // Only classes 1 to 5 count; anything else is treated as if the switch were unset.
  if (const auto c = class_text ? shell::parse_unsigned<std::uint32_t>(*class_text) : std::nullopt; c && *c >= 1 && *c <= 5)
    class_number = static_cast<std::uint8_t>(*c);
  if (!monster_text && !class_number) return;

  const std::string action = text("ORV_VIEW_ACTION").value_or("idle");
  const auto frame = float_of("ORV_VIEW_FRAME");
  std::optional<float> cycle_secs;
  // The switch is in milliseconds. Zero or less is ignored, which also keeps set_action from
  // dividing by zero.
  if (const auto cycle = float_of("ORV_VIEW_CYCLE"); cycle && *cycle > 0.0f) cycle_secs = *cycle / 1000.0f;
  const float yaw = float_of("ORV_VIEW_YAW").value_or(0.0f);
  const auto columns_value = float_of("ORV_VIEW_COLS");
  const float gap = float_of("ORV_VIEW_GAP").value_or(220.0f);
  const glm::vec3 chroma = parse_chroma(text("ORV_VIEW_CHROMA"));
  // The column count needs a monster list to make a grid; with a class alone the single camera is
  // used.
  const bool grid = monster_text && columns_value;
  const std::size_t columns = std::max<std::size_t>(columns_value ? cut_u32(*columns_value) : 1, 1);
  // A quaternion takes half the angle, hence the 0.5 after the change from degrees to radians. The
  // turn is about Z, the up axis.
  const float h = yaw * 0.017453292f * 0.5f;
  const glm::quat turn(std::cos(h), 0.0f, 0.0f, std::sin(h));

  auto ctx = assets::asset_context(world, "spawn_figure_viewer");
  std::vector<FramingRecord> records;
  const std::vector<MonsterEntry> entries = parse_monster_entries(monster_text.value_or(""));
  for (std::size_t i = 0; i < entries.size() && ctx; ++i) {
    const MonsterEntry& entry = entries[i];
    if (!entry.number) {
      ORV_LOG(warn, kLog, "ORV_VIEW_MONSTER: {} is no monster number", entry.number_text);
      continue;
    }
    const std::uint16_t shown = *entry.number;
    // Two numbers borrow the look of another. All lookups use `number`; `shown` keeps the typed
    // one for the later log lines.
    const std::uint16_t number = shown == 731 ? 151 : shown == 730 ? 150 : shown;
    const auto info = monsters::monster_info(number);
    if (!info) {
      ORV_LOG(warn, kLog, "ORV_VIEW_MONSTER: no look for monster {}", number);
      continue;
    }
    const bmd::SharedBmd skeleton = bmd::read_bmd(ctx->cache.models, info->model);
    if (!skeleton) {
      ORV_LOG(warn, kLog, "ORV_VIEW_MONSTER: can't read {}", info->model);
      continue;
    }
    // Places go by the index in the list, so a skipped entry leaves its gap in the row.
    const glm::vec2 place = figure_place(entry, i, entries.size(), grid, gap);
    const auto look = actors::npc_player_look(number);
    const float scale = look ? look->scale : info->scale;
    const engine::Entity figure =
        world.spawn(engine::Transform{glm::vec3(place, 0.0f), turn, glm::vec3(scale)}, engine::Visibility::Inherited,
                    assets::GroundLight{{1.0f, 1.0f, 1.0f}});
    auto commands = world.commands();
    std::optional<assets::Animated> anim;
    actors::ActionPair chosen;
    std::vector<assets::ModelPart> box_parts;
    if (look) {
      // The same flag goes to the part builder and to the motion set, so the model and its motions
      // agree on it.
      const bool peaceful = number == 229 && !look->always_armed;
      anim = actors::spawn_player_model_parts(*ctx, commands, figure, 1, 1, look->gear, peaceful);
      const actors::MotionSet set = actors::motion_set_on_map(0, 1, look->gear, peaceful, peaceful);
      ORV_LOG(info, kLog, "ORV_VIEW_MONSTER {} {}: dressed in {}", shown, info->name, actors::gear_text(look->gear));
      chosen = dressed_action(set, anim ? anim->model.get() : nullptr, action);
    } else {
      box_parts = assets::monster_recipe(*ctx, number);
      anim = assets::build_item_model(*ctx, commands, figure, skeleton, box_parts);
      chosen = action.empty() ? actors::monster_clip_for(number, info->model, "")
                              : monster_action(number, *skeleton, info->model, action);
    }
    if (!anim) continue;
    const std::uint32_t frames = action_frames(*skeleton, static_cast<std::size_t>(chosen.action));
    set_action(*anim, chosen, frame, cycle_secs, frames);
    ORV_LOG(info, kLog, "ORV_VIEW_MONSTER {} {}: {} action {} of {} frames at {} keyframes/s, scale {}", shown,
            info->name, action, chosen.action, frames, chosen.speed, scale);
    // Needs set_action to have run, since it measures the action now set, and must come before the
    // Animated is moved into the world. A dressed figure has no box parts and so gets the default
    // box.
    const auto [lo, hi] = model_box(*skeleton, anim->action, frames, box_parts);
    world.insert(figure, std::move(*anim));
    // The box is measured in model units, and scaling it here lets the cameras work in world
    // units.
    records.push_back({glm::vec3(place, 0.0f), lo * scale, hi * scale});
  }

  if (class_number && ctx) {
    std::uint32_t seed = view_seed(float_of("ORV_VIEW_SEED"));
    // Copied before the pose call, so that the log shows the seed the dress started from.
    const std::uint32_t shown_seed = seed;
    const actors::GearLook gear = gear_from_showcase(showcase::showcase_pose(*class_number, seed));
    ORV_LOG(info, kLog, "ORV_VIEW_CLASS {} seed {}: {}", *class_number, shown_seed, actors::gear_text(gear));
    const engine::Entity figure = world.spawn(engine::Transform{glm::vec3(0.0f), turn, glm::vec3(1.0f)},
                                              engine::Visibility::Inherited, assets::GroundLight{{1.2f, 1.2f, 1.2f}});
    const actors::MotionSet set = actors::motion_set_for_gear(*class_number, gear, false, false);
    auto commands = world.commands();
    if (auto anim = actors::spawn_player_model_parts(*ctx, commands, figure, *class_number, 1, gear, false)) {
      // The class figure knows only walk and idle and takes no cycle length, so the frame count of
      // 1 is not used. A fixed frame still applies.
      set_action(*anim, action == "walk" ? set.walk : set.idle, frame, std::nullopt, 1);
      world.insert(figure, std::move(*anim));
    }
    // Stands for the figure at the origin with an empty box, and counts in the mean: with one
    // monster at x = 400 the single camera aims at x = 200.
    records.push_back({});
  }

  const float zoom = float_of("ORV_VIEW_ZOOM").value_or(1300.0f);
  const auto pitch = float_of("ORV_VIEW_PITCH");
  if (!grid) {
    glm::vec3 target(0.0f);
    for (const FramingRecord& r : records) target += glm::vec3(r.position.x, r.position.y, 0.0f);
    // With no records the sum stays zero, and the divisor of at least 1 leaves the target at the
    // origin.
    target /= float(std::max<std::size_t>(records.size(), 1));
    target.z = float_of("ORV_VIEW_LIFT").value_or(0.0f);
    ORV_LOG(info, kLog, "ORV_VIEW_* camera at {}, zoom {}, clear {}", vec_text(target), zoom, vec_text(chroma));
    spawn_view_camera(world, place_camera(target, zoom, pitch), chroma, kViewOrder, std::nullopt);
    return;
  }
  const auto window_entity = engine::primary_window(world);
  const engine::Window* window = window_entity ? world.get<engine::Window>(*window_entity) : nullptr;
  if (window == nullptr) return;
  std::uint32_t width = window->resolution.physical_width, height = window->resolution.physical_height;
  // For the off-screen image the cells are cut from the size without the window's scale factor:
  // 1600 physical pixels at scale 2 count as 800.
  if (present("ORV_OFFSCREEN")) {
    width = cut_u32(float(width) / window->resolution.effective_scale());
    height = cut_u32(float(height) / window->resolution.effective_scale());
  }
  const GridCell cell = grid_cell(records.size(), columns, width, height);
  ORV_LOG(info, kLog, "ORV_VIEW_COLS {}: {} figures, {} rows, cells {}x{} px", columns, records.size(), cell.rows,
          cell.width, cell.height);
  for (std::size_t i = 0; i < records.size(); ++i) {
    const FramingRecord& r = records[i];
    // The box is in the figure's own axes, so its centre has to turn with the figure before it is
    // added to the place.
    const glm::vec3 target = r.position + turn * ((r.box_min + r.box_max) * 0.5f) +
                             glm::vec3(0.0f, 0.0f, float_of("ORV_VIEW_LIFT").value_or(0.0f));
    engine::Viewport viewport;
    // Cells fill row by row: with 3 columns, record 4 goes to column 1, row 1. The index counts
    // records, so skipped entries leave no empty cell.
    viewport.physical_position = {std::uint32_t(i % columns) * cell.width, std::uint32_t(i / columns) * cell.height};
    viewport.physical_size = {cell.width, cell.height};
    spawn_view_camera(world, place_camera(target, framing_distance(r, cell.framing_angle), pitch), chroma,
                      kViewOrder + std::int32_t(i), viewport);
  }
}

}  // namespace orv::dev
