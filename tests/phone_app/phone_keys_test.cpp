// The phone keys and the soft keyboard in a headless world: dormant without ORV_PHONE; with it
// the keys' presses (Escape, Enter, the quick menu's press, the Chat key closing the chat), the
// repaired soft-keyboard Enter reaching the key state, the requests raising the keyboard, the
// typed-text bar and the login putting the keyboard away.
#include "canvas/canvas.hpp"
#include "engine/ui/image_node.hpp"
#include "engine/input/button_input.hpp"
#include "fan/fan_state.hpp"
#include "login/flow.hpp"
#include "phone/phone.hpp"
#include "phone_app/phone_app.hpp"
#include "shell/test_env.hpp"
#include "touch_core/named_pictures.hpp"
#include "touch_core/pictures.hpp"
#include "touch_core/touch.hpp"
#include "ui/components.hpp"
#include "ui/fields.hpp"
#include "ui/panes.hpp"
#include "ui/toolkit_fixture.hpp"
#include "upright_core/upright.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

namespace phone_app = orv::phone_app;

// Runs the phone plugin in a headless 640x360 world and checks the messages, nodes and keyboard
// state that come out of it. PhoneRig plays a finger by setting a key's Interaction and stepping
// one frame, while the watch system copies key, quick-menu and submit messages into the Sent
// resource. Tests read Sent after those frames and assign an empty one where earlier messages
// would spoil a count. Keyboard visibility, keyboard requests, the chat view, the touch flag and
// the bar slide are process-wide, so the rig or the test puts them back by hand.
struct Sent {
  std::vector<engine::KeyboardInput> keys;
  std::vector<orv::fan::Press> presses;
  int submits = 0;
};
// Records what a test wrote itself as well as what the plugin sent, so a count has to filter by
// name. The pane comparison adds 0 or 1, which leaves submits of other panes uncounted.
void watch(engine::World& w) {
  Sent& s = w.resource_mut<Sent>();
  for (const engine::KeyboardInput& k : w.read<engine::KeyboardInput>()) s.keys.push_back(k);
  for (const orv::fan::Press& p : w.read<orv::fan::Press>()) s.presses.push_back(p);
  for (const orv::ui::Submit& sub : w.read<orv::ui::Submit>()) s.submits += sub.pane == "vault pelk";
}


// ORV_PHONE is set or unset before the plugin is added, so a value from the outer environment does
// not decide which layout a test gets.
struct PhoneRig : toolkit_test::Toolkit {
  orv::test::ScopedEnv env;
  explicit PhoneRig(bool phone = true) : toolkit_test::Toolkit(false, 640, 360) {
    if (phone) env.set("ORV_PHONE", "1");
    else env.unset("ORV_PHONE");
    // These three outlive a world: a raised keyboard, a queued request or a swapped chat view from
    // an earlier test would otherwise show up here. The requests are taken only to empty the
    // queue.
    orv::phone::set_keyboard_shown(false);
    orv::phone::take_keyboard_requests();
    orv::upright::swap_chat_view(false);
    // watch reads Press and the dormant test writes LoginSent, so both are registered here whether
    // or not the phone layout is on.
    app.add_message<orv::fan::Press>();
    app.add_message<orv::login::LoginSent>();
    world().init_resource<orv::fan::Face>();
    world().insert_resource(orv::touch_test::named_pictures());
    world().insert_resource(Sent{});
    app.add_plugins(phone_app::PhoneAppPlugin{});
    app.add_systems(engine::Update, watch);
    // The keys already stand when the constructor returns; tests count three of them without
    // another frame.
    go(orv::screen::Screen::Playing);
  }
  ~PhoneRig() { orv::phone::set_keyboard_shown(false); }
  Sent& sent() { return world().resource_mut<Sent>(); }
  // Index 0 is Esc, 1 Chat and 2 More. The entity is looked up anew on each call because the login
  // screen removes the keys and a later screen makes new ones. A missing key records a failure and
  // returns an empty entity, so the test runs on.
  engine::Entity key(std::uint8_t index) {
    for (auto [e, k] : world().query<const phone_app::PhoneKey>())
      if (k.index == index) return e;
    ADD_FAILURE() << "no key " << int(index);
    return {};
  }
  // Steps one frame, after which the message the press causes is already in Sent.
  void press(std::uint8_t index) {
    set_interaction(key(index), engine::Interaction::Pressed);
    frame();
  }
  void lift(std::uint8_t index) {
    set_interaction(key(index), engine::Interaction::None);
    frame();
  }
  // Matches the logical name, not the key code, so a Return that arrives as the character "\r" is
  // not counted as Enter. Arrival order is kept: a press comes before its release.
  std::vector<engine::KeyboardInput> sent_named(engine::NamedKey named) {
    std::vector<engine::KeyboardInput> out;
    for (const auto& k : sent().keys)
      if (k.logical_key.named == named) out.push_back(k);
    return out;
  }
  // Gives one string for each Typed entity, so comparing with a one-element list also proves that
  // there is no second text.
  std::vector<std::string> bar_texts() {
    std::vector<std::string> out;
    for (auto [e, t] : world().query<const phone_app::Typed>()) out.push_back(t.text);
    return out;
  }
};

