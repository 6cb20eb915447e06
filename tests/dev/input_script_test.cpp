/*
 * Runs the scripted input switches, ORV_INPUT and ORV_TYPE, through whole frames and checks what
 * reaches the engine. A test sets a script, builds a rig with a fixed step and counts frames to
 * the moment a command is due. Results are read from the button state, the fake cursor, the
 * window's resolution or the list that watch_keys collects. That list holds messages from the
 * frames after watch_keys was called, so the place of that call matters.
 */
#include "dev/script_keys.hpp"
#include "dev_core/input_records.hpp"
#include "dev_rig.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/events.hpp"
#include "engine/input/keys.hpp"
#include "net/server.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using dev_test::DevRig;
using dev_test::Switches;
using engine::ButtonState;
using engine::KeyCode;

struct Seen {
  int frame = 0;
  KeyCode key = KeyCode::Unidentified;
  ButtonState state = ButtonState::Pressed;
  std::optional<std::string> text;
  friend bool operator==(const Seen&, const Seen&) = default;
};

// Every keyboard message of the run, with the frame it came in.
std::shared_ptr<std::vector<Seen>> watch_keys(DevRig& rig) {
  // Both the list and the counter are shared pointers because the system stays in the app after
  // this function has returned and must write to the list the caller holds.
  auto seen = std::make_shared<std::vector<Seen>>();
  auto frame = std::make_shared<int>(0);
  rig.app.add_systems(engine::Update, engine::named("watch_keys", [seen, frame](engine::World& w) {
                        // Counted before reading, so the first frame after the call is frame 1.
                        ++*frame;
                        for (const engine::KeyboardInput& k : w.read<engine::KeyboardInput>())
                          seen->push_back({*frame, k.key_code, k.state, k.text});
                      }));
  return seen;
}

TEST(InputScript, DueCommandsRunInOneFrameAndTheirReleasesComeNext) {
  Switches env{{"ORV_INPUT", "1 click 320,240;1 key Ctrl+S;5 key Enter"}};
  DevRig rig(0.25);
  // Three frames of 0.25 s reach 0.75 s, just short of the two commands due at 1 s.
  rig.frames(3);
  const auto& keys = rig.world().resource<engine::ButtonInput<KeyCode>>();
  const auto& mouse = rig.world().resource<engine::ButtonInput<engine::MouseButton>>();
  EXPECT_TRUE(keys.get_pressed().empty());
  EXPECT_FALSE(rig.world().resource<orv::dev::FakeCursor>().pos) << "nothing placed the pointer yet";

  rig.frame();  // 1.0 s
  EXPECT_TRUE(mouse.just_pressed(engine::MouseButton::Left));
  EXPECT_TRUE(keys.just_pressed(KeyCode::ControlLeft));
  EXPECT_TRUE(keys.just_pressed(KeyCode::KeyS));
  EXPECT_EQ(rig.world().resource<orv::dev::FakeCursor>().pos, glm::vec2(320.0f, 240.0f));

  // Click and chord were pressed in one frame and are let go one frame later, so code that looks
  // for a press sees exactly one frame of it.
  rig.frame();
  EXPECT_TRUE(mouse.just_released(engine::MouseButton::Left));
  EXPECT_TRUE(keys.just_released(KeyCode::ControlLeft));
  EXPECT_TRUE(keys.just_released(KeyCode::KeyS));
  EXPECT_FALSE(keys.pressed(KeyCode::Enter)) << "the command at 5 s waits";
  // The real cursor is back after the frame (there was none in the window).
  EXPECT_FALSE(rig.world().get<engine::Window>(rig.window)->cursor_position);
}

