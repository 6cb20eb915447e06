// The sky show's dragons from small generated models: the golden look of monster class 79 with
// sky bit 3, the model's own look without it.
#include "assets/cache.hpp"
#include "assets/models/animated.hpp"
#include "effects/model_files.hpp"
#include "engine/core/time.hpp"
#include "events/events.hpp"
#include "events_rig.hpp"
#include "monsters/monster_look.hpp"

#include <gtest/gtest.h>

#include <optional>

namespace {

using events_test::EventsRig;
using orv::events::Flyer;

struct SkyRig : EventsRig {
  effects_test::DataFolder data;
  SkyRig() {
    for (const char* file : {"Monster/Monster32.bmd", "Skill/Fire01.bmd"})
      data.model(file, effects_test::model_of({effects_test::square("skin.jpg", {0, 0, 0}, 30)}));
    effects_test::init_model_stores(world());
    // Long frames: a dragon comes within a few.
    world().insert_resource(engine::TimeUpdateStrategy{1.0});
  }
  // The look of the first dragon (a bobbing flyer) to come.
  std::optional<orv::LookSpec> dragon_look(std::uint8_t sky) {
    events().sky_bits = sky;
    for (int i = 0; i < 100; ++i) {
      frame();
      for (auto [e, flyer, model] : world().query<const Flyer, const orv::assets::Animated>())
        if (flyer.bob && !model.parts.empty()) return model.parts.front().look;
    }
    return std::nullopt;
  }
};

TEST(EventScenery, SkyBit3GildsTheDragons) {
  const orv::LookSpec golden = orv::monsters::monster_look(79);
  ASSERT_FALSE(golden.layers.empty()) << "class 79's look has its passes";
  {
    SkyRig t;
    const auto look = t.dragon_look(0x08);
    ASSERT_TRUE(look);
    EXPECT_EQ(look->layers.size(), golden.layers.size()) << "the golden passes";
  }
  SkyRig t;
  const auto look = t.dragon_look(0x01);
  ASSERT_TRUE(look);
  EXPECT_TRUE(look->layers.empty()) << "the model's own look";
}

}  // namespace