TEST(PhoneKeysDormant, WithoutThePhoneLayoutNoKeyNoBarAndNoSteering) {
  PhoneRig t(false);
  orv::phone::request_keyboard_up("a box asks for a number");
  // Two frames, so that a bar or keyboard answering the request a frame late would still be
  // caught.
  t.frame();
  t.frame();
  EXPECT_TRUE(t.with<phone_app::PhoneKey>().empty());
  EXPECT_TRUE(t.with<phone_app::TypedBar>().empty());
  EXPECT_FALSE(orv::phone::keyboard_shown());
  t.world().write(orv::login::LoginSent{});
  t.frame();  // accepted and ignored
}

// The keys stand on every screen but the login screen, where no Escape reaches the login front.
TEST(PhoneKeys, NoneOnTheLoginScreen) {
  PhoneRig t;
  EXPECT_EQ(t.with<phone_app::PhoneKey>().size(), 3u);
  t.go(orv::screen::Screen::Front);
  t.frame();
  EXPECT_TRUE(t.with<phone_app::PhoneKey>().empty());
  EXPECT_TRUE(t.with<phone_app::Keys>().empty());
  t.go(orv::screen::Screen::Select);
  t.frame();
  EXPECT_EQ(t.with<phone_app::PhoneKey>().size(), 3u) << "back on the character selection";
  // The keys made after the return must work too, not just exist. The key is pressed and not
  // lifted, hence one Escape message instead of two.
  t.press(0);
  EXPECT_EQ(t.sent_named(engine::NamedKey::Escape).size(), 1u);
}

// Esc mirrors the finger, with Pressed on the touch and Released on the lift. More acts on the
// touch alone and speaks through the quick menu's Press message.
TEST(PhoneKeys, EscAndMoreSendEscapeAndTheQuickMenusPress) {
  PhoneRig t;
  EXPECT_EQ(t.with<phone_app::PhoneKey>().size(), 3u);
  t.press(0);
  t.lift(0);
  const auto esc = t.sent_named(engine::NamedKey::Escape);
  ASSERT_EQ(esc.size(), 2u);
  EXPECT_EQ(esc[0].key_code, engine::KeyCode::Escape);
  EXPECT_EQ(esc[0].state, engine::ButtonState::Pressed);
  EXPECT_EQ(esc[1].state, engine::ButtonState::Released);

  t.sent() = {};
  t.press(2);
  t.lift(2);
  ASSERT_EQ(t.sent().presses.size(), 1u) << "one press, the lift sends nothing";
  EXPECT_EQ(t.sent().presses[0].key, 0);
  EXPECT_TRUE(t.sent().keys.empty()) << "More sends no key message";
}

