// The fan quick menu in a headless world with the command window: dormant without ORV_PHONE; with
// it the presses, holds, lifts, taps and Escape that open, fold and choose, what each choice does
// (keys pressed for the player, commands armed, the look-up, global chat), the opening time, the
// face of the fan's key, the test script and the reset on leaving the world.
#include "chat/chat_line.hpp"
#include "chat/chat_log.hpp"
#include "chat/covered_areas.hpp"
#include "cmdwin/cmdwin_plugin.hpp"
#include "cmdwin/command_state.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/image_node.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/text.hpp"
#include "fan/fan_plugin.hpp"
#include "fan/fan_state.hpp"
#include "fan/fan_systems.hpp"
#include "hud_core/pet_panel_edge.hpp"
#include "menu/menu_options.hpp"
#include "player_core/hero_control.hpp"
#include "safe/safe_area.hpp"
#include "touch_core/named_pictures.hpp"
#include "touch_core/pictures.hpp"
#include "ui/panes.hpp"
#include "ui/social.hpp"
#include "ui/toolkit_fixture.hpp"
#include "ui/window_env.hpp"
#include "web/lookup.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

namespace fan = orv::fan;

// Sets (or clears) an environment switch for one test.
struct Switch {
  // The pointer is kept, not a copy, so the name must outlive the switch; the tests pass literals.
  const char* name;
  Switch(const char* n, const char* value) : name(n) {
    // The 1 lets the new value replace one already in the environment. A null value clears the
    // variable, so a test can ask for "unset" even when the shell that runs it has it set.
    if (value) ::setenv(n, value, 1);
    else ::unsetenv(n);
  }
  // Clears the variable instead of putting an earlier value back. Tests declare the switch before
  // their rig: the variable is then set while the plugins are built and stays set until the rig is
  // gone.
  ~Switch() { ::unsetenv(name); }
};

// What watch_fan has gathered since the rig was built. Nothing here resets itself: a test clears
// choices before the step it wants to count, and the two Tab flags stay true once set.
struct Seen {
  std::vector<fan::Do> choices;
  std::vector<orv::ui::Social> socials;
  bool tab_down = false;
  bool tab_up = false;
};
// Runs once a frame as a system and appends that frame's messages to Seen, so a test can check
// after several frames what happened in one of them.
void watch_fan(engine::World& w) {
  Seen& seen = w.resource_mut<Seen>();
  for (const fan::Do& d : w.read<fan::Do>()) seen.choices.push_back(d);
  for (const orv::ui::Social& s : w.read<orv::ui::Social>()) seen.socials.push_back(s);
  const auto& keys = w.resource<engine::ButtonInput<engine::KeyCode>>();
  // just_pressed and just_released hold for a single frame; or-ing them into the flags keeps the
  // edge for a later check.
  seen.tab_down = seen.tab_down || keys.just_pressed(engine::KeyCode::Tab);
  seen.tab_up = seen.tab_up || keys.just_released(engine::KeyCode::Tab);
}


