/*
 * Turns model files into entities under a root marked FxModel, in a still and a moving form. The
 * still form takes posed meshes from the scene's cache, makes new materials for each spawn and
 * lists them in a Still on the root, through which they can be changed later. Moving models and
 * items go through build_item_model and carry an Animated instead. Every check that can refuse a
 * spawn comes before the root is queued, so a refusal leaves no entity behind. Meshes and
 * materials enter their stores at once, while the entities wait for the commands to be applied.
 */
#include "effects/machinery/models.hpp"
#include "effects/log_target.hpp"

#include "assets/asset_context.hpp"
#include "assets/items/ground_pose.hpp"
#include "assets/items/item_looks.hpp"
#include "assets/models/model_builder.hpp"
#include "assets/models/model_mesh.hpp"
#include "assets/shading/materials.hpp"
#include "assets/shading/model_lighting.hpp"
#include "assets/shading/texture_names.hpp"
#include "assets/shading/textures.hpp"
#include "effects/machinery/fx.hpp"
#include "effects/machinery/model_looks.hpp"
#include "effects/machinery/scene.hpp"
#include "effects/machinery/support.hpp"
#include "engine/core/commands.hpp"
#include "engine/core/visibility.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "engine/render/scene/material.hpp"
#include "engine/render/scene/visibility.hpp"
#include "items/item_models.hpp"
#include "orv/models/bmd_files.hpp"
#include "orv/models/posing.hpp"
#include "orv/models/skinning.hpp"
#include "paths/folders.hpp"
#include "shell/switches.hpp"
#include "shell/text.hpp"
#include "world/terrain/terrain_map.hpp"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

