/*
 * Assembles drawable models from parts: it chooses the parts, poses their meshes at a starting
 * frame and spawns one child entity per visible mesh and per shine overlay. Monster building reads
 * the class's data, turns it into a part list of body, rider and held items, and feeds that list
 * to the same item builder that dressed models use. That builder may append blade parts, then
 * fills lists whose part and mesh indices must stay in step with the final part order. Static
 * models take a shorter path with a single pose and no overlays.
 */
#include "assets/models/model_builder.hpp"

#include "assets/items/item_looks.hpp"
#include "assets/log_target.hpp"
#include "assets/models/model_mesh.hpp"
#include "assets/shading/effect_textures.hpp"
#include "assets/shading/materials.hpp"
#include "assets/shading/shine_passes.hpp"
#include "assets/shading/texture_names.hpp"
#include "assets/shading/textures.hpp"
#include "engine/core/transform.hpp"
#include "engine/log/log.hpp"
#include "engine/render/scene/material.hpp"
#include "items/item_models.hpp"
#include "monsters/monster_gear.hpp"
#include "monsters/monster_info.hpp"
#include "monsters/monster_look.hpp"
#include "orv/models/bmd_files.hpp"
#include "orv/models/posing.hpp"
#include "orv/models/skinning.hpp"
#include "paths/folders.hpp"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <array>
#include <string>