// A 640 by 480 headless world with the command window, the fan and the chat line's input, already
// in the Playing screen when the constructor returns. The environment switches must be set before
// it is built.
struct FanRig : toolkit_test::Toolkit {
  // step is the length of each frame in seconds. with_pictures = false leaves the touch pictures
  // out, for the case in which the fan builds no nodes.
  explicit FanRig(float step = 0.05f, bool with_pictures = true) : toolkit_test::Toolkit(false, 640, 480) {
    if (with_pictures) world().insert_resource(orv::touch_test::named_pictures());
    app.add_plugins(orv::cmdwin::CommandPlugin{});
    app.add_plugins(fan::FanPlugin{});
    // A fixed step in place of the wall clock makes the frame counts in the tests exact.
    world().insert_resource(engine::TimeUpdateStrategy{step});
    world().init_resource<orv::chat::ChatLog>();
    world().init_resource<orv::menu::MenuOptions>();
    // Must be in the world before the first frame that runs watch_fan, which takes the resource as
    // present.
    world().insert_resource(Seen{});
    // The chat line, which the chat rows open.
    world().init_resource<orv::chat::Chat>();
    app.add_message<orv::chat::SayTo>();
    app.add_message<orv::chat::Said>();
    app.add_systems(engine::Update, orv::chat::chat_line_input);
    // Where the hero's click handling would see the frame: after the fan's systems.
    app.add_systems(engine::Update, watch_fan).in_set(orv::player::HeroInput{});
    // Comes last, so that entering the screen finds the plugins, resources and systems above in
    // place.
    go(orv::screen::Screen::Playing);
  }
  fan::Fan& state() { return world().resource_mut<fan::Fan>(); }
  // The touch keys as the chat places them, with the HUD's pet panel edge.
  orv::chat::CoveredRects keys() {
    // Only the pet panel's edge is filled in; the other inputs keep their defaults. The edge is
    // read at each call, so a rectangle taken before the panel moves does not follow it.
    orv::chat::CoverInputs cover;
    cover.pet_panel = orv::hud::pet_panel_bottom();
    return orv::chat::covered_rects(*orv::ui::primary_window_metrics(world()), orv::ui::placement_env(), cover);
  }
  Seen& seen() { return world().resource_mut<Seen>(); }
  // Key 0 is the fan key, key 1 the chat key. The call runs a frame itself, so tests that count
  // frames start from 1, not 0.
  void press_fan_key(std::uint8_t key = 0) {
    world().write(fan::Press{key});
    frame();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  // Finds a key by its index in the fan: 0 map, 2 command, 3 party, 4 trade. Gives nullopt when
  // there is no such node, as when the fan is shut, so callers assert on the result first.
  std::optional<engine::Entity> key_node(std::size_t index) {
    for (auto [e, key] : world().query<const fan::FanKeyButton>())
      if (key.index == index) return e;
    return std::nullopt;
  }
  void tap(engine::Entity e) {
    set_interaction(e, engine::Interaction::Pressed);
    frame();
    // The choice may have removed the fan's nodes during the frame, so the entity is checked
    // before its interaction is put back.
    if (world().alive(e)) set_interaction(e, engine::Interaction::None);
  }
  std::vector<std::string> notices() {
    std::vector<std::string> out;
    for (const auto& n : world().resource<orv::chat::ChatLog>().notice_ring) out.push_back(n.text);
    return out;
  }
};

// Both ways in are tried, a press and a hold, and neither may open the fan, move its progress or
// build a node.
TEST(FanDormant, WithoutThePhoneLayoutNothingOfTheFanRuns) {
  Switch phone("ORV_PHONE", nullptr);
  FanRig t;
  t.press_fan_key();
  t.world().write(fan::Held{30, 60});
  t.frames(3);
  EXPECT_FALSE(t.state().open);
  EXPECT_EQ(t.state().progress, 0.0f);
  EXPECT_TRUE(t.with<fan::FanNode>().empty());
}

TEST(FanMenu, TheFanKeyOpensInExactlyItsOpeningTimeAndFoldsFasterThanItOpened) {
  Switch phone("ORV_PHONE", "1");
  FanRig t;
  t.press_fan_key();
  EXPECT_TRUE(t.state().open);
  EXPECT_TRUE(t.state().release_armed);
  // The press has already run one frame. At 0.05 s a frame, four frames reach 0.20 s and the fifth
  // passes 0.235 s, hence 5. The limit of 20 ends the loop if the progress ever stalls.
  int frames = 1;
  while (t.state().progress < fan::kOpenSecs && frames < 20) {
    t.frame();
    ++frames;
  }
  EXPECT_EQ(frames, 5) << "0.235 s at 0.05 s a frame";
  EXPECT_EQ(t.with<fan::FanKeyButton>().size(), 6u);
  EXPECT_EQ(t.with<fan::FanKeyLabel>().size(), 6u);
  ASSERT_EQ(t.state().targets.size(), 6u);
  EXPECT_EQ(t.state().key_angles.size(), 6u) << "the arc layout on a small screen";
  EXPECT_EQ(t.world().resource<fan::Face>(), (fan::Face{"more", true}));

  t.press_fan_key();
  EXPECT_FALSE(t.state().open);
  // Folding takes 1.7 times the frame's time off the progress: 0.085 a frame, so 0.235 goes to
  // 0.150, 0.065 and then 0, three frames with the press's own.
  frames = 1;
  while (t.state().progress > 0.0f && frames < 20) {
    t.frame();
    ++frames;
  }
  EXPECT_EQ(frames, 3) << "0.235 / 1.7 = 0.138 s";
  // The nodes and targets are checked one frame after the progress reaches 0, not in that same
  // frame.
  t.frame();
  EXPECT_TRUE(t.with<fan::FanNode>().empty()) << "the nodes go once the fan is shut";
  EXPECT_TRUE(t.state().targets.empty());
  EXPECT_EQ(t.world().resource<fan::Face>(), (fan::Face{"more", false}));
}

// Each key is the touch controls' round face with the key's own picture centred over it (the
// face's node reaches the pictures' margin beyond the key); without the pictures nothing is built.
TEST(FanMenu, TheKeysAreTheTouchFaceWithTheirOwnPicture) {
  Switch phone("ORV_PHONE", "1");
  FanRig t;
  t.press_fan_key();
  // With the press's own frame this makes 0.3 s, past the 0.235 s opening, so sizes are measured
  // on a fully open fan.
  t.frames(5);
  const auto& set = t.world().resource<orv::touch::TouchPictures>();
  const float s = 1.1f;  // a 480-unit UI height: the largest fan scale
  // In key order, so the position here is the index given to key_node. The look-up key's picture
  // is called "wiki", though its face name elsewhere is "look".
  constexpr std::array<std::string_view, 6> kPictures{"map", "wiki", "command", "party", "trade", "chatw"};
  for (std::size_t i = 0; i < kPictures.size(); ++i) {
    SCOPED_TRACE(kPictures[i]);
    const std::optional<engine::Entity> key = t.key_node(i);
    ASSERT_TRUE(key);
    const engine::Children* children = t.world().get<engine::Children>(*key);
    ASSERT_TRUE(children);
    std::vector<std::pair<engine::ImageNode, engine::Node>> drawn;
    for (engine::Entity c : children->entities)
      if (const auto* img = t.world().get<engine::ImageNode>(c)) drawn.emplace_back(*img, *t.world().get<engine::Node>(c));
    // An assertion, not an expectation, because both entries are indexed below. The order matters
    // too: the face is the first child, so the picture is drawn over it.
    ASSERT_EQ(drawn.size(), 2u) << "the face and the picture, nothing else";
    EXPECT_EQ(drawn[0].first.image, orv::touch::image_by_name(set, "face_38"));
    EXPECT_EQ(drawn[0].second.position_type, engine::PositionType::Absolute);
    // The key is 38 units wide and the face's margin 16 on each side: 16 + 38 + 16 = 70. At scale
    // 1.1 the face starts at -17.6 and is 77 wide.
    EXPECT_FLOAT_EQ(drawn[0].second.left.value, -16.0f * s);
    EXPECT_FLOAT_EQ(drawn[0].second.width.value, 70.0f * s);
    EXPECT_EQ(drawn[1].first.image, orv::touch::image_by_name(set, kPictures[i]));
    // The picture takes 52% of the key's width: 0.52 * 38 * 1.1, about 21.7.
    EXPECT_FLOAT_EQ(drawn[1].second.width.value, 0.52f * 38.0f * s);
    for (engine::Entity c : children->entities) EXPECT_FALSE(t.world().has<engine::Text>(c)) << "no initial stands in";
  }

  FanRig bare(0.05f, false);
  bare.press_fan_key();
  bare.frames(5);
  EXPECT_TRUE(bare.with<fan::FanNode>().empty()) << "no pictures, no nodes";
}

// The fan key has two duties besides opening: it does nothing while the player types, and while
// something is armed it disarms that and leaves the fan shut, so opening then takes a second
// press.
TEST(FanMenu, TheFanKeyIsRefusedWhileTypingAndDisarmsWhatIsArmed) {
  Switch phone("ORV_PHONE", "1");
  FanRig t;
  t.world().resource_mut<orv::canvas::Typing>().chat_typing = true;
  t.press_fan_key();
  EXPECT_FALSE(t.state().open);
  t.world().resource_mut<orv::canvas::Typing>().chat_typing = false;

  t.world().insert_resource(orv::web::Lookup{true});
  t.frame();
  EXPECT_EQ(t.world().resource<fan::Face>(), (fan::Face{"look", true}));
  t.press_fan_key();
  EXPECT_FALSE(t.world().resource<orv::web::Lookup>().on);
  EXPECT_FALSE(t.state().open) << "disarming does not open";
  t.press_fan_key();
  EXPECT_TRUE(t.state().open);
}

TEST(FanMenu, ChoosingMapPressesTabForOneFrameAndCommandOpensTheCommandWindow) {
  Switch phone("ORV_PHONE", "1");
  FanRig t;
  t.press_fan_key();
  t.frames(5);
  const std::optional<engine::Entity> map = t.key_node(0);
  ASSERT_TRUE(map);
  t.tap(*map);
  EXPECT_FALSE(t.state().open) << "a choice folds the fan";
  // The tap's own frame only takes the choice. The next frame sees Tab go down and the one after
  // sees it released, which is why the checks below go frame by frame.
  EXPECT_FALSE(t.seen().tab_down) << "the key reaches the input in the next frame";
  t.frame();
  EXPECT_TRUE(t.seen().tab_down);
  EXPECT_FALSE(t.seen().tab_up);
  t.frame();
  EXPECT_TRUE(t.seen().tab_up);
  EXPECT_FALSE(t.world().resource<engine::ButtonInput<engine::KeyCode>>().pressed(engine::KeyCode::Tab));

  // Folding needs only three frames; the spare ones make sure that the next press opens a shut fan
  // and doesn't turn a folding one round.
  t.frames(5);  // shut
  t.press_fan_key();
  t.frames(5);
  const std::optional<engine::Entity> command = t.key_node(2);
  ASSERT_TRUE(command);
  t.tap(*command);
  t.frames(2);
  EXPECT_TRUE(t.world().resource<orv::ui::Panes>().is_open("command"));

  // This run has no game text table: the window's title and its command labels are the table's
  // empty texts, and the close button still has its tip.
  std::vector<std::string> texts;
  // Labels can sit on a pane node or on its direct child, so both are read. A text may be gathered
  // twice, which does no harm as the checks only ask whether it is there.
  for (engine::Entity e : t.pane_nodes("command")) {
    if (const engine::Text* text = t.world().get<engine::Text>(e)) texts.push_back(text->text);
    if (const engine::Children* children = t.world().get<engine::Children>(e))
      for (engine::Entity c : children->entities)
        if (const engine::Text* text = t.world().get<engine::Text>(c)) texts.push_back(text->text);
  }
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Player"), texts.end()) << "the tabs come from the client's own texts";
  for (const char* absent : {"Command Window", "Trade", "Buy", "Follow", "Duel"})
    EXPECT_EQ(std::find(texts.begin(), texts.end(), absent), texts.end()) << absent;
  EXPECT_EQ(t.world().count<orv::cmdwin::CloseTip>(), 2u);
}

// The choices are written as messages, with no fan opened and no node tapped, so this covers only
// what a choice does. They run in one world, so each step starts with the earlier command still
// armed.
TEST(FanMenu, PartyAndTradeArmTheirCommandsAndLookArmsTheWikiLookUp) {
  Switch phone("ORV_PHONE", "1");
  FanRig t;
  t.world().write(fan::Do{fan::kKeyTarget, static_cast<std::uint8_t>(fan::FanKey::Party)});
  t.frames(2);
  EXPECT_EQ(t.world().resource<orv::cmdwin::Armed>(),
            (orv::cmdwin::Armed{true, orv::cmdwin::CommandKind::Party, true}));
  EXPECT_EQ(t.world().resource<fan::Face>(), (fan::Face{"party", true}));
  EXPECT_EQ(t.notices().back(), "Tap a player next to you to ask them into your party.");

  t.world().write(fan::Do{fan::kKeyTarget, static_cast<std::uint8_t>(fan::FanKey::Trade)});
  t.frames(2);
  // Trade takes the place of the armed Party with no disarming between them.
  EXPECT_EQ(t.world().resource<orv::cmdwin::Armed>().command, orv::cmdwin::CommandKind::Trade);
  EXPECT_EQ(t.world().resource<fan::Face>().name, "trade");
  EXPECT_EQ(t.notices().back(), "Tap a player next to you to ask for a trade.");

  t.world().write(fan::Do{fan::kKeyTarget, static_cast<std::uint8_t>(fan::FanKey::Look)});
  t.frames(2);
  EXPECT_TRUE(t.world().resource<orv::web::Lookup>().on);
  EXPECT_EQ(t.world().resource<fan::Face>().name, "look") << "the look-up shows before an armed command";
  EXPECT_EQ(t.notices().back(),
            "Tap an item, monster, NPC or player to open its wiki page. Double-tap bare ground to cancel.");

  t.world().write(fan::Do{fan::kRowTarget, static_cast<std::uint8_t>(fan::ChatRow::Global)});
  t.frames(2);
  ASSERT_EQ(t.seen().socials.size(), 1u) << "the global row does what the global key does";
  EXPECT_EQ(t.seen().socials[0].action, orv::ui::SocialAction::Chat);
}

TEST(FanMenu, ALiftChoosesWhatLiesUnderItAndAHoldOnTheChatKeyOpensTheRows) {
  Switch phone("ORV_PHONE", "1");
  FanRig t;
  const orv::chat::CoveredRects keys = t.keys();
  // The middle of the fan key's rectangle, taken from the same layout the chat uses, so the test
  // holds no coordinates of its own.
  t.world().write(fan::Held{(keys.fan_key.x0 + keys.fan_key.x1) / 2, (keys.fan_key.y0 + keys.fan_key.y1) / 2});
  t.frames(5);
  ASSERT_TRUE(t.state().open);
  ASSERT_EQ(t.state().targets.size(), 6u);
  const fan::FanTarget trade = t.state().targets[4];
  // Emptied so that the count of one below can only come from the lift.
  t.seen().choices.clear();
  // The hit circle is wider than the drawn key by 4 units; 3.999 stays just inside it.
  t.world().write(fan::Lifted{trade.x + trade.radius + 3.999f, trade.y});  // at the hit circle's edge
  t.frame();
  ASSERT_EQ(t.seen().choices.size(), 1u);
  EXPECT_EQ(t.seen().choices[0].value, static_cast<std::uint8_t>(fan::FanKey::Trade));
  EXPECT_FALSE(t.state().release_armed);

  // Both rectangles hold the point: the chat key is tested first.
  t.world().write(fan::Held{(keys.chat_key.x0 + keys.chat_key.x1) / 2, (keys.chat_key.y0 + keys.chat_key.y1) / 2});
  t.frames(5);  // the keys fold away meanwhile
  EXPECT_TRUE(t.state().rows_open);
  EXPECT_FALSE(t.state().open);
  std::vector<fan::FanTarget> rows;
  // While the keys fold away, their targets may still stand beside the rows, so the rows are
  // picked out by kind.
  for (const fan::FanTarget& target : t.state().targets)
    if (target.kind == fan::kRowTarget) rows.push_back(target);
  ASSERT_EQ(rows.size(), 5u);
  t.seen().choices.clear();
  // The rows are hit as boxes, not circles: 71 units to the side misses, while 69 to the side and
  // 20 down, tried below, still chooses the row.
  t.world().write(fan::Lifted{rows[1].x + 71.0f, rows[1].y});
  t.frame();
  EXPECT_TRUE(t.seen().choices.empty()) << "71 units to the side is off the row";
  // The missed lift ended the first hold, so the second lift gets a hold of its own before it.
  t.world().write(fan::Held{(keys.chat_key.x0 + keys.chat_key.x1) / 2, (keys.chat_key.y0 + keys.chat_key.y1) / 2});
  t.frame();
  t.world().write(fan::Lifted{rows[1].x + 69.0f, rows[1].y + 20.0f});
  t.frame();
  ASSERT_EQ(t.seen().choices.size(), 1u);
  EXPECT_EQ(t.seen().choices[0].kind, fan::kRowTarget);
  EXPECT_EQ(t.seen().choices[0].value, static_cast<std::uint8_t>(fan::ChatRow::Whisper));
}

TEST(FanChatRows, EachRowOpensTheChatLineOnItsChannel) {
  Switch phone("ORV_PHONE", "1");
  FanRig t;
  orv::chat::Chat& chat = t.world().resource_mut<orv::chat::Chat>();
  // The newest name is the last one, so Ysolde is the one a whisper should take up.
  chat.name_history = {"Brannoc", "Ysolde"};
  const auto typing = [&t]() -> orv::canvas::Typing& { return t.world().resource_mut<orv::canvas::Typing>(); };

  // A real tap: the chat key opens the rows, and the Party row (the fourth) is tapped.
  t.press_fan_key(1);
  t.frames(2);
  std::optional<engine::Entity> party;
  for (auto [e, row] : t.world().query<const fan::FanRowButton>())
    if (row.index == 3) party = e;
  ASSERT_TRUE(party);
  // Set beforehand so that the check after the tap shows the Party row leaves whisper mode off.
  chat.whisper_mode = false;
  t.tap(*party);
  t.frame();
  EXPECT_TRUE(typing().chat_typing);
  EXPECT_EQ(chat.channel, 1);
  EXPECT_FALSE(chat.whisper_mode);
  EXPECT_FALSE(t.state().rows_open) << "a choice folds the fan";

  struct Case {
    fan::ChatRow row;
    std::uint8_t channel;  // where the line stands afterwards
    bool whisper;
  };
  // The cases share one chat line. Whisper comes last, so that the name it fills in can be checked
  // after the loop.
  for (const Case& c : {Case{fan::ChatRow::Guild, 2, false}, Case{fan::ChatRow::Normal, 0, false},
                        Case{fan::ChatRow::Whisper, 0, true}}) {
    // Closes the line left open by the case before; otherwise the check for typing would pass
    // without the row doing anything.
    typing().chat_typing = false;
    chat.whisper_mode = false;
    t.world().write(fan::Do{fan::kRowTarget, static_cast<std::uint8_t>(c.row)});
    t.frames(2);
    EXPECT_TRUE(typing().chat_typing) << fan::chat_row_name(c.row);
    EXPECT_EQ(chat.channel, c.channel) << fan::chat_row_name(c.row);
    EXPECT_EQ(chat.whisper_mode, c.whisper) << fan::chat_row_name(c.row);
  }
  EXPECT_EQ(chat.whisper_name, "Ysolde") << "a whisper goes to the newest name";
  EXPECT_FALSE(chat.name_focused);
}

// The HUD's pet panel edge, put back for the tests after.
struct PetPanelEdge {
  // The edge is held outside the world, so it would carry over into other tests if the destructor
  // did not set it back to 25.
  explicit PetPanelEdge(float y) { orv::hud::set_pet_panel_bottom(y); }
  ~PetPanelEdge() { orv::hud::set_pet_panel_bottom(25.0f); }
};

TEST(FanKeys, TheFanKeyStandsAmongTheTouchKeysBelowTheHudsPetPanel) {
  Switch phone("ORV_PHONE", "1");
  FanRig t;
  t.press_fan_key();
  t.frames(5);
  const orv::chat::CoveredRects bare = t.keys();
  EXPECT_FLOAT_EQ(t.state().origin.x, (bare.fan_key.x0 + bare.fan_key.x1) / 2);
  EXPECT_FLOAT_EQ(t.state().origin.y, (bare.fan_key.y0 + bare.fan_key.y1) / 2);
  // Kept as a number, since the targets change when the layout moves.
  const float first_key_y = t.state().targets[0].y;

  // 39 is 14 below the usual edge of 25, which gives the shift expected of the fan key.
  PetPanelEdge panel(39.0f);
  t.frames(2);
  EXPECT_FLOAT_EQ(t.state().origin.y, (bare.fan_key.y0 + bare.fan_key.y1) / 2 + 14.0f)
      << "a pet or mount panel pushes the fan key down by its extra 14 units";
  EXPECT_GT(t.state().targets[0].y, first_key_y) << "and the keys with it";
}

TEST(FanKeys, TheLabelsKeepToTheSafeAreaWhateverTheKeyboardCovers) {
  Switch phone("ORV_PHONE", "1");
  FanRig t;
  t.press_fan_key();
  t.frames(5);
  ASSERT_TRUE(t.state().layout);
  // A copy, because the fan's own layout may be worked out again in the frames that follow.
  const fan::FanLayout before = *t.state().layout;
  EXPECT_FLOAT_EQ(before.inputs.insets[3], orv::ui::placement_env().safe.bottom);
  orv::safe::set_keyboard_height(300.0f);
  t.frames(2);
  // Put back before the checks, since a failing ASSERT leaves the test at once and the height is
  // not part of the rig. No frame runs after it, so the layout checked is the one from when the
  // keyboard was up.
  orv::safe::set_keyboard_height(0.0f);
  ASSERT_TRUE(t.state().layout);
  EXPECT_FLOAT_EQ(t.state().layout->inputs.insets[3], before.inputs.insets[3]) << "the bottom bound is the bottom inset alone";
  EXPECT_EQ(t.state().layout->labels, before.labels);
}

TEST(FanMenu, AClickOutsideFoldsNextFrameAClickOnAKeyChoosesAndEscapeFoldsAtOnce) {
  Switch phone("ORV_PHONE", "1");
  FanRig t;
  t.press_fan_key();
  t.frames(5);
  // A point away from the keys, so the click counts as outside the fan.
  t.pointer(400, 300);
  t.mouse(engine::ButtonState::Pressed);
  t.frame();
  EXPECT_TRUE(t.state().open) << "not in the frame of the click";
  t.frame();
  EXPECT_FALSE(t.state().open);
  t.mouse(engine::ButtonState::Released);
  t.frames(5);

  t.press_fan_key();
  t.frames(5);
  const std::optional<engine::Entity> party = t.key_node(3);
  ASSERT_TRUE(party);
  t.seen().choices.clear();
  // A real click shows up both as the node's interaction and as a mouse press, so both are set.
  // The fan must use up the press, or the hero's input, which runs later in the frame, would act
  // on it too.
  t.set_interaction(*party, engine::Interaction::Pressed);
  t.mouse(engine::ButtonState::Pressed);
  t.frame();
  ASSERT_EQ(t.seen().choices.size(), 1u);
  EXPECT_EQ(t.seen().choices[0].value, static_cast<std::uint8_t>(fan::FanKey::Party));
  EXPECT_FALSE(t.world().resource<engine::ButtonInput<engine::MouseButton>>().just_pressed(engine::MouseButton::Left))
      << "the click is the fan's";
  t.mouse(engine::ButtonState::Released);
  t.frames(5);

  // The Party choice left its command armed, and the fan key would disarm it instead of opening.
  // Clearing it lets the next press open the fan for Escape to fold.
  t.world().resource_mut<orv::cmdwin::Armed>().active = false;
  t.frames(1);
  t.press_fan_key();
  t.key(engine::KeyCode::Escape, engine::NamedKey::Escape);
  t.frame();
  EXPECT_FALSE(t.state().open);
}

TEST(FanScript, StepsRunAtTheirTimesFromStartUp) {
  Switch phone("ORV_PHONE", "1");
  // The empty step between the semicolons is dropped, which leaves four. "whi" is enough to name
  // the Whisper row.
  Switch script("ORV_FAN", "0 open; ; 1.5 pick:map;3 row:whi; 4 pick:nothing");
  FanRig t(0.25f);
  EXPECT_TRUE(t.state().open) << "the first step at once";
  t.seen().choices.clear();
  while (t.world().resource<engine::Time>().elapsed_secs < 1.2f) t.frame();
  EXPECT_TRUE(t.seen().choices.empty());
  // The loop stops between 1.2 and 1.45 s; two frames of 0.25 s pass 1.5 s and run the second
  // step. The eight after that end between 3.7 and 3.95 s, past the step at 3 s and short of the
  // one at 4 s.
  t.frames(2);
  ASSERT_EQ(t.seen().choices.size(), 1u);
  EXPECT_EQ(t.seen().choices[0].value, static_cast<std::uint8_t>(fan::FanKey::Map));
  t.frames(8);
  ASSERT_EQ(t.seen().choices.size(), 2u);
  EXPECT_EQ(t.seen().choices[1].kind, fan::kRowTarget);
  EXPECT_EQ(t.seen().choices[1].value, static_cast<std::uint8_t>(fan::ChatRow::Whisper));
  EXPECT_TRUE(t.world().resource<orv::canvas::Typing>().chat_typing) << "the chat line opens on Whisper";
  t.frames(8);
  // The step counter moves past the unmatched name as well, so a bad step does not hold up a
  // script.
  EXPECT_EQ(t.state().script_step, 4u);
  EXPECT_EQ(t.seen().choices.size(), 2u) << "a name that matches nothing is skipped";
}

// Steps are trimmed and empty ones dropped. A step is a time, a space and a command: a time that
// is no number gives no time, and no space at all gives no step. A slow factor counts only if the
// whole text is a finite number, and never goes below 1.
TEST(FanScript, TheStepsAndTheSlowFactorParse) {
  EXPECT_EQ(fan::script_steps(" 0 open ;; 2 chat;"), (std::vector<std::string_view>{"0 open", "2 chat"}));
  const auto step = fan::parse_script_step("1.5 pick: map");
  ASSERT_TRUE(step);
  EXPECT_EQ(step->at, 1.5f);
  EXPECT_EQ(step->command, "pick: map");
  EXPECT_EQ(fan::parse_script_step("soon open")->at, std::nullopt) << "runs at once";
  EXPECT_EQ(fan::parse_script_step("open"), std::nullopt) << "never runs";
  for (const auto& [value, want] : std::vector<std::pair<std::optional<std::string_view>, float>>{
           {std::nullopt, 1.0f}, {"0.5", 1.0f}, {"3", 3.0f}, {"fast", 1.0f}, {"2x", 1.0f}, {"inf", 1.0f}})
    EXPECT_EQ(fan::parse_fan_slow(value), want) << value.value_or("unset");
}

TEST(FanScript, ASlowFactorStretchesTheOpening) {
  Switch phone("ORV_PHONE", "1");
  Switch slow("ORV_FAN_SLOW", "3");
  FanRig t(0.05f);
  t.press_fan_key();
  int frames = 1;
  while (t.state().progress < fan::kOpenSecs && frames < 40) {
    t.frame();
    ++frames;
  }
  // 0.235 * 3 = 0.705 s; 14 frames reach 0.70 s, so a fifteenth is needed.
  EXPECT_EQ(frames, 15) << "0.705 s at 0.05 s a frame";
}

TEST(FanMenu, LeavingTheWorldResetsTheFanAndTakesItsNodes) {
  Switch phone("ORV_PHONE", "1");
  FanRig t;
  t.press_fan_key();
  // Four frames with the press, 0.20 s: the fan is still opening when the world is left, so the
  // reset is shown to cut an opening short.
  t.frames(3);
  ASSERT_FALSE(t.with<fan::FanNode>().empty());
  t.go(orv::screen::Screen::Select);
  t.frame();
  EXPECT_FALSE(t.state().open);
  EXPECT_EQ(t.state().progress, 0.0f);
  EXPECT_EQ(t.world().resource<fan::Face>(), fan::Face{});
  EXPECT_TRUE(t.with<fan::FanNode>().empty());
}

}  // namespace
