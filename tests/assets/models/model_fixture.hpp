#pragma once
// Small BMD models built in memory: bones with one key per action, square meshes on a bone, and a
// world with the asset stores for the model builders and systems.
#include "assets/asset_fixture.hpp"
#include "engine/core/world.hpp"
#include "engine/render/scene/mesh.hpp"
#include "orv/models/bmd_model.hpp"

#include <glm/gtc/quaternion.hpp>

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace assets_test {

namespace bmd = orv::bmd;

// One key per action for each bone.
struct TestBone {
  std::int16_t parent = -1;
  std::vector<bmd::BoneKey> keys;  // one per action
};

// A square of side 2 in the xy plane around `centre`, on one bone, normal +z: two triangles.
inline bmd::BmdMesh square_mesh(std::string texture, std::uint16_t bone = 0, glm::vec3 centre = glm::vec3(0.0f),
                                float side = 2.0f) {
  bmd::BmdMesh m;
  const float h = side / 2;
  const glm::vec3 corners[] = {{-h, -h, 0}, {h, -h, 0}, {h, h, 0}, {-h, h, 0}};
  for (const glm::vec3& c : corners) m.vertices.push_back({bone, centre + c});
  m.normals.push_back({bone, glm::vec3(0, 0, 1)});
  m.uvs = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  const std::uint16_t order[] = {0, 1, 2, 0, 2, 3};
  for (std::uint16_t v : order) m.corners.push_back({v, 0, v});
  m.texture_name = std::move(texture);
  m.corner_max = {3, 0, 3};
  return m;
}

// A strip of `triangles` triangles (each its own three vertices), for corner-count thresholds.
inline bmd::BmdMesh strip_mesh(std::string texture, std::size_t triangles) {
  bmd::BmdMesh m;
  for (std::size_t t = 0; t < triangles; ++t) {
    const float x = static_cast<float>(t);
    for (glm::vec3 p : {glm::vec3(x, 0, 0), glm::vec3(x + 1, 0, 0), glm::vec3(x, 1, 0)}) {
      m.vertices.push_back({0, p});
      m.uvs.emplace_back(p.x, p.y);
      const auto i = static_cast<std::uint16_t>(m.vertices.size() - 1);
      m.corners.push_back({i, 0, i});
    }
  }
  m.normals.push_back({0, glm::vec3(0, 0, 1)});
  m.texture_name = std::move(texture);
  return m;
}

inline bmd::SharedBmd make_model(std::vector<TestBone> bones, std::vector<bmd::BmdMesh> meshes,
                                 std::uint32_t actions = 1) {
  auto model = std::make_shared<bmd::BmdModel>();
  for (std::uint32_t a = 0; a < actions; ++a) model->actions.push_back({1, false, a});
  for (TestBone& b : bones) {
    bmd::BmdBone bone;
    bone.parent = b.parent;
    bone.keys = b.keys;
    bone.keys.resize(actions);
    model->bones.emplace_back(std::move(bone));
  }
  model->meshes = std::move(meshes);
  return model;
}

inline bmd::BoneKey key(glm::vec3 position, glm::quat rotation = glm::quat(1, 0, 0, 0)) { return {position, rotation}; }

inline glm::quat turn_z(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1)); }

// An AssetFiles folder plus a world holding the same kind of stores for systems.
class ModelWorld : public AssetFiles {
 protected:
  engine::Commands commands() { return w.commands(); }
  void flush() { w.flush(); }
  engine::World w;
};

// A mesh as drawn: an indexed mesh's lists expanded to one entry per triangle corner (an index
// past a list gives a default entry, so the comparison fails instead of the test).
inline engine::Mesh drawn_corners(const engine::Mesh& m) {
  if (!m.is_indexed()) return m;
  engine::Mesh out;
  out.constants = m.constants;
  auto expand = [&](const auto& list, auto& to) {
    if (list.empty()) return;
    for (const std::uint32_t i : m.index_list()) to.push_back(i < list.size() ? list[i] : typename std::decay_t<decltype(list)>::value_type{});
  };
  expand(m.positions, out.positions);
  expand(m.normals, out.normals);
  expand(m.colors, out.colors);
  expand(m.uv0, out.uv0);
  expand(m.uv1, out.uv1);
  return out;
}

}  // namespace assets_test