TEST(InputScript, PixelAndCanvasPointsAndTheStrikeWait) {
  // A window twice the canvas: canvas units scale, pixel verbs do not.
  Switches env{{"ORV_INPUT", "0 ptap 100,50;0.2 click 100,100;0.4 key a;+0.5 key b;0.1 key c"}};
  // The canvas is 640x480, so this window has a scale of 2: click 100,100 lands at pixel 200,200,
  // while ptap 100,50 stays at 100,50.
  DevRig rig(0.1, 1280, 960);
  rig.frame();
  EXPECT_EQ(rig.world().resource<orv::dev::FakeCursor>().pos, glm::vec2(100.0f, 50.0f));
  EXPECT_TRUE(rig.world().resource<orv::dev::FakeCursor>().touch_mode);
  // Now at 0.3 s, past the click at 0.2 s. A click also takes the pointer out of the touch mode
  // that the tap had set.
  rig.frames(2);
  EXPECT_EQ(rig.world().resource<orv::dev::FakeCursor>().pos, glm::vec2(200.0f, 200.0f));
  EXPECT_FALSE(rig.world().resource<orv::dev::FakeCursor>().touch_mode);
  // At 1.3 s the plain times 0.4 and 0.1 are long past, so the clock is not what holds b and c
  // back.
  rig.frames(10);
  const auto& keys = rig.world().resource<engine::ButtonInput<KeyCode>>();
  EXPECT_FALSE(keys.pressed(KeyCode::KeyB)) << "a '+' time waits for the bot's strike";
  EXPECT_FALSE(keys.pressed(KeyCode::KeyC)) << "and holds back what follows it";

  // Watching starts here, after key a has come and gone, so the first entry has to be b.
  auto seen = watch_keys(rig);
  const float strike = rig.now();
  orv::dev::set_bot_strike_time(strike);
  // The strike is at 1.3 s, so b is due at 1.8 s, the fifth frame from here. Float rounding can
  // push it to the sixth, hence the lower bound below and the spare frames.
  rig.frames(8);
  ASSERT_GE(seen->size(), 2u);
  EXPECT_EQ((*seen)[0].key, KeyCode::KeyB);
  EXPECT_EQ((*seen)[1].key, KeyCode::KeyC);
  EXPECT_EQ((*seen)[0].frame, (*seen)[1].frame) << "what waited behind it runs in the same frame";
  EXPECT_GE((*seen)[0].frame, 5) << "half a second after the strike, at 0.1 s a frame";
  // The strike time is set through a free function and not through this rig's world, so it would
  // carry over into later tests in the same process.
  orv::dev::set_bot_strike_time(0.0f);
}

TEST(InputScript, ScriptedKeysTypeWhatTheyName) {
  // The two bytes C3 A9 are one UTF-8 character, so that char command types it. "ab" is two
  // characters and types nothing, and in Nope+F12 the unknown name is skipped while F12 is still
  // pressed.
  Switches env{{"ORV_INPUT", "0 key PrintScreen;0 key Space;0 char \xC3\xA9;0 char ab;0 key x;0 key Nope+F12"}};
  DevRig rig;
  auto seen = watch_keys(rig);
  rig.frames(2);
  // Presses come in script order in frame 1 and releases in the same order in frame 2. Text
  // travels with the press alone.
  const std::vector<Seen> expected{
      {1, KeyCode::PrintScreen, ButtonState::Pressed, std::nullopt},  // a screenshot key types nothing
      {1, KeyCode::Space, ButtonState::Pressed, " "},
      {1, KeyCode::Unidentified, ButtonState::Pressed, "\xC3\xA9"},
      {1, KeyCode::KeyX, ButtonState::Pressed, "x"},
      {1, KeyCode::F12, ButtonState::Pressed, std::nullopt},
      {2, KeyCode::PrintScreen, ButtonState::Released, std::nullopt},
      {2, KeyCode::Space, ButtonState::Released, std::nullopt},
      {2, KeyCode::Unidentified, ButtonState::Released, std::nullopt},
      {2, KeyCode::KeyX, ButtonState::Released, std::nullopt},
      {2, KeyCode::F12, ButtonState::Released, std::nullopt},
  };
  EXPECT_EQ(*seen, expected);
}

TEST(InputScript, KeyNames) {
  struct Case {
    const char* name;
    std::optional<KeyCode> key;
  } cases[] = {{"a", KeyCode::KeyA},      {"Z", KeyCode::KeyZ},     {"7", KeyCode::Digit7},   {"F1", KeyCode::F1},
               {"F+12", KeyCode::F12},    {"F13", {}},              {"f1", {}},               {"Ctrl", KeyCode::ControlLeft},
               {"ctrl", {}},              {"PageDown", KeyCode::PageDown}, {"Escape", KeyCode::Escape}, {"", {}}};
  for (const Case& c : cases) EXPECT_EQ(orv::dev::key_from_name(c.name), c.key) << c.name;
  // The logical key is derived from the physical one: a digit key becomes a character, a function
  // key a named key.
  EXPECT_EQ(orv::dev::key_message(KeyCode::Digit4, ButtonState::Pressed, {}).logical_key,
            (engine::LogicalKey{engine::NamedKey::Character, "4"}));
  EXPECT_EQ(orv::dev::key_message(KeyCode::F3, ButtonState::Pressed, {}).logical_key.named, engine::NamedKey::F3);
}

