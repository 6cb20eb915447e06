/*
 * Gives models their cloth pieces and runs them once per frame. cloth_system moves the wind once,
 * then for each animated model chooses the rows, poses the bones, and either steps the pieces it
 * has or builds a new set when the rows changed; a model with no rows loses its pieces. step_piece
 * simulates a piece and writes its meshes and glow points. ClothState keeps the wind, the shared
 * shadow materials and a bone buffer refilled per model. Spawns, inserts and despawns go through
 * commands while the query runs, and cape models are hidden after it.
 */
#include "actors/actor.hpp"
#include "assets/models/animated.hpp"
#include "assets/asset_context.hpp"
#include "assets/assets_plugin.hpp"
#include "assets/shading/materials.hpp"
#include "assets/models/model_inputs.hpp"
#include "assets/models/shadow.hpp"
#include "assets/shading/texture_names.hpp"
#include "assets/models/model_update.hpp"
#include "cloth/cloth.hpp"
#include "cloth/seams.hpp"
#include "engine/asset/assets.hpp"
#include "engine/core/app.hpp"
#include "engine/core/commands.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "engine/render/scene/material.hpp"
#include "engine/render/scene/mesh.hpp"
#include "engine/render/scene/visibility.hpp"
#include "orv/models/posing.hpp"
#include "paths/folders.hpp"
#include "player_core/hero_control.hpp"

#include <glm/glm.hpp>

#include <algorithm>
#include <string>
#include <unordered_map>

