// Fingers through the touch controls in a headless world: a finger on a choice pad clicks where the
// pointer stands, the potion buttons take fingers only once the bottom bar is half away, and a
// button the interface covers is hidden and takes no fingers, and the interface's buttons are
// pressed by touch only through the pointer the touch controls move and click.
#include "combat_core/pk_states.hpp"
#include "engine/core/time.hpp"
#include "engine/core/visibility.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/events.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/image_node.hpp"
#include "engine/ui/interaction.hpp"
#include "engine/ui/ui_plugin.hpp"
#include "engine/ui/viewport.hpp"
#include "menu/menu_options.hpp"
#include "menu/menu_plugin.hpp"
#include "skills_core/target_rule.hpp"
#include "touch_core/buttons.hpp"
#include "touch_core/fingers.hpp"
#include "touch_core/pictures.hpp"
#include "touch_core/touch.hpp"
#include "touch/finger_cover.hpp"
#include "touch/touch_nodes.hpp"
#include "touch/touch_plugin.hpp"
#include "ui/toolkit_fixture.hpp"
#include "ui/panes.hpp"
#include "windows_core/open.hpp"
#include "windows_core/pointer_over_ui.hpp"
#include "windows_core/records.hpp"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

namespace tp = orv::touch_play;

struct Seen {
  std::vector<engine::MouseButtonInput> mouse;
  std::vector<engine::KeyboardInput> keys;
};
void watch(engine::World& w) {
  Seen& s = w.resource_mut<Seen>();
  for (const auto& m : w.read<engine::MouseButtonInput>()) s.mouse.push_back(m);
  for (const auto& k : w.read<engine::KeyboardInput>()) s.keys.push_back(k);
}

struct FingerRig : toolkit_test::Toolkit {
  std::uint64_t next_id = 1;
  explicit FingerRig(std::uint32_t width = 800, std::uint32_t height = 400) : toolkit_test::Toolkit(false, width, height) {
    world().insert_resource(engine::TimeUpdateStrategy{0.02f});
    world().init_resource<orv::touch::Fingers>();
    world().init_resource<orv::menu::MenuOptions>();
    world().init_resource<orv::menu::MenuState>();
    world().insert_resource(orv::touch::TouchPictures{});
    world().insert_resource(Seen{});
    app.add_systems(engine::PreUpdate, tp::touch_controls).before(engine::InputSystems{});
    app.add_systems(engine::Update, {tp::layout_touch_buttons, tp::show_choice_pads, orv::menu::ask_for_choice_pads, watch});
    go(orv::screen::Screen::Playing);
    world().resource_mut<orv::touch::Fingers>().touched = true;  // the device is used by touch
    frame();
  }
  ~FingerRig() {
    orv::touch::set_touch_active(false);
    orv::touch::set_bar_slide(0.0f);
  }
  Seen& seen() { return world().resource_mut<Seen>(); }
  // A finger down at p for a few frames (the queues leave one event a frame), then lifted.
  void tap(glm::vec2 p) {
    const std::uint64_t id = next_id++;
    world().write(engine::TouchInput{engine::TouchPhase::Started, p, id, window});
    for (int i = 0; i < 4; ++i) frame();
    world().write(engine::TouchInput{engine::TouchPhase::Ended, p, id, window});
    for (int i = 0; i < 4; ++i) frame();
  }
  std::vector<glm::vec2> pad_centres() {
    std::vector<glm::vec2> out;
    for (auto [e, n] : world().query<const engine::Node>(engine::With<tp::ChoicePad>{}))
      out.emplace_back(n.left.value + 26.0f, n.top.value + 26.0f);
    std::sort(out.begin(), out.end(), [](glm::vec2 a, glm::vec2 b) { return a.y < b.y; });
    return out;
  }
};

using MB = engine::MouseButton;
using BS = engine::ButtonState;
std::vector<std::pair<MB, BS>> clicks(const Seen& s) {
  std::vector<std::pair<MB, BS>> out;
  for (const auto& m : s.mouse) out.emplace_back(m.button, m.state);
  return out;
}

