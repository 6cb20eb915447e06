// Worn-wing sprites: the look's glows and beams on the wing's own bones (turned, scaled and held by
// the wearer), the energy points, bolts and sparkles of their three looks, once per due tick, and
// nothing for parts that are not shining wings or wearers that are faded out.
#include "effects/gear_rig.hpp"
#include "effects/machinery/fx.hpp"
#include "effects/wing_rig.hpp"
#include "effects/wings/wing_layouts.hpp"
#include "effects/wings/wing_sprites.hpp"
#include "support/log_capture.hpp"

#include <fmt/format.h>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <numbers>
#include <string>

namespace orv::effects {
namespace {

// Bone b of the wing stands at (10 b, 0, 0) of the wearer's space.
glm::vec3 wing_bone_along_x(std::size_t b) { return {10.0f * static_cast<float>(b), 0.0f, 0.0f}; }

// The wearer at (1000, 2000, 0), turned a quarter about z and scaled 2: wing bone b is held at
// (0, 20 b, 0) and stands in the world at (1000, 2000 + 20 b, 0).
const engine::Transform kWearerPlace{glm::vec3(1000, 2000, 0),
                                     glm::angleAxis(std::numbers::pi_v<float> / 2, glm::vec3(0, 0, 1)),
                                     glm::vec3(2.0f)};
// The wearer's turn and scale are applied here but not its place: bone 7 at (70, 0, 0) doubles to
// (140, 0, 0) and turns to (0, 140, 0). Sprites anchored to the wearer are compared with this,
// sprites anchored to the world with world_at, which gives (1000, 2140, 0) for the same bone.
glm::vec3 held_at(std::size_t b) { return {0.0f, 20.0f * static_cast<float>(b), 0.0f}; }
glm::vec3 world_at(std::size_t b) { return kWearerPlace.translation + held_at(b); }

// EXPECT rather than ASSERT, so one wrong axis does not hide the others. The tolerance is
// absolute, in units for positions and in plain channel values for colours.
void expect_near3(glm::vec3 got, glm::vec3 want, const std::string& what) {
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], 1e-3f) << what << " axis " << i;
}

// One wearer in a rig of its own. Only the wing system is run by frame(), so tests that count
// sprites over many frames empty the list themselves.
struct WingScene {
  gear_test::GearRig rig;
  engine::Entity wearer{};

  WingScene(std::string_view look, std::size_t bones, std::optional<float> opacity = std::nullopt) {
    assets::Animated body = wing_test::winged_body(look, bones, wing_bone_along_x);
    wearer = rig.world.spawn(kWearerPlace, std::move(body));
    // Without an opacity the wearer gets no Fade at all, so tests that leave it out also cover
    // wearers lacking that component.
    if (opacity) rig.world.insert(wearer, assets::Fade{*opacity, *opacity, 1.0f});
  }
  void frame(std::uint32_t due) { rig.frame(glow_worn_wing_sprites, due); }
  // Effects are entities of the world and not entries of the scene's lists, so emptying the
  // sprites leaves this count as it was.
  std::size_t fx_of(FxKind kind) {
    std::size_t n = 0;
    for (auto [e, fx] : rig.world.query<const Fx>()) n += fx.kind() == kind ? 1 : 0;
    return n;
  }
};

