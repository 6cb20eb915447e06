#pragma once
// A model wearing a wing: a one-bone body and a wing part with bones where the test puts them,
// hung on the body's bone, its look the item look of a wing item.
#include "assets/models/animated.hpp"
#include "orv/models/bmd_model.hpp"

#include <glm/vec3.hpp>

#include <functional>
#include <memory>
#include <string_view>

namespace wing_test {

// A model of `count` root bones, bone b standing at place(b), one action of one key.
inline orv::bmd::SharedBmd model_with_bones(std::size_t count, const std::function<glm::vec3(std::size_t)>& place) {
  auto model = std::make_shared<orv::bmd::BmdModel>();
  model->actions.push_back({1, false, 0});
  for (std::size_t b = 0; b < count; ++b) {
    orv::bmd::BmdBone bone;
    bone.keys.push_back({place(b), glm::quat(1, 0, 0, 0)});
    model->bones.emplace_back(bone);
  }
  return model;
}

// The body with its wing part (group 12) of the given look id, hung on the body's bone 0.
inline orv::assets::Animated winged_body(std::string_view look_id, std::size_t bones,
                                         const std::function<glm::vec3(std::size_t)>& place,
                                         std::uint8_t group = 12) {
  orv::assets::Animated body;
  body.model = model_with_bones(1, [](std::size_t) { return glm::vec3(0.0f); });
  orv::assets::ModelPart wing;
  wing.model = model_with_bones(bones, place);
  wing.link = orv::assets::PartLink{0, glm::mat4(1.0f)};
  wing.own_skeleton = true;
  orv::LookRule rule;
  rule.look_id = look_id;
  wing.look.rule = rule;
  wing.look.item = orv::ItemKind{group, 40};
  body.parts.push_back(std::move(wing));
  return body;
}

}  // namespace wing_test
