// The showcase figure acting with the program's hooks: its sounds where it stands, the arrow of
// its shot, its casts' visuals (the Trine Shot's volley among them) and skill 52's held pose.
#include "main/character_models.hpp"

#include "assets/models/animated.hpp"
#include "audio_core/sfx.hpp"
#include "combat/arrows.hpp"
#include "combat_core/nock.hpp"
#include "effects/events/packet_effects.hpp"
#include "engine/core/app.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "orv/terrain/terrain.hpp"
#include "showcase/figure.hpp"
#include "showcase/look.hpp"
#include "showcase/showcase.hpp"
#include "world/terrain/terrain_map.hpp"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <string>
#include <vector>

namespace {

using orv::showcase::LookSlot;
using orv::showcase::Showcase;

// A seed whose first draw makes the figure cast (a draw under 0.25 makes it swing instead).
std::uint32_t casting_seed() {
  // The search has no upper bound and ends at the first seed that fits. draw gets a copy of the
  // seed, so the value returned is the one from before the draw; the stage must start from exactly
  // that value for its first draw to come out at 0.25 or more.
  for (std::uint32_t seed = 1;; ++seed) {
    std::uint32_t state = seed;
    if (orv::showcase::draw(state) >= 0.25f) return seed;
  }
}

// A Lunethe with arrows in the right hand and a bow in the left, turned a quarter to the left, on a
// flat map; the program's builders and rules installed as at start-up; acts due at once.
struct FigureStage {
  engine::App app;
  engine::Entity root;
  engine::Entity figure;
  std::vector<std::pair<std::string, glm::vec3>> heard;