// Each key is its round face with its icon; the Esc key fades with the bar on a low touch screen
// and the More key shows the quick menu's face, larger while it is held.
TEST(PhoneKeys, TheKeysAreTheirFaceAndIconPictures) {
  PhoneRig t;
  t.frame();
  const auto& set = t.world().resource<orv::touch::TouchPictures>();
  // A key carries two pictures, told apart by the KeyFace marker: with it the round face, without
  // it the icon. Copies are returned, so values read before a frame do not change with it.
  const auto shown = [&](std::uint8_t index, bool face) {
    for (auto [e, part, img, node] : t.world().query<const phone_app::KeyPart, const engine::ImageNode, const engine::Node>())
      if (part.index == index && t.world().has<phone_app::KeyFace>(e) == face) return std::pair{img, node};
    ADD_FAILURE() << "no picture on key " << int(index);
    return std::pair{engine::ImageNode{}, engine::Node{}};
  };
  constexpr std::array<std::string_view, 3> kIcons{"menu", "chat", "more"};
  for (std::uint8_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(int(i));
    const auto [face, face_node] = shown(i, true);
    EXPECT_EQ(face.image, orv::touch::image_by_name(set, "face_44"));
    EXPECT_FLOAT_EQ(face_node.width.value, 76.0f);
    // The face is wider than its key: 76 wide from -16 leaves 76 - 2 * 16 = 44 between equal
    // overhangs.
    EXPECT_FLOAT_EQ(face_node.left.value, -16.0f);
    const auto [icon, icon_node] = shown(i, false);
    EXPECT_EQ(icon.image, orv::touch::image_by_name(set, kIcons[i]));
    EXPECT_FLOAT_EQ(icon_node.width.value, 22.0f);
    EXPECT_EQ(icon.color, engine::Color::linear_rgba(0.9254902f, 0.8509804f, 0.6745098f, 1.0f));
  }
  // No caption: the Chat key's one text is its empty, undisplayed entry.
  for (auto [e, text, parent] : t.world().query<const engine::Text, const engine::ChildOf>())
    if (t.world().has<phone_app::PhoneKey>(parent.parent)) {
      EXPECT_TRUE(text.text.empty());
      EXPECT_TRUE(t.world().has<orv::phone::Entry>(parent.parent));
    }

  // The held look comes from this resource and not from a finger; no key is pressed in this test.
  // The name picks the icon and the flag the held face.
  t.world().insert_resource(orv::fan::Face{"look", true});
  orv::touch::set_touch_active(true);
  orv::touch::set_bar_slide(0.5f);
  t.frame();
  // Put back before the checks, so a failing one cannot leave touch on for later tests. The
  // pictures keep what the last frame gave them, as no other frame runs.
  orv::touch::set_touch_active(false);
  orv::touch::set_bar_slide(0.0f);
  const auto [more_face, more_node] = shown(2, true);
  EXPECT_EQ(more_face.image, orv::touch::image_by_name(set, "face_50_held"));
  EXPECT_NEAR(more_node.width.value, 72.16f, 1e-3f);
  EXPECT_EQ(shown(2, false).first.image, orv::touch::image_by_name(set, "look"));
  EXPECT_EQ(shown(2, false).first.color, engine::Color::linear_rgba(1.0f, 0.8862745f, 0.627451f, 1.0f));
  // 640x360 under touch: the Esc key's pictures at the smoothstep of the half-way slide.
  EXPECT_FLOAT_EQ(shown(0, true).first.color.a, 0.5f);
  // The smoothstep at 0.5 is 0.25 * (3 - 1) = 0.5. The Chat key beside it does not fade.
  EXPECT_FLOAT_EQ(shown(0, false).first.color.a, 0.5f);
  EXPECT_FLOAT_EQ(shown(1, false).first.color.a, 1.0f);
}

// The key has two meanings: it closes an open chat window without sending any key, and otherwise
// it is Enter. The upright chat view is the exception, where an open window does not turn it into
// a closer.
TEST(PhoneKeys, ChatClosesTheOpenChatOrActsAsEnter) {
  PhoneRig t;
  auto& panes = t.world().resource_mut<orv::ui::Panes>();
  panes.open("chat_win", 0, 0, 640, 480);
  // Focus is put in the chat line because closing the window must also let go of it; focus left
  // behind would point into a closed window.
  t.world().resource_mut<orv::ui::Fields>().focus = orv::ui::FieldKey("chat_win", "line");
  t.press(1);
  t.lift(1);
  EXPECT_FALSE(t.world().resource<orv::ui::Panes>().is_open("chat_win"));
  EXPECT_FALSE(t.world().resource<orv::ui::Fields>().focus.has_value());
  EXPECT_TRUE(t.sent().keys.empty());
  EXPECT_FALSE(orv::phone::keyboard_shown()) << "the lifting finger is no tap that raises or lowers";

  // No chat window open: the key is Enter, pressed and released, whether the line is open or not.
  t.press(1);
  t.lift(1);
  EXPECT_TRUE(t.sent().presses.empty()) << "no quick-menu press";
  EXPECT_EQ(t.sent_named(engine::NamedKey::Enter).size(), 2u);
  t.sent() = {};
  // Set by hand to stand for an open chat line; the same pair of Enter messages is expected as
  // with the line closed.
  t.world().resource_mut<orv::canvas::Typing>().chat_typing = true;
  t.press(1);
  t.lift(1);
  t.world().resource_mut<orv::canvas::Typing>().chat_typing = false;
  EXPECT_EQ(t.sent_named(engine::NamedKey::Enter).size(), 2u);

  // In the upright chat view the open chat stays and the key is Enter.
  t.sent() = {};
  // The first part closed the window, so it is opened again for this case.
  t.world().resource_mut<orv::ui::Panes>().open("chat_win", 0, 0, 640, 480);
  orv::upright::swap_chat_view(true);
  t.press(1);
  t.lift(1);
  // Process-wide, so it goes back before the checks.
  orv::upright::swap_chat_view(false);
  EXPECT_TRUE(t.world().resource<orv::ui::Panes>().is_open("chat_win"));
  EXPECT_EQ(t.sent_named(engine::NamedKey::Enter).size(), 2u);
}

