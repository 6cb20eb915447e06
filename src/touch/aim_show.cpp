// A skill dragged from its quick slot: the aim it makes, the wheel, halo, dead zone and knob over
// the button, and the marks on the ground where it points.
#include "actors/actor.hpp"
#include "engine/asset/assets.hpp"
#include "engine/core/commands.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/visibility.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "engine/render/scene/camera.hpp"
#include "engine/render/scene/mesh.hpp"
#include "engine/render/scene/standard_material.hpp"
#include "engine/render/scene/visibility.hpp"
#include "engine/ui/image_node.hpp"
#include "engine/ui/node.hpp"
#include "player/hero_access.hpp"
#include "player_core/skill_kinds.hpp"
#include "screen/screen.hpp"
#include "skills/casting/cursor_targeting.hpp"
#include "skills_core/skills.hpp"
#include "touch/touch_nodes.hpp"
#include "touch/touch_plugin.hpp"
#include "touch_core/aim.hpp"
#include "touch_core/aim_pieces.hpp"
#include "touch_core/buttons.hpp"
#include "touch_core/fingers.hpp"
#include "touch_core/pictures.hpp"
#include "ui/window_env.hpp"
#include "world/terrain/terrain_map.hpp"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_inverse.hpp>

namespace orv::touch_play {
namespace {

// One of the four marks on the ground. The piece number picks both its row in kMarkColours and its
// mesh among those aim_mark_meshes builds. Both materials exist from the start, so turning a mark
// red swaps a handle and leaves the colours alone.
struct Aimer {
  std::uint8_t piece = 0;
  engine::Handle<engine::Mesh> mesh;
  std::array<engine::Handle<engine::StandardMaterial>, 2> materials;  // gold, red
};

struct MarkColours {
  engine::Color first, second;
  engine::AlphaMode blend;
};
// Rows are in piece order and must stay in step with the meshes from aim_mark_meshes. The alpha
// here is the full strength; show_aim_marks scales it down as the marks fade.
const std::array<MarkColours, 4> kMarkColours{{
    {engine::Color::srgba(1.0f, 0.78f, 0.3f, 0.16f), engine::Color::srgba(1.0f, 0.3f, 0.25f, 0.16f), engine::AlphaMode::Blend},
    {engine::Color::srgba(1.0f, 0.92f, 0.55f, 1.0f), engine::Color::srgba(1.0f, 0.35f, 0.3f, 1.0f), engine::AlphaMode::Add},
    {engine::Color::srgba(0.6f, 0.38f, 0.06f, 1.0f), engine::Color::srgba(0.45f, 0.1f, 0.08f, 1.0f), engine::AlphaMode::Add},
    {engine::Color::srgba(1.0f, 0.78f, 0.3f, 0.06f), engine::Color::srgba(1.0f, 0.3f, 0.25f, 0.06f), engine::AlphaMode::Blend},
}};

// The hero's point in the map root's ground frame.
std::optional<glm::vec2> hero_ground(engine::World& world, engine::Entity root) {
  // A root without a global transform leaves the hero's point in world space.
  const auto* r = world.get<engine::GlobalTransform>(root);
  for (auto [e, t] : world.query<const engine::GlobalTransform>(engine::With<player::Player>{})) {
    const glm::vec3 at = r ? glm::vec3(glm::inverse(r->matrix) * glm::vec4(t.translation(), 1.0f)) : t.translation();
    return glm::vec2(at);
  }
  return std::nullopt;
}

// Projects the hero's own origin, not a point up the figure, because aim_ground_target casts this
// window point back onto the ground and needs the spot where the hero stands.
std::optional<glm::vec2> hero_screen(engine::World& world, const engine::ActiveCamera3d& camera) {
  for (auto [e, t] : world.query<const engine::GlobalTransform>(engine::With<player::Player>{}))
    return engine::world_to_viewport(camera.computed, camera.transform, t.translation());
  return std::nullopt;
}

// Goes from a window point back to the terrain: a ray through the point is marched until it meets
// the sampled ground height. Nothing comes back when there is no ray or the march finds no ground.
std::optional<glm::vec2> ground_under(engine::World& world, const engine::ActiveCamera3d& camera, glm::vec2 p) {
  const auto ray = skills::cursor_ray(camera, p);
  if (!ray) return std::nullopt;
  const auto q = skills::march_to_ground(*ray, [&](float x, float y) { return player::ground_height(world, x, y); });
  if (!q) return std::nullopt;
  return glm::vec2(*q);
}

// The marks supply positions and indices alone. Dropping the per-vertex streams means none is left
// with a length that disagrees with the new positions; the constants serve for all vertices
// instead.
void constant_vertices(engine::Mesh& m) {
  m.normals.clear();
  m.colors.clear();
  m.uv0.clear();
  m.constants = engine::VertexConstants{};
}

}  // namespace

// Turns the drag's direction on the glass into one on the ground. It finds the ground under the
// hero's window point and under a probe 60 pixels further along the drag; the line between the two
// is the direction. A drag of (30, 40) has length 50, so the probe lies at (36, 48) from the hero.
// The probe distance is fixed, and the true length s goes to aim_target separately.
std::optional<touch::GroundAim> aim_ground_target(engine::World& world, const touch::Aiming& aim, glm::vec2 hero, float h) {
  const auto camera = engine::sole_active_camera_3d(world);
  if (!camera) return std::nullopt;
  const auto p = hero_screen(world, *camera);
  const glm::vec2 d = aim.current - aim.start;
  const float s = glm::length(d);
  // A drag of no length has no direction, and the division by s below would give NaN.
  if (!p || !(s > 0.0f)) return std::nullopt;
  const auto g0 = ground_under(world, *camera, *p), g1 = ground_under(world, *camera, *p + 60.0f * d / s);
  // Two equal ground points would leave normalize with a zero vector.
  if (!g0 || !g1 || *g0 == *g1) return std::nullopt;
  return touch::aim_target(aim, hero, glm::normalize(*g1 - *g0), s, h);
}

// Keeps the Aiming resource in step with the finger. Shape, start, centre and radius are taken
// once, in the pass where aiming begins, and then held; later passes move the current point alone.
// A change of skill or window size during a drag therefore does not alter the aim under way.
void track_aim(engine::World& world) {
  const auto* f = world.get_resource<touch::Fingers>();
  auto* aim = world.get_resource_mut<touch::Aiming>();
  if (!f || !aim) return;
  const bool aiming = f->slot_held && f->slot_aimed;
  if (!aiming) {
    // Everything is reset but the id, which has to go on counting: the ping and the log in
    // show_aim_marks tell one aim from the next by it.
    if (aim->active) *aim = touch::Aiming{.id = aim->id};
    return;
  }
  if (!aim->active) {
    const auto* skills = world.get_resource<skills::Skills>();
    const auto* table = world.get_resource<skills::SkillTable>();
    // The big button carries the main skill; a quick slot n is the bar's slot n + 5.
    const bool big = f->slot_index == touch::kSkillButtonSlot;
    std::optional<std::uint16_t> skill;
    if (skills && big) skill = skills->main_skill;
    else if (skills && f->slot_index < 3) skill = skills->hot_slots[5 + f->slot_index];
    touch::AimShape shape;
    if (skill) {
      // A row of the skill file counts only when it names a skill; the empty rows between carry nothing.
      const bool known = table && *skill < table->records.size() && !table->records[*skill].name.empty();
      // The distance is read behind the known flag, which has already checked the skill number
      // against the table's size.
      shape = touch::skill_aim_shape(*skill, known, known ? table->records[*skill].distance : 0,
                                     player::skill_use_kind(*skill) == player::UseKind::Target);
    }
    aim->kind = shape.kind;
    aim->a = shape.first, aim->b = shape.second, aim->c = shape.reach;
    aim->start = aim->centre = f->slot_start;
    const auto m = ui::primary_window_metrics(world);
    // With no window metrics a height of 402 stands in, so the radius is still defined.
    aim->radius = touch::aim_dead_zone(big, touch::layout_scale(m ? ui::usable_height(*m, ui::placement_env()) : 402.0f));
    aim->size_class = big ? 0 : 1;  // the big button's size, or the quick slots'
    aim->active = true;
    ++aim->id;
  }
  aim->current = f->slot_pos;
}

// Places the four pictures drawn over the button. The first pass spawns them hidden and stops; a
// later pass finds them by their AimPart and gives them place, tint and visibility.
void show_aim_pieces(engine::World& world) {
  const auto* pictures = world.get_resource<touch::TouchPictures>();
  const auto* time = world.get_resource<engine::Time>();
  const auto m = ui::primary_window_metrics(world);
  const auto* fingers = world.get_resource<touch::Fingers>();
  // Nothing of the touch layout until the device is used by touch.
  if (!pictures || !time || !m || !fingers || !fingers->touched) return;
  std::array<std::optional<engine::Entity>, 4> parts;
  // The remainder keeps a part's kind within the array of four.
  for (auto [e, p] : world.query<const AimPart>()) parts[p.kind % 4] = e;
  if (!parts[0]) {
    for (std::uint8_t k = 0; k < 4; ++k) {
      engine::Node n;
      n.position_type = engine::PositionType::Absolute;
      world.commands().spawn(AimPart{k}, n, engine::ImageNode{touch::image_by_name(*pictures, touch::kAimPiecePictures[k])},
                             engine::GlobalZIndex{touch::kAimPieceLayer[k]}, engine::Visibility::Hidden);
    }
    // Spawning goes through the command queue, so there are no entities to place yet in this pass.
    return;
  }
  const ui::PlacementEnv env = ui::placement_env();
  const float s = touch::layout_scale(ui::usable_height(*m, env));
  const auto* aim = world.get_resource<touch::Aiming>();
  const glm::vec2 target_centre = touch::touch_button_position({touch::ButtonKind::Target, 0}, button_frame(*m, env));
  const std::optional<touch::AimDrag> drag = touch::aim_piece_drag(aim, *fingers, target_centre);
  // The state lives on between frames and is stepped before the shown test, so its timing also
  // advances in frames where the pieces are hidden.
  auto& state = world.local<touch::AimPiecesState>();
  const touch::AimPiecesFrame f =
      touch::step_aim_pieces(state, drag, s, env.upright_on && !env.upright_wide, time->delta_secs, time->elapsed_secs);
  for (std::uint8_t k = 0; k < 4; ++k) {
    const engine::Entity e = *parts[k];
    if (!f.shown) {
      world.set_if_neq(e, engine::Visibility::Hidden);
      continue;
    }
    const touch::AimPiece& p = f.pieces[k];
    engine::Node n;
    n.position_type = engine::PositionType::Absolute;
    // The piece gives a centre while the node wants its corner: centre 200 with side 80 puts the
    // left edge at 160.
    n.left = engine::Val::px(p.centre.x - p.side * 0.5f);
    n.top = engine::Val::px(p.centre.y - p.side * 0.5f);
    n.width = n.height = engine::Val::px(p.side);
    world.set_if_neq(e, n);
    engine::ImageNode img{touch::image_by_name(*pictures, touch::kAimPiecePictures[k])};
    // The frame's tint is shared by the four pieces, and each piece scales the alpha by its own.
    img.color = engine::Color::linear_rgba(f.tint.r, f.tint.g, f.tint.b, f.tint.a * p.alpha);
    world.set_if_neq(e, img);
    world.set_if_neq(e, engine::Visibility::Inherited);
  }
}

// Draws the aim on the terrain. The four mark entities are made once with empty meshes; while an
// aim counts, their geometry is rebuilt in each pass and written into those same meshes. Any
// missing input, from the screen to the ground target, hides them all through hide_all.
void show_aim_marks(engine::World& world) {
  const auto* map = world.get_resource<world::TerrainMap>();
  auto* meshes = world.get_resource_mut<engine::Assets<engine::Mesh>>();
  auto* materials = world.get_resource_mut<engine::Assets<engine::StandardMaterial>>();
  const auto* time = world.get_resource<engine::Time>();
  const auto* fingers = world.get_resource<touch::Fingers>();
  if (!map || !meshes || !materials || !time || !fingers || !fingers->touched) return;
  std::vector<std::pair<engine::Entity, Aimer>> pieces;
  for (auto [e, a] : world.query<const Aimer>()) pieces.emplace_back(e, a);
  if (pieces.empty()) {
    for (std::uint8_t i = 0; i < 4; ++i) {
      Aimer a{i, meshes->add(engine::Mesh{}), {}};
      for (std::size_t c = 0; c < 2; ++c) {
        engine::StandardMaterial mat;
        mat.base_color = c == 0 ? kMarkColours[i].first : kMarkColours[i].second;
        mat.alpha_mode = kMarkColours[i].blend;
        mat.unlit = true;
        // Together with the absent cull mode this shows a mark whichever way its triangles wind.
        mat.double_sided = true;
        mat.cull_mode = std::nullopt;
        mat.fog_enabled = false;
        a.materials[c] = materials->add(std::move(mat));
      }
      // Culling is off because the mesh starts empty and is rewritten as the aim moves, so bounds
      // taken from an earlier shape could hide a mark in view. The parent is the map root, since
      // hero_ground gives the point the marks are built around in that root's frame.
      world.commands().spawn(engine::Mesh3d{a.mesh}, engine::MeshMaterial3d<engine::StandardMaterial>{a.materials[0]},
                             engine::Transform{}, engine::Visibility::Hidden, engine::NoFrustumCulling{}, a,
                             engine::ChildOf{map->root});
    }
    return;
  }
  auto& ping = world.local<touch::AimPing>();
  const auto hide_all = [&] {
    // The ping is cleared along with the marks, so nothing of it carries over into the next aim.
    ping = touch::AimPing{};
    for (const auto& [e, a] : pieces) world.set_if_neq(e, engine::Visibility::Hidden);
  };
  const auto* aim = world.get_resource<touch::Aiming>();
  const auto metrics = ui::primary_window_metrics(world);
  const bool counts = aim && aim->active && aim->kind != -1 && screen::current_screen(world) == screen::Screen::World;
  // The metrics are tested here as well, so a found hero also guarantees that they can be
  // dereferenced below.
  const auto hero = counts && metrics ? hero_ground(world, map->root) : std::nullopt;
  if (!hero) return hide_all();
  const float h = ui::usable_height(*metrics, ui::placement_env());
  const auto at = aim_ground_target(world, *aim, *hero, h);
  if (!at) return hide_all();
  const auto* skills = world.get_resource<skills::Skills>();
  const float now = time->elapsed_secs;
  const touch::AimPingFrame pf =
      touch::step_aim_ping(ping, aim->id, skills ? skills->last_cast_at : std::nullopt, aim->current, at->direction, now);
  if (pf.pinged_now) ORV_LOG(info, "orv_client::touch", "aim: ping on the cast");
  const touch::HeightAt height = [&](float x, float y) { return player::ground_height(world, x, y); };
  std::array<touch::GroundMesh, 4> built = touch::aim_mark_meshes(*aim, *at, *hero, height);
  // Red needs kind 3 and a finger still within the dead zone, edge included. With a radius of 20,
  // a finger 15 from the centre shows red and one at 25 shows gold.
  const bool red = aim->kind == 3 && glm::distance(aim->current, aim->centre) <= aim->radius;
  std::array<bool, 4> shown{};
  for (const auto& [e, a] : pieces) {
    const std::uint8_t i = a.piece % 4;
    // Piece 3 has a further condition: it shows while the ping frame reports itself recent. This
    // test must come before the moves below, which empty the built mesh.
    shown[i] = !built[i].indices.empty() && pf.alpha > 0.0f && (i != 3 || pf.recent);
    if (!shown[i]) {
      world.set_if_neq(e, engine::Visibility::Hidden);
      continue;
    }
    if (engine::Mesh* mesh = meshes->get_mut(a.mesh)) {
      mesh->positions = std::move(built[i].vertices);
      mesh->indices = std::move(built[i].indices);
      constant_vertices(*mesh);
    }
    for (std::size_t c = 0; c < 2; ++c)
      if (engine::StandardMaterial* mat = materials->get_mut(a.materials[c])) {
        // The fade starts from the table's alpha, not the material's present one, which would
        // shrink further each frame. A base of 0.16 at half strength gives 0.08. Both materials
        // are faded, so a swap between gold and red keeps the strength.
        const engine::Color base = c == 0 ? kMarkColours[i].first : kMarkColours[i].second;
        mat->base_color.a = base.a * pf.alpha;
      }
    world.set_if_neq(e, engine::MeshMaterial3d<engine::StandardMaterial>{a.materials[red ? 1 : 0]});
    world.set_if_neq(e, engine::Visibility::Visible);
  }
  auto& logged = world.local<std::uint64_t>();
  // One line per aim, held back until the first mark really shows.
  if (logged != aim->id && shown[0]) {
    logged = aim->id;
    ORV_LOG(info, "orv_client::touch", "aim: marks at {:.0f},{:.0f} toward {:.2f},{:.2f}, {:.1f} tiles", at->target.x, at->target.y,
            at->direction.x, at->direction.y, at->length);
  }
}

}  // namespace orv::touch_play