namespace orv::cloth {
namespace {

constexpr const char* kLog = "orv_client::cloth";
constexpr ItemKind kRobe{13, 30};

// The system's own state between frames.
struct ClothState {
  // One wind and one generator serve all pieces, so the draws a piece gets depend on the pieces
  // stepped before it.
  ClothWind wind;
  std::optional<assets::StandardMaterialHandle> plain_shadow;
  std::unordered_map<std::string, assets::StandardMaterialHandle> cut_shadows;  // by texture path
  // Kept between frames to reuse its storage. ModelFrame::bones is a view into it, so it must not
  // change while a model's pieces are stepped.
  std::vector<glm::mat4> bones;
};

bool shadowless_map(std::uint16_t map) { return map == 10 || map == 36 || (map >= 24 && map <= 29); }

const assets::ModelPart* robe_part(const assets::Animated& model) {
  for (const assets::ModelPart& part : model.parts) {
    if (part.look.item == kRobe) return &part;
  }
  return nullptr;
}

std::filesystem::path cloth_texture_path(const ClothSpec& spec) {
  const std::filesystem::path relative(spec.texture);
  return assets::texture_path_for_model(paths::data_dir() / relative.parent_path(), relative.filename().string());
}

// The alpha-tested entry of a texture in the cache, if the cache holds it as one.
std::optional<engine::Handle<engine::Image>> cut_texture(const assets::Cache& cache, const std::filesystem::path& path) {
  // Textures are cached by path and sampling, so both entries are tried, the nearest one first.
  // The search loads nothing: a texture that is not in the cache gives none, and the piece then
  // takes the plain shadow.
  for (const bool nearest : {true, false}) {
    const auto it = cache.textures.find(assets::TextureKey{path.string(), nearest});
    if (it != cache.textures.end() && it->second && it->second->alpha) return it->second->image;
  }
  return std::nullopt;
}

struct Materials {
  assets::StandardMaterialHandle cloth;
  assets::StandardMaterialHandle shadow;
};

Materials piece_materials(assets::AssetContext& ctx, ClothState& state, const ClothSpec& spec) {
  const std::filesystem::path path = cloth_texture_path(spec);
  Materials out;
  out.cloth = spec.additive_look() ? assets::texture_material(ctx, path, TextureSampling::LinearClamp)
                                   : assets::material_kind_for_texture(ctx, path);
  if (const auto image = cut_texture(ctx.cache, path)) {
    // Pieces with the same texture share one shadow material; try_emplace adds an empty entry just
    // the first time, and it is filled before it is used.
    auto [it, made] = state.cut_shadows.try_emplace(path.string());
    if (made) it->second = assets::dark_material(ctx.materials, *image, 0.55f);
    ORV_LOG(info, kLog, "cloth: {} casts its shadow through its texture's cut", path.string());
    out.shadow = it->second;
  } else {
    if (!state.plain_shadow) state.plain_shadow = assets::dark_material(ctx.materials, std::nullopt, 0.55f);
    out.shadow = *state.plain_shadow;
  }
  return out;
}

// What one piece shows after its frame.
struct Shown {
  bool cloth = false;
  bool shadow = false;
};

// One model's frame as every piece of it sees it.
struct ModelFrame {
  engine::Entity entity = engine::Entity::null();
  glm::mat4 matrix{1.0f};
  glm::mat4 inverse{1.0f};
  glm::vec3 position{0.0f};
  glm::vec3 wind_dir{0.0f, 1.0f, 0.0f};
  std::span<const glm::mat4> bones;
  const bmd::BmdModel* model = nullptr;
  float alpha = 1.0f;
  bool shadow_on = false;
  ClothGround ground;
};

glm::vec3 bone_position(std::span<const glm::mat4> bones, std::uint64_t bone) {
  // Column 3 of a bone matrix is its translation. A bone out of range gives the model's origin.
  return bone < bones.size() ? glm::vec3(bones[static_cast<std::size_t>(bone)][3]) : glm::vec3(0.0f);
}

// Simulates one piece and writes its meshes and glow points.
Shown step_piece(ClothPiece& piece, const ModelFrame& m, const ClothFrame& frame, ClothState& state,
                 engine::Assets<engine::Mesh>& meshes, std::vector<ClothGlow>& glows) {
  const ClothSpec& spec = piece.spec;
  // Guards the unchecked index into m.bones below. When a bone is missing the piece is not
  // simulated, but its last shape is still written and can still show.
  const bool posable = has_bone(*m.model, spec.attach_bone) &&
                       std::all_of(spec.colliders.begin(), spec.colliders.end(),
                                   [&](const ClothCollider& c) { return has_bone(*m.model, c.bone); });
  if (posable) {
    ClothPose pose;
    pose.top = cloth_top_line(spec, m.bones[static_cast<std::size_t>(spec.attach_bone)], m.matrix);
    pose.colliders = cloth_colliders_world(spec.colliders, m.bones, m.matrix);
    pose.wind_dir = m.wind_dir;
    if (simulate_cloth_piece(piece, pose, frame, state.wind)) {
      // Laid out before the meshes are written, so the torn shape is never drawn, and the next
      // substep starts from rest.
      lay_out_cloth(piece, bone_position(m.bones, spec.attach_bone), m.matrix);
      ORV_LOG(info, kLog, "cloth: torn, laid out anew on {}", m.entity);
    }
  }

  Shown shown;
  // Under 0.01 the cloth counts as faded out, and its shadow and glow points go with it.
  shown.cloth = m.alpha >= 0.01f;
  shown.shadow = m.shadow_on && shown.cloth;
  // The cloth mesh is written even while hidden, the shadow mesh just while it shows; a shadow
  // that comes back is written in that same frame, so no old shape appears.
  if (engine::Mesh* mesh = meshes.get_mut(piece.mesh)) write_cloth_mesh(piece, m.inverse, m.alpha, frame.pulse, *mesh);
  if (shown.shadow) {
    if (engine::Mesh* mesh = meshes.get_mut(piece.shadow_mesh)) {
      write_cloth_shadow(piece, m.inverse, m.position, m.ground, *mesh);
    }
  }
  append_cloth_glows(piece, frame.pulse, m.alpha, glows);
  if (frame.log_tick && spec.attach_bone == 19) {
    const glm::vec3 hem = cloth_hem_offset(piece);
    ORV_LOG(info, kLog, "cloth: hem of {} at ({:.0f}, {:.0f}, {:.0f}) from the shoulders, wind {:.2f}", m.entity,
            hem.x, hem.y, hem.z, frame.wind);
  }
  return shown;
}

engine::Visibility shown_as(bool on) { return on ? engine::Visibility::Inherited : engine::Visibility::Hidden; }

ClothWearer wearer_of(const assets::Animated& model, const actors::Actor* actor, bool hero,
                      const std::optional<HeroDress>& hero_dress) {
  ClothWearer w;
  w.has_parts = !model.parts.empty();
  w.wears_robe = robe_part(model) != nullptr;
  // A model with an actor is judged by that actor, even when it is the hero; the hero's dress
  // counts only where there is no actor. An actor without a look leaves class_code empty.
  if (actor) {
    w.monster_77 = actor->is_monster() && actor->class_number == 77;
    if (actors::look_present(actor->look)) {
      w.class_code = actor->body;
      w.armour_empty = actor->look[3].empty();
    }
  } else if (hero && hero_dress) {
    w.class_code = hero_dress->class_code;
    w.armour_empty = hero_dress->armour_empty;
  }
  return w;
}

bool same_keys(const std::vector<ClothPiece>& pieces, const std::vector<std::size_t>& rows) {
  // The order counts too: pieces and chosen rows are compared place by place through their keys,
  // made of attach bone, columns and rows.
  if (pieces.size() != rows.size()) return false;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (cloth_key(pieces[i].spec) != cloth_key(cloth_specs()[rows[i]])) return false;
  }
  return true;
}

void despawn_pieces(engine::Commands& commands, const std::vector<ClothPiece>& pieces) {
  for (const ClothPiece& piece : pieces) {
    commands.entity(piece.mesh_entity).despawn();
    commands.entity(piece.shadow_entity).despawn();
  }
}

}  // namespace

