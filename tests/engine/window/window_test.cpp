/*
 * Feeds hand-built SDL events and whole plugin setups into the engine and checks the messages and
 * window state that come out. The SdlEvents tests skip the window plugin: they spawn a window
 * entity, name it in the context and pass a vector of events to translate_sdl_events in one batch,
 * then read back messages or the Window component. The Window tests work through an App, where a
 * clipboard request or a cursor change takes effect at the next update. The two tests that need a
 * real display ask the window whether it came up headless and skip themselves if so.
 */
#include "engine/defaults/default_plugins.hpp"
#include "engine/window/sdl_events.hpp"
#include "engine/window/window.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

using engine::App;
using engine::World;

// No modifiers are filled in here; a test that needs them writes keysym.mod on the returned event.
SDL_Event key_event(Uint32 type, SDL_Scancode scancode, SDL_Keycode sym) {
  SDL_Event ev{};
  ev.type = type;
  ev.key.keysym.scancode = scancode;
  ev.key.keysym.sym = sym;
  return ev;
}

SDL_Event text_event(const char* text) {
  SDL_Event ev{};
  ev.type = SDL_TEXTINPUT;
  // Copies at most one byte less than SDL's fixed text buffer. A longer text would be cut there,
  // perhaps in the middle of a UTF-8 character, so the tests pass short ones.
  std::strncpy(ev.text.text, text, sizeof(ev.text.text) - 1);
  return ev;
}

// Copies the messages out in the order they are read; the tests index the result by position, so
// that order is part of what they check.
std::vector<engine::KeyboardInput> keys_of(World& w) {
  std::vector<engine::KeyboardInput> out;
  for (const auto& k : w.read<engine::KeyboardInput>()) out.push_back(k);
  return out;
}

TEST(SdlEvents, TextIsPairedWithTheKeyThatTypedIt) {
  World w;
  engine::Entity win = w.spawn(engine::Window{}, engine::PrimaryWindow{});
  engine::SdlEventContext ctx{win, nullptr, std::nullopt};
  std::vector<SDL_Event> events = {
      key_event(SDL_KEYDOWN, SDL_SCANCODE_A, SDLK_a), text_event("A"),       // shifted a
      key_event(SDL_KEYUP, SDL_SCANCODE_A, SDLK_a),
      key_event(SDL_KEYDOWN, SDL_SCANCODE_RETURN, SDLK_RETURN),              // types nothing
      text_event("\xC3\xA9"),                                                // compose result, no key
  };
  // Five events go in and four key messages come out, because the text event "A" is folded into
  // the key press just before it.
  engine::translate_sdl_events(w, ctx, events);
  auto keys = keys_of(w);
  ASSERT_EQ(keys.size(), 4u);
  EXPECT_EQ(keys[0].key_code, engine::KeyCode::KeyA);
  EXPECT_EQ(keys[0].text, std::optional<std::string>("A"));
  // The keysym said lower-case a, so the logical key has to come from the paired text and not from
  // the keysym.
  EXPECT_EQ(keys[0].logical_key.character, "A");
  EXPECT_EQ(keys[1].state, engine::ButtonState::Released);
  EXPECT_FALSE(keys[1].text.has_value());
  EXPECT_EQ(keys[2].logical_key.named, engine::NamedKey::Enter);
  // The next event in the batch is a text, but it must not be attached to Return: a key that types
  // nothing keeps its text empty.
  EXPECT_FALSE(keys[2].text.has_value());
  // Text without a typing key still becomes a message of its own, with an unidentified key code,
  // so composed characters are not lost.
  EXPECT_EQ(keys[3].key_code, engine::KeyCode::Unidentified);
  EXPECT_EQ(keys[3].text, std::optional<std::string>("\xC3\xA9"));
}

