/*
 * Turns the placed objects of a map into entities, sharing geometry and materials where it can.
 * build_map_objects classifies each object and sends it through Pass: still objects are baked into
 * batches in map space, marked ones keep a holder with child meshes, and animated ones join sets
 * that share posed meshes. Pass holds the caches and lists that the objects fill together, and the
 * batches and sets are spawned after the last object. The shine materials must exist before the
 * build, and spawn_sheen runs after it, because it draws the chrome and fire geometry gathered in
 * the result.
 */
#include "world/objects/map_objects.hpp"

#include "assets/items/item_look_builder.hpp"
#include "assets/items/item_looks.hpp"
#include "assets/shading/materials.hpp"
#include "assets/shading/texture_names.hpp"
#include "engine/log/log.hpp"
#include "engine/render/scene/material.hpp"
#include "orv/models/bmd_files.hpp"
#include "orv/models/posing.hpp"
#include "orv/models/skinning.hpp"
#include "paths/folders.hpp"
#include "shell/text.hpp"
#include "world/log_target.hpp"
#include "world/objects/fire_markers.hpp"
#include "world/objects/market.hpp"
#include "world/objects/object_classes.hpp"
#include "world/objects/object_shading.hpp"
#include "world/objects/seats.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <tuple>
#include <unordered_map>