namespace orv::assets {
namespace {

using OwnMaterial = engine::MeshMaterial3d<engine::StandardMaterial>;

// ---- the blades of level-15 armour

struct BladeRow {
  std::uint8_t group;
  // Completes the file name "Item/class15_<name>.bmd".
  std::string_view name;
  // Index into the skeleton of the wearer, not into the blade's own bones.
  std::size_t bone;
  glm::vec3 degrees;  // about x, then y, then z
  glm::vec3 offset;
};

// Group 7 has one row and groups 8 to 11 have two, a left and a right, so one armour piece can add
// up to two blades.
constexpr std::array<BladeRow, 9> kBlades{{
    {7, "head", 20, {180, -90, 0}, {28, 20, 0}},
    {8, "bodyleft", 35, {0, -90, 0}, {5, -20, 0}},
    {8, "bodyright", 26, {0, -90, 0}, {5, -20, 0}},
    {9, "pantleft", 3, {0, 90, 180}, {25, 5, -5}},
    {9, "pantright", 10, {0, 90, 180}, {25, 5, 5}},
    {10, "armleft", 36, {0, -90, 0}, {30, 0, 20}},
    {10, "armright", 27, {0, -90, 0}, {30, 0, -20}},
    {11, "bootleft", 4, {0, 90, 180}, {20, 15, -10}},
    {11, "bootright", 11, {0, 90, 180}, {20, 15, 10}},
}};

constexpr Rgb kWhite{1.0f, 1.0f, 1.0f};

// The blade's mesh 0 is seen only through these three overlays: its own texture and a colour
// mix, both pulsing, and a chrome sheen.
constexpr std::uint8_t kBladeHidden[] = {0};
constexpr UvMode kBladePasses[] = {
    UvMode{.kind = UvKind::Still,
           .layer = ShineLayer{ShineStyle::Added, 0.0f, std::nullopt, kWhite, 0},
           .wave = Wave{0.0018f, -0.5f, 0.7f, true}},
    UvMode{.kind = UvKind::Sway,
           .layer = ShineLayer{ShineStyle::Added, 0.0f, "Item/rgb_mix.OZJ", kWhite, 0},
           .motion = UvMotion{.frequency = 0.0005f},
           .wave = Wave{0.0018f, -0.5f, 0.5f, true}},
    UvMode{.kind = UvKind::Still,
           .layer = ShineLayer{ShineStyle::Chrome4, 0.0f, std::nullopt, kWhite, 0},
           .wave = Wave{0.0f, 0.0f, 1.0f, false}},
};
// Parts keep a pointer to their recipe, so it must outlive every model built with it; a constant
// at namespace scope does.
constexpr LookRecipe kBladeRecipe{.hidden_meshes = kBladeHidden, .passes = kBladePasses};

// The rider of class 77: a slow chrome scroll over its mesh 0, drawn in front of the body.
constexpr UvMode kRiderPasses[] = {
    UvMode{.kind = UvKind::Scroll,
           .layer = ShineLayer{ShineStyle::Added, 0.0f, "Effect/Chrome01.OZJ", kWhite, 0},
           .motion = UvMotion{.speed = {0.0f, 0.0001f}},
           .wave = Wave{0.0f, 0.0f, 1.0f, false},
           .colour_mode = ColourMode::White,
           .depth_biased = true},
};
constexpr LookRecipe kRiderRecipe{.passes = kRiderPasses};

// The quaternion product applies x first, then y, then z, and the offset comes last. For the head
// row, the point (0, 1, 0) turns to (0, -1, 0) about x, is unchanged by the y turn, and lands at
// (28, 19, 0).
glm::mat4 blade_offset(const BladeRow& row) {
  const glm::vec3 r = glm::radians(row.degrees);
  const glm::quat q = glm::normalize(glm::angleAxis(r.z, glm::vec3(0, 0, 1)) * glm::angleAxis(r.y, glm::vec3(0, 1, 0)) *
                                     glm::angleAxis(r.x, glm::vec3(1, 0, 0)));
  return glm::translate(glm::mat4(1.0f), row.offset) * glm::mat4_cast(q);
}

// Blade parts for the given parts, in order.
void add_blades(AssetContext& ctx, std::vector<ModelPart>& all, std::size_t given) {
  // The bound is the count from before any blade was added, so blades are not examined in turn.
  for (std::size_t i = 0; i < given; ++i) {
    const ModelPart& part = all[i];
    if (part.link) continue;  // blades go on skinned pieces only
    if (!part.look.item || part.look.item->group < 7 || part.look.item->group > 11) continue;
    if (part.look.glow_level != 15) continue;
    // Copied out because the push_back below can reallocate the list and leave `part` dangling.
    const std::uint8_t group = part.look.item->group;
    for (const BladeRow& row : kBlades) {
      if (row.group != group) continue;
      bmd::SharedBmd blade = bmd::read_bmd(ctx.cache.models, "Item/class15_" + std::string(row.name) + ".bmd");
      // A blade file that cannot be read costs only that blade; the remaining rows are still
      // tried.
      if (!blade) continue;
      ORV_LOG(info, kLog, "assets: +15 blade {} on bone {}", row.name, row.bone);
      ModelPart extra;
      extra.model = std::move(blade);
      extra.folder = paths::data_dir() / "Item";
      extra.link = PartLink{row.bone, blade_offset(row)};
      extra.look.recipe = &kBladeRecipe;
      all.push_back(std::move(extra));
    }
  }
}

// The texture a material cuts or covers its alpha with, if any.
std::optional<ImageHandle> alpha_texture(AssetContext& ctx, const StandardMaterialHandle& material) {
  // Other alpha modes, and a handle with no material behind it, give no texture.
  const engine::StandardMaterial* m = ctx.materials.get(material);
  if (!m || (m->alpha_mode != engine::AlphaMode::Mask && m->alpha_mode != engine::AlphaMode::AlphaToCoverage)) {
    return std::nullopt;
  }
  return m->base_color_texture;
}

// Wording for the log line only; the texture really used is chosen where the pass material is
// made.
std::string pass_default_texture(ShineStyle style) {
  switch (style) {
    case ShineStyle::Chrome:
    case ShineStyle::Pulse:
    case ShineStyle::Gild:
    case ShineStyle::LitChrome: return "Effect/Chrome01.OZJ";
    case ShineStyle::Metal: return "Effect/Shiny01.OZJ";
    case ShineStyle::Shiny02: return "Effect/Shiny02.OZJ";
    case ShineStyle::Chrome2:
    case ShineStyle::Chrome4: return "Effect/Chrome02.OZJ";
    case ShineStyle::Flat:
    case ShineStyle::Color: return "nothing";
    default: return "its own texture";
  }
}

// Only writes to the log and leaves the look unchanged. It reports the overlay passes, the
// animated blend mesh and a mesh that is drawn despite the filter.
void log_monster_look(std::uint16_t class_number, const LookSpec& look) {
  if (!look.layers.empty()) {
    std::string passes;
    for (const ShineLayer& layer : look.layers) {
      if (!passes.empty()) passes += ", ";
      passes += shine_style_text(layer.style, layer.scale) + " over " +
                (layer.texture ? std::string(*layer.texture) : pass_default_texture(layer.style));
    }
    ORV_LOG(info, kLog, "assets: monster {} passes {}", class_number, passes);
  }
  if (look.only_mesh) {
    const std::int8_t b = *look.only_mesh;
    const char* word = nullptr;
    // The first match wins: a look that both rises and flickers is reported as rising.
    if (look.figure.rising) word = "rising while it attacks";
    else if (look.flicker) word = "flickering";
    else if (look.scroll && selects_mesh(b, look.scroll->mesh) && b != kEveryMesh) word = "sliding";
    if (word) {
      // The signed index is printed as its unsigned byte, so -2 would appear as 254.
      ORV_LOG(info, kLog, "assets: monster {} blend mesh {} added, {}", class_number,
              static_cast<unsigned>(static_cast<std::uint8_t>(b)), word);
    }
  }
  // Negative values are ruled out before the cast to size_t, which would turn them into huge
  // indices.
  if (look.mesh_filter && *look.mesh_filter != kEveryMesh && *look.mesh_filter >= 0) {
    const auto h = static_cast<std::size_t>(*look.mesh_filter);
    if (mesh_entry(look, h)) {
      ORV_LOG(info, kLog, "assets: monster {} mesh {} drawn in its own light though hidden", class_number, h);
    }
  }
}

}  // namespace

std::filesystem::path model_folder_of(std::string_view relative_model_path) {
  return model_folder(std::filesystem::path(std::string(relative_model_path)));
}

// Works in one pass over the parts. Each mesh is posed once, and that pose is written into a
// separate mesh asset for the mesh itself and for each overlay that applies, so they coincide at
// the start. The part list is taken by value because blades are appended and the display lists
// rewritten.
Animated build_item_model(AssetContext& ctx, engine::Commands& commands, engine::Entity parent,
                          const bmd::SharedBmd& skeleton, std::vector<ModelPart> parts,
                          const PartSettings& settings) {
  Animated out;
  out.model = skeleton;
  out.part_settings = settings;
  out.speed = kBuiltModelSpeed;
  out.looping = true;
  // Must come before the loop and the reserve, so that blades are built like the other parts and
  // counted in the lists.
  add_blades(ctx, parts, parts.size());

  std::vector<glm::mat4> skeleton_bones;
  // The starting pose is action 0, frame 0. Without a skeleton the bone list stays empty.
  if (skeleton) bmd::bone_matrices_into(skeleton_bones, *skeleton, 0, 0.0f);
  std::vector<glm::mat4> scratch;
  bmd::PosedMesh posed;

  out.texture_keys.reserve(parts.size());
  for (std::size_t p = 0; p < parts.size(); ++p) {
    ModelPart& part = parts[p];
    // Parts may arrive with handles from an earlier build; those are dropped here, even for a part
    // without a model.
    part.display.clear();
    std::vector<std::optional<ImageHandle>> keys;
    if (!part.model) {
      // An empty entry is still pushed so that texture_keys[p] keeps matching parts[p].
      out.texture_keys.push_back(std::move(keys));
      continue;
    }
    const std::span<const glm::mat4> bones = part_bones(part, skeleton_bones, 0, 0.0f, scratch);
    const std::vector<UvMode> passes = build_shine_passes(part.look);
    const std::size_t mesh_count = part.model->meshes.size();
    part.display.assign(mesh_count, std::nullopt);
    keys.assign(mesh_count, std::nullopt);
    for (std::size_t m = 0; m < mesh_count; ++m) {
      const bmd::BmdMesh& mesh = part.model->meshes[m];
      bmd::pose_mesh_vertices_into(posed, mesh, bones);
      const TextureRule rule = item_texture_rule(part.look, m, mesh.texture_name);
      const std::filesystem::path own_texture = texture_path_for_model(part.folder, mesh.texture_name);
      if (rule != TextureRule::Hidden) {
        StandardMaterialHandle material =
            rule_material(ctx, rule, mesh_texture_path(part.look, part.folder, m, mesh.texture_name));
        // Read from the rule's material before the coverage version may replace it on the next
        // line.
        keys[m] = alpha_texture(ctx, material);
        if (recipe_mesh_alpha(part.look, m) < 1.0f) material = coverage_material(ctx, material);
        MeshHandle handle = ctx.meshes.add(write_mesh_vertices(posed));
        out.entities.push_back(commands
                                   .spawn(engine::Mesh3d{handle}, OwnMaterial{std::move(material)},
                                          engine::Transform{}, engine::ChildOf{parent})
                                   .id());
        // Moved only after the entity has its copy of the handle. A hidden mesh keeps an empty
        // slot, so display[m] still lines up with mesh m.
        part.display[m] = std::move(handle);
      }
      // Passes cover a hidden mesh too: it is then seen through its overlays alone.
      for (const UvMode& pass : passes) {
        if (!pass_applies(pass, part.look, m, mesh.texture_name, false)) continue;
        bool masked = false;
        // The comparisons come first so that the mesh's own texture is loaded only when its alpha
        // matters. The size limit is strict: a mesh of 152 corners can be masked, one of 153
        // cannot.
        if (mesh.corners.size() < 153 && !carries_style(pass.kind) &&
            pass_texture_class(pass) != TextureSampling::Own) {
          const std::optional<LoadedTexture> own = load_model_texture(ctx, own_texture);
          masked = own && own->alpha;
        }
        StandardMaterialHandle material = pass_material(ctx, pass, part.folder, mesh.texture_name, masked);
        MeshHandle handle = ctx.meshes.add(write_mesh_vertices(posed));
        out.entities.push_back(commands
                                   .spawn(engine::Mesh3d{handle}, OwnMaterial{std::move(material)},
                                          engine::Transform{}, engine::ChildOf{parent})
                                   .id());
        // Records the pass with the part and mesh it covers. The index p counts blades as well, so
        // it is valid only against the final part list stored below.
        out.look_layers.push_back(LookLayer{std::move(handle), pass, p, m, masked});
      }
    }
    out.texture_keys.push_back(std::move(keys));
  }
  // Moved last, since the loop works through references into this vector.
  out.parts = std::move(parts);
  return out;
}

Animated build_item_model_set(AssetContext& ctx, engine::Commands& commands, engine::Entity parent,
                              const bmd::SharedBmd& skeleton, std::span<const ModelPart> parts,
                              const PartSettings& settings) {
  // Makes a copy because the builder changes its part list, while the caller's span is read-only.
  return build_item_model(ctx, commands, parent, skeleton, std::vector<ModelPart>(parts.begin(), parts.end()), settings);
}

// Lists body pieces first, then the rider, then held items. An unknown class gives an empty list,
// and a model file that fails to load drops only its own part.
std::vector<ModelPart> monster_recipe(AssetContext& ctx, std::uint16_t class_number) {
  std::vector<ModelPart> parts;
  const std::optional<monsters::MonsterInfo> info = monsters::monster_info(class_number);
  if (!info) return parts;
  const LookSpec look = monsters::monster_look(class_number);
  log_monster_look(class_number, look);

  auto body = [&](std::string_view path) {
    bmd::SharedBmd model = bmd::read_bmd(ctx.cache.models, path);
    if (!model) return;
    ModelPart part;
    part.model = std::move(model);
    part.folder = model_folder_of(path);
    part.look = look;
    parts.push_back(std::move(part));
  };
  // When separate body files are named they replace the main model as drawn parts; otherwise the
  // main model is the single body part.
  if (!info->parts.empty()) {
    for (std::string_view path : info->parts) body(path);
  } else {
    body(info->model);
  }

  if (class_number == 77) {
    constexpr std::string_view kRider = "Monster/Monster57.bmd";
    if (bmd::SharedBmd rider = bmd::read_bmd(ctx.cache.models, kRider)) {
      ORV_LOG(info, kLog, "assets: monster 77 rider recipe {} steps", 1);
      ModelPart part;
      part.model = std::move(rider);
      part.folder = model_folder_of(kRider);
      // Only the recipe is set: the rider does not take over the look of the body parts.
      part.look.recipe = &kRiderRecipe;
      part.own_skeleton = true;  // moves with its own bones, at the monster's action and frame
      parts.push_back(std::move(part));
    }
  }

  const monsters::HeldItems held = monsters::monster_held_items(class_number);
  // The hand bones follow from the model file, while the items come from the class number, so
  // classes sharing a model hold things at the same bones.
  const monsters::HandBones hands = monsters::monster_hand_bones(info->model);
  // Adds nothing when the hand is empty, the item has no model row or its file cannot be read.
  auto hold = [&](const std::optional<monsters::HeldItem>& item, std::uint32_t bone) {
    if (!item) return;
    const std::optional<items::ItemModelRow> row = items::item_model_file(item->group, item->index);
    if (!row) return;
    bmd::SharedBmd model = bmd::read_bmd(ctx.cache.models, row->path);
    if (!model) return;
    ModelPart part;
    part.model = std::move(model);
    part.folder = model_folder_of(row->path);
    // The identity matrix places the item exactly in the bone's space, with no extra turn or
    // shift.
    part.link = PartLink{bone, glm::mat4(1.0f)};
    part.look = item_look_spec(item->group, item->index, item->level, held.item_glow, false);
    parts.push_back(std::move(part));
  };
  hold(held.first, hands.first);
  hold(held.second, hands.second);
  return parts;
}

// Returns nothing for an unknown class or an unreadable skeleton. The skeleton always comes from
// the main model file, even when the drawn body is made of separate files.
std::optional<Animated> build_monster_model(AssetContext& ctx, engine::Commands& commands, engine::Entity parent,
                                            std::uint16_t class_number) {
  const std::optional<monsters::MonsterInfo> info = monsters::monster_info(class_number);
  if (!info) return std::nullopt;
  bmd::SharedBmd skeleton = bmd::read_bmd(ctx.cache.models, info->model);
  if (!skeleton) return std::nullopt;
  return build_item_model(ctx, commands, parent, skeleton, monster_recipe(ctx, class_number));
}

// Poses the model once at the requested action and frame. The result keeps handles and entities
// but no parts or shine records.
StaticModel build_static_model(AssetContext& ctx, engine::Commands& commands, engine::Entity parent,
                               const bmd::BmdModel& model, const std::filesystem::path& folder,
                               const StaticModelOptions& options) {
  StaticModel out;
  std::vector<glm::mat4> bones;
  bmd::bone_matrices_into(bones, model, options.action, options.frame);
  // Sized to all meshes up front so that indices match the model's. With three meshes and the
  // middle one hidden, there are two entities but three slots, and slot 1 is empty.
  out.meshes.assign(model.meshes.size(), std::nullopt);
  for (std::size_t m = 0; m < model.meshes.size(); ++m) {
    const bmd::BmdMesh& mesh = model.meshes[m];
    // A mesh can be hidden by its own flag or by a marker in its texture name; either is enough.
    if (mesh.hidden || texture_name_flags(mesh.texture_name).hidden) continue;
    StandardMaterialHandle material = model_texture_material(ctx, texture_path_for_model(folder, mesh.texture_name));
    MeshHandle handle = ctx.meshes.add(write_mesh_vertices(bmd::pose_mesh_vertices(mesh, bones)));
    auto spawned =
        commands.spawn(engine::Mesh3d{handle}, OwnMaterial{std::move(material)}, engine::Transform{}, engine::ChildOf{parent});
    // Set on each mesh entity itself, not on the parent.
    if (options.layers) spawned.insert(*options.layers);
    out.entities.push_back(spawned.id());
    out.meshes[m] = std::move(handle);
  }
  return out;
}

}  // namespace orv::assets
