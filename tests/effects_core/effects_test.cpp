// The shared generator's sequence and draws, and the frames parts are posed at.
#include "effects_core/part_frames.hpp"
#include "effects_core/shared_rng.hpp"

#include <gtest/gtest.h>

#include <memory>

namespace orv::effects {
namespace {

TEST(SharedRng, StepsTheXorshiftFromItsStartAndDrawsFourDigits) {
  shared_rng_reset();
  std::uint32_t x = kSharedRngStart;
  for (int i = 0; i < 5; ++i) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    EXPECT_EQ(shared_rng_next(), x);
  }
  shared_rng_reset(7);
  const std::uint32_t next = xorshift32(7);
  EXPECT_FLOAT_EQ(shared_rng_draw(), static_cast<float>(next % 10000) / 10000.0f);
  shared_rng_reset();
}

TEST(PartFrames, OnlyLinkedPartsWithTheirOwnBonesLoopTheirFirstAction) {
  auto part_model = std::make_shared<bmd::BmdModel>();
  part_model->actions.push_back({11, false, 0});  // 10 frames to loop through
  assets::Animated model;
  model.action = 5;
  model.frame = 2.5f;

  assets::ModelPart skinned;  // shares the bearer's bones
  skinned.model = part_model;
  assets::ModelPart own = skinned;  // own bones, not hung on a bone: the model's frame
  own.own_skeleton = true;
  assets::ModelPart weapon = skinned;  // in a hand, posed by the bearer
  weapon.link = assets::PartLink{33, glm::mat4(1.0f)};
  assets::ModelPart wings = weapon;
  wings.own_skeleton = true;

  for (const assets::ModelPart* p : {&skinned, &own, &weapon}) {
    const assets::PartFrame f = next_anim_frame(*p, model, 3.0f);
    EXPECT_EQ(f.action, 5u);
    EXPECT_EQ(f.frame, 2.5f);
  }
  // 3 s at 7 frames a second = 21 frames, wrapped in the 10 frames of the loop.
  const assets::PartFrame f = next_anim_frame(wings, model, 3.0f);
  EXPECT_EQ(f.action, 0u);
  EXPECT_NEAR(f.frame, 1.0f, 1e-4f);
  // A speed in the model's part settings wins; a model without actions stands still.
  model.part_settings.value = 2.0f;
  EXPECT_NEAR(next_anim_frame(wings, model, 3.0f).frame, 6.0f, 1e-4f);
  part_model->actions.clear();
  EXPECT_EQ(next_anim_frame(wings, model, 3.0f).frame, 0.0f);
}

}  // namespace
}  // namespace orv::effects
