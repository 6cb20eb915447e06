// Restart notices, the field rules, the account form's checks, the delete phrase and the keys.
#include "login/login_fixture.hpp"

#include "canvas/canvas.hpp"
#include "engine/input/events.hpp"
#include "engine/input/input.hpp"
#include "engine/window/window.hpp"
#include "login/front/actions.hpp"
#include "login/front/fields.hpp"
#include "login/front/front_layout.hpp"
#include "login/parts.hpp"
#include "login/front/restart.hpp"
#include "login/plugin.hpp"
#include "login/test_hooks.hpp"
#include "paste/paste.hpp"
#include "phone/phone.hpp"
#include "safe/safe_area.hpp"
#include "settings/settings.hpp"
#include "engine/ui/interaction.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/text.hpp"
#include "ui/canvas_placement.hpp"
#include "ui/missing_art.hpp"

#include <algorithm>
#include <fstream>

namespace login_test {
namespace {

using namespace orv;
using login::Act;
using login::ActTag;
using login::FieldKind;

TEST(Restart, Notices) {
  const std::uint64_t now = 1'700'000'000;
  struct Case {
    std::string_view text;
    std::optional<std::uint64_t> wait;
  };
  const Case cases[] = {
      {"Server update in 5 minutes. Finish your fight and find a safe spot.", 420},
      {"Server update in +5 minutes.", 420},
      {"Server update in 0", 120},
      {"Server update in five minutes.", std::nullopt},
      {"Server update in -5 minutes.", std::nullopt},
      {"Server update in  5 minutes.", std::nullopt},
      {"Server update in 99999999999999999999 minutes.", std::nullopt},
      {"Restarting now", 120},
      {"Restarting now, see you soon", 120},
      {"Restarting", std::nullopt},
      {"Hello", std::nullopt},
  };
  for (const Case& c : cases) {
    login::set_restart_expected_at(0);
    EXPECT_EQ(login::note_restart_notice_at(c.text, now), c.wait.has_value()) << c.text;
    EXPECT_EQ(login::restart_expected_at(), c.wait ? now + *c.wait : 0) << c.text;
  }
  login::set_restart_expected_at(0);
}

TEST(Restart, BackTexts) {
  EXPECT_EQ(login::updating_back_text(0), "Tarnvale is updating. Back any moment now...");
  EXPECT_EQ(login::updating_back_text(20), "Tarnvale is updating. Back any moment now...");
  EXPECT_EQ(login::updating_back_text(21), "Tarnvale is updating. Back in about a minute...");
  EXPECT_EQ(login::updating_back_text(90), "Tarnvale is updating. Back in about a minute...");
  EXPECT_EQ(login::updating_back_text(91), "Tarnvale is updating. Back in about 2 minutes...");
  EXPECT_EQ(login::updating_back_text(120), "Tarnvale is updating. Back in about 2 minutes...");
  EXPECT_EQ(login::updating_back_text(121), "Tarnvale is updating. Back in about 3 minutes...");
}

TEST(Restart, Switch) {
  login::set_restart_expected_at(0);
  login::apply_restart_switch("-5");
  EXPECT_EQ(login::restart_expected_at(), 0u);
  login::apply_restart_switch("+5");
  std::uint64_t at = login::restart_expected_at();
  EXPECT_GE(at, login::unix_now() + 419);
  EXPECT_LE(at, login::unix_now() + 420);
  login::set_restart_expected_at(0);
}

TEST(Fields, TypingRules) {
  struct Case {
    FieldKind kind;
    std::string before;
    std::string typed;
    std::string after;
  };
  const Case cases[] = {
      {FieldKind::Account, "abcdefghij", "k", "abcdefghij"},
      {FieldKind::Account, "ab", " c-d", "abcd"},
      {FieldKind::Password, "", "a b~\x7f", "ab~"},
      {FieldKind::Password, "", std::string(30, 'x'), std::string(20, 'x')},
      {FieldKind::DeletePhrase, "", "delete Hero", "delete Hero"},
      {FieldKind::Email, "", "a.b+c@d-e_f.g!", "a.b+c@d-e_f.g"},
      {FieldKind::FirstName, "", "Zoë O'Neil-Ray 7", "Zoë O'Neil-Ray "},
      {FieldKind::FirstName, "", "\xc2\xab" "x", "x"},  // « is no letter
      // Above U+00FF only letters (and the vowel signs of their scripts): no digits, punctuation
      // or loose accents.
      {FieldKind::FirstName, "", "\u0915\u093f \u0663\u037e\u2e3a\u0301\u20ac\u65e5", "\u0915\u093f \u65e5"},
      {FieldKind::FirstClass, "", "Lunethe\t on Alpha \xc2\x85", "Lunethe on Alpha "},
      {FieldKind::FirstClass, "", "\xc2\xa0\xef\xbf\xbd\xf0\x9f\x8c\xb2", "\xc2\xa0\xef\xbf\xbd\xf0\x9f\x8c\xb2"},  // from 160 up, all
  };
  for (const Case& c : cases) {
    std::string text = c.before;
    login::type_into(text, c.kind, c.typed);
    EXPECT_EQ(text, c.after) << static_cast<int>(c.kind) << " " << c.typed;
  }
  std::string name = "Zoë";
  login::erase_last_char(name);
  EXPECT_EQ(name, "Zo");

  login::FrontState state;
  state.password = "secret";
  state.email = "a-very-long-address-of-30-chars@x.io";
  EXPECT_EQ(login::field_display_text(state, FieldKind::Password), "******");
  EXPECT_EQ(login::field_display_text(state, FieldKind::Email), state.email.substr(state.email.size() - 24));
}

TEST(Forms, EmailShapes) {
  EXPECT_TRUE(login::email_looks_valid("a@b.c"));
  for (std::string_view bad : {"@b.c", "a@.c", "a@b.", "a@b@c.d", "a@bc", "a@b.c.", "abc"}) {
    EXPECT_FALSE(login::email_looks_valid(bad)) << bad;
  }
}

TEST(Forms, DeletePhrase) {
  EXPECT_TRUE(login::delete_phrase_matches("DELETE Hero", "Hero"));
  EXPECT_TRUE(login::delete_phrase_matches("  delete Hero  ", "Hero"));
  for (std::string_view bad : {"delete hero", "delete  Hero", "delete Hero x", "deleteHero", "remove Hero", "delete "}) {
    EXPECT_FALSE(login::delete_phrase_matches(bad, "Hero")) << bad;
  }
  EXPECT_FALSE(login::delete_phrase_matches("delete ", ""));
}

TEST(Switches, ClassAndCamera) {
  EXPECT_EQ(login::parse_class_switch(std::nullopt), 4);
  EXPECT_EQ(login::parse_class_switch("8"), 8);
  EXPECT_EQ(login::parse_class_switch("+12"), 12);
  for (std::string_view bad : {"256", "-1", "+", "x"}) EXPECT_EQ(login::parse_class_switch(bad), 4) << bad;
  auto cam = login::parse_login_cam("0, 0, 100, 0, 100, 100");
  ASSERT_TRUE(cam);
  EXPECT_EQ((*cam)[2], 100.0f);
  EXPECT_FALSE(login::parse_login_cam("0, 0, 100, 0, 100"));
  EXPECT_FALSE(login::parse_login_cam("0, 0, 100, 0, 100, 100, 1"));
}

// No game data here, so none of the front's pictures: the login box's body and its fields' wells
// are left out, and each picture button is a plain box with its words that takes the clicks; the
// chosen server group's stays lit.
TEST_F(LoginWorld, WithoutItsPicturesTheFrontKeepsItsButtonsAsLabelledBoxes) {
  start();
  struct Box {
    std::string words;
    bool clickable = false, held = false;
  };
  const auto boxes = [&] {
    std::vector<Box> out;
    for (auto [e, part] : world().query<const orv::login::FrontPart>(engine::With<engine::BackgroundColor>{})) {
      const auto* look = world().get<orv::ui::StandInButton>(e);
      EXPECT_TRUE(look) << "a plain fill of the front's own";
      if (!look) continue;
      Box box{"", world().has<engine::Interaction>(e) && world().has<Act>(e), look->normal == look->pressed};
      if (const auto* children = world().get<engine::Children>(e); children && !children->empty())
        box.words = world().get<engine::Text>((*children)[0])->text;
      out.push_back(box);
    }
    return out;
  };
  // The server list: a button for each group (the chosen one held lit) and the group's server.
  std::vector<Box> shown = boxes();
  ASSERT_EQ(shown.size(), orv::login::kServerGroups.size() + 1);
  std::size_t held = 0;
  for (const Box& b : shown) {
    EXPECT_TRUE(b.clickable) << b.words;
    EXPECT_FALSE(b.words.empty());
    held += b.held;
  }
  EXPECT_EQ(held, 1u);

  state().box_shown = true;
  state().dirty = true;
  frame();
  shown = boxes();
  std::vector<std::string> words;
  for (const Box& b : shown) {
    EXPECT_TRUE(b.clickable) << b.words;
    words.push_back(b.words);
  }
  for (const char* word : {"OK", "Cancel"})
    EXPECT_NE(std::find(words.begin(), words.end(), word), words.end()) << word;
  EXPECT_EQ(words.size(), 3u) << "the box's two buttons and the corner's, nothing of its body or wells";
}

// The field boxes, and only they, carry the marker that brings up a phone's typing board: the
// login box's two and each step's three of the account form.
TEST_F(LoginWorld, EveryFieldBoxAndNothingElseTakesThePhonesTypingBoard) {
  start();
  const auto marked = [&] {
    std::size_t fields = 0, others = 0;
    for (auto [e, part] : world().query<const orv::login::FrontPart>()) {
      const Act* act = world().get<Act>(e);
      const bool field = act && act->tag == orv::login::ActTag::FocusField;
      if (!world().has<orv::phone::Entry>(e)) {
        EXPECT_FALSE(field) << "a field without the marker";
        continue;
      }
      (field ? fields : others) += 1;
    }
    EXPECT_EQ(others, 0u);
    return fields;
  };
  EXPECT_EQ(marked(), 0u) << "the server list";
  state().box_shown = true;
  state().dirty = true;
  frame();
  EXPECT_EQ(marked(), 2u);
  for (const bool step2 : {false, true}) {
    state().account_form = true;
    state().account_form_step2 = step2;
    state().dirty = true;
    frame();
    EXPECT_EQ(marked(), 3u) << (step2 ? "step 2" : "step 1");
  }
}

// On a small screen the selection's menu box grows about the window's middle below the notch:
// the safe area's top inset lifts its centre by inset / u canvas units.
TEST_F(LoginWorld, TheSelectionMenuBoxKeepsBelowTheTopInsetOnASmallScreen) {
  start();
  engine::Window small;
  small.resolution.physical_width = 800;
  small.resolution.physical_height = 400;
  world().spawn(small, engine::PrimaryWindow{});
  server_says(character_list({"Ayla"}));
  frame();
  ASSERT_EQ(screen(), Screen::Select);
  state().menu_open = true;
  state().dirty = true;
  frame();
  const auto cancel_top = [&]() -> std::optional<float> {
    for (auto [e, act, rect] : world().query<const Act, const orv::login::CanvasRect>()) {
      if (act.tag == ActTag::ToggleMenu) return rect.y;
    }
    return std::nullopt;
  };
  ui::WindowMetrics metrics;
  metrics.physical_width = 800;
  metrics.physical_height = 400;
  const float u = ui::ui_canvas_fit(metrics, ui::PlacementEnv{}).scale;
  const float k = std::max(1.0f, std::min(44.0f / (30.0f * u), 400.0f / (147.0f * u)));
  // The Cancel button, third of the menu's, at 173 + 30 x 3 before the scaling about (320, 223.5).
  const float at = 263.0f - 223.5f;
  ASSERT_TRUE(cancel_top());
  EXPECT_NEAR(*cancel_top(), 200.0f / u + at * k, 0.01f);

  safe::set_insets({0.0f, 40.0f, 0.0f, 0.0f});
  frame();
  safe::set_insets({});
  ASSERT_TRUE(cancel_top());
  EXPECT_NEAR(*cancel_top(), (200.0f - 40.0f) / u + at * k, 0.01f);
}

// A window whose logical height (physical height / scale factor) falls under 460 is a small
// screen: each crossing of that height rebuilds the front once, with the login box's larger
// geometry; a resize that stays on one side rebuilds nothing.
TEST_F(LoginWorld, ResizingAcrossTheSmallScreenHeightRebuildsTheFrontOnce) {
  start();
  engine::Window window;
  window.resolution.physical_width = 1024;
  window.resolution.physical_height = 768;
  const engine::Entity shown = world().spawn(window, engine::PrimaryWindow{});
  state().box_shown = true;
  state().dirty = true;
  frames(5);  // the box has slid all the way up: its nodes stand where the layout puts them
  const auto parts = [&] {
    std::vector<engine::Entity> out;
    for (auto [e, part] : world().query<const orv::login::FrontPart>()) out.push_back(e);
    std::sort(out.begin(), out.end());
    return out;
  };
  // The login box's title, at (bx + 60 s, by + 80 s): y 272.125 on a normal screen, 186.5 on a small one.
  const auto title_y = [&]() -> std::optional<float> {
    for (auto [e, text, rect] : world().query<const engine::Text, const orv::login::CanvasRect>()) {
      if (text.text == orv::login::kServerGroups[1].name) return rect.y;
    }
    return std::nullopt;
  };
  ASSERT_EQ(title_y(), 272.125f);
  std::vector<engine::Entity> before = parts();
  ASSERT_FALSE(before.empty());

  struct Resize {
    std::uint32_t width, height;
    float scale;
    bool rebuilds;
    float title_y;
  };
  const Resize resizes[] = {
      {800, 450, 1.0f, true, 186.5f},     // under 460
      {800, 440, 1.0f, false, 186.5f},    // still under it
      {1600, 920, 2.0f, true, 272.125f},  // logical 460: a normal screen again
      {1600, 918, 2.0f, true, 186.5f},    // logical 459
  };
  for (const Resize& r : resizes) {
    engine::WindowResolution& resolution = world().get_mut<engine::Window>(shown)->resolution;
    resolution.physical_width = r.width;
    resolution.physical_height = r.height;
    resolution.scale_factor = r.scale;
    frame();
    const std::vector<engine::Entity> after = parts();
    const bool rebuilt = std::none_of(after.begin(), after.end(), [&](engine::Entity e) {
      return std::binary_search(before.begin(), before.end(), e);
    });
    EXPECT_EQ(rebuilt, r.rebuilds) << r.width << "x" << r.height << " at " << r.scale;
    EXPECT_EQ(title_y(), r.title_y) << r.width << "x" << r.height << " at " << r.scale;
    frame();
    EXPECT_EQ(parts(), after) << "rebuilt once, not again in the next frame";
    before = after;
  }
}

// The delete dialog's last question: the words to type follow its text on the same line, in red,
// at the line's size (9 canvas units) and in the interface's second font.
TEST_F(LoginWorld, TheDeletePhraseToTypeStandsInRedInTheSecondFont) {
  start(0.1, [](engine::App& a) { a.insert_resource(canvas::BoldFont{engine::text::FontId{3}}); });
  engine::Window window;
  window.resolution.physical_width = 1024;
  window.resolution.physical_height = 768;  // the canvas at 1.6
  world().spawn(window, engine::PrimaryWindow{});
  server_says(character_list({"Ayla"}));
  state().character_picked = true;
  state().delete_step = login::DeletePhrase{};
  state().dirty = true;
  frames(2);
  std::size_t tails = 0;
  for (auto [e, span, font, colour] : world().query<const engine::TextSpan, const engine::TextFont, const engine::TextColor>()) {
    ++tails;
    EXPECT_EQ(span.text, "\"delete Ayla\"");
    EXPECT_EQ(font.font, engine::text::FontId{3});
    EXPECT_FLOAT_EQ(font.font_size, 9.0f * 1.6f);
    EXPECT_EQ(colour.color, engine::Color::srgba(1.0f, 0.0f, 0.0f, 1.0f));
    const auto* line = world().get<engine::Text>(world().get<engine::ChildOf>(e)->parent);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->text, "To delete, type ");
  }
  EXPECT_EQ(tails, 1u);
}

TEST_F(LoginWorld, AccountFormChecksInOrder) {
  ::setenv("ORV_REGISTER", "1", 1);
  start();
  login::press_act(world(), Act{ActTag::CreateAccount});
  EXPECT_TRUE(state().account_form);
  EXPECT_EQ(state().status, "Choose an account name and a password.");
  struct Step {
    std::string account, password, repeat;
    std::string status;
  };
  const Step steps[] = {
      {"abc", "x", "x", "Account names are 4 to 10 letters or digits."},
      {"abcd", "xyz", "xyz", "Passwords are 4 to 20 characters: letters, digits and symbols."},
      {"abcd", "wxyz", "wxyq", "The passwords don't match."},
      {"abcd", "wxyz", "wxyz", "Your email. And which class did you play first, and on which server?"},
  };
  for (const Step& s : steps) {
    state().account = s.account;
    state().password = s.password;
    state().repeat = s.repeat;
    login::press_act(world(), Act{ActTag::SubmitAccount});
    EXPECT_EQ(state().status, s.status);
  }
  EXPECT_TRUE(state().account_form_step2);
  EXPECT_EQ(state().focus, FieldKind::Email);
  state().email = "nope";
  login::press_act(world(), Act{ActTag::SubmitAccount});
  EXPECT_EQ(state().status, "Enter your email like name@example.com.");
  EXPECT_TRUE(state().account_form_step2);
  login::press_act(world(), Act{ActTag::Cancel});
  EXPECT_FALSE(state().account_form_step2);
  EXPECT_EQ(state().focus, FieldKind::Repeat);
  login::press_act(world(), Act{ActTag::Cancel});
  EXPECT_FALSE(state().account_form);
  EXPECT_EQ(state().focus, FieldKind::Password);
}

TEST_F(LoginWorld, KeysEditTheFocusedField) {
  start();
  auto key = [&](engine::NamedKey named, std::optional<std::string> text = std::nullopt) {
    engine::KeyboardInput k;
    k.logical_key.named = named;
    k.text = std::move(text);
    world().write(k);
    frame();
  };
  // On the server list the fields take no keys; Enter joins the group.
  key(engine::NamedKey::Character, "a");
  EXPECT_EQ(state().account, "");
  key(engine::NamedKey::Enter);
  EXPECT_TRUE(state().box_shown);
  EXPECT_EQ(log.count("login: Enter on the server list"), 1);
  key(engine::NamedKey::Character, "pilot 7");
  EXPECT_EQ(state().account, "pilot7");
  key(engine::NamedKey::Backspace);
  EXPECT_EQ(state().account, "pilot");
  key(engine::NamedKey::Tab);
  EXPECT_EQ(state().focus, FieldKind::Password);
  key(engine::NamedKey::Escape);
  EXPECT_TRUE(state().box_shown) << "Escape means nothing on the front";
  state().enter_sent = true;
  key(engine::NamedKey::Character, "x");
  EXPECT_EQ(state().password, "") << "nothing while an enter is sent";

  // While the self-update holds the front, keys wait; on the selection screen they do not.
  state().enter_sent = false;
  world().insert_resource(login::UpdateHold{true, false});
  key(engine::NamedKey::Character, "x");
  EXPECT_EQ(state().password, "");
  (void)world().remove_resource<login::UpdateHold>();
  key(engine::NamedKey::Character, "x");
  EXPECT_EQ(state().password, "x");
}

TEST_F(LoginWorld, PastesTakeTheClipboardsFirstLineThroughThePasteKey) {
  // The client's own paste watch reads the clipboard (or ORV_PASTE); the fields take its Paste
  // key like typed text, within their rules and lengths.
  start(0.1, [](engine::App& a) {
    a.add_plugins(engine::InputPlugin{});
    a.add_plugins(paste::PastePlugin{});
    a.init_resource<engine::Clipboard>();
  });
  const engine::Entity window = world().spawn(engine::Window{}, engine::PrimaryWindow{});
  int clipboard_reads = 0;
  std::string clipboard;
  // One frame; the clipboard answers a read asked for in the frame before, as the desktop does.
  auto run = [&] {
    engine::Clipboard& c = world().resource_mut<engine::Clipboard>();
    c.read_result.reset();
    if (c.read_requested) {
      c.read_requested = false;
      c.read_result = clipboard;
      ++clipboard_reads;
    }
    frame();
  };
  auto key = [&](engine::KeyCode code, engine::ButtonState state, std::optional<std::string> text = std::nullopt) {
    world().write(engine::KeyboardInput{code, engine::LogicalKey{engine::NamedKey::Character, text.value_or("")}, state,
                                        std::move(text), false, window});
  };
  state().box_shown = true;
  run();

  struct Case {
    engine::KeyCode modifier;
    const char* env;  // ORV_PASTE, or none
    std::string clipboard;
    FieldKind field;
    std::string kept;
    const char* line;
  };
  const Case cases[] = {
      {engine::KeyCode::ControlLeft, nullptr, "\r\nhero12\r\nsecond line", FieldKind::Account, "hero12",
       "login: pasted 6 characters into 0"},
      {engine::KeyCode::ControlRight, nullptr, std::string(30, 'p'), FieldKind::Password, std::string(20, 'p'),
       "login: pasted 20 characters into 1"},
      {engine::KeyCode::SuperLeft, nullptr, "Zo\u00eb \u0663\u037e\u03a9mega\u2e3a", FieldKind::FirstName,
       "Zo\u00eb \u03a9mega", "login: pasted 9 characters into 7"},
      {engine::KeyCode::ControlLeft, "Lunethe on Alpha\nrest", "never read", FieldKind::FirstClass, "Lunethe on Alpha",
       "login: pasted 16 characters into 8"},
  };
  for (const Case& c : cases) {
    if (c.env) ::setenv("ORV_PASTE", c.env, 1);
    clipboard = c.clipboard;
    const int reads_before = clipboard_reads;
    state().focus = c.field;
    login::field_text(state(), c.field).clear();
    key(c.modifier, engine::ButtonState::Pressed);
    key(engine::KeyCode::KeyV, engine::ButtonState::Pressed, "v");
    run();
    run();
    key(engine::KeyCode::KeyV, engine::ButtonState::Released);
    key(c.modifier, engine::ButtonState::Released);
    run();
    ::unsetenv("ORV_PASTE");
    EXPECT_EQ(login::field_text(state(), c.field), c.kept) << c.line;
    EXPECT_EQ(log.count(c.line), 1) << c.line;
    EXPECT_EQ(clipboard_reads - reads_before, c.env ? 0 : 1) << c.line;
  }
}

TEST_F(LoginWorld, SignUpPageOpensOnlyAsAWebLink) {
  // The sign-up address is a setting: anything but http(s) never reaches the browser opener.
  const auto file = home / "settings.txt";
  for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "--help"}) {
    std::ofstream(file) << "login.signup_url = " << url << "\n";
    ::setenv("ORV_SETTINGS", file.c_str(), 1);
    settings::reload();
    if (!app) start();
    login::press_act(world(), Act{ActTag::PreRegister});
  }
  ::unsetenv("ORV_SETTINGS");
  settings::reload();
  EXPECT_EQ(log.count("login: new players go to the web site to pre-register (not opened)"), 3);
}

}  // namespace
}  // namespace login_test