// "Tap inspects" makes a tap only select; the menu then asks for the pads of the pointed item's
// two choices, and a finger on one carries it out with a click on the item under the pointer.
TEST(ChoicePadTaps, UnderTapInspectsAPadClicksTheItemUnderThePointer) {
  FingerRig t;
  t.world().insert_resource(orv::windows::Pointed{std::string("Move"), std::string("Sell"), 300.0f});
  t.frame();
  EXPECT_TRUE(t.pad_centres().empty()) << "tap inspects is off";
  EXPECT_FALSE(t.world().resource<orv::touch::Fingers>().tap_inspects);

  t.world().resource_mut<orv::menu::MenuState>().tap_inspects = true;
  t.frame();
  t.frame();
  EXPECT_TRUE(t.world().resource<orv::menu::MenuOptions>().choice_pads_wanted);
  EXPECT_TRUE(t.world().resource<orv::touch::Fingers>().tap_inspects);
  const std::vector<glm::vec2> pads = t.pad_centres();
  ASSERT_EQ(pads.size(), 2u);

  const glm::vec2 item{300.0f, 200.0f};
  t.world().get_mut<engine::Window>(t.window)->cursor_position = item;
  t.seen() = {};
  t.tap(pads[1] + glm::vec2(20.0f, 0.0f));
  EXPECT_EQ(clicks(t.seen()), (std::vector<std::pair<MB, BS>>{{MB::Right, BS::Pressed}, {MB::Right, BS::Released}}))
      << "the second pad: the item's right click, and its lift nothing more";
  EXPECT_EQ(t.world().get<engine::Window>(t.window)->cursor_position, item) << "the pointer stays on the item";
  t.seen() = {};
  t.tap(pads[0]);
  EXPECT_EQ(clicks(t.seen()), (std::vector<std::pair<MB, BS>>{{MB::Left, BS::Pressed}, {MB::Left, BS::Released}}));
  // Another finger still on the item holds the left button: the first pad's press must still be
  // a press.
  t.world().write(engine::MouseButtonInput{MB::Left, BS::Pressed, t.window});
  t.frame();
  t.seen() = {};
  bool pressed_again = false;
  const std::uint64_t id = t.next_id++;
  t.world().write(engine::TouchInput{engine::TouchPhase::Started, pads[0], id, t.window});
  for (int i = 0; i < 4; ++i) {
    t.frame();
    pressed_again |= t.world().resource<engine::ButtonInput<MB>>().just_pressed(MB::Left);
  }
  t.world().write(engine::TouchInput{engine::TouchPhase::Ended, pads[0], id, t.window});
  t.frame();
  EXPECT_EQ(clicks(t.seen()),
            (std::vector<std::pair<MB, BS>>{{MB::Left, BS::Released}, {MB::Left, BS::Pressed}, {MB::Left, BS::Released}}));
  EXPECT_TRUE(pressed_again);

  // Only a second choice: its pad stands alone in the second place and still clicks right.
  t.world().resource_mut<orv::windows::Pointed>().primary.reset();
  t.frame();
  t.frame();
  ASSERT_EQ(t.pad_centres().size(), 1u);
  t.seen() = {};
  t.tap(pads[0]);
  const auto rights = [&] { return std::ranges::count(clicks(t.seen()), std::pair{MB::Right, BS::Pressed}); };
  EXPECT_EQ(rights(), 0) << "no pad where the first stood";
  t.seen() = {};
  t.tap(pads[1]);
  EXPECT_EQ(rights(), 1);
}