TEST(WingSprites, GlowsAndBeamsStandOnTheWingsBonesHeldByTheWearer) {
  for (const float opacity : {1.0f, 0.5f}) {
    WingScene s("wingsOfShade", 31, opacity);
    s.frame(1);
    // The expected layout is asked for at 40 ms, the length of one tick, so that colours which
    // pulse with time are compared at the same moment as the frame above.
    const WingGlowLayout layout = wing_glow_layout("wingsOfShade", 40.0f);
    const Scene& scene = s.rig.scene();
    // The sizes must match before the loop indexes both lists by the same i; the glows are
    // expected in layout order.
    ASSERT_EQ(scene.sprites.size(), layout.glows.size());
    for (std::size_t i = 0; i < layout.glows.size(); ++i) {
      const Sprite& sp = scene.sprites[i];
      const std::string what = "glow " + std::to_string(i) + " at opacity " + std::to_string(opacity);
      EXPECT_EQ(sp.anchor.tag, Anchor::Tag::Entity) << what;
      EXPECT_EQ(sp.anchor.entity, s.wearer) << what;
      EXPECT_EQ(sp.life, 1) << what;
      EXPECT_EQ(sp.texture, layout.glows[i].sprite.texture) << what;
      EXPECT_FLOAT_EQ(sp.size, layout.glows[i].sprite.size) << what;
      expect_near3(sp.pos, held_at(layout.glows[i].bone), what);
      expect_near3(sp.colour, layout.glows[i].sprite.colour * opacity, what);
    }
    ASSERT_EQ(scene.joints.size(), layout.ribbons.size());
    for (std::size_t i = 0; i < layout.ribbons.size(); ++i) {
      const Joint& j = scene.joints[i];
      const WingRibbon& beam = layout.ribbons[i];
      const std::string what = "beam " + std::to_string(i);
      // The wearer's place cancels out in the difference, so d serves for the world and for the
      // held positions below. Both bones must differ, or normalize(d) would divide by zero.
      const glm::vec3 d = world_at(beam.to_bone) - world_at(beam.from_bone);
      EXPECT_EQ(j.kind, JointKind::Beam) << what;
      EXPECT_EQ(j.anchor.entity, s.wearer) << what;
      EXPECT_EQ(j.texture, beam.texture) << what;
      EXPECT_EQ(j.max_points, 9u) << what;
      EXPECT_EQ(j.life, 0) << what;
      EXPECT_EQ(j.scroll, beam.scroll ? 1 : 0) << what;
      EXPECT_FLOAT_EQ(j.width, beam.width) << what;
      // The beam is cut into ten steps and its head starts one step in. For bones 5 apart d is 100
      // units long, so the step is 10 and the head stands 10 units past from_bone.
      EXPECT_NEAR(j.params[0], glm::length(d) / 10.0f, 1e-3f) << what;
      expect_near3(j.head, held_at(beam.from_bone) + d / 10.0f, what);
      expect_near3(j.direction, glm::normalize(d), what);
      expect_near3(j.colour, beam.colour * opacity, what);
    }
  }
}

TEST(WingSprites, NothingForPartsThatAreNotShiningWingsOrWearersFadedOut) {
  // Each row spoils one condition of a wing that would otherwise shine, so a failure names the
  // check that let it through.
  struct Case {
    const char* why;
    std::string_view look;
    std::uint8_t group;
    bool rule;
    float opacity;
    std::uint32_t due;
  };
  const Case cases[]{
      {"no tick due", "wingsOfShade", 12, true, 1.0f, 0},
      {"faded out", "wingsOfShade", 12, true, 0.005f, 1},
      {"not an item of group 12", "wingsOfShade", 13, true, 1.0f, 1},
      {"no shine setting", "wingOfDecay", 12, false, 1.0f, 1},
      {"three characters", "win", 12, true, 1.0f, 3},
      {"not a wing id", "capeOfDecay", 12, true, 1.0f, 3},
      {"a wing that does not shine", "wingOfFeathers", 12, true, 1.0f, 3},
  };
  for (const Case& c : cases) {
    gear_test::GearRig rig;
    // A hundred bones, so that an empty result cannot come from bones the model lacks.
    assets::Animated body = wing_test::winged_body(c.look, 100, wing_bone_along_x, c.group);
    if (!c.rule) body.parts[0].look.rule.reset();
    const engine::Entity e = rig.world.spawn(kWearerPlace, std::move(body));
    rig.world.insert(e, assets::Fade{c.opacity, c.opacity, 1.0f});
    // Twenty frames rather than one, so that sprites which appear only by chance would have time
    // to show up.
    for (int i = 0; i < 20; ++i) rig.frame(glow_worn_wing_sprites, c.due);
    EXPECT_TRUE(rig.scene().sprites.empty()) << c.why;
    EXPECT_TRUE(rig.scene().joints.empty()) << c.why;
  }
}

