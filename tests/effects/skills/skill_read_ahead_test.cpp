// Reading a skill's effect files ahead: what preload_asset reads and refuses, and which skills the
// read-ahead reads when the hero's list changes.
#include "assets/asset_context.hpp"
#include "assets/cache.hpp"
#include "effects/machinery/preload.hpp"
#include "effects/skills/skill_read_ahead.hpp"
#include "engine/asset/assets.hpp"
#include "engine/core/world.hpp"
#include "paths/folders.hpp"
#include "skills_core/skills.hpp"

#include "effects/model_files.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace orv::effects {
namespace {

using effects_test::DataFolder;

// A model of one square whose texture is stored as `texture`.
void write_read_ahead_model(const DataFolder& data, const std::string& path, const std::string& texture) {
  // The stored texture name decides which file is looked for, so each test chooses here whether
  // the model's texture can be found.
  data.model(path, effects_test::model_of({effects_test::square(texture, glm::vec3(0.0f), 10.0f)}));
}

// A data folder and a world with the asset stores, the cache and the skill list, but without any
// window or renderer. The resources go in at construction because ctx() dereferences what
// asset_context returns.
struct ReadAheadRig {
  DataFolder data;
  engine::World world;

  ReadAheadRig() {
    world.insert_resource(engine::Assets<engine::Mesh>{});
    world.insert_resource(engine::Assets<engine::StandardMaterial>{});
    world.insert_resource(engine::Assets<engine::Image>{});
    world.insert_resource(engine::Assets<assets::AlphaTestMaterial>{});
    world.insert_resource(assets::Cache{});
    world.insert_resource(skills::Skills{});
  }
  assets::AssetContext ctx() { return *assets::asset_context(world, "test"); }
  assets::Cache& cache() { return world.resource_mut<assets::Cache>(); }
  // Tells whether the cache has an entry for the path, which is also so for a model that was tried
  // and found missing. It does not prove that the model loaded.
  bool model_read(const std::string& path) { return cache().models.models.contains((paths::data_dir() / path).string()); }
  // The nearest flag is part of the key, so one file can be held in two forms, and a test has to
  // ask for the form it means.
  bool texture_read(const std::string& path, bool nearest = false) {
    return cache().textures.contains(assets::TextureKey{(paths::data_dir() / path).string(), nearest});
  }
  // Replaces the whole list and numbers the entries from 0, as a fresh list from the server would.
  // Calling it with the same skills therefore writes the resource without changing its content.
  void learn(std::initializer_list<std::uint16_t> list) {
    auto& skills = world.resource_mut<skills::Skills>();
    skills.server_list.clear();
    std::uint8_t i = 0;
    for (const std::uint16_t s : list) skills.server_list.push_back({i++, s});
  }
};

TEST(PreloadAsset, ReadsAModelWithItsTexturesOrATextureAndRefusesPathsOutside) {
  ReadAheadRig rig;
  rig.data.texture("Skill/ring.OZJ", 200, 10, 10);
  rig.data.texture("Effect/glow.OZJ", 10, 200, 10);  // found by name in the effect folder
  // The model names a .jpg while the folder holds a .OZJ of the same stem, and the loader has to
  // match the two.
  write_read_ahead_model(rig.data, "Skill/Ring01.bmd", "ring.jpg");
  write_read_ahead_model(rig.data, "Skill/Glow01.bmd", "glow.jpg");
  // The model itself can be read, but its texture exists in neither folder. The preload then
  // answers false, because a model only counts together with its textures.
  write_read_ahead_model(rig.data, "Skill/Bare01.bmd", "nowhere.jpg");
  auto ctx = rig.ctx();
  struct Case {
    const char* path;
    bool want;
  };
  const Case cases[] = {
      {"Skill/Ring01.bmd", true},  {"Skill/Glow01.bmd", true},  {"Skill/Bare01.bmd", false},
      {"Skill/None01.bmd", false}, {"Effect/glow.OZJ", true},   {"Effect/none.OZJ", false},
      {"../Skill/ring.OZJ", false}, {"Skill/../../x.OZJ", false}, {"/etc/passwd", false},
  };
  for (const Case& c : cases) EXPECT_EQ(preload_asset(ctx, c.path), c.want) << c.path;
  EXPECT_TRUE(rig.texture_read("Skill/ring.OZJ", true)) << "a model's texture as models load it";
  EXPECT_TRUE(rig.texture_read("Effect/glow.OZJ")) << "a texture as sprites load it";
}

TEST(SkillReadAhead, ReadsTheListedSkillsOnceTheirFilesAllLoaded) {
  ReadAheadRig rig;
  // These textures and the models below cover skills 2 and 3 in full, and skill 7 except for one
  // model, so both a finished and an unfinished skill can be followed.
  for (const char* t : {"Effect/Fire01.OZJ", "Effect/Explotion01.OZJ", "Effect/smoke01.OZJ", "Skill/rock.OZJ",
                        "Effect/Thunder01.OZJ", "Effect/JointThunder01.OZJ"}) {
    rig.data.texture(t, 90, 90, 90);
  }
  for (const char* m : {"Skill/Fire01.bmd", "Skill/Stone01.bmd", "Skill/Stone02.bmd", "Skill/Ice01.bmd"}) {
    write_read_ahead_model(rig.data, m, "rock.jpg");
  }
  // Skill 7's "Skill/Ice02.bmd" is missing.
  rig.world.run_system(read_ahead_skill_files);
  EXPECT_TRUE(rig.cache().models.models.empty()) << "no list yet";

  // Three different cases in one list: 2 has all its files, 7 lacks one, and 40 has no effect
  // files at all.
  rig.learn({2, 7, 40});
  rig.world.run_system(read_ahead_skill_files);
  EXPECT_TRUE(rig.model_read("Skill/Fire01.bmd"));
  EXPECT_TRUE(rig.texture_read("Effect/Explotion01.OZJ"));
  EXPECT_TRUE(rig.model_read("Skill/Ice01.bmd"));
  EXPECT_TRUE(rig.model_read("Skill/Ice02.bmd")) << "tried, remembered as missing";

  // Skills written again with the same list: nothing is read.
  rig.cache() = assets::Cache{};
  // The cache was emptied just before, so any entry found after this run would have been read by
  // it. Comparing only whether the resource was written would fail here.
  rig.learn({2, 7, 40});
  rig.world.run_system(read_ahead_skill_files);
  EXPECT_TRUE(rig.cache().models.models.empty());
  EXPECT_TRUE(rig.cache().textures.empty());

  // A skill learnt: the new one is read and 7 tried again; 2 loaded fully and is not read again.
  rig.learn({2, 7, 40, 3});
  rig.world.run_system(read_ahead_skill_files);
  EXPECT_TRUE(rig.texture_read("Effect/JointThunder01.OZJ"));
  EXPECT_TRUE(rig.model_read("Skill/Ice02.bmd"));
  // The cache is still without skill 2's files, so their absence shows that a finished skill is
  // remembered outside the cache and survives a change of the list.
  EXPECT_FALSE(rig.model_read("Skill/Fire01.bmd"));
  EXPECT_FALSE(rig.texture_read("Effect/Explotion01.OZJ"));
}

TEST(SkillReadAhead, SkillsThirteenAndFourteenShareTheirFiles) {
  EXPECT_EQ(skill_effect_files(13).size(), 5u);
  // The contents are compared and not just the sizes, so a file changed for one of the two skills
  // must be changed for the other.
  EXPECT_TRUE(std::ranges::equal(skill_effect_files(13), skill_effect_files(14)));
  EXPECT_EQ(skill_effect_files(2).size(), 6u);
  EXPECT_EQ(skill_effect_files(78).back(), "Effect/PoundingBall.OZJ");
  // An empty list is a valid answer and means that there is nothing to read ahead for the skill.
  EXPECT_TRUE(skill_effect_files(40).empty());
  EXPECT_TRUE(skill_effect_files(6).empty());
}

}  // namespace
}  // namespace orv::effects