  explicit FigureStage(std::vector<std::uint16_t> skills) {
    // Each update moves the clock by a quarter second whatever the real time, so counts of frames
    // in the tests stand for act time: five frames are 1.25 s.
    app.insert_resource(engine::TimeUpdateStrategy{0.25});
    app.add_message<orv::audio::SfxAt>();
    orv::startup::install_character_models(app);
    engine::World& w = app.world();
    orv::world::TerrainMap map;
    map.terrain.heights.assign(orv::terrain::kCells, 0.0f);
    map.terrain.attributes.assign(orv::terrain::kCells, 0);
    root = w.spawn(engine::Transform{});
    // The same entity is the figure's parent. Its transform is the identity, so the figure's own
    // position is also its place in the world, which the sound test compares directly.
    map.root = root;
    w.insert_resource(std::move(map));
    Showcase s;
    s.active = true;
    s.class_number = 3;
    // The literal puts 15 and 1 before the 4, while is(4, 1) in the volley test takes the two
    // numbers the other way round.
    s.look.slots[0] = LookSlot{15, 4, 0, 0, 0};
    s.look.slots[1] = LookSlot{1, 4, 0, 0, 0};
    s.skills = std::move(skills);
    // With skills given, this fixed state makes the first act a cast; with none the figure can
    // only shoot plainly, whatever is drawn.
    s.random_state = casting_seed();
    s.idle_action = 1;
    s.idle_speed = 6.0f;
    s.next_act_at = 0.0f;
    orv::assets::Animated model;
    // The starting action equals idle_action, so a model whose action is no longer 1 is acting and
    // one back at 1 is standing.
    model.action = 1;
    model.looping = true;
    engine::Transform place = engine::Transform::from_xyz(5000.0f, 6000.0f, 10.0f);
    // A quarter turn about z takes an unturned facing of -y to +x, which is why the tests look for
    // directions close to (1, 0).
    place.rotation = glm::angleAxis(glm::half_pi<float>(), glm::vec3(0, 0, 1));
    figure = w.spawn(std::move(model), place, engine::ChildOf{root});
    // The resource needs the entity's id, so the figure is spawned before the resource goes into
    // the world.
    s.figure = figure;
    w.insert_resource(std::move(s));
    app.add_systems(engine::Update, orv::showcase::showcase_act);
    EXPECT_TRUE(app.finish());
  }
  // Sounds are copied out right after the update that may have sent them, and heard keeps growing
  // over the stage's life, so index 0 is the first sound since the start.
  void frame() {
    app.update();
    for (const auto& s : app.world().read<orv::audio::SfxAt>()) heard.emplace_back(s.path, s.at);
  }
  orv::assets::Animated& model() { return *app.world().get_mut<orv::assets::Animated>(figure); }
  // Returns copies, so a list taken after one frame does not change with later ones.
  template <class C>
  std::vector<C> all() {
    std::vector<C> out;
    for (auto [e, c] : app.world().query<const C>()) out.push_back(c);
    return out;
  }
};

TEST(ShowcaseFigure, APlainShotSoundsWhereItStandsAndLoosesOneArrowAlongItsFacingAtFrameFive) {
  FigureStage stage({});  // no skills: plain attacks only
  stage.frame();
  ASSERT_EQ(stage.heard.size(), 1u);
  EXPECT_EQ(stage.heard[0].first, "Sound/eBow.wav");
  EXPECT_EQ(stage.heard[0].second, glm::vec3(5000.0f, 6000.0f, 10.0f));
  EXPECT_TRUE(stage.all<orv::combat::Arrow>().empty()) << "not before the bow is drawn";
  // The test puts the animation exactly at the release frame instead of waiting for it, so an
  // arrow must leave at 5.0 itself and not just beyond it.
  stage.model().frame = 5.0f;
  stage.frame();
  const auto arrows = stage.all<orv::combat::Arrow>();
  ASSERT_EQ(arrows.size(), 1u);
  EXPECT_EQ(arrows[0].shooter, stage.figure);
  // Without a target the direction alone decides the arrow's way, so it is checked in both axes.
  EXPECT_FALSE(arrows[0].target);
  EXPECT_NEAR(arrows[0].direction.x, 1.0f, 1e-5f) << "a quarter turn left faces +x";
  EXPECT_NEAR(arrows[0].direction.y, 0.0f, 1e-5f);
  stage.frame();
  EXPECT_EQ(stage.all<orv::combat::Arrow>().size(), 1u) << "one arrow a shot";
}

TEST(ShowcaseFigure, TrineShotLoosesItsVolleyAndLeavesTheCastForTheEffects) {
  FigureStage stage({24});
  stage.frame();
  ASSERT_EQ(stage.heard.size(), 1u);
  EXPECT_EQ(stage.heard[0].first, "Sound/eBow.wav") << "the bow's sound, not the skill table's";
  const auto casts = stage.all<orv::effects::Pending>();
  ASSERT_EQ(casts.size(), 1u);
  EXPECT_EQ(casts[0].skill, 24u);
  EXPECT_EQ(casts[0].caster, stage.figure);
  EXPECT_FALSE(casts[0].target);
  ASSERT_TRUE(casts[0].aim_point);
  // The figure stands at x 5000 and faces +x, so 5000 + 300 = 5300 while y stays at 6000.
  EXPECT_NEAR(casts[0].aim_point->x, 5300.0f, 1e-2f) << "300 ahead along its facing";
  EXPECT_NEAR(casts[0].aim_point->y, 6000.0f, 1e-2f);
  ASSERT_TRUE(casts[0].look);
  EXPECT_TRUE((*casts[0].look)[1].is(4, 1)) << "with the figure's bow";
  const auto nocks = stage.all<orv::combat::Nock>();
  ASSERT_EQ(nocks.size(), 3u);
  for (const orv::combat::Nock& n : nocks) {
    EXPECT_TRUE(n.aimed);
    EXPECT_EQ(n.shooter, stage.figure);
    EXPECT_EQ(n.skill, 24u);
    // For a direction of length 1, x above 0.9 means less than about 26 degrees to either side of
    // +x, which leaves room for the fan.
    EXPECT_GT(n.direction.x, 0.9f) << "fanned about its facing";
  }
}

TEST(ShowcaseFigure, PiercingShotHoldsItsDrawnPoseForTheWholeAct) {
  FigureStage stage({52});
  stage.frame();
  ASSERT_EQ(stage.all<orv::effects::Pending>().size(), 1u);
  EXPECT_EQ(stage.heard.at(0).first, "Sound/eBow.wav");
  // The cast's action is remembered instead of written as a number, so the test relies only on its
  // differing from the stand's 1.
  const std::size_t cast_action = stage.model().action;
  EXPECT_NE(cast_action, 1u);
  EXPECT_EQ(stage.model().hold_frame, 3.2f);
  orv::assets::advance_animation(stage.model(), 10.0f);  // far past the action's last key
  EXPECT_EQ(stage.model().frame, 3.2f) << "held at its drawn frame";
  for (int i = 0; i < 5; ++i) stage.frame();  // 1.25 s into the 1.8-s act
  EXPECT_EQ(stage.model().action, cast_action) << "a held pose is not the action's end";
  EXPECT_EQ(stage.model().frame, 3.2f);
  // Three more frames bring the act to 2.0 s, past its 1.8 s; the frame before, at 1.75 s, still
  // belongs to it.
  for (int i = 0; i < 3; ++i) stage.frame();
  EXPECT_EQ(stage.model().action, 1u) << "standing again after the act";
  EXPECT_TRUE(stage.model().looping);
  EXPECT_FALSE(orv::assets::holds_pose(stage.model())) << "the stand is not held";
}

}  // namespace