TEST(InputScript, WindowVerbs) {
  Switches env{{"ORV_INPUT", "0 turn;0.2 minimize;0.4 restore 800x600;0.5 restore 5"}};
  // At 0.1 s a frame the verbs fall on frames 1, 2, 4 and 5, which leaves frame 3 free for the
  // outside resize.
  DevRig rig(0.1);
  // Reads the window anew at each call, since the verbs change its resolution between checks.
  const auto size = [&] {
    const auto& r = rig.world().get<engine::Window>(rig.window)->resolution;
    return std::pair{r.physical_width, r.physical_height};
  };
  rig.frame();
  // A turn swaps the sides: 640x480 becomes 480x640.
  EXPECT_EQ(size(), (std::pair{480u, 640u}));
  rig.frame();
  EXPECT_EQ(size(), (std::pair{0u, 0u}));
  rig.world().get_mut<engine::Window>(rig.window)->resolution.physical_width = 300;  // the desktop resizes it
  rig.frame();
  EXPECT_EQ(size().first, 0u) << "a minimized window stays 0x0";
  rig.frame();
  EXPECT_EQ(size(), (std::pair{800u, 600u}));
  rig.frame();
  // "5" is no width and height, so restore falls back to 1280x720.
  EXPECT_EQ(size(), (std::pair{1280u, 720u}));
  EXPECT_FALSE(orv::dev::window_minimized());
}

TEST(ScriptedTyping, CharactersComeOnTheKeyAAndOnlyEnterIsLetGo) {
  // After C++ unescaping the script is a, ~, b, \~, | and a tab. A bare ~ is a pause, \~ types the
  // tilde itself, | is Enter and the tab character is the Tab key.
  Switches env{{"ORV_TYPE", "a~b\\~|\t"}};
  DevRig rig(0.05);
  auto seen = watch_keys(rig);
  rig.frames(64);  // 3.2 s
  ASSERT_EQ(seen->size(), 6u);
  // Most frames are copied from the result, so this compares order, keys and text; the one timing
  // it fixes is Enter's release, a frame after its press.
  const std::vector<Seen> expected{
      {(*seen)[0].frame, KeyCode::KeyA, ButtonState::Pressed, "a"},
      {(*seen)[1].frame, KeyCode::KeyA, ButtonState::Pressed, "b"},
      {(*seen)[2].frame, KeyCode::KeyA, ButtonState::Pressed, "~"},
      {(*seen)[3].frame, KeyCode::Enter, ButtonState::Pressed, std::nullopt},
      {(*seen)[3].frame + 1, KeyCode::Enter, ButtonState::Released, std::nullopt},
      {(*seen)[5].frame, KeyCode::Tab, ButtonState::Pressed, std::nullopt}};
  EXPECT_EQ(*seen, expected) << "no release but Enter's, in the frame after its press";
  // The small allowance covers float rounding when a frame number is turned into seconds.
  EXPECT_GE((*seen)[0].frame * 0.05f, 2.15f - 1e-4f);
  // From a to b there are two steps, the pause and b itself: 0.3 s, or 6 frames of 0.05 s.
  EXPECT_GE((*seen)[1].frame - (*seen)[0].frame, 6) << "'~' pauses one step of 0.15 s";
  const auto& keys = rig.world().resource<engine::ButtonInput<KeyCode>>();
  EXPECT_TRUE(keys.pressed(KeyCode::KeyA)) << "bindings on the physical A see it held";
  EXPECT_TRUE(keys.pressed(KeyCode::Tab));
  EXPECT_FALSE(keys.pressed(KeyCode::Enter));
}

// Typing and scripted keys act for the player: only while the game server is this computer.
TEST(ScriptedInput, TypesAndPressesOnlyAgainstAServerOnThisComputer) {
  const std::pair<const char*, const char*> hooks[] = {{"ORV_TYPE", "ab"}, {"ORV_INPUT", "0 key a;1 char b"}};
  for (const auto& [name, value] : hooks) {
    for (const bool here : {true, false}) {
      Switches env{{name, value}};
      DevRig rig(0.25);
      // The host is changed after the plugin was added, so the check has to be made while frames
      // run and not once at the start.
      rig.world().resource_mut<orv::net::Server>().state->host = here ? "127.0.0.1" : "192.0.2.7";
      auto seen = watch_keys(rig);
      // Long enough for both hooks: typing begins a little after 2 s and the last scripted command
      // is due at 1 s.
      rig.frames(16);  // 4 s
      EXPECT_EQ(seen->empty(), !here) << name << (here ? " against this computer" : " against another computer");
    }
  }
}

}  // namespace