TEST(WingSprites, EnergyPointsEveryDueTickOnTheBonesTheWingHasAndLightsOnce) {
  struct Case {
    std::size_t bones;
    std::uint32_t due;
    std::size_t energy;
    std::size_t lights;
  };
  // Decay's lights stand on bones 6..56; with 40 bones only 6, 15, 24 and 38 are there, and 18 of
  // the 38 energy bones are 40 and above.
  for (const Case& c : {Case{64, 1, 38, 6}, Case{64, 3, 3 * 38, 6}, Case{40, 1, 20, 4}, Case{40, 2, 40, 4}}) {
    WingScene s(kEnergyWingLook, c.bones);
    s.frame(c.due);
    const std::string what = std::to_string(c.bones) + " bones, " + std::to_string(c.due) + " due";
    EXPECT_EQ(s.rig.sprites_named("Effect/energy02.OZJ"), c.energy) << what;
    // Energy points multiply with the due ticks but lights do not: 40 bones and 2 due ticks give 2
    // x 20 points, yet still 4 lights.
    EXPECT_EQ(s.rig.sprites_named("Effect/flare01.OZJ"), c.lights) << what;
    for (const Sprite& sp : s.rig.scene().sprites) {
      if (sp.texture != "Effect/energy02.OZJ") continue;
      EXPECT_EQ(sp.anchor.tag, Anchor::Tag::World) << what;
      EXPECT_EQ(sp.life, 8) << what;
      ASSERT_TRUE(sp.sheet.has_value());
      EXPECT_EQ(sp.sheet->cols, 4u);
      // The size is a base of 0.1 to 0.7 times a factor of 1.28 to 1.92, so it lies between 0.128
      // and 1.344.
      EXPECT_GE(sp.size, 0.1f * 1.28f) << what;
      EXPECT_LE(sp.size, 0.7f * 1.92f) << what;
      // Undoes world_at along y: a point at y = 2140 gives (2140 - 2000) / 20 = bone 7.
      const float bone = (sp.pos.y - 2000.0f) / 20.0f;  // the energy points stand on whole bones
      EXPECT_NEAR(bone, std::round(bone), 1e-3f) << what;
      EXPECT_LT(bone, static_cast<float>(c.bones)) << what;
    }
  }
  // The first energy bone is 7, and its point is the smallest.
  WingScene s(kEnergyWingLook, 64);
  s.frame(1);
  // The lights share this list, so the first energy point is searched for by its texture. The
  // pointer holds only while the list is not changed.
  const Sprite* first = nullptr;
  for (const Sprite& sp : s.rig.scene().sprites) {
    if (sp.texture == "Effect/energy02.OZJ" && first == nullptr) first = &sp;
  }
  ASSERT_NE(first, nullptr);
  expect_near3(first->pos, world_at(7), "first energy point");
  EXPECT_LE(first->size, 0.1f * 1.92f);
}

TEST(WingSprites, EachLookIsAnnouncedOnceWhoeverWearsIt) {
  test::LogCapture log;
  WingScene s("wingsOfShade", 31);
  // With these two there are three wearers but only two looks, so two announcements are due.
  s.rig.world.spawn(kWearerPlace, wing_test::winged_body("wingsOfShade", 31, wing_bone_along_x));
  s.rig.world.spawn(kWearerPlace, wing_test::winged_body(kEnergyWingLook, 64, wing_bone_along_x));
  for (int i = 0; i < 3; ++i) s.frame(1);
  EXPECT_EQ(log.count("effects: wingsOfShade (12/40) on "), 1) << "two wearers of one look, three frames";
  EXPECT_EQ(log.count(fmt::format("effects: {} (12/40) on ", kEnergyWingLook)), 1);
  EXPECT_EQ(log.count(": sprites on its 31 bones"), 1);
}