namespace orv::world {

// Poses the model with action 0 at frame 0. A type without a file and a file that can't be read
// both give nothing, so callers can't tell the two apart.
std::optional<PosedModel> posed_object_model(assets::AssetContext& ctx, std::uint32_t folder, std::uint16_t type) {
  const auto file = object_model_file(folder, type);
  if (!file) return std::nullopt;
  orv::bmd::SharedBmd model = orv::bmd::read_bmd(ctx.cache.models, *file);
  if (!model) return std::nullopt;
  PosedModel out{model, orv::bmd::bone_matrices(*model, 0, 0.0f)};
  return out;
}

// Joins the vertices of the meshes in model order, still in model space: the object's own
// rotation, scale and position are not applied.
std::vector<glm::vec3> posed_vertices(const PosedModel& posed) {
  std::vector<glm::vec3> out;
  for (const auto& mesh : posed.model->meshes) {
    const auto p = orv::bmd::pose_mesh_vertices(mesh, posed.bones);
    out.insert(out.end(), p.positions.begin(), p.positions.end());
  }
  return out;
}

// Tiles are 100 units wide and the division rounds toward zero, so 250 gives 2 and both 50 and -50
// give 0. Casting NaN or a value outside the integer range would be undefined behaviour, hence the
// tests first; as a float, 2147483647 is 2 to the power 31, so >= catches the first value that
// doesn't fit.
std::int32_t truncated_tile(float world) {
  const float t = world / 100.0f;
  if (std::isnan(t)) return 0;
  if (t >= 2147483647.0f) return std::numeric_limits<std::int32_t>::max();
  if (t <= -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(t);
}

// Rounds each channel to sixteenths so that objects in nearly equal light can share a material:
// 0.5 gives 8, 1 and above give 16, negative values and NaN give 0.
glm::u8vec3 light_level(glm::vec3 colour) {
  glm::u8vec3 out;
  for (int c = 0; c < 3; ++c) {
    const float v = std::round(std::min(colour[c], 1.0f) * 16.0f);
    out[c] = static_cast<std::uint8_t>(std::clamp(std::isnan(v) ? 0.0f : v, 0.0f, 255.0f));
  }
  return out;
}

// Folder 31 type 19 counts here but is absent from is_chrome_mesh: its chrome layers are added in
// make_set_records instead. Both lists have to be kept in step when a type is added.
bool map_has_chrome(std::uint32_t folder, std::span<const PlacedObject> objects) {
  for (const PlacedObject& o : objects) {
    if ((folder == 9 && o.kind == 81) || (folder == 25 && o.kind == 34) || (folder == 39 && (o.kind == 8 || o.kind == 10)) ||
        (folder == 31 && o.kind == 19))
      return true;
  }
  return false;
}

ShineMaterials make_shine_materials(assets::AssetContext& ctx, std::uint32_t folder,
                                    std::span<const PlacedObject> objects) {
  ShineMaterials out;
  const bool fire = folder == 5;
  // Without fire or chrome in the map the handles stay empty, and the later code tests them before
  // use.
  if (!fire && !map_has_chrome(folder, objects)) return out;
  const auto source =
      assets::texture_material(ctx, paths::data_dir() / "Effect" / "Chrome01.OZJ", orv::TextureSampling::LinearRepeat);
  engine::StandardMaterial m;
  // If the source material is not there, the layer is still made, just without a texture.
  if (const engine::StandardMaterial* s = ctx.materials.get(source)) m.base_color_texture = s->base_color_texture;
  m.unlit = true;
  if (fire) {
    m.alpha_mode = engine::AlphaMode::Opaque;
    m.depth_bias = -20.0f;
    out.fire = ctx.materials.add(std::move(m));
    return out;
  }
  m.alpha_mode = engine::AlphaMode::Add;
  m.cull_mode = std::nullopt;
  m.double_sided = true;
  m.depth_bias = 3.0f;
  // Two assets with equal content, so a change to one leaves the other alone; a set mesh picks
  // between them by its chrome choice.
  out.chrome = ctx.materials.add(m);
  out.chrome2 = ctx.materials.add(std::move(m));
  return out;
}

// The mesh index matters as well as the type: one mesh of the model gets the chrome copy, the
// others stay plain.
bool is_chrome_mesh(std::uint32_t folder, std::uint16_t type, std::size_t mesh) {
  return (folder == 9 && type == 81 && mesh == 0) || (folder == 25 && type == 34 && mesh == 1) ||
         (folder == 39 && type == 8 && mesh == 1) || (folder == 39 && type == 10 && mesh == 2);
}

bool is_glazed_type(std::uint32_t folder, std::uint16_t type) {
  static const std::set<std::uint16_t> kExcluded{2, 4, 12, 14, 15, 18, 20, 21, 27, 29, 30, 31, 32, 41, 43, 52, 54, 55};
  return folder == 25 && type < 67 && !kExcluded.contains(type);
}

bool is_fire_layer_type(std::uint32_t folder, std::uint16_t type) {
  return folder == 5 && (type == 3 || type == 4 || type == 19 || type == 20);
}

// The scale goes into the coordinates, so a larger object shows more of the texture: a normal
// along z gives (0.5, 0) at scale 1 and (1, 0) at scale 2.
glm::vec2 chrome_uv(glm::vec3 t, float k) { return {0.5f * k * t.z, 0.5f * k * t.y}; }

// Red reaches its limit at a shade of 1, green at 5 and blue at 10, so brighter spots move from
// red toward yellow: a shade of 2 gives (1, 0.4, 0.2).
glm::vec4 fire_layer_colour(float s) {
  return {std::min(1.0f, s), std::min(1.0f, 0.2f * s), std::min(1.0f, 0.1f * s), 1.0f};
}

namespace {

// A mesh of a type in its still pose, kept so that later objects of the type need no new posing.
// The index is the mesh's place in the model, which the per-mesh rules go by.
struct TypeMesh {
  std::size_t index = 0;
  std::string texture_name;
  MeshWords words;
  orv::bmd::PosedMesh posed;
};

// What the objects of one type share. A type whose model fails to load keeps an entry too, with
// loads false and no meshes, so the file is not tried again for the next object.
struct TypeModel {
  bool loads = false;
  std::uint32_t frames = 0;
  orv::bmd::SharedBmd model;
  std::vector<glm::mat4> bones;
  std::vector<TypeMesh> meshes;
};

// Geometry of many objects under one key. Positions and normals are already turned, scaled and
// moved into map space, so the entity that draws it needs no placement of its own.
struct Batch {
  std::vector<glm::vec3> positions;
  std::vector<glm::vec3> normals;
  std::vector<glm::vec2> uvs;
  std::vector<glm::vec4> colours;
  std::filesystem::path texture;
  std::uint16_t type = 0;
};

bool has_ozt_extension(const std::filesystem::path& path) {
  return shell::equals_ascii_ignoring_case(path.extension().string(), ".ozt");
}

// A mesh may carry fewer normals than positions; the missing ones point up along z instead of
// being read past the end.
glm::vec3 safe_normal(const orv::bmd::PosedMesh& m, std::size_t v) {
  return v < m.normals.size() ? m.normals[v] : glm::vec3(0.0f, 0.0f, 1.0f);
}
glm::vec2 safe_uv(const orv::bmd::PosedMesh& m, std::size_t v) {
  return v < m.uvs.size() ? m.uvs[v] : glm::vec2(0.0f);
}

// The negated test also catches NaN, and an infinite length is refused too; either would otherwise
// spread through the mesh's normals.
glm::vec3 normalised_or_zero(glm::vec3 v) {
  const float len = glm::length(v);
  if (!(len > 0.0f) || !std::isfinite(len)) return glm::vec3(0.0f);
  return v / len;
}

MovingLook look_entry(const ObjectLook& look, const MaterialHandle& material, bool pulses, glm::vec3 base,
                      std::uint8_t variant, std::uint16_t type) {
  MovingLook e;
  e.kind = look.kind;
  e.period_ms = look.period_ms;
  e.u_speed = look.u_speed;
  e.v_speed = look.v_speed;
  e.material = material;
  // Without a pulse the entry keeps the defaults of its pulse fields, while the texture slide
  // still applies.
  if (pulses) {
    e.pulse = static_cast<std::int32_t>(look.pulse);
    e.p1 = look.p1;
    e.p2 = look.p2;
    e.p3 = look.p3;
    e.p4 = look.p4;
  }
  e.base = base;
  // Each variant stands in the middle of its own 45-degree slot: variant 0 gives 22.5 degrees,
  // variant 3 gives 157.5.
  e.phase_degrees = (static_cast<float>(variant) + 0.5f) * 45.0f;
  // Multiplying the type by a large odd number spreads neighbouring types apart, so equal variants
  // of two types get different seeds.
  e.seed = static_cast<std::uint32_t>(variant) ^ (static_cast<std::uint32_t>(type) * 0x9E3779B1u);
  e.curtain = look.curtain;
  return e;
}

// The two kinds of material need different components, so the variant is unpacked here; std::get
// would throw if a third kind were added without a branch for it.
void insert_material(engine::EntityCommands& e, const assets::MaterialVariant& material) {
  if (const auto* standard = std::get_if<assets::StandardMaterialHandle>(&material)) {
    e.insert(engine::MeshMaterial3d<engine::StandardMaterial>{*standard});
  } else {
    e.insert(engine::MeshMaterial3d<assets::AlphaTestMaterial>{std::get<engine::Handle<assets::AlphaTestMaterial>>(material)});
  }
}

// Moving looks and roofs need a material of their own, as changing a shared one would show on
// everything else that uses it. If the source isn't there, its handle is returned and nothing is
// copied.
MaterialHandle copy_material(assets::AssetContext& ctx, const MaterialHandle& source) {
  const engine::StandardMaterial* m = ctx.materials.get(source);
  return m ? ctx.materials.add(engine::StandardMaterial(*m)) : source;
}

engine::Mesh mesh_of(std::vector<glm::vec3> positions, std::vector<glm::vec3> normals, std::vector<glm::vec2> uvs,
                     std::vector<glm::vec4> colours) {
  engine::Mesh m;
  m.positions = std::move(positions);
  m.normals = std::move(normals);
  m.uv0 = std::move(uvs);
  m.colors = std::move(colours);
  return m;
}

// A shared set being gathered: its key, its records and the objects that joined it.
struct PendingSet {
  // The turn and scale are kept for the count in the final log line; they take no part in choosing
  // the set.
  SharedAnim anim;
  std::uint16_t type = 0;
  glm::ivec3 turn_scale{0};
  float rounded_scale = 1.0f;
};

// The per-build state of the object pass.
struct Pass {
  // Lives for one build and holds references, so the command buffer, asset context, map and shine
  // materials must outlive it.
  engine::Commands& cmd;
  assets::AssetContext& ctx;
  const TerrainMap& map;
  const ShineMaterials& shine;
  std::uint32_t folder;
  std::filesystem::path data = paths::data_dir();
  std::unordered_map<std::uint16_t, TypeModel> models;
  // The key is texture, flat or not, packed light level, moving or not, type and look variant; two
  // lit meshes with equal keys share one material.
  std::map<std::tuple<std::string, bool, std::uint32_t, bool, std::uint16_t, std::uint8_t>, MaterialHandle> lit_cache;
  std::map<std::uint32_t, MaterialHandle> chrome_tints;
  std::unordered_map<BatchKey, Batch> batches;
  // The batches sit in an unordered map, so this list of keys in order of first use makes the
  // spawn order follow the object list.
  std::vector<BatchKey> batch_order;
  std::vector<PendingSet> sets;
  std::unordered_map<SharedSetKey, std::size_t> set_index;
  MovingLooks looks;
  RelitObjects relit;
  MapObjectsResult result;

  // Loads a type on first use. The returned reference stays valid while further types are added,
  // because an unordered_map does not move its elements when it grows.
  const TypeModel& type_model(std::uint16_t type) {
    auto it = models.find(type);
    if (it != models.end()) return it->second;
    TypeModel tm;
    if (auto posed = posed_object_model(ctx, folder, type)) {
      tm.loads = true;
      tm.model = posed->model;
      tm.bones = posed->bones;
      // A model without actions keeps a frame count of 0, which the classification then sees.
      if (!posed->model->actions.empty()) {
        const auto& a = posed->model->actions.front();
        tm.frames = shown_frames(a.key_count, a.lock_positions);
      }
      for (std::size_t i = 0; i < posed->model->meshes.size(); ++i) {
        const auto& mesh = posed->model->meshes[i];
        tm.meshes.push_back(TypeMesh{i, mesh.texture_name, MeshWords{1, mesh.texture_number},
                                     orv::bmd::pose_mesh_vertices(mesh, posed->bones)});
      }
    }
    return models.emplace(type, std::move(tm)).first->second;
  }

  std::filesystem::path texture_of(std::uint16_t type, const TypeMesh& mesh) {
    return assets::texture_path_for_model(data / object_model_folder(folder, type),
                                          mesh_texture_name(folder, type, mesh.index, mesh.texture_name));
  }

  MaterialHandle base_material(const std::filesystem::path& texture, bool flat) {
    return flat ? assets::texture_material(ctx, texture, orv::TextureSampling::Own)
                : assets::material_kind_for_texture(ctx, texture);
  }

  // The holder carries the placement and the item's parts are built beneath it, lit by the terrain
  // at the object's position. The rotation is passed along as well as set on the holder.
  void display_item(const PlacedObject& o, const DisplayItem& item, const TypeModel& model) {
    const glm::quat rotation = placement_rotation(o.angles);
    const engine::Entity holder = cmd.spawn(engine::Transform{o.position, rotation, glm::vec3(o.scale)},
                                            engine::Visibility::Inherited, engine::ChildOf{map.root}, MapPart{})
                                      .id();
    const glm::vec3 light = terrain_light_at(map, o.position.x, o.position.y);
    assets::build_item_look(ctx, cmd, holder, *model.model, data / "Item", model.bones,
                            assets::item_look_spec(item.group, item.index, item.level, false, false),
                            orv::Rgb{light.r, light.g, light.b}, rotation);
    result.display_items += 1;
  }

  // Most of the placement is left out on purpose of the fire entity: it takes the position, lifted
  // along z by an amount that does not grow with the object's scale, and passes the scale on as
  // data.
  void fire_point(const PlacedObject& o) {
    const auto fp = fire_point_for(folder, o.kind);
    if (!fp) return;
    auto e = cmd.spawn(engine::Transform::from_translation(o.position + glm::vec3(0.0f, 0.0f, fp->raise)),
                       engine::Visibility::Inherited, engine::ChildOf{map.root}, MapPart{});
    if (fp->kind == FireKind::pyre) e.insert(fire::Pyre{fp->strength, o.scale, false});
    else e.insert(fire::Brazier{o.scale, false});
  }

  // Handles marked and still objects alike. Marked ones get a holder and a child per mesh in model
  // space; the others are baked into map space and end in a shared batch or, in flickering light,
  // in a mesh of their own. Light, tint and rotation are worked out once for both.
  void single_object(const PlacedObject& o, const TypeModel& model, bool marked) {
    const std::uint16_t type = o.kind;
    const std::optional<ObjectLook> look = object_look(folder, type);
    const float add = look_light_add(look);
    const glm::vec3 light = object_light(folder, type, terrain_light_at(map, o.position.x, o.position.y), add);
    const glm::vec3 tint = object_tint(folder, type);
    const glm::vec3 colour = object_colour(light, tint, seat_spec(folder, type).has_value());
    const glm::quat rotation = placement_rotation(o.angles);
    const bool roof = is_roof_object(folder, type);
    fire_point(o);

    engine::Entity holder;
    if (marked) {
      MapObject mo{rotation, o.position, glm::vec3(o.scale), o.angles, type, folder == 12 && (type == 9 || type == 10)};
      holder = cmd.spawn(engine::Transform{o.position, rotation, glm::vec3(o.scale)}, engine::Visibility::Inherited, mo,
                         engine::ChildOf{map.root}, MapPart{})
                   .id();
      result.marked += 1;
    }
    std::optional<glm::vec3> swing;
    // Marked objects and roofs never ask for a swing, so their meshes stay out of the relit groups
    // below.
    if (!marked && !roof) swing = flicker_swing(map.flickers, o.position);
    std::map<std::string, MergedGeometry> relit_groups;
    std::vector<std::uint8_t> relit_indexes;

    for (const TypeMesh& mesh : model.meshes) {
      const auto rule = texture_alpha_rule(look, mesh.index, mesh.words, mesh.texture_name);
      // A mesh without a rule is left out altogether, its chrome and fire copies included.
      if (!rule) continue;
      const std::filesystem::path texture = texture_of(type, mesh);
      const orv::bmd::PosedMesh& p = mesh.posed;
      const std::size_t n = p.positions.size();
      if (is_chrome_mesh(folder, type, mesh.index)) {
        const glm::vec4 c(glm::min(colour, glm::vec3(1.0f)), 1.0f);
        for (std::size_t v = 0; v < n; ++v) {
          const glm::vec3 t = rotation * safe_normal(p, v);
          result.chrome.positions.push_back(rotation * (p.positions[v] * o.scale) + o.position);
          // The coordinates below use the normal with the scale still in it, whereas the stored
          // normal is brought back to unit length.
          result.chrome.normals.push_back(normalised_or_zero(t * o.scale));
          result.chrome.uvs.push_back(chrome_uv(t, o.scale));
          result.chrome.colours.push_back(c);
        }
      }
      if (is_fire_layer_type(folder, type) && has_ozt_extension(texture) && !rule->flat && n > 0) {
        for (std::size_t v = 0; v < n; ++v) {
          const glm::vec3 t = rotation * safe_normal(p, v);
          result.fire.positions.push_back(rotation * (p.positions[v] * o.scale) + o.position);
          result.fire.normals.push_back(t);
          result.fire.uvs.push_back(safe_uv(p, v));
          result.fire.colours.push_back(fire_layer_colour(object_vertex_shade(t, o.scale)));
        }
      }
      // Must stay below the chrome and fire blocks: such a mesh is seen through its copies alone,
      // and skipping it earlier would lose them.
      if (mesh_only_in_copies(look, mesh.index)) continue;
      const bool moving = takes_moving_look(look, *rule);
      // Collects the meshes whose colours depend on the light around them. Flat, unshaded and
      // moving ones and roofs are left out, so they are not recoloured later.
      if (!rule->flat && !rule->unshaded && !moving && !roof) relit_indexes.push_back(static_cast<std::uint8_t>(mesh.index));

      std::vector<glm::vec4> colours(n);
      for (std::size_t v = 0; v < n; ++v) {
        const glm::vec3 t = rotation * safe_normal(p, v);
        const float shade = object_vertex_shade(t, o.scale);
        // These types read the terrain light under each vertex, so a large object can cross from
        // light to shadow; the others take one light from the object's position.
        if (lit_by_ground_per_vertex(type) && !rule->flat && !rule->unshaded) {
          const glm::vec3 w = rotation * (p.positions[v] * o.scale) + o.position;
          colours[v] = glm::vec4(ground_lit_vertex_colour(terrain_light_at(map, w.x, w.y), add, tint, shade), 1.0f);
        } else {
          colours[v] = glm::vec4(object_vertex_colour(colour, *rule, look_light_factor(look), shade), 1.0f);
        }
      }
      // The mesh keeps its model-space vertices because the holder's transform places it; baking
      // the placement in as below would apply it twice. The colours are already shaded for the
      // object's rotation.
      if (marked) {
        MaterialHandle material = base_material(texture, rule->flat);
        if (moving) {
          material = copy_material(ctx, material);
          looks.entries.push_back(look_entry(*look, material, rule->flat && look->pulse != Pulse::steady,
                                             glm::vec3(1.0f), look_variant(*look, o.position, o.angles.z), type));
        }
        cmd.spawn(engine::Mesh3d{ctx.meshes.add(mesh_of(p.positions, p.normals, p.uvs, std::move(colours)))},
                  engine::MeshMaterial3d<engine::StandardMaterial>{material}, engine::Transform{},
                  engine::ChildOf{holder});
        continue;
      }
      if (swing && !rule->flat && !rule->unshaded && !moving) {
        // Grouped by texture within this one object, so two meshes with the same texture become
        // one entity, and its colours can change without touching a batch shared with other
        // objects.
        MergedGeometry& g = relit_groups[texture.string()];
        for (std::size_t v = 0; v < n; ++v) {
          g.positions.push_back(rotation * (p.positions[v] * o.scale) + o.position);
          g.normals.push_back(rotation * safe_normal(p, v));
          g.uvs.push_back(safe_uv(p, v));
          g.colours.push_back(colours[v]);
        }
        continue;
      }
      const BatchKey key = batch_key(texture.string(), roof, *rule, look, type, o.position, o.angles.z);
      auto [it, added] = batches.try_emplace(key);
      if (added) batch_order.push_back(key);
      Batch& batch = it->second;
      // An empty path marks a batch that was just created; the first mesh to arrive names its
      // texture and type.
      if (batch.texture.empty()) {
        batch.texture = texture;
        batch.type = type;
      }
      const bool glazed = is_glazed_type(folder, type) && !rule->flat && !rule->unshaded;
      for (std::size_t v = 0; v < n; ++v) {
        const glm::vec3 w = rotation * (p.positions[v] * o.scale) + o.position;
        const glm::vec3 t = rotation * safe_normal(p, v);
        batch.positions.push_back(w);
        batch.normals.push_back(t);
        batch.uvs.push_back(safe_uv(p, v));
        batch.colours.push_back(colours[v]);
        if (glazed) {
          // Shaded at scale 1 and without the object's light or tint, so the glaze is plain grey
          // and does not vary with the object's size.
          const float s = object_vertex_shade(t, 1.0f);
          result.glaze.positions.push_back(w);
          result.glaze.normals.push_back(t);
          result.glaze.uvs.push_back(safe_uv(p, v));
          result.glaze.colours.emplace_back(s, s, s, 1.0f);
        }
      }
    }

    if (marked) return;
    const glm::vec3 baked = swing ? light + *swing : light;
    // Types with fixed light are left out, and so are objects where no mesh passed the test above.
    if (!relit_indexes.empty() && !fixed_light(folder, type)) {
      const auto index = static_cast<std::uint32_t>(relit.objects.size());
      relit.objects.push_back(RelitObject{rotation, relit_indexes, o.position, o.scale, baked, add, type});
      // Filed by tile so that the objects near a place can be found without going through the
      // whole list: x = 1250 goes under tile 12.
      relit.by_tile[{truncated_tile(o.position.x), truncated_tile(o.position.y)}].push_back(index);
      if (!relit.meshes.contains(type)) {
        std::vector<RelitMesh>& records = relit.meshes[type];
        // All meshes are recorded, even those that are not relit, so that a mesh index from
        // relit_indexes finds its record at the same place.
        for (const TypeMesh& mesh : model.meshes) {
          records.push_back(RelitMesh{mesh.posed.positions, mesh.posed.normals, mesh.posed.uvs, texture_of(type, mesh).string()});
        }
      }
    }
    for (auto& [path, g] : relit_groups) {
      const MaterialHandle source = assets::material_kind_for_texture(ctx, path);
      const auto material = assets::material_variant(ctx, source, true);
      // The component should hold the material the entity draws with; when that is an alpha-test
      // material, which has another handle type, the source material stands in.
      const MaterialHandle held =
          std::holds_alternative<assets::StandardMaterialHandle>(material) ? std::get<assets::StandardMaterialHandle>(material) : source;
      auto e = cmd.spawn(engine::Mesh3d{ctx.meshes.add(mesh_of(std::move(g.positions), std::move(g.normals),
                                                               std::move(g.uvs), std::move(g.colours)))},
                         Relit{held, glm::vec2(o.position), baked / tint, add}, engine::ChildOf{map.root}, MapPart{});
      insert_material(e, material);
      result.relit += 1;
    }
  }

  // The set mesh records of a new set: (mesh, kind, chrome choice, colour per vertex, uvs).
  void make_set_records(PendingSet& set, const TypeModel& model, const std::optional<ObjectLook>& look, glm::vec3 ratio,
                        std::uint8_t phase, std::vector<std::pair<MeshHandle, MeshHandle>>& far_near) {
    const std::uint16_t type = set.type;
    // Taking the first action needs a model that has one, so this must not be called for a model
    // without actions.
    const auto& a = model.model->actions.front();
    // The phase picks the starting frame, so sets of one type with different phases do not move in
    // step.
    const float offset = shared_frame_offset(a.key_count, a.lock_positions, phase);
    const std::vector<glm::mat4> bones = orv::bmd::bone_matrices(*model.model, 0, offset);
    set.anim.frame_offset = offset;
    set.anim.frame = offset;
    for (const TypeMesh& mesh : model.meshes) {
      const auto rule = texture_alpha_rule(look, mesh.index, mesh.words, mesh.texture_name);
      if (!rule) continue;
      const orv::bmd::PosedMesh posed = orv::bmd::pose_mesh_vertices(model.model->meshes[mesh.index], bones);
      const std::filesystem::path texture = texture_of(type, mesh);
      struct Want {
        SetMeshKind kind;
        std::uint8_t choice;
        glm::vec3 colour;
      };
      // One posed mesh can be drawn in several layers. A plain mesh gives one record; a mesh of
      // folder 31 type 19 that is also drawn itself gives three: the lit mesh and two chrome
      // layers.
      std::vector<Want> wants;
      if (!mesh_only_in_copies(look, mesh.index)) {
        wants.push_back({rule->flat || rule->unshaded ? SetMeshKind::white : SetMeshKind::shaded, 0, glm::vec3(1.0f)});
      }
      if (is_fire_layer_type(folder, type) && has_ozt_extension(texture) && !rule->flat)
        wants.push_back({SetMeshKind::fire, 0, glm::vec3(1.0f)});
      if (is_chrome_mesh(folder, type, mesh.index)) wants.push_back({SetMeshKind::chrome_tinted, 0, glm::vec3(1.0f)});
      if (folder == 31 && type == 19) {
        wants.push_back({SetMeshKind::chrome, 0, glm::vec3(0.3f)});
        wants.push_back({SetMeshKind::chrome, 1, glm::vec3(0.2f, 0.2f, 0.5f)});
      }
      for (const Want& w : wants) {
        const std::size_t n = posed.positions.size();
        std::vector<glm::vec4> colours(n);
        std::vector<glm::vec2> uvs(n);
        for (std::size_t v = 0; v < n; ++v) {
          const glm::vec3 nn = safe_normal(posed, v);
          // The normal is not turned by any object's rotation. The set's light vector was built
          // from the angles and the rounded scale instead, which lets objects in different places
          // share the same shaded mesh.
          const float s = set_vertex_shade(nn, set.anim.light);
          uvs[v] = safe_uv(posed, v);
          switch (w.kind) {
            case SetMeshKind::white: colours[v] = glm::vec4(1.0f); break;
            case SetMeshKind::shaded: colours[v] = glm::vec4(shade_capped(s, ratio), 1.0f); break;
            case SetMeshKind::fire: colours[v] = fire_layer_colour(s); break;
            case SetMeshKind::chrome_tinted:
              colours[v] = glm::vec4(1.0f);
              uvs[v] = glm::vec2(0.5f * nn.z, 0.5f * nn.y);
              break;
            case SetMeshKind::chrome:
              colours[v] = glm::vec4(w.colour, 1.0f);
              // The second chrome layer is shifted so that it does not lie exactly on the first: a
              // normal along z gives (0.5, 0) for choice 0 and (0.7, 0.5) for choice 1.
              uvs[v] = glm::vec2(0.5f * nn.z, 0.5f * nn.y) + (w.choice == 1 ? glm::vec2(0.2f, 0.5f) : glm::vec2(0.0f));
              break;
          }
        }
        engine::Mesh m = mesh_of(posed.positions, posed.normals, std::move(uvs), std::move(colours));
        // Two meshes with the same starting content. The set's record keeps the near one, and the
        // far one is what an object's child is spawned with.
        const MeshHandle near = ctx.meshes.add(engine::Mesh(m));
        const MeshHandle far = ctx.meshes.add(std::move(m));
        set.anim.meshes.push_back(SetMesh{near, mesh.index, w.kind, w.choice, w.colour});
        far_near.emplace_back(far, near);
        // Must be pushed exactly once for each SetMesh, in the same order, or the lookup in
        // shared_object would pair a mesh with another's texture.
        set_records.push_back({texture, *rule});
      }
    }
  }

  struct RecordInfo {
    std::filesystem::path texture;
    TextureRule rule;
  };
  std::vector<RecordInfo> set_records;  // parallel to every set's meshes, appended set after set
  // Where each set's records begin. If set 0 has 3 meshes and set 1 has 2, the starts are 0 and 3,
  // and mesh 1 of set 1 is record 4.
  std::vector<std::size_t> set_first_record;
  std::vector<std::vector<MeshHandle>> set_far;

  // Finds or creates the set for the object's speed, phase, type and light direction, then spawns
  // a holder with a child for each of the set's meshes. Geometry and shading belong to the set;
  // placement and light colour belong to the object.
  void shared_object(const PlacedObject& o, const TypeModel& model, const TypeLights& averages) {
    const std::uint16_t type = o.kind;
    const std::optional<ObjectLook> look = object_look(folder, type);
    const float speed = animation_speed(folder, type, o.scale);
    const std::uint8_t phase = shared_phase(o.position.x, o.position.y);
    // The rounded scale lets objects of nearly the same size share a set; the holder below still
    // uses the exact scale.
    const float rounded_scale = quarter_octave_scale(o.scale);
    const glm::vec3 v = set_light_vector(o.angles, rounded_scale);
    const SharedSetKey key{speed, phase, type, quantised_light(v)};
    auto found = set_index.find(key);
    std::size_t si;
    if (found == set_index.end()) {
      si = sets.size();
      // An index is stored, not a pointer, because the vector of sets moves its elements when it
      // grows.
      set_index.emplace(key, si);
      PendingSet set;
      set.type = type;
      set.anim.model = model.model;
      set.anim.frames_per_second = shared_frames_per_second(speed);
      set.anim.speed_offset = shared_speed_offset(sets.size());
      // The first object's light vector serves the whole set; later ones join if theirs quantises
      // to the same key.
      set.anim.light = v;
      set.anim.sled_dog = folder == 3 && type == 103;
      set.turn_scale = glm::ivec3(static_cast<int>(quarter_turn(o.angles.z)), static_cast<int>(std::lround(rounded_scale * 1000.0f)), 0);
      const auto avg = averages.find(type);
      const glm::vec3 ratio = type_light_ratio(avg == averages.end() ? std::nullopt : std::optional<glm::vec3>(avg->second));
      // Has to be noted before make_set_records runs, since that call appends the new set's
      // records behind this point.
      set_first_record.push_back(set_records.size());
      std::vector<std::pair<MeshHandle, MeshHandle>> far_near;
      make_set_records(set, model, look, ratio, phase, far_near);
      std::vector<MeshHandle> fars;
      for (const auto& [far, near] : far_near) fars.push_back(far);
      set_far.push_back(std::move(fars));
      sets.push_back(std::move(set));
    } else {
      si = found->second;
    }
    PendingSet& set = sets[si];
    // Runs for each object that joins, not just the first, so the set knows all the places where
    // it is shown.
    set.anim.positions.emplace_back(o.position.x, o.position.y);

    const glm::quat rotation = placement_rotation(o.angles);
    auto holder_cmd = cmd.spawn(engine::Transform{o.position, rotation, glm::vec3(o.scale)}, engine::Visibility::Inherited,
                                engine::ChildOf{map.root}, MapPart{});
    if (folder == 40 && type == 0) {
      holder_cmd.insert(MapObject{rotation, o.position, glm::vec3(o.scale), o.angles, type, false});
    }
    const engine::Entity holder = holder_cmd.id();
    const glm::vec3 light = object_light(folder, type, terrain_light_at(map, o.position.x, o.position.y), look_light_add(look));
    const glm::vec3 colour = object_colour(light, object_tint(folder, type), seat_spec(folder, type).has_value());
    const glm::u8vec3 level = light_level(colour);
    const float brightness = look_light_factor(look);

    for (std::size_t r = 0; r < set.anim.meshes.size(); ++r) {
      const SetMesh& rec = set.anim.meshes[r];
      const RecordInfo& info = set_records[set_first_record[si] + r];
      // Carries both mesh handles and the object's position, so the child can be switched between
      // them by distance while its siblings in other places keep theirs.
      const Wake wake{rec.near, set_far[si][r], glm::vec2(o.position)};
      auto child = [&](const assets::MaterialVariant& material) {
        auto e = cmd.spawn(engine::Mesh3d{wake.far}, wake, engine::ChildOf{holder});
        insert_material(e, material);
        return e;
      };
      const std::optional<MaterialHandle>& chosen = rec.chrome_choice == 1 ? shine.chrome2 : shine.chrome;
      // If the chrome material was not made, the mesh falls through to the lit branch at the end
      // and is still drawn; the fire and tinted layers do the same.
      if (rec.kind == SetMeshKind::chrome && chosen) {
        child(*chosen);
        result.chrome_meshes += 1;
        continue;
      }
      if (rec.kind == SetMeshKind::fire && shine.fire) {
        child(*shine.fire);
        result.fire_meshes += 1;
        continue;
      }
      if (rec.kind == SetMeshKind::chrome_tinted && shine.chrome) {
        // Each level is at most 16 and so fits its own byte: (16, 8, 4) packs to 16 + 2048 +
        // 262144 = 264208. Objects with equal levels share one tinted chrome.
        const std::uint32_t packed = level.r | (level.g << 8) | (level.b << 16);
        auto it = chrome_tints.find(packed);
        if (it == chrome_tints.end()) {
          engine::StandardMaterial m;
          if (const engine::StandardMaterial* chrome = ctx.materials.get(*shine.chrome)) m = *chrome;
          const glm::vec3 c = level_colour(level);
          m.base_color = engine::Color::linear_rgba(c.r, c.g, c.b, 1.0f);
          it = chrome_tints.emplace(packed, ctx.materials.add(std::move(m))).first;
        }
        child(it->second);
        result.chrome_meshes += 1;
        continue;
      }
      // A lit mesh.
      const glm::u8vec3 lit = light_level(info.rule.flat ? colour * brightness : colour);
      const bool variant = takes_moving_look(look, info.rule);
      const std::uint8_t variant_byte = variant ? look_variant(*look, o.position, o.angles.z) : 0;
      // Type and variant byte are 0 for materials that don't move, so different types with the
      // same texture and light can share one; moving materials stay apart.
      const auto cache_key = std::make_tuple(info.texture.string(), info.rule.flat,
                                             static_cast<std::uint32_t>(lit.r | (lit.g << 8) | (lit.b << 16)), variant,
                                             variant ? type : std::uint16_t{0}, variant_byte);
      auto it = lit_cache.find(cache_key);
      const bool made = it == lit_cache.end();
      if (made) {
        const MaterialHandle source = base_material(info.texture, info.rule.flat);
        engine::StandardMaterial m;
        if (const engine::StandardMaterial* s = ctx.materials.get(source)) m = *s;
        const glm::vec3 c = level_colour(lit);
        m.base_color = engine::Color::linear_rgba(c.r, c.g, c.b, 1.0f);
        it = lit_cache.emplace(cache_key, ctx.materials.add(std::move(m))).first;
      }
      if (variant) {
        looks.entries.push_back(look_entry(*look, it->second, info.rule.flat && look->pulse != Pulse::steady,
                                           level_colour(lit), variant_byte, type));
      }
      auto e = child(assets::material_variant(ctx, it->second, !variant));
      if (info.rule.flat && look && look->curtain) e.insert(ambience::Curtain{});
    }
    result.animated += 1;
  }
};

}  // namespace

// Runs in two steps: the loop spawns or gathers each object, then the batches and sets go out once
// no more geometry can join them. The average lights are worked out first because a set needs its
// type's average when its first object creates it.
MapObjectsResult build_map_objects(engine::Commands& cmd, assets::AssetContext& ctx, const TerrainMap& map,
                                   std::span<const PlacedObject> objects, const ShineMaterials& shine) {
  Pass pass{cmd, ctx, map, shine, map.record.folder};
  const TypeLights averages = average_type_lights(objects, pass.folder, map.terrain);
  for (const PlacedObject& o : objects) {
    const TypeModel& model = pass.type_model(o.kind);
    const ObjectClass cls = classify_object(pass.folder, o.kind, ModelFacts{model.loads, model.frames});
    if (cls == ObjectClass::display_item) {
      // An object classed as a display item but without an item for its kind falls through and is
      // drawn as an ordinary still object.
      if (auto item = display_item_for(o.kind)) {
        pass.display_item(o, *item, model);
        continue;
      }
    }
    if (cls == ObjectClass::shared_animated) {
      pass.shared_object(o, model, averages);
    } else {
      pass.single_object(o, model, cls == ObjectClass::marked);
    }
  }
  MapObjectsResult& result = pass.result;
  result.objects = objects.size();

  // Static batches, roofs and the batches' moving looks.
  for (const BatchKey& key : pass.batch_order) {
    Batch& batch = pass.batches.at(key);
    auto e = cmd.spawn(engine::Mesh3d{ctx.meshes.add(mesh_of(std::move(batch.positions), std::move(batch.normals),
                                                            std::move(batch.uvs), std::move(batch.colours)))},
                       engine::ChildOf{map.root}, MapPart{});
    MaterialHandle material = pass.base_material(batch.texture, key.as_is);
    // A roof or a moving look changes its material while the map runs, so the batch gets its own
    // copy; other batches keep the shared one.
    if (key.roof || key.look) material = copy_material(ctx, material);
    if (key.roof) {
      const engine::StandardMaterial* m = ctx.materials.get(material);
      // Notes the alpha mode and cutoff that the material starts with, so they remain known after
      // the material is changed.
      Roof roof;
      if (m) {
        roof.alpha_kind = static_cast<std::int32_t>(m->alpha_mode);
        roof.alpha_cutoff = m->alpha_cutoff;
      }
      e.insert(roof);
    }
    if (key.look) {
      if (auto look = object_look(pass.folder, key.type)) {
        // The base colour is white because the light is already in the batch's vertex colours;
        // multiplying it in again would darken the batch.
        pass.looks.entries.push_back(look_entry(*look, material, look->pulse != Pulse::steady && key.as_is,
                                                glm::vec3(1.0f), key.variant, key.type));
      }
    }
    insert_material(e, assets::material_variant(ctx, material, !(key.roof || key.look)));
    result.batches += 1;
  }

  result.sets = pass.sets.size();
  std::set<std::pair<int, int>> turns;
  for (PendingSet& set : pass.sets) {
    // The meshes have to be counted before the set is moved into its entity below.
    result.set_meshes += set.anim.meshes.size();
    turns.insert({set.turn_scale.x, set.turn_scale.y});
    cmd.spawn(std::move(set.anim), MapPart{});
  }
  for (const auto& [_, tint] : pass.chrome_tints) result.chrome_tints.push_back(tint);

  std::size_t models = 0;
  // Types that failed to load sit in the cache without meshes and are not counted.
  for (const auto& [_, m] : pass.models) models += m.meshes.empty() ? 0 : 1;
  ORV_LOG(info, kLog, "{} objects ({} animated, {} relit), {} distinct models, {} textures", result.objects,
          result.animated, result.relit, models, result.batches);
  ORV_LOG(info, kLog,
          "world: {} shared animated sets, {} posed meshes, shaded in {} turns and scales, each posed only near us",
          result.sets, result.set_meshes, turns.size());

  // A set, so that the log names each kind once and in rising order, however many objects share
  // it.
  std::set<std::uint16_t> kinds;
  for (const PlacedObject& o : objects) {
    if (object_look(pass.folder, o.kind)) kinds.insert(o.kind);
  }
  std::string list;
  for (std::uint16_t k : kinds) list += (list.empty() ? "" : ", ") + std::to_string(k);
  ORV_LOG(info, kLog, "world: {} moving looks (blend lights, texture slides), kinds {{{}}}", pass.looks.entries.size(),
          list);
  // Moved out only after the log line above has read the number of entries.
  cmd.insert_resource(std::move(pass.looks));
  cmd.insert_resource(std::move(pass.relit));
  // The result is a member of the pass, so without the move its merged vertex lists would be
  // copied on return.
  return std::move(pass.result);
}

// Spawns the merged layers under the given root and publishes their materials. The geometry is
// copied into the meshes, so the result stays intact for the caller.
void spawn_sheen(engine::Commands& cmd, assets::AssetContext& ctx, engine::Entity root, const ShineMaterials& shine,
                 const MapObjectsResult& result, std::optional<MaterialHandle> glaze) {
  auto merged = [&](const MergedGeometry& g, const MaterialHandle& material) {
    cmd.spawn(engine::Mesh3d{ctx.meshes.add(mesh_of(g.positions, g.normals, g.uvs, g.colours))},
              engine::MeshMaterial3d<engine::StandardMaterial>{material}, engine::ChildOf{root}, MapPart{});
  };
  if (shine.fire) {
    if (!result.fire.empty()) merged(result.fire, *shine.fire);
    ORV_LOG(info, kLog, "world: Hollow Spire's fire layer ({} on animated blocks)", result.fire_meshes);
  }
  // These meshes were already spawned with their sets, so they are just reported; the merged
  // chrome of the other objects is spawned below.
  if (result.chrome_meshes > 0) ORV_LOG(info, kLog, "world: chrome pass over {} animated meshes", result.chrome_meshes);
  if (shine.chrome && !result.chrome.empty()) {
    merged(result.chrome, *shine.chrome);
    ORV_LOG(info, kLog, "world: chrome pass over {} vertices", result.chrome.positions.size());
  }
  SheenMaterials sheen;
  if (shine.chrome) {
    sheen.chrome.push_back(*shine.chrome);
    sheen.chrome.insert(sheen.chrome.end(), result.chrome_tints.begin(), result.chrome_tints.end());
  }
  sheen.glaze = glaze;
  sheen.fire = shine.fire;
  // Inserted even when the map has no shine at all, so readers find the resource with empty
  // handles and not a missing one.
  cmd.insert_resource(std::move(sheen));
}

}  // namespace orv::world