TEST(PhoneKeys, ASoftKeyboardsBareReturnReachesTheKeysAsEnter) {
  PhoneRig t;
  // Such a Return has no usable key code, only the text "\r", so the key state would not know it
  // as Enter. The plugin answers with an extra Enter message.
  t.world().write(engine::KeyboardInput{engine::KeyCode::Unidentified, engine::LogicalKey{engine::NamedKey::Character, "\r"},
                                        engine::ButtonState::Pressed, std::string("\r"), false, t.window});
  t.frame();
  // Checked before the next frame, because just_pressed holds for one frame only.
  EXPECT_TRUE(t.world().resource<engine::ButtonInput<engine::KeyCode>>().just_pressed(engine::KeyCode::Enter));
  t.frame();
  EXPECT_EQ(t.sent_named(engine::NamedKey::Enter).size(), 1u) << "one extra message, not repaired again";
}

TEST(PhoneKeys, ASoftKeyboardsReturnInAFieldSubmitsItOnce) {
  PhoneRig t;
  t.world().spawn(orv::ui::FieldBox{"vault pelk", "amount"});
  t.world().resource_mut<orv::ui::Fields>().focus = orv::ui::FieldKey("vault pelk", "amount");
  // Lets the new box and its focus settle before the Return is typed.
  t.frame();
  t.world().write(engine::KeyboardInput{engine::KeyCode::Unidentified, engine::LogicalKey{engine::NamedKey::Character, "\r"},
                                        engine::ButtonState::Pressed, std::string("\r"), false, t.window});
  // Both the "\r" and the added Enter could submit the field. The second frame gives a late
  // duplicate time to be counted.
  t.frame();
  t.frame();
  EXPECT_EQ(t.sent().submits, 1) << "the character and its repaired Enter are one Return";
}

TEST(PhoneKeys, ABoxAskingForANumberRaisesTheKeyboardWithTheTypedBarUntilTheLogin) {
  PhoneRig t;
  // The boxes whose fields take the focus.
  t.world().spawn(orv::ui::FieldBox{"vault pelk", "amount"});
  t.world().spawn(orv::ui::FieldBox{"chat_win", "line"});
  auto& fields = t.world().resource_mut<orv::ui::Fields>();
  fields.set("vault pelk", "amount", "12");
  fields.focus = orv::ui::FieldKey("vault pelk", "amount");
  orv::phone::request_keyboard_up("a box asks for a number");
  t.frame();
  EXPECT_TRUE(orv::phone::keyboard_shown());
  // The keyboard is up after one frame; the bar is checked after one more.
  t.frame();
  EXPECT_EQ(t.bar_texts(), std::vector<std::string>{"12"});
  // Text changed while the bar stands must show after a single frame, in the same bar and not in a
  // second one.
  t.world().resource_mut<orv::ui::Fields>().set("vault pelk", "amount", "125");
  t.frame();
  EXPECT_EQ(t.bar_texts(), std::vector<std::string>{"125"});
  EXPECT_EQ(t.with<phone_app::TypedBar>().size(), 1u);

  // Focus on the chat window's line: its own line shows the text.
  t.world().resource_mut<orv::ui::Fields>().focus = orv::ui::FieldKey("chat_win", "line");
  t.frame();
  EXPECT_TRUE(t.with<phone_app::TypedBar>().empty());

  // Focus returns to a field that would bring the bar back, so only the login can be what keeps it
  // away.
  t.world().resource_mut<orv::ui::Fields>().focus = orv::ui::FieldKey("vault pelk", "amount");
  orv::phone::request_keyboard_up("a window's field takes typing");
  t.world().write(orv::login::LoginSent{});
  t.frame();
  EXPECT_FALSE(orv::phone::keyboard_shown()) << "the login beats a raise in the same frame";
  t.frame();
  EXPECT_TRUE(t.with<phone_app::TypedBar>().empty());
}

}  // namespace