// The modifier state rides on the key events; each change is reported once, so a release that
// happened in another window still reaches the program with the next key.
TEST(SdlEvents, ModifierChangesAreReportedOnce) {
  World w;
  engine::Entity win = w.spawn(engine::Window{}, engine::PrimaryWindow{});
  engine::SdlEventContext ctx{win, nullptr, std::nullopt};
  SDL_Event shift_down = key_event(SDL_KEYDOWN, SDL_SCANCODE_LSHIFT, SDLK_LSHIFT);
  shift_down.key.keysym.mod = KMOD_LSHIFT;
  SDL_Event a_down = key_event(SDL_KEYDOWN, SDL_SCANCODE_A, SDLK_a);
  // The right control key counts the same as the left one: the second flag of the expected message
  // becomes true.
  a_down.key.keysym.mod = KMOD_LSHIFT | KMOD_RCTRL;
  SDL_Event a_up = key_event(SDL_KEYUP, SDL_SCANCODE_A, SDLK_a);  // shift let go elsewhere
  // Four events give three changes: shift on, the repeated shift press adds nothing, control joins
  // with the A press, and the A release, which carries no modifiers, clears both.
  std::vector<SDL_Event> events = {shift_down, shift_down, a_down, a_up};
  engine::translate_sdl_events(w, ctx, events);
  std::vector<engine::ModifiersChanged> seen;
  for (const auto& m : w.read<engine::ModifiersChanged>()) seen.push_back(m);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0], (engine::ModifiersChanged{true, false, false, false}));
  EXPECT_EQ(seen[1], (engine::ModifiersChanged{true, true, false, false}));
  EXPECT_EQ(seen[2], (engine::ModifiersChanged{}));
}

TEST(SdlEvents, CursorFocusAndResizeUpdateTheWindow) {
  World w;
  engine::Window window;
  window.resolution.scale_factor_override = 2.0f;  // the program shows everything twice as large
  engine::Entity win = w.spawn(window, engine::PrimaryWindow{});
  engine::SdlEventContext ctx{win, nullptr, std::nullopt};
  SDL_Event move{};
  move.type = SDL_MOUSEMOTION;
  // The position arrives in physical pixels and is stored divided by the scale factor: (100, 50) /
  // 2 = (50, 25).
  move.motion.x = 100;
  move.motion.y = 50;
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  SDL_Event resize{};
  resize.type = SDL_WINDOWEVENT;
  resize.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
  // For a size change data1 and data2 hold the new width and height. The physical size takes them
  // unscaled, while width() divides by the override: 800 / 2 = 400.
  resize.window.data1 = 800;
  resize.window.data2 = 600;
  std::vector<SDL_Event> events = {move, focus, resize};
  engine::translate_sdl_events(w, ctx, events);
  const engine::Window* after = w.get<engine::Window>(win);
  ASSERT_TRUE(after->cursor_position.has_value());
  EXPECT_EQ(*after->cursor_position, glm::vec2(50, 25));  // logical under the override
  EXPECT_FALSE(after->focused);
  EXPECT_EQ(after->resolution.physical_width, 800u);
  EXPECT_FLOAT_EQ(after->resolution.width(), 400.0f);
  // Losing focus does two things: it clears the flag on the window and sends one message for
  // keyboard code to react to.
  EXPECT_EQ(w.read<engine::KeyboardFocusLost>().size(), 1u);
}

// Follows a headless window from creation to shutdown: the window exists as soon as the plugins
// are added, a close request written during a frame removes it, and the loop then returns 0.
TEST(Window, HeadlessPrimaryWindowAndCloseEndsTheLoopWithZero) {
  App app;
  engine::DefaultPlugins defaults;
  defaults.log.settings.to_stderr = false;
  defaults.window.headless = true;
  defaults.window.primary_window.title = "Tarnvale";
  defaults.window.primary_window.resolution.physical_width = 1280;
  defaults.window.primary_window.resolution.physical_height = 720;
  app.add_plugins(std::move(defaults));
  app.add_systems(engine::Update, engine::named("close at 3", [](World& w) {
                    // Testing for equality writes the request in a single frame. The dereference
                    // below relies on the primary window still being there at that frame.
                    if (w.resource<engine::FrameCount>().count == 3) {
                      w.write(engine::WindowCloseRequested{*engine::primary_window(w)});
                    }
                  }));
  auto win = engine::primary_window(app.world());
  ASSERT_TRUE(win.has_value());
  // This pointer is read before app.run() and not after it, because the run ends with the window
  // entity gone.
  const engine::Window* window = app.world().get<engine::Window>(*win);
  EXPECT_TRUE(window->headless);
  EXPECT_TRUE(window->native_ready);
  EXPECT_EQ(window->title, "Tarnvale");
  EXPECT_EQ(window->resolution.physical_width, 1280u);
  EXPECT_EQ(app.run(), 0);
  EXPECT_FALSE(engine::primary_window(app.world()).has_value());
}