// Taps on the interface under "Tap inspects" click nothing on their lift, yet each one still
// presses: a lift that let the left button stay held would swallow the next finger's press.
TEST(ChoicePadTaps, EveryTapThatOnlySelectsStillPresses) {
  FingerRig t;
  t.world().resource_mut<orv::menu::MenuState>().tap_inspects = true;
  t.world().insert_resource(orv::windows::PointerOverUi{true});  // the fingers land on a window
  t.frame();
  for (int n = 0; n < 3; ++n) {
    SCOPED_TRACE(n);
    const std::uint64_t id = t.next_id++;
    bool pressed = false;
    t.world().write(engine::TouchInput{engine::TouchPhase::Started, {300, 200}, id, t.window});
    for (int i = 0; i < 3; ++i) {
      t.frame();
      pressed |= t.world().resource<engine::ButtonInput<MB>>().just_pressed(MB::Left);
    }
    t.world().write(engine::TouchInput{engine::TouchPhase::Ended, {300, 200}, id, t.window});
    for (int i = 0; i < 3; ++i) t.frame();
    EXPECT_TRUE(pressed);
    EXPECT_FALSE(t.world().resource<engine::ButtonInput<MB>>().pressed(MB::Left)) << "up with the finger";
  }
}

TEST(PotionButtons, HiddenAndUntouchableUntilTheBarIsHalfAway) {
  FingerRig t;
  const auto potion_pads = [&] {
    std::vector<bool> hidden;
    for (auto [e, pad, vis] : t.world().query<const tp::Pad, const engine::Visibility>())
      if (orv::touch::kButtons[pad.index].kind == orv::touch::ButtonKind::Potion) hidden.push_back(vis == engine::Visibility::Hidden);
    return hidden;
  };
  const auto key_q = [&] {
    for (const auto& k : t.seen().keys)
      if (k.key_code == engine::KeyCode::KeyQ && k.state == BS::Pressed) return true;
    return false;
  };
  struct Case {
    float slide;
    bool shown;
  } cases[] = {{0.0f, false}, {0.45f, false}, {1.0f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slide);
    orv::touch::set_bar_slide(c.slide);
    t.frame();
    t.frame();
    EXPECT_EQ(potion_pads(), (std::vector<bool>{!c.shown, !c.shown}));
    const auto spots = orv::touch::button_spots(tp::button_frame(t.world()));
    t.seen() = {};
    t.tap(spots[9].centre);
    EXPECT_EQ(key_q(), c.shown);
  }
}

// Where the rims of the big buttons and the layout's smaller ones overlap, the smaller one takes the
// finger: the big attack and skill buttons are tested last.
TEST(TouchHitOrder, TheSmallButtonsComeBeforeTheAttackAndSkillButtons) {
  FingerRig t;
  t.frame();
  const auto spots = orv::touch::button_spots(tp::button_frame(t.world()));
  const auto spot = [&](orv::touch::ButtonKind kind, std::uint8_t index) {
    return *std::ranges::find_if(spots, [&](const orv::touch::ButtonSpot& s) { return s.button.kind == kind && s.button.index == index; });
  };
  // The point of slot 0's reach nearest the skill button's centre, when it lies in both.
  const orv::touch::ButtonSpot skill = spot(orv::touch::ButtonKind::Skill, 0), slot = spot(orv::touch::ButtonKind::Slot, 0);
  const glm::vec2 towards = glm::normalize(skill.centre - slot.centre);
  const glm::vec2 p = slot.centre + towards * (slot.radius + 3.5f);
  ASSERT_LE(glm::distance(p, skill.centre), skill.radius + 4.0f) << "the two reaches overlap";
  t.tap(p);
  EXPECT_EQ(t.world().resource<orv::touch::Fingers>().list_for_slot, std::optional<std::uint8_t>{0})
      << "the empty slot 0 took the finger and opens the list for itself";
}