void cloth_system(engine::World& world) {
  const engine::Time* time = world.get_resource<engine::Time>();
  if (!time) return;
  std::optional<assets::AssetContext> ctx = assets::asset_context(world, "cloth_system");
  if (!ctx) return;
  ClothState& state = world.local<ClothState>();
  const std::optional<assets::ModelGround> ground = assets::read_model_ground(world);
  // Without ground data the map counts as 0, which is neither a castle map nor a shadowless one.
  const std::uint16_t map = ground ? ground->map : 0;
  // Called once and before the models, since each call moves the wind; all pieces then see the
  // same frame values.
  const ClothFrame frame = begin_cloth_frame(state.wind, time->delta_secs, time->elapsed_secs_f64, map);
  const std::optional<float> off_at = assets::shadow_off_at();
  // The shadows show while the switch-off time still lies ahead, or when there is none.
  const bool shadows_now = !shadowless_map(map) && (!off_at || *off_at > time->elapsed_secs);
  const std::optional<HeroDress> hero_dress_now = hero_dress(world);

  engine::Commands commands = world.commands();
  struct Cape {
    engine::Entity model;
    std::vector<engine::Handle<engine::Mesh>> meshes;
  };
  std::vector<Cape> capes;

  for (auto [entity, model, place, cloth, fade, shadow, hero, actor, head] :
       world.query<const assets::Animated, const engine::Transform, engine::Maybe<Cloth>,
                   engine::Maybe<const assets::Fade>, engine::Maybe<const assets::Shadow>,
                   engine::Maybe<const player::Player>, engine::Maybe<const actors::Actor>,
                   engine::Maybe<const assets::HeadTurn>>()) {
    if (const assets::ModelPart* robe = robe_part(model)) {
      // The mesh handles are copied here because the cape's children are looked up after the query
      // has ended.
      Cape cape{entity, {}};
      for (const auto& shown : robe->display) {
        if (shown) cape.meshes.push_back(*shown);
      }
      capes.push_back(std::move(cape));
    }
    std::vector<std::size_t> rows;
    // A model without its data gets no rows and is treated as one that wears no cloth; past the
    // empty check below, model.model is never null.
    if (model.model) rows = choose_cloth_rows(wearer_of(model, actor, hero != nullptr, hero_dress_now), frame.zaldrin, *model.model);
    if (rows.empty()) {
      if (cloth) {
        despawn_pieces(commands, cloth->pieces);
        commands.entity(entity).remove<Cloth>();
        ORV_LOG(info, kLog, "cloth: cloths off {}", entity);
      }
      continue;
    }

    // Posed as the model itself is drawn.
    state.bones.clear();
    bmd::PoseTurn turn;
    if (head) turn = bmd::PoseTurn{true, head->bone, head->angle_x, head->angle_z};
    bmd::bone_matrices_into(state.bones, *model.model, model.action, model.frame, assets::pose_blend(model), turn,
                            model.bone_adjustments);
    // The root goes into the bones before anything reads them, so the pinned line and the
    // colliders sit where the drawn body is.
    assets::apply_root(model.root, state.bones);

    ModelFrame m;
    m.entity = entity;
    m.matrix = place.matrix();
    // The simulation runs in the map frame, but the mesh entities are children of the model, so
    // each vertex goes back through this inverse.
    m.inverse = glm::inverse(m.matrix);
    m.position = place.translation;
    // The wind blows along the model's own y axis, so it turns with the model.
    m.wind_dir = place.rotation * glm::vec3(0.0f, 1.0f, 0.0f);
    m.bones = state.bones;
    m.model = model.model.get();
    m.alpha = fade ? fade->current : 1.0f;
    m.shadow_on = shadow && shadow->enabled && shadows_now;
    m.ground.fixed = shadow ? shadow->ground : std::nullopt;
    if (ground) m.ground.heights = ground->heights;
    m.ground.model_height = place.translation.z;

    if (cloth && same_keys(cloth->pieces, rows)) {
      // Each piece appends its glow points, so without this they would pile up from frame to
      // frame.
      cloth->glows.clear();
      for (ClothPiece& piece : cloth->pieces) {
        const Shown shown = step_piece(piece, m, frame, state, ctx->meshes, cloth->glows);
        world.set_if_neq(piece.mesh_entity, shown_as(shown.cloth));
        world.set_if_neq(piece.shadow_entity, shown_as(shown.shadow));
      }
      continue;
    }

    // A new set of pieces.
    if (cloth) despawn_pieces(commands, cloth->pieces);
    Cloth fresh;
    std::string textures;
    for (const std::size_t row : rows) {
      const ClothSpec& spec = cloth_specs()[row];
      ClothPiece piece = build_cloth_piece(spec, bone_position(state.bones, spec.attach_bone), m.matrix, place.scale.x);
      piece.mesh = ctx->meshes.add(cloth_grid_mesh(spec.columns, spec.rows));
      piece.shadow_mesh = ctx->meshes.add(cloth_grid_mesh(spec.columns, spec.rows));
      const Materials materials = piece_materials(*ctx, state, spec);
      // Stepped once before the spawn, so the meshes hold real positions and the first visibility
      // is known; cloth_grid_mesh leaves every vertex at the origin.
      const Shown shown = step_piece(piece, m, frame, state, ctx->meshes, fresh.glows);
      // The transform stays at identity because the vertices are already in the model's local
      // frame. The mesh changes shape every frame, so its entity is not culled by bounds.
      piece.mesh_entity = commands
                              .spawn(engine::Mesh3d{piece.mesh},
                                     engine::MeshMaterial3d<engine::StandardMaterial>{materials.cloth},
                                     engine::Transform{}, shown_as(shown.cloth), engine::NoFrustumCulling{},
                                     engine::ChildOf{entity})
                              .id();
      piece.shadow_entity = commands
                                .spawn(engine::Mesh3d{piece.shadow_mesh},
                                       engine::MeshMaterial3d<engine::StandardMaterial>{materials.shadow},
                                       engine::Transform{}, shown_as(shown.shadow), engine::NoFrustumCulling{},
                                       engine::ChildOf{entity})
                                .id();
      if (!textures.empty()) textures += ", ";
      textures += spec.texture;
      // Both entities must be set before the piece is stored, as despawn_pieces can find them only
      // through it.
      fresh.pieces.push_back(std::move(piece));
    }
    ORV_LOG(info, kLog, "cloth: {} on {}: {}", fresh.pieces.size(), entity, textures);
    commands.entity(entity).insert(std::move(fresh));
  }

  // The cape model gives way to the simulated robe.
  for (const Cape& cape : capes) {
    const engine::Children* children = world.get<engine::Children>(cape.model);
    if (!children) continue;
    std::size_t hidden = 0;
    for (const engine::Entity child : *children) {
      const engine::Mesh3d* mesh = world.get<engine::Mesh3d>(child);
      // A child belongs to the cape when it draws one of the robe part's meshes; other children
      // are left alone. This runs every frame, so children that appear later are hidden too.
      if (!mesh || std::find(cape.meshes.begin(), cape.meshes.end(), mesh->mesh) == cape.meshes.end()) continue;
      // Counts just the children whose visibility really changed, which keeps the log line from
      // repeating every frame.
      hidden += world.set_if_neq(child, engine::Visibility::Hidden) ? 1 : 0;
    }
    if (hidden > 0) ORV_LOG(info, kLog, "cloth: hid the cape model of {} ({} meshes)", cape.model, hidden);
  }
}

void ClothPlugin::build(engine::App& app) {
  // After the models are posed, lit, faded and shadowed; before transforms propagate.
  app.add_systems(engine::PostUpdate, cloth_system)
      .after(assets::ModelSystems::Animate)
      .before(engine::TransformSystems::Propagate);
}

}  // namespace orv::cloth
