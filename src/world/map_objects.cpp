/*
 * Turns a map's list of placed objects into meshes under the map root. Each object takes its
 * type's model from a cache that lives for one build, and has its light, tint and look worked into
 * vertex colours. A marked object becomes an entity of its own with a child per mesh. The vertices
 * of the others are moved into map space and gathered by batch key, and those batches are spawned
 * only once the whole list has been walked. The map builder also uses the posing helpers to
 * measure market pieces.
 */
#include "world/map_objects.hpp"

#include "assets/materials.hpp"
#include "assets/texture_names.hpp"
#include "engine/log/log.hpp"
#include "engine/render/scene/material.hpp"
#include "orv/bmd_files.hpp"
#include "orv/posing.hpp"
#include "orv/skinning.hpp"
#include "paths/folders.hpp"
#include "world/components.hpp"
#include "world/object_classes.hpp"
#include "world/object_shading.hpp"
#include "world/seats.hpp"

#include <algorithm>
#include <unordered_map>

namespace orv::world {

std::optional<PosedModel> posed_object_model(assets::AssetContext& ctx, std::uint32_t folder, std::uint16_t type) {
  const auto file = object_model_file(folder, type);
  if (!file) return std::nullopt;
  orv::bmd::SharedBmd model = orv::bmd::read_bmd(ctx.cache.models, *file);
  if (!model) return std::nullopt;
  PosedModel out{model, orv::bmd::bone_matrices(*model, 0, 0.0f)};
  return out;
}

std::vector<glm::vec3> posed_vertices(const PosedModel& posed) {
  std::vector<glm::vec3> out;
  for (const auto& mesh : posed.model->meshes) {
    const auto p = orv::bmd::pose_mesh_vertices(mesh, posed.bones);
    out.insert(out.end(), p.positions.begin(), p.positions.end());
  }
  return out;
}

namespace {

// A type's drawable meshes, posed once per build.
struct TypeMesh {
  // The mesh's place in the model, kept because the look and texture name rules are asked by it.
  std::size_t index = 0;
  std::string texture_name;
  MeshWords words;
  orv::bmd::PosedMesh posed;
};

// A type whose model does not read is kept as well, with loads false, so its file is not looked
// for again at the next object of that type. frames stays 0 when the model has no actions.
struct TypeModel {
  bool loads = false;
  std::uint32_t frames = 0;
  std::vector<TypeMesh> meshes;
};

// Vertices are already in map space, and there are no normals because the shading is in the
// colours.
struct Batch {
  std::vector<glm::vec3> positions;
  std::vector<glm::vec2> uvs;
  std::vector<glm::vec4> colours;
  std::filesystem::path texture;
};

// The returned reference stays good while later types are added, since an unordered_map does not
// move its elements when it grows. The type alone can be the key because one build uses one
// folder.
const TypeModel& type_model(std::unordered_map<std::uint16_t, TypeModel>& models, assets::AssetContext& ctx,
                            std::uint32_t folder, std::uint16_t type) {
  auto it = models.find(type);
  if (it != models.end()) return it->second;
  TypeModel tm;
  if (auto posed = posed_object_model(ctx, folder, type)) {
    tm.loads = true;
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

}  // namespace

MapObjectsResult build_map_objects(engine::Commands& cmd, assets::AssetContext& ctx, const TerrainMap& map,
                                   std::span<const PlacedObject> objects) {
  MapObjectsResult result;
  const std::uint32_t folder = map.record.folder;
  const std::filesystem::path data = paths::data_dir();
  std::unordered_map<std::uint16_t, TypeModel> models;
  std::unordered_map<BatchKey, Batch> batches;

  for (const PlacedObject& object : objects) {
    const std::uint16_t type = object.kind;
    const TypeModel& model = type_model(models, ctx, folder, type);
    const ObjectClass cls = classify_object(folder, type, ModelFacts{model.loads, model.frames});
    // Each object ends up counted once, as missing, marked or batched, so the three counts add up
    // to the length of the list.
    if (!model.loads) {
      result.missing += 1;
      continue;
    }
    const std::optional<ObjectLook> look = object_look(folder, type);
    const glm::vec3 light =
        object_light(folder, type, terrain_light_at(map, object.position.x, object.position.y), look_light_add(look));
    const glm::vec3 colour = object_colour(light, object_tint(folder, type), seat_spec(folder, type).has_value());
    const glm::quat rotation = placement_rotation(object.angles);
    const std::filesystem::path model_folder = data / object_model_folder(folder, type);
    const bool marked = cls == ObjectClass::marked;

    engine::Entity holder;
    // The holder is spawned before the meshes are chosen, so a marked object whose meshes are all
    // skipped below still has its entity.
    if (marked) {
      MapObject mo{rotation, object.position, glm::vec3(object.scale), object.angles, type,
                   folder == 12 && (type == 9 || type == 10)};
      engine::Transform tf{object.position, rotation, glm::vec3(object.scale)};
      holder = cmd.spawn(tf, engine::Visibility::Inherited, mo, engine::ChildOf{map.root}, MapPart{}).id();
      result.marked += 1;
    } else {
      result.batched += 1;
    }

    for (const TypeMesh& mesh : model.meshes) {
      const auto rule = texture_alpha_rule(look, mesh.index, mesh.words, mesh.texture_name);
      if (!rule || mesh_only_in_copies(look, mesh.index)) continue;
      const std::filesystem::path texture = assets::texture_path_for_model(
          model_folder, mesh_texture_name(folder, type, mesh.index, mesh.texture_name));
      const std::size_t n = mesh.posed.positions.size();
      std::vector<glm::vec4> colours(n);
      for (std::size_t v = 0; v < n; ++v) {
        // A vertex without a normal is shaded as if it faced straight up. The normal is turned by
        // the placement first, so two objects of one type at different angles get different
        // colours.
        const glm::vec3 normal = v < mesh.posed.normals.size() ? mesh.posed.normals[v] : glm::vec3(0, 0, 1);
        const float shade = object_vertex_shade(rotation * normal, object.scale);
        colours[v] = glm::vec4(object_vertex_colour(colour, *rule, look_light_factor(look), shade), 1.0f);
      }
      if (marked) {
        // Positions stay in model space here: the holder's transform places them, and the child's
        // identity transform keeps scale and rotation from being applied twice.
        engine::Mesh m;
        m.positions = mesh.posed.positions;
        m.normals = mesh.posed.normals;
        m.uv0 = mesh.posed.uvs;
        m.colors = std::move(colours);
        const auto material = rule->flat ? assets::texture_material(ctx, texture, assets::TextureSampling::Own)
                                         : assets::material_kind_for_texture(ctx, texture);
        cmd.spawn(engine::Mesh3d{ctx.meshes.add(std::move(m))},
                  engine::MeshMaterial3d<engine::StandardMaterial>{material}, engine::Transform{},
                  engine::ChildOf{holder});
        continue;
      }
      BatchKey key = batch_key(texture.string(), is_roof_object(folder, type), *rule, look, type, object.position,
                               object.angles.z);
      Batch& batch = batches[key];
      // The path is kept beside the geometry because the material is made only after the last
      // object.
      if (batch.texture.empty()) batch.texture = texture;
      batch.positions.reserve(batch.positions.size() + n);
      for (std::size_t v = 0; v < n; ++v) {
        // Scale, then rotate, then move: vertex (1, 0, 0) at scale 2, turned 90 degrees about z
        // and placed at (10, 20, 0), lands on (10, 22, 0).
        batch.positions.push_back(rotation * (mesh.posed.positions[v] * object.scale) + object.position);
        batch.uvs.push_back(v < mesh.posed.uvs.size() ? mesh.posed.uvs[v] : glm::vec2(0.0f));
        batch.colours.push_back(colours[v]);
      }
    }
  }

  // The spawned transform is the identity because the vertices already hold their map positions.
  // The map has no fixed order, so nothing may rely on the order in which the batches are spawned.
  for (auto& [key, batch] : batches) {
    if (batch.positions.empty()) continue;
    engine::Mesh m;
    m.positions = std::move(batch.positions);
    m.uv0 = std::move(batch.uvs);
    m.colors = std::move(batch.colours);
    const auto material = key.as_is ? assets::texture_material(ctx, batch.texture, assets::TextureSampling::Own)
                                    : assets::material_kind_for_texture(ctx, batch.texture);
    cmd.spawn(engine::Mesh3d{ctx.meshes.add(std::move(m))},
              engine::MeshMaterial3d<engine::StandardMaterial>{material}, engine::Transform{},
              engine::ChildOf{map.root}, MapPart{});
    result.batches += 1;
  }
  ORV_LOG(info, "orv_client::world", "world: {} map objects in {} static batches, {} marked, {} without a model",
          result.batched, result.batches, result.marked, result.missing);
  return result;
}

}  // namespace orv::world
