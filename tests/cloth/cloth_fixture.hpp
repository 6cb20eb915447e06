#pragma once
// A skeleton of straight-up bones and the poses and frames the cloth tests hang pieces from.
#include "cloth/cloth.hpp"
#include "orv/models/bmd_model.hpp"
#include "orv/models/posing.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include <memory>
#include <vector>

namespace cloth_test {

namespace bmd = orv::bmd;
using namespace orv::cloth;

// `count` bones, bone i at (0, 0, 10 i) with no turn.
inline bmd::SharedBmd skeleton(std::size_t count) {
  auto model = std::make_shared<bmd::BmdModel>();
  model->actions.push_back({1, false, 0});
  for (std::size_t i = 0; i < count; ++i) {
    bmd::BmdBone bone;
    bone.keys.push_back({glm::vec3(0, 0, 10.0f * static_cast<float>(i)), glm::quat(1, 0, 0, 0)});
    model->bones.emplace_back(std::move(bone));
  }
  return model;
}

// The pose of a piece on the skeleton under `place`.
inline ClothPose pose_of(const ClothSpec& spec, const bmd::BmdModel& model, const glm::mat4& place,
                         glm::vec3 wind_dir = {0, 1, 0}) {
  const std::vector<glm::mat4> bones = bmd::bone_matrices(model, 0, 0.0f);
  return ClothPose{cloth_top_line(spec, bones[spec.attach_bone], place),
                   cloth_colliders_world(spec.colliders, bones, place), wind_dir};
}

inline ClothPiece piece_of(const ClothSpec& spec, const bmd::BmdModel& model, const glm::mat4& place, float scale = 1) {
  const std::vector<glm::mat4> bones = bmd::bone_matrices(model, 0, 0.0f);
  return build_cloth_piece(spec, glm::vec3(bones[spec.attach_bone][3]), place, scale);
}

// A frame with a fixed wind (the generator is only read by random-lift pieces).
inline ClothFrame still_frame(float delta, float wind) {
  ClothFrame f;
  f.s = std::min(25.0f * delta, 1.0f);
  f.h = 0.005f * f.s;
  f.wind = wind;
  f.pulse = 0.4f;
  return f;
}

}  // namespace cloth_test