// A tap on Target with no lock takes players: every round button's face turns players red, not
// the big button's alone; the next tap gives the monsters back and the faces their own colours.
TEST(PlayersMode, ATapOnTargetTintsEveryFaceAndTheNextTapClearsThem) {
  FingerRig t;
  t.world().init_resource<orv::combat::PkStates>();
  t.app.add_systems(engine::PreUpdate, tp::mirror_target_kind).after(tp::touch_controls);
  // A plain monster beside the hero, on open ground: the combat rules' answer follows the switch.
  orv::skills::TargetFacts monster;
  monster.index = 7;
  monster.monster_flag = true;
  const auto may_attack = [&] {
    return orv::skills::can_attack_target(monster, false, t.world().resource<orv::combat::PkStates>(), {}, 0, 0);
  };
  ASSERT_TRUE(may_attack());
  orv::touch::set_bar_slide(1.0f);  // the potion buttons stand in for the bar
  t.frame();
  const engine::Color players_red = engine::Color::linear_rgba(1.0f, 0.608f, 0.565f, 1.0f);
  const auto face_tints = [&] {
    std::vector<engine::Color> out(orv::touch::kButtons.size(), engine::colors::transparent);
    for (auto [e, c, img] : t.world().query<const tp::PadChild, const engine::ImageNode>())
      if (c.part == tp::PadPart::Face && c.index < out.size()) out[c.index] = img.color;
    return out;
  };
  const std::vector<engine::Color> red(orv::touch::kButtons.size(), players_red);
  const std::vector<engine::Color> white(orv::touch::kButtons.size(), engine::colors::white);
  EXPECT_EQ(face_tints(), white);
  const auto spots = orv::touch::button_spots(tp::button_frame(t.world()));
  const auto target = std::ranges::find_if(spots, [](const orv::touch::ButtonSpot& s) {
    return s.button.kind == orv::touch::ButtonKind::Target;
  });
  ASSERT_NE(target, spots.end());
  t.tap(target->centre);
  ASSERT_EQ(t.world().resource<orv::touch::Fingers>().players_mode, 1);
  EXPECT_EQ(face_tints(), red);
  EXPECT_FALSE(may_attack()) << "players only: no monster is a target";
  t.tap(target->centre);
  ASSERT_EQ(t.world().resource<orv::touch::Fingers>().players_mode, 0);
  EXPECT_EQ(face_tints(), white);
  EXPECT_TRUE(may_attack());
}