TEST(WingSprites, AFullSpriteListTakesOnlyWhatFits) {
  WingScene s(kEnergyWingLook, 64);
  // Leaves a single free place, while this look wants 38 points and 6 lights.
  s.rig.scene().sprites.resize(kMostSprites - 1);
  s.frame(1);
  EXPECT_EQ(s.rig.scene().sprites.size(), kMostSprites);
  // The last place goes to an energy point and not to a light.
  EXPECT_EQ(s.rig.scene().sprites.back().texture, "Effect/energy02.OZJ");
}

TEST(WingSprites, LightningWingsThrowBoltsNearTheirBones) {
  // Bone 89 is the highest that throws bolts, so 90 bones are the fewest that hold them all.
  WingScene s(kBoltWingLook, 90);
  std::size_t bolts = 0;
  for (int i = 0; i < 200; ++i) {
    // Emptied before each tick so that a flash is counted once.
    s.rig.scene().sprites.clear();
    s.frame(1);
    for (const Sprite& sp : s.rig.scene().sprites) {
      // Flare01 is also the texture of glows, so the size of exactly 2 picks out the bolt flashes.
      if (sp.texture != "Effect/flare01.OZJ" || sp.size != 2.0f) continue;
      ++bolts;
      EXPECT_EQ(sp.anchor.tag, Anchor::Tag::World);
      EXPECT_EQ(sp.life, 1);
      expect_near3(sp.colour, {0.6f, 0.6f, 0.9f}, "bolt flash");
      // Within 20 units of one of the bones 11, 21, 29, 63, 81, 89 on each axis.
      bool near_bone = false;
      for (std::size_t b : {11, 21, 29, 63, 81, 89}) {
        const glm::vec3 d = glm::abs(sp.pos - world_at(b));
        near_bone = near_bone || (d.x <= 20.0f && d.y <= 20.0f && d.z <= 20.0f);
      }
      EXPECT_TRUE(near_bone) << sp.pos.x << " " << sp.pos.y << " " << sp.pos.z;
    }
  }
  // 6 bones at 1 in 40 over 200 ticks: about 30.
  EXPECT_GT(bolts, 5u);
  // The count spreads by about 5.4 around 30, so both limits lie more than four such spreads away
  // and chance alone hardly ever fails the test.
  EXPECT_LT(bolts, 80u);
  // The effects are not cleared in the loop, so their total must equal all flashes seen: one flash
  // model for each.
  EXPECT_EQ(s.fx_of(FxKind::FlashModel), bolts);
}

TEST(WingSprites, SparkleWingsDropSparklesFromBones13And31) {
  WingScene s(kSparkleWingLook, 40);
  std::size_t sparkles = 0;
  for (int i = 0; i < 50; ++i) {
    s.rig.scene().sprites.clear();
    // Two due ticks a frame make 100 ticks out of 50 frames, which also shows that sparkles are
    // drawn for each tick and not once a frame.
    s.frame(2);
    for (const Sprite& sp : s.rig.scene().sprites) {
      if (sp.texture != "Effect/Shiny01.OZJ") continue;
      ++sparkles;
      EXPECT_GE(sp.life, 10);
      EXPECT_LE(sp.life, 19);
      EXPECT_LE(sp.rise, 0.0f);
      EXPECT_GE(sp.rise, -2.7f);
      EXPECT_FLOAT_EQ(sp.dim, 0.98039216f);
      // Neighbouring bones stand 20 units apart, so a box of 5 units either way cannot take a
      // sparkle from the wrong bone.
      const bool at13 = glm::all(glm::lessThanEqual(glm::abs(sp.pos - world_at(13)), glm::vec3(5.0f)));
      const bool at31 = glm::all(glm::lessThanEqual(glm::abs(sp.pos - world_at(31)), glm::vec3(5.0f)));
      EXPECT_TRUE(at13 || at31);
    }
  }
  // Two bones at even chances over 100 ticks: about 100.
  EXPECT_GT(sparkles, 60u);
  // The spread is about 7 around 100, so 60 and 140 are more than five spreads off.
  EXPECT_LT(sparkles, 140u);
}

}  // namespace
}  // namespace orv::effects