TEST(Window, HeadlessClipboardReadsBackWhatWasWritten) {
  App app;
  engine::DefaultPlugins defaults;
  defaults.log.settings.to_stderr = false;
  defaults.window.headless = true;
  app.add_plugins(std::move(defaults));
  // A read is a request that the next update answers, so the result fields mean nothing new until
  // app.update() has run.
  app.world().resource_mut<engine::Clipboard>().request_read();
  app.update();
  EXPECT_FALSE(app.world().resource<engine::Clipboard>().read_result.has_value()) << "nothing written yet";
  EXPECT_EQ(app.world().resource<engine::Clipboard>().read_error, std::optional<std::string>(engine::kNoClipboardText));
  app.world().resource_mut<engine::Clipboard>().set_text("hello");
  // The write and the read are queued before the same update, and the read must already see the
  // new text.
  app.world().resource_mut<engine::Clipboard>().request_read();
  app.update();
  EXPECT_EQ(app.world().resource<engine::Clipboard>().read_result, std::optional<std::string>("hello"));
  EXPECT_FALSE(app.world().resource<engine::Clipboard>().read_error.has_value());
  // An answer lasts for one frame: an update without a new request clears it, so a program has to
  // pick it up in the frame it arrives.
  app.update();
  EXPECT_FALSE(app.world().resource<engine::Clipboard>().read_result.has_value());
}

// A 64 x 64 window on the display (headless when there is none); its entity.
engine::Entity open_small_window(App& app) {
  // Adds the window plugin alone, without the default plugins, and leaves its headless setting
  // untouched so that a display is used where there is one.
  engine::WindowPlugin plugin;
  plugin.primary_window.resolution.physical_width = 64;
  plugin.primary_window.resolution.physical_height = 64;
  app.add_plugins(std::move(plugin));
  return *engine::primary_window(app.world());
}

// On a real display a clipboard that holds no text is a failed read, not an empty text.
TEST(Window, ADisplaysClipboardWithoutTextAnswersWithAnError) {
  App app;
  const engine::Entity win = open_small_window(app);
  if (app.world().get<engine::Window>(win)->headless) GTEST_SKIP() << "no display";
  app.world().resource_mut<engine::Clipboard>().set_text("");
  app.world().resource_mut<engine::Clipboard>().request_read();
  app.update();
  const engine::Clipboard& c = app.world().resource<engine::Clipboard>();
  EXPECT_FALSE(c.read_result.has_value());
  // Stops the test here when there is no error, since the next line dereferences it.
  ASSERT_TRUE(c.read_error.has_value());
  EXPECT_FALSE(c.read_error->empty());
  // The same app goes on after the failed read, so this also checks that a later success removes
  // the old error.
  app.world().resource_mut<engine::Clipboard>().set_text("copied");
  app.world().resource_mut<engine::Clipboard>().request_read();
  app.update();
  EXPECT_EQ(app.world().resource<engine::Clipboard>().read_result, std::optional<std::string>("copied"));
  EXPECT_FALSE(app.world().resource<engine::Clipboard>().read_error.has_value());
}

// On a real display (the test suite runs under a virtual X server): a picture of our own becomes
// the window's cursor; a picture too short for its size falls back to a system cursor.
TEST(Window, CustomCursorPictureIsShownOnTheDisplay) {
  App app;
  const engine::Entity win = open_small_window(app);
  if (app.world().get<engine::Window>(win)->headless) GTEST_SKIP() << "no display";

  engine::CustomCursor picture;
  picture.width = 4;
  picture.height = 4;
  picture.hotspot_x = 1;
  picture.hotspot_y = 2;
  // Four bytes a pixel, so a 4 x 4 picture needs 64 bytes; 0xFF throughout makes it opaque white.
  picture.rgba.assign(4 * 4 * 4, 0xFF);
  app.world().insert(win, engine::CursorIcon{engine::SystemCursor::Default, picture});
  app.update();
  SDL_Cursor* custom = SDL_GetCursor();
  ASSERT_NE(custom, nullptr);
  // The active cursor differing from SDL's default shows that the picture was used and not the
  // system cursor named beside it.
  EXPECT_NE(custom, SDL_GetDefaultCursor());

  // 10 bytes are left where 64 are needed, while width and height still say 4 x 4. The update must
  // notice the shortage instead of reading past the end.
  picture.rgba.resize(10);
  app.world().insert(win, engine::CursorIcon{engine::SystemCursor::Crosshair, picture});
  app.update();
  EXPECT_NE(SDL_GetCursor(), nullptr) << "a system cursor stands in";
}

}  // namespace