namespace orv::effects {
namespace {

using OwnMaterial = engine::MeshMaterial3d<engine::StandardMaterial>;
using MaterialHandle = engine::Handle<engine::StandardMaterial>;

// Where the shaded corners are lit from: above, in front and to the side.
const glm::vec3 kShadeLight = glm::normalize(glm::vec3(0.4f, -0.5f, 1.0f));

// The model's full data path as text: the mesh cache key. Nothing when it is not valid text.
std::optional<std::string> model_key(std::string_view model_path) {
  std::string key = (paths::data_dir() / std::filesystem::path(std::string(model_path))).string();
  if (!shell::is_utf8(key)) return std::nullopt;
  return key;
}

glm::vec3 ground_light(const FxContext& ctx, const engine::Transform& transform) {
  // Without a map the light is white, which leaves the texture colours as they are.
  if (ctx.map == nullptr) return glm::vec3(1.0f);
  return world::terrain_light_at(*ctx.map, transform.translation.x, transform.translation.y);
}

engine::EntityCommands spawn_root(FxContext& ctx, const engine::Transform& transform) {
  auto root = ctx.commands.spawn(transform, engine::Visibility::Inherited, FxModel{});
  // Without a map, or while the map's root is null, the model stands without a parent.
  if (ctx.map && !ctx.map->root.is_null()) root.insert(engine::ChildOf{ctx.map->root});
  return root;
}

// The pose that still models are frozen in. It is baked into the vertices, so the bones are not
// needed once the meshes are built.
std::vector<glm::mat4> rest_pose(const bmd::BmdModel& model) {
  std::vector<glm::mat4> bones;
  bmd::bone_matrices_into(bones, model, 0, 0.0f);
  return bones;
}

// Gives one handle for each mesh in file order. spawn_effect_model looks them up by mesh number,
// so leaving a mesh out here would shift all that follow.
std::vector<engine::Handle<engine::Mesh>> build_meshes(assets::AssetContext& assets, const bmd::BmdModel& model,
                                                       std::span<const glm::mat4> bones) {
  std::vector<engine::Handle<engine::Mesh>> out;
  out.reserve(model.meshes.size());
  for (const bmd::BmdMesh& mesh : model.meshes)
    out.push_back(assets.meshes.add(assets::write_mesh_vertices(bmd::pose_mesh_vertices(mesh, bones))));
  return out;
}

// The same meshes with each corner shaded by the light direction; the light's colour itself comes
// from the part's material, so one shaded set serves every later colour.
std::vector<engine::Handle<engine::Mesh>> build_shaded_meshes(assets::AssetContext& assets,
                                                              const bmd::BmdModel& model,
                                                              std::span<const glm::mat4> bones) {
  std::vector<engine::Handle<engine::Mesh>> out;
  out.reserve(model.meshes.size());
  for (const bmd::BmdMesh& source : model.meshes) {
    engine::Mesh mesh = assets::write_mesh_vertices(bmd::pose_mesh_vertices(source, bones));
    // Colours and normals are paired by index, and the shorter list ends the loop.
    for (std::size_t i = 0; i < mesh.colors.size() && i < mesh.normals.size(); ++i) {
      // Corners turned away from the light count as 0, so unit normals give shades from 0.45 to 1:
      // a facing of 0.5 gives 0.725.
      const float facing = std::max(glm::dot(mesh.normals[i], kShadeLight), 0.0f);
      const float shade = 0.45f + 0.55f * facing;
      mesh.colors[i] = glm::vec4(shade, shade, shade, 1.0f);
    }
    out.push_back(assets.meshes.add(std::move(mesh)));
  }
  return out;
}

// The path is where the texture was really found, or the wanted path when it is missing. Later
// lookups for the same texture must use it, or they would miss a file from a fallback folder.
struct FoundTexture {
  std::filesystem::path path;
  std::optional<assets::LoadedTexture> texture;
};

// The texture at `path`, else at the first fallback folder that has its file name.
FoundTexture find_texture(FxContext& ctx, std::string_view model_path, const std::filesystem::path& path,
                          bool cached) {
  if (auto found = assets::find_model_texture(*ctx.assets, path)) {
    // A fallback is logged only while the model's meshes are not yet cached, which keeps repeated
    // spawns quiet. A missing texture warns on each spawn.
    if (found->first != path && !cached) ORV_LOG(info, kLog, "effects: {} skin found at {}", model_path, found->first.string());
    return {std::move(found->first), std::move(found->second)};
  }
  ORV_LOG(warn, kLog, "effects: missing model texture {}", path.string());
  return {path, std::nullopt};
}

std::optional<engine::Handle<engine::Image>> image_of(const std::optional<assets::LoadedTexture>& t) {
  if (!t) return std::nullopt;
  return t->image;
}

engine::Color clamped_colour(glm::vec3 c) {
  // Light plus an offset can exceed 1. Each channel is cut by itself, so (1.4, 0.7, 0.7) becomes
  // (1, 0.7, 0.7) and the hue may change.
  return engine::Color::linear_rgba(std::min(c.r, 1.0f), std::min(c.g, 1.0f), std::min(c.b, 1.0f), 1.0f);
}

// The plain look of a texture (its ordinary material) in the given colour.
engine::StandardMaterial plain_material(FxContext& ctx, const FoundTexture& found, glm::vec3 colour) {
  engine::StandardMaterial m = assets::unlit_material(std::nullopt, engine::AlphaMode::Opaque);
  if (found.texture) {
    const MaterialHandle kind = assets::material_kind_for_texture(*ctx.assets, found.path);
    // The stored material is copied, not edited, so the tint set below stays with this part. A
    // missing texture or material leaves the opaque unlit one.
    if (const engine::StandardMaterial* own = ctx.assets->materials.get(kind)) m = *own;
  }
  m.base_color = clamped_colour(colour);
  return m;
}

LookSpec glow_look(std::uint8_t glow, std::uint8_t glow_mesh) {
  LookSpec spec;
  // The effects and the look spec each have their own kEveryMesh, so that value is translated by
  // name and only real mesh numbers are cast. A glow of 0 leaves the spec at its defaults.
  if (glow != 0)
    spec.only_mesh = glow_mesh == kEveryMesh ? orv::kEveryMesh : static_cast<std::int8_t>(glow_mesh);
  return spec;
}

}  // namespace

// Spawns the still form: a root with the caller's transform and one child for each mesh that is
// not skipped or hidden. The returned id is reserved at once, but its components can be read only
// after the commands are applied.
std::optional<engine::Entity> spawn_effect_model(FxContext& ctx, std::string_view model_path,
                                                 const engine::Transform& transform, const ModelLook& look) {
  if (ctx.assets == nullptr) return std::nullopt;
  const bmd::SharedBmd model = bmd::read_bmd(ctx.assets->cache.models, model_path);
  if (!model) return std::nullopt;
  const std::optional<std::string> key = model_key(model_path);
  if (!key) return std::nullopt;

  std::vector<glm::mat4> bones;
  // Read before the set is added, so it stays false through the whole first spawn; find_texture
  // relies on that for its logging.
  const bool cached = ctx.scene.mesh_cache.contains(*key);
  if (!cached) {
    bones = rest_pose(*model);
    ctx.scene.mesh_cache.emplace(*key, build_meshes(*ctx.assets, *model, bones));
  }
  const bool shaded = shaded_effect_model(model_path, shell::switch_present("ORV_FLAT_SHADE"));
  // A fixed light is used exactly as given, without the colour offset; otherwise the ground light
  // at the spawn point is taken and the offset added.
  const bool fixed_light = look.light.tag == 1;
  const glm::vec3 colour = fixed_light ? look.light.colour : ground_light(ctx, transform) + look.colour_offset;

  std::string shade_key;
  if (shaded) {
    ORV_LOG(info, kLog, "effects: arrow model {} lit ({}, {}, {})", model_path, colour.r, colour.g, colour.b);
    // The suffix gives the shaded set an entry of its own, so both sets of one model can be cached
    // side by side.
    shade_key = *key + '\x01' + "shade";
    if (!ctx.scene.mesh_cache.contains(shade_key)) {
      // The bones are still empty when the plain set came from the cache; otherwise the pose
      // worked out above is used again.
      if (bones.empty()) bones = rest_pose(*model);
      ctx.scene.mesh_cache.emplace(shade_key, build_shaded_meshes(*ctx.assets, *model, bones));
    }
  }
  // Taken after both emplace calls, so neither reference has to survive an insertion.
  const std::vector<engine::Handle<engine::Mesh>>& plain_set = ctx.scene.mesh_cache.at(*key);
  const std::vector<engine::Handle<engine::Mesh>>& part_set = shaded ? ctx.scene.mesh_cache.at(shade_key) : plain_set;

  const engine::Entity root = spawn_root(ctx, transform).id();

  // Only negative values are cut here. An alpha above 1 can still brighten a glow: light of 0.4
  // with alpha 2 gives 0.8.
  const float alpha = std::max(look.alpha, 0.0f);
  const engine::Color bright = engine::Color::linear_rgba(std::min(colour.r * alpha, 1.0f), std::min(colour.g * alpha, 1.0f),
                                                          std::min(colour.b * alpha, 1.0f), 1.0f);
  // Dark parts carry alpha as opacity over white, while glowing parts have it multiplied into
  // their colour above.
  const engine::Color dark = engine::Color::linear_rgba(1.0f, 1.0f, 1.0f, std::min(alpha, 1.0f));
  // Dark overrides the glow settings: it turns the glow rule on for every mesh, whatever glow and
  // glow_mesh say.
  const LookSpec spec = glow_look(look.glow != 0 || look.dark ? 1 : 0, look.dark ? kEveryMesh : look.glow_mesh);
  const std::filesystem::path folder = assets::model_folder_of(model_path);

  // Keeps what is needed to colour the materials again later: the light before clamping, the
  // offset, the alpha and whether the model follows the ground light.
  Still still;
  still.follows_light = fixed_light ? 0 : 1;
  still.colour_offset = look.colour_offset;
  still.colour = colour;
  still.alpha = alpha;
  still.dark = look.dark;

  for (std::size_t i = 0; i < model->meshes.size() && i < plain_set.size(); ++i) {
    if (i == 0 && look.skip_first) continue;
    const bmd::BmdMesh& mesh = model->meshes[i];
    const std::filesystem::path wanted = look.texture
                                             ? paths::data_dir() / std::filesystem::path(std::string(*look.texture))
                                             : assets::texture_path_for_model(folder, mesh.texture_name);
    const FoundTexture found = find_texture(ctx, model_path, wanted, cached);
    // The rule goes by the mesh's own texture name, even when look.texture has replaced the image.
    const TextureRule rule = assets::item_texture_rule(spec, i, mesh.texture_name);
    // Skipped and hidden meshes add no material, so positions in the Still lists are not mesh
    // numbers.
    if (rule == TextureRule::Hidden) continue;

    MaterialHandle material;
    // Glowing and dark parts keep this plain mesh even in a shaded model; only ordinary parts
    // switch to the shaded one.
    engine::Handle<engine::Mesh> mesh_handle = plain_set[i];
    if (rule == TextureRule::Glow || rule == TextureRule::Shiny) {
      engine::StandardMaterial m;
      if (look.dark) {
        m = assets::unlit_material(image_of(found.texture ? assets::load_texture_variant_inv(*ctx.assets, found.path)
                                                          : std::nullopt),
                                   engine::AlphaMode::Multiply);
        m.base_color = dark;
      } else {
        m = assets::unlit_material(image_of(found.texture), engine::AlphaMode::Add);
        m.base_color = bright;
      }
      // A new material for each mesh and spawn: sharing one would make a fade or recolour of this
      // model show on its other copies.
      material = ctx.assets->materials.add(std::move(m));
      still.bright.push_back(material);
    } else {
      material = ctx.assets->materials.add(plain_material(ctx, found, colour));
      still.plain.push_back(material);
      if (i < part_set.size()) mesh_handle = part_set[i];
    }
    // The vertices are already posed in model space, so the children need no transform of their
    // own and follow the root when it is moved, turned or scaled.
    ctx.commands.spawn(engine::Mesh3d{mesh_handle}, OwnMaterial{material}, engine::Transform{},
                       engine::Visibility::Inherited, engine::NoFrustumCulling{}, engine::ChildOf{root});
  }
  // Inserted after the loop because the loop fills its material lists.
  ctx.commands.entity(root).insert(std::move(still));
  return root;
}

std::optional<engine::Entity> spawn_effect_model_animated(FxContext& ctx, std::string_view model_path,
                                                          const engine::Transform& transform, std::uint8_t glow,
                                                          std::uint8_t glow_mesh, float alpha, float speed,
                                                          glm::vec3 colour_offset, std::uint8_t flag) {
  // Zero, negative and NaN speeds all fail this test and take the still form, where flag is not
  // used.
  if (!(speed > 0.0f)) {
    ModelLook look;
    look.glow = glow;
    look.glow_mesh = glow_mesh;
    look.alpha = alpha;
    look.colour_offset = colour_offset;
    return spawn_effect_model(ctx, model_path, transform, look);
  }
  if (ctx.assets == nullptr) return std::nullopt;
  const bmd::SharedBmd model = bmd::read_bmd(ctx.assets->cache.models, model_path);
  // The key is only tested, not kept: this form does not use the mesh cache, but it refuses the
  // same paths as the still one.
  if (!model || !model_key(model_path)) return std::nullopt;

  glm::vec3 colour = ground_light(ctx, transform) + colour_offset;
  // Light above 1 is kept only for a model that glows on every mesh. With one glowing mesh or
  // none, (1.3, 0.9, 0.9) is cut to (1, 0.9, 0.9).
  if (!(glow != 0 && glow_mesh == kEveryMesh)) colour = glm::min(colour, glm::vec3(1.0f));

  auto root = spawn_root(ctx, transform);
  root.insert(assets::GroundLight{{colour.r, colour.g, colour.b}});
  const engine::Entity id = root.id();

  assets::ModelPart part;
  part.model = model;
  part.folder = assets::model_folder_of(model_path);
  part.look = glow_look(glow, glow_mesh);
  assets::Animated animated = assets::build_item_model(*ctx.assets, ctx.commands, id, model, {part});
  animated.speed = speed * 25.0f;
  // The flag goes in both as a switch and as a number: 0 turns it off, and 3 turns it on with the
  // value 3.0.
  animated.part_settings.flag = flag != 0;
  animated.part_settings.flag_value = static_cast<float>(flag);
  auto entity = ctx.commands.entity(id);
  entity.insert(std::move(animated));
  // Below full opacity the model is drawn blended at that alpha.
  const float shown = std::max(alpha, 0.0f);
  if (shown < 1.0f) entity.insert(assets::Fade{shown, shown, 1.25f});
  return id;
}

std::optional<engine::Entity> spawn_item_model_effect(FxContext& ctx, const ItemRef& item,
                                                      const engine::Transform& transform, float alpha) {
  if (ctx.assets == nullptr) return std::nullopt;
  const std::optional<items::ItemModelRow> row = items::item_model_file(item.group, item.index);
  if (!row) return std::nullopt;
  const bmd::SharedBmd model = bmd::read_bmd(ctx.assets->cache.models, row->path);
  if (!model || !model_key(row->path)) return std::nullopt;

  // Two levels keep the sizes apart: the outer entity takes the caller's transform and the inner
  // one the item's own scale. The outer can then be resized freely; at 2 with an item scale of 0.7
  // the item shows at 1.4.
  const engine::Entity outer = spawn_root(ctx, transform).id();
  // A scale from the item's ground pose wins; the effect table fills in when there is none, such
  // as 0.7 for group 3.
  const float scale =
      assets::item_ground_pose(item.group, item.index).scale.value_or(item_effect_scale(item.group, item.index));
  // Items are given white light here, not the light of the ground they are spawned over.
  const engine::Entity inner = ctx.commands
                                   .spawn(engine::Transform::from_scale(glm::vec3(scale)), engine::Visibility::Inherited,
                                          assets::GroundLight{{1.0f, 1.0f, 1.0f}}, engine::ChildOf{outer})
                                   .id();
  assets::ModelPart part;
  part.model = model;
  part.folder = assets::model_folder_of(row->path);
  part.look = assets::item_look_spec(item.group, item.index, item.level, item.excellent, false);
  assets::Animated animated = assets::build_item_model(*ctx.assets, ctx.commands, inner, model, {part});
  // At speed 0 the item holds its pose; its movement comes from whatever moves the outer entity.
  animated.speed = 0.0f;
  auto entity = ctx.commands.entity(inner);
  entity.insert(std::move(animated));
  if (alpha < 1.0f) entity.insert(assets::Fade{alpha, alpha, 1.25f});
  // The outer entity is the one to place, scale and despawn, as the item hangs below it.
  return outer;
}

}  // namespace orv::effects
