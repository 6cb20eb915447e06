#pragma once
// A drawable model for the actors' tests: `bones` bones at the origin (one key per action), and
// one small triangle on bone 0 whose third corner stands `height` up.
#include "orv/models/bmd_model.hpp"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace orv::actors::test {

inline bmd::SharedBmd triangle_model(std::size_t bones, std::uint32_t actions = 1, float height = 0.0f) {
  auto m = std::make_shared<bmd::BmdModel>();
  for (std::uint32_t a = 0; a < actions; ++a) m->actions.push_back({1, false, a});
  for (std::size_t b = 0; b < bones; ++b) {
    bmd::BmdBone bone;
    bone.parent = -1;
    bone.keys.assign(actions, bmd::BoneKey{});
    m->bones.emplace_back(std::move(bone));
  }
  bmd::BmdMesh mesh;
  mesh.vertices = {{0, {0, 0, 0}}, {0, {1, 0, 0}}, {0, {0, 1, height}}};
  mesh.normals = {{0, {0, 0, 1}}};
  mesh.uvs = {{0, 0}, {1, 0}, {0, 1}};
  mesh.corners = {{0, 0, 0}, {1, 0, 1}, {2, 0, 2}};
  mesh.corner_max = {2, 0, 2};
  mesh.texture_name = "skin.jpg";
  m->meshes.push_back(std::move(mesh));
  return m;
}

}  // namespace orv::actors::test
