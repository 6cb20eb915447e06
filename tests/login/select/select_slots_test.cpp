// The characters on the select stage: the row of five slots, the mount lift, the plates and their
// hiding, the slot lights, and the models a character-model builder makes.
#include "select_fixture.hpp"

#include "assets/shading/model_lighting.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/visibility.hpp"
#include "engine/ui/text.hpp"
#include "login/front/actions.hpp"
#include "login/front/front_state.hpp"
#include "login/parts.hpp"
#include "login/select/select_slots.hpp"
#include "login/select/rides.hpp"
#include "login/select/select_stage.hpp"
#include "menu/menu_options.hpp"
#include "select_forest/components.hpp"

#include <map>

namespace {

using namespace select_test;
using namespace orv::login;
using orv::net::CharacterEntry;

// Only the name, class code and level are set; gear stays at its defaults, which the "walker" case
// below relies on to have no mount.
CharacterEntry named(std::string name, std::uint32_t class_code = 1, std::int16_t level = 1) {
  CharacterEntry c;
  c.name = std::move(name);
  c.class_code = class_code;
  c.level = level;
  return c;
}

// Gear entry 8 decides the mount by group and index together. The flag is set to 0 because the
// same item with flag 2 doesn't count as ridden.
CharacterEntry riding(std::uint8_t group, std::uint16_t index) {
  CharacterEntry c = named("rider");
  c.gear[8].group = group;
  c.gear[8].index = index;
  c.gear[8].flag = 0;
  return c;
}

// A model builder that stands a marked empty model in the slot.
int built = 0;
// Counts its calls in built, so a test can tell a kept model from a rebuilt one. Action 1 and
// speed 7.0 come back in the log lines the tests look for.
std::optional<orv::assets::Animated> stand_in(orv::assets::AssetContext&, engine::Commands&, engine::Entity,
                                              const CharacterEntry&) {
  ++built;
  orv::assets::Animated a;
  a.action = 1;
  a.speed = 7.0f;
  a.looping = true;
  return a;
}

class SelectSlots : public SceneWorld {
 protected:
  void SetUp() override {
    SceneWorld::SetUp();
    w.insert_resource(FrontState{});
    w.insert_resource(orv::select_forest::Dim{});
    // The counter lives outside the fixture and outlasts each test, so without this reset the
    // exact build counts would depend on which tests ran before.
    built = 0;
  }
  FrontState& state() { return w.resource_mut<FrontState>(); }
  // Slot -> translation of its model root.
  std::map<std::size_t, glm::vec3> slots() {
    // Keyed by slot, so two roots in the same slot would collapse into one entry: the size counts
    // occupied slots, not entities.
    std::map<std::size_t, glm::vec3> out;
    for (auto [e, c, tf] : w.query<const SelectChar, const engine::Transform>()) out[c.slot] = tf.translation;
    return out;
  }
  // Texts come in query order, not sorted by slot; a test that reads texts[0] as slot 0 depends on
  // that order.
  std::vector<std::string> plates() {
    std::vector<std::string> out;
    for (auto [e, p, text] : w.query<const Plate, const engine::Text>()) out.push_back(text.text);
    return out;
  }
  std::vector<engine::Visibility> plate_visibility() {
    std::vector<engine::Visibility> out;
    for (auto [e, p, v] : w.query<const Plate, const engine::Visibility>()) out.push_back(v);
    return out;
  }
};

TEST(SlotRules, RowMountsAndClassTexts) {
  // Slots stand 140 apart along x from -104, so slot 4 is at -104 + 4 * 140 = 456.
  EXPECT_EQ(slot_position(0), glm::vec3(-104, 200, 0));
  EXPECT_EQ(slot_position(1), glm::vec3(36, 200, 0));
  EXPECT_EQ(slot_position(2), glm::vec3(176, 200, 0));
  EXPECT_EQ(slot_position(4), glm::vec3(456, 200, 0));

  struct Case { CharacterEntry c; bool rides; float lift; };
  // The same 13/3 item as a case that rides, so the flag alone makes the difference.
  CharacterEntry empty_slot = riding(13, 3);
  empty_slot.gear[8].flag = 2;
  // Group and index must both match: 13/5 and 12/3 fail on one of them. Of the items that ride,
  // only 13/3 also lifts the figure, by 30.
  const Case cases[] = {
      {named("walker"), false, 0},  {riding(13, 3), true, 30}, {riding(13, 2), true, 0},
      {riding(13, 37), true, 0},    {riding(13, 5), false, 0}, {riding(12, 3), false, 0},
      {empty_slot, false, 0},
  };
  for (const Case& c : cases) {
    // The group is an 8-bit integer, which a stream would print as a character without the cast.
    EXPECT_EQ(rides(c.c), c.rides) << int(c.c.gear[8].group) << "/" << c.c.gear[8].index;
    EXPECT_EQ(mount_lift(c.c), c.lift) << int(c.c.gear[8].group) << "/" << c.c.gear[8].index;
  }
  EXPECT_EQ(plate_text(named("Ayla", 3, 212)), "Ayla\nLunethe 212\nCommoner");
  EXPECT_EQ(slot_class_text(6), "");
}

TEST(SlotRules, SlotLights) {
  struct Case { SlotLightInput in; float light; };
  const Case cases[] = {
      {{false, false, false, 0}, 0.8f}, {{false, false, true, 1}, 0.8f},  // nothing picked
      {{true, true, false, 0.6f}, 1.4f},                                   // vanilla: steady
      {{true, false, false, 0}, 0.4f},  {{true, false, true, 0}, 0.3f},    // the others dim
      {{true, true, true, 0}, 1.4f},    {{true, true, true, 1.2f}, 1.9f},  // enhanced: pulses
  };
  for (const Case& c : cases) EXPECT_NEAR(slot_light_target(c.in), c.light, 1e-5f);
  // The fourth argument must stay below the fifth: 2 of 3 shows, 3 of 3 does not. A false first
  // argument or a true third one hides the aurora even at 0.
  EXPECT_FALSE(aurora_shown(false, true, false, 0, 3));
  EXPECT_TRUE(aurora_shown(true, true, false, 2, 3));
  EXPECT_FALSE(aurora_shown(true, true, false, 3, 3));
  EXPECT_FALSE(aurora_shown(true, true, true, 0, 3));
}

TEST_F(SelectSlots, AnEmptyListSpawnsNothing) {
  run(show_select_characters);
  run(show_select_characters);
  EXPECT_TRUE(slots().empty());
  EXPECT_TRUE(plates().empty());
  EXPECT_EQ(log.count("login:"), 0);
}

TEST_F(SelectSlots, FiveSlotsStandInARowWithTheirPlates) {
  // Seven characters for five slots, so the list overflows the row. Class codes cycle from 1 to 5
  // and levels go up in tens from 0.
  for (int i = 0; i < 7; ++i) state().characters.push_back(named("c" + std::to_string(i), 1 + i % 5, 10 * i));
  // The braces give the index before the group, the reverse of the argument order of riding().
  state().characters[1].gear[8] = {3, 13, 0, 0, 0};  // rides item 13/3
  run(show_select_characters);
  const auto row = slots();
  ASSERT_EQ(row.size(), 5u);
  EXPECT_EQ(row.at(0), glm::vec3(-104, 200, -40000));
  // The mount's lift is added to the stage's depth: -40000 + 30 = -39970.
  EXPECT_EQ(row.at(1), glm::vec3(36, 200, -39970));
  EXPECT_EQ(row.at(4), glm::vec3(456, 200, -40000));
  for (auto [e, c, tf] : w.query<const SelectChar, const engine::Transform>()) EXPECT_EQ(tf.scale, glm::vec3(1.2f));
  // The rider's figure carries its mount for the riders system; the others none.
  for (auto [e, c] : w.query<const SelectChar>()) {
    const Rides* mount = w.get<Rides>(e);
    // Checked both ways: slot 1 must have the component and every other slot must lack it.
    EXPECT_EQ(mount != nullptr, c.slot == 1) << c.slot;
    if (mount) EXPECT_EQ(mount->index, 3);
  }
  const auto texts = plates();
  ASSERT_EQ(texts.size(), 5u);
  EXPECT_EQ(texts[0], "c0\nKaelith 0\nCommoner");
  // No model builder: the plates stand alone, and nothing is said of it.
  EXPECT_EQ(log.count("login:"), 0);

  // The page button changes nothing on the stage: the sixth and seventh never stand on it.
  press_act(w, Act{ActTag::Page, 1});
  run(show_select_characters);
  EXPECT_EQ(slots().size(), 5u);
  EXPECT_EQ(plates(), texts);
}

TEST_F(SelectSlots, ModelsAreBuiltOnceAndLitByThePick) {
  w.insert_resource(CharacterModels{stand_in});
  state().characters = {named("a"), named("b"), named("c")};
  run(show_select_characters);
  run(show_select_characters);
  // Three after two runs, not six: an unchanged list keeps its models.
  EXPECT_EQ(built, 3);
  for (auto [e, c, a] : w.query<const SelectChar, const orv::assets::Animated>()) EXPECT_EQ(a.action, 1u);

  state().character_picked = true;
  state().selected = 1;
  run(show_select_characters);
  for (auto [e, c, light] : w.query<const SelectChar, const orv::assets::GroundLight>()) {
    // No MenuOptions resource is inserted here, so the vanilla values apply: 1.4 for the pick and
    // 0.4 for the others, where the enhanced look would give 0.3.
    EXPECT_FLOAT_EQ(light.colour[0], c.slot == 1 ? 1.4f : 0.4f) << c.slot;
  }
  EXPECT_EQ(log.count("login: slot 1 light 1.4, action 1 at 7.0 keys/s"), 1);

  // A changed list builds again.
  state().characters.pop_back();
  run(show_select_characters);
  EXPECT_EQ(slots().size(), 2u);
  // The two remaining characters are built anew although they did not change: 3 + 2 = 5.
  EXPECT_EQ(built, 5);
}

// The enhanced pick pulses between 1.4 and 1.9 every 2.4 s: its rise is not told, each change on
// its way down is, at info level like the others.
TEST_F(SelectSlots, ThePulsesFallingHalfIsToldItsRiseIsNot) {
  w.insert_resource(CharacterModels{stand_in});
  w.insert_resource(orv::menu::MenuOptions{});  // the enhanced look
  state().characters = {named("a"), named("b")};
  run(show_select_characters);
  state().character_picked = true;
  state().selected = 1;
  run(show_select_characters);
  ASSERT_EQ(log.count("login: slot 1 light 1.4, action 1 at 7.0 keys/s (pulsing)"), 1);
  const auto told = [&] { return log.count("login: slot 1 light"); };
  // Sets the clock to an absolute time in tenths of a second instead of advancing it, so no
  // rounding error builds up from frame to frame.
  const auto at = [&](int tenths) {
    w.resource_mut<engine::Time>().elapsed_secs = 0.1f * static_cast<float>(tenths);
    run(show_select_characters);
  };
  // Runs from 0.1 to 1.1 s, short of the peak at 1.2 s, so the one line told is still the one from
  // the pick.
  for (int k = 1; k <= 11; ++k) at(k);
  EXPECT_EQ(told(), 1) << "the rise";
  // Ten frames from 1.4 to 2.3 s, all between the peak at 1.2 s and the low point at 2.4 s.
  for (int k = 14; k <= 23; ++k) at(k);
  EXPECT_EQ(told(), 1 + 10) << "every frame of the fall";
  // Lines are told per change of light, not per printed value: two different frames both print as
  // 1.6.
  EXPECT_EQ(log.count("login: slot 1 light 1.6, action 1 at 7.0 keys/s (pulsing)"), 2);
}

TEST_F(SelectSlots, CoveringTheStageHidesThePlatesAndDimsTheForest) {
  state().characters = {named("a")};
  run(show_select_characters);
  run(show_select_characters);
  // Comparing whole vectors also proves that there is exactly one plate.
  EXPECT_EQ(plate_visibility(), std::vector<engine::Visibility>{engine::Visibility::Inherited});

  state().create_window = true;
  run(show_select_characters);
  EXPECT_EQ(plate_visibility(), std::vector<engine::Visibility>{engine::Visibility::Hidden});
  EXPECT_TRUE(w.resource<orv::select_forest::Dim>().on);
  EXPECT_EQ(log.count("login: plates hidden"), 1);

  // Both fields change before the next run, so the plates go straight from one reason to hide to
  // another. The delete dialog hides them but leaves the forest undimmed.
  state().create_window = false;
  state().delete_step = DeleteConfirm{};
  run(show_select_characters);
  EXPECT_FALSE(w.resource<orv::select_forest::Dim>().on);
  EXPECT_EQ(plate_visibility(), std::vector<engine::Visibility>{engine::Visibility::Hidden});
  state().delete_step = DeleteNone{};
  run(show_select_characters);
  EXPECT_EQ(plate_visibility(), std::vector<engine::Visibility>{engine::Visibility::Inherited});
  // Only the return from hidden is told: neither the first appearance of the plates nor the change
  // from window to dialog adds a line.
  EXPECT_EQ(log.count("login: plates shown"), 1);
}

}  // namespace