// The buttons that the interface covers, even at one point of their rim, hide and take no
// fingers; they come back when it goes.
TEST(CoveredButtons, AButtonTheInterfaceTouchesAnywhereHidesAndTakesNoFinger) {
  FingerRig t;
  t.world().init_resource<orv::windows::Open>();
  orv::touch::set_bar_slide(1.0f);  // the potion buttons stand in for the bar
  t.frame();
  const orv::touch::ButtonSpots spots = orv::touch::button_spots(tp::button_frame(t.world()));
  const orv::ui::CanvasPlacement fit = tp::cover_of(t.world()).fit;
  const auto canvas = [&](glm::vec2 p) { return (p - glm::vec2(fit.x, fit.y)) / fit.scale; };
  const orv::touch::ButtonSpot& slot = spots[2];
  // A pane a canvas unit wide round the top of slot 1's rim, and one just clear of it.
  const glm::vec2 top = canvas(slot.centre - glm::vec2(0.0f, slot.radius));
  const glm::vec2 above = canvas(slot.centre - glm::vec2(0.0f, slot.radius + 3.0f));
  const auto hidden_pads = [&] {
    std::vector<std::string> out;
    for (auto [e, pad, vis] : t.world().query<const tp::Pad, const engine::Visibility>())
      if (vis == engine::Visibility::Hidden) out.push_back(orv::touch::button_name(orv::touch::kButtons[pad.index]));
    std::sort(out.begin(), out.end());
    return out;
  };
  struct Case {
    const char* what;
    std::optional<orv::canvas::Virt> pane;
    bool move_list;
    std::vector<std::string> hidden;
  };
  const Case cases[] = {
      {"nothing open", std::nullopt, false, {}},
      {"a pane over one point of the slot's rim", orv::canvas::Virt{top.x - 0.5f, top.y - 0.5f, top.x + 0.5f, top.y + 0.5f}, false, {"Slot 1"}},
      {"a pane just clear of the rim", orv::canvas::Virt{above.x - 0.5f, above.y - 0.5f, above.x + 0.5f, above.y + 0.5f}, false, {}},
      {"a pane under the bar line covers nothing", orv::canvas::Virt{0.0f, 430.0f, 640.0f, 480.0f}, false, {}},
      {"the Move list down the left side", std::nullopt, true, {"Potion Q", "Potion W"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto& panes = t.world().resource_mut<orv::ui::Panes>();
    panes.entries.clear();
    if (c.pane) panes.open("test pane", c.pane->x0, c.pane->y0, c.pane->x1 - c.pane->x0, c.pane->y1 - c.pane->y0);
    t.world().resource_mut<orv::menu::MenuOptions>().move_open = c.move_list;
    t.frame();
    EXPECT_EQ(hidden_pads(), c.hidden);
    // A finger on the slot's centre, which no case covers, is the slot's only while it shows: the
    // empty slot opens the skill list for itself.
    t.tap(slot.centre);
    auto& f = t.world().resource_mut<orv::touch::Fingers>();
    EXPECT_EQ(f.list_for_slot == 0, std::ranges::find(c.hidden, "Slot 1") == c.hidden.end());
    f.list_for_slot.reset();
  }
}

// In a window taller than the canvas the round buttons stand under the canvas's bar row. A finger
// going down on an open pane there is the pane's, though the pane hides no button.
TEST(CoveredButtons, AFingerOnAPaneBelowTheBarRowIsThePanesNotTheButtonsUnderIt) {
  FingerRig t(800, 800);
  t.world().init_resource<orv::windows::Open>();
  t.frame();
  const orv::touch::ButtonSpots spots = orv::touch::button_spots(tp::button_frame(t.world()));
  const orv::ui::CanvasPlacement fit = tp::cover_of(t.world()).fit;
  const auto canvas = [&](glm::vec2 p) { return (p - glm::vec2(fit.x, fit.y)) / fit.scale; };
  const orv::touch::ButtonSpot& attack = spots[0];
  ASSERT_EQ(attack.button.kind, orv::touch::ButtonKind::Attack);
  // On the button, a little inside its top rim, on the canvas and under its bar row.
  const glm::vec2 p = attack.centre - glm::vec2(0.0f, attack.radius - 6.0f);
  const glm::vec2 at = canvas(p);
  ASSERT_GE(at.y, 429.0f);
  ASSERT_LT(at.y, 480.0f);
  struct Case {
    const char* what;
    bool pane;
    bool swings;
  } cases[] = {{"nothing open", false, true}, {"a pane under the finger", true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto& panes = t.world().resource_mut<orv::ui::Panes>();
    panes.entries.clear();
    if (c.pane) panes.open("test pane", at.x - 2.0f, at.y - 2.0f, 4.0f, 4.0f);
    t.frame();
    ASSERT_FALSE(tp::button_hidden(tp::cover_of(t.world()), attack.centre, attack.radius)) << "the pane hides no button";
    const std::uint64_t id = t.next_id++;
    t.world().write(engine::TouchInput{engine::TouchPhase::Started, p, id, t.window});
    t.frame();
    EXPECT_EQ(t.world().resource<orv::touch::Fingers>().attack_found != orv::touch::kNone, c.swings);
    t.world().write(engine::TouchInput{engine::TouchPhase::Ended, p, id, t.window});
    for (int i = 0; i < 4; ++i) t.frame();
  }
}

// The interface's own focus pass over one button at 100..200 x 100..200, in a world where the
// fingers' presses are handed off, with or without the touch controls that turn them into the
// pointer's clicks.
struct HandOffRig : toolkit_test::Toolkit {
  engine::Entity button;
  std::vector<engine::Interaction> seen;
  explicit HandOffRig(bool controls) : toolkit_test::Toolkit(false, 800, 400) {
    world().insert_resource(engine::TimeUpdateStrategy{0.02f});
    world().init_resource<orv::touch::Fingers>();
    world().init_resource<orv::menu::MenuOptions>();
    engine::UiViewports viewports;
    viewports.managed = true;
    viewports.list.push_back({.physical_size = {800.0f, 400.0f}});
    world().insert_resource(std::move(viewports));
    world().init_resource<engine::UiPointer>();
    engine::ComputedNode box;
    box.size = {100.0f, 100.0f};
    box.transform[2] = glm::vec3(150.0f, 150.0f, 1.0f);
    button = world().spawn(engine::Button{}, engine::Interaction::None, box);
    world().insert_resource(engine::UiStack{{button}});
    if (controls) app.add_systems(engine::PreUpdate, tp::touch_controls).before(engine::InputSystems{});
    app.add_systems(engine::PreUpdate, tp::hand_off_touches).after(engine::InputSystems{}).before(engine::UiSystems::Focus);
    app.add_systems(engine::PreUpdate, engine::ui_focus_system).in_set(engine::UiSystems::Focus).after(engine::InputSystems{});
    frame();
  }
  ~HandOffRig() { orv::touch::set_touch_active(false); }
  // A finger down on the button for a few frames, then lifted; the button's state each frame.
  void tap() {
    seen.clear();
    world().write(engine::TouchInput{engine::TouchPhase::Started, {150.0f, 150.0f}, 7, window});
    for (int i = 0; i < 4; ++i) frame(), seen.push_back(*world().get<engine::Interaction>(button));
    world().write(engine::TouchInput{engine::TouchPhase::Ended, {150.0f, 150.0f}, 7, window});
    for (int i = 0; i < 4; ++i) frame(), seen.push_back(*world().get<engine::Interaction>(button));
  }
  bool pressed() const { return std::ranges::find(seen, engine::Interaction::Pressed) != seen.end(); }
};

TEST(TouchHandOff, AFingerAlonePressesNoButtonWhileThePointerEmulationDoes) {
  HandOffRig alone(false);
  alone.tap();
  EXPECT_FALSE(alone.pressed()) << "the finger's own press never reaches the button";
  HandOffRig emulated(true);
  emulated.tap();
  EXPECT_TRUE(emulated.pressed()) << "the touch controls' left press does";
  EXPECT_EQ(emulated.seen.front(), engine::Interaction::Hovered) << "the landing frame itself presses nothing";
  EXPECT_FALSE(emulated.world().resource<engine::ButtonInput<MB>>().pressed(MB::Left)) << "up with the finger";
}

TEST(TouchHandOff, PressesAndLiftsLeaveTheTouchStateWhileHeldAndCancelledTouchesStay) {
  HandOffRig t(false);
  const glm::vec2 p{400.0f, 300.0f};
  t.world().write(engine::TouchInput{engine::TouchPhase::Started, p, 3, t.window});  // held on
  t.world().write(engine::TouchInput{engine::TouchPhase::Started, p, 4, t.window});  // cancelled next frame
  t.frame();
  t.world().write(engine::TouchInput{engine::TouchPhase::Started, p, 1, t.window});  // lands and lifts at once
  t.world().write(engine::TouchInput{engine::TouchPhase::Ended, p, 1, t.window});
  t.world().write(engine::TouchInput{engine::TouchPhase::Started, p, 2, t.window});  // lands
  t.world().write(engine::TouchInput{engine::TouchPhase::Canceled, p, 4, t.window});
  t.frame();
  const auto ids = [](const std::vector<engine::Touch>& list) {
    std::vector<std::uint64_t> out;
    for (const engine::Touch& x : list) out.push_back(x.id);
    std::sort(out.begin(), out.end());
    return out;
  };
  const auto& touches = t.world().resource<engine::Touches>();
  EXPECT_TRUE(touches.started.empty());
  EXPECT_TRUE(touches.ended.empty());
  EXPECT_EQ(ids(touches.active), (std::vector<std::uint64_t>{2, 3}));
  EXPECT_EQ(ids(touches.canceled), (std::vector<std::uint64_t>{4}));
}

}  // namespace
