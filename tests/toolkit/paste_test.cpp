// Clipboard paste: the shortcut, the first line, ORV_PASTE, stripped shortcut text, and a paste
// landing in a text field.
#include "engine/input/input.hpp"
#include "engine/window/window.hpp"
#include "paste/paste.hpp"
#include "ui/fields.hpp"
#include "ui/log_lines.hpp"
#include "ui/painter.hpp"
#include "ui/panes.hpp"
#include "ui/toolkit_fixture.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace orv;
using engine::ButtonState;
using engine::KeyCode;
using testing::ElementsAre;

TEST(Paste, FirstLine) {
  struct Case {
    const char* text;
    const char* line;
  };
  for (const Case& c : {Case{"\r\n\nfirst\r\nsecond", "first"}, Case{"end\r\r\r", "end"}, Case{"\r\n\n", ""},
                        Case{"", ""}, Case{"a\rb\nc", "a\rb"}})
    EXPECT_EQ(paste::first_line(c.text), c.line) << c.text;
}

struct PasteWorld {
  engine::App app;
  engine::Entity window;
  std::optional<std::string> clipboard;  // what the fake clipboard answers with
  PasteWorld() {
    app.add_plugins(engine::InputPlugin{});
    app.add_plugins(paste::PastePlugin{});
    app.world().init_resource<engine::Clipboard>();
    window = app.world().spawn(engine::Window{}, engine::PrimaryWindow{});
  }
  engine::World& world() { return app.world(); }
  void key(KeyCode code, ButtonState state = ButtonState::Pressed, std::optional<std::string> text = std::nullopt) {
    world().write(engine::KeyboardInput{code, engine::LogicalKey{engine::NamedKey::Character, text.value_or("")}, state,
                                        std::move(text), false, window});
  }
  // One frame; the clipboard answers a read asked for in the frame before, as the backend does.
  std::vector<engine::KeyboardInput> frame() {
    engine::Clipboard& c = world().resource_mut<engine::Clipboard>();
    c.read_result.reset();
    if (c.read_requested) {
      c.read_requested = false;
      c.read_result = clipboard.value_or("");
    }
    app.update();
    std::vector<engine::KeyboardInput> seen;
    for (const engine::KeyboardInput& k : world().read<engine::KeyboardInput>()) seen.push_back(k);
    return seen;
  }
  static std::vector<std::string> pastes(const std::vector<engine::KeyboardInput>& keys) {
    std::vector<std::string> out;
    for (const auto& k : keys)
      if (k.key_code == KeyCode::Paste) out.push_back(k.state == ButtonState::Pressed ? "press " + k.text.value_or("?") : "release");
    return out;
  }
};

TEST(Paste, ControlVReadsTheClipboardAndInjectsItsFirstLine) {
  toolkit_test::LogLines log("orv_client::paste");
  PasteWorld t;
  t.clipboard = "\n\nh\xc3\xa9llo\r\nworld";
  t.key(KeyCode::ControlLeft);
  t.key(KeyCode::KeyV, ButtonState::Pressed, "v");
  t.key(KeyCode::KeyV, ButtonState::Pressed, "v");  // two presses, one read
  auto seen = t.frame();
  EXPECT_TRUE(PasteWorld::pastes(seen).empty()) << "the clipboard answers next frame";
  for (const auto& k : seen)
    if (k.key_code == KeyCode::KeyV) {
      EXPECT_FALSE(k.text) << "the shortcut types nothing";
    }
  seen = t.frame();
  EXPECT_THAT(PasteWorld::pastes(seen), ElementsAre("press h\xc3\xa9llo", "release"));
  EXPECT_THAT(log.take(), ElementsAre("paste: 5 characters from the clipboard"));
  t.frame();
  EXPECT_TRUE(log.take().empty()) << "one paste per shortcut";

  t.clipboard = "\r\n";
  t.key(KeyCode::KeyV, ButtonState::Pressed, "v");  // Control still held: repeats paste again
  t.frame();
  t.frame();
  EXPECT_TRUE(log.take().empty()) << "only line breaks: nothing, silently";
}

TEST(Paste, ShortcutsLoseTheirTextButControlAltDoesNot) {
  PasteWorld t;
  t.key(KeyCode::ControlRight);
  t.key(KeyCode::AltLeft);
  t.key(KeyCode::KeyV, ButtonState::Pressed, "v");
  auto seen = t.frame();
  EXPECT_EQ(seen.back().text, std::optional<std::string>("v")) << "Control+Alt is no shortcut";
  t.key(KeyCode::AltLeft, ButtonState::Released);
  t.key(KeyCode::KeyC, ButtonState::Pressed, "c");
  seen = t.frame();
  EXPECT_FALSE(seen.back().text) << "Control+C types nothing";
  t.key(KeyCode::ControlRight, ButtonState::Released);
  t.key(KeyCode::KeyC, ButtonState::Pressed, "c");
  seen = t.frame();
  EXPECT_EQ(seen.back().text, std::optional<std::string>("c"));
  t.key(KeyCode::SuperLeft);
  t.key(KeyCode::KeyA, ButtonState::Pressed, "a");
  seen = t.frame();
  EXPECT_FALSE(seen.back().text) << "Super+A";
}

TEST(Paste, TheSystemsModifierStateRepairsAMissedRelease) {
  PasteWorld t;
  t.key(KeyCode::ControlLeft);
  t.frame();
  t.world().write(engine::ModifiersChanged{false, false, false, false});  // Control went up unseen
  t.key(KeyCode::KeyC, ButtonState::Pressed, "c");
  const auto seen = t.frame();
  EXPECT_EQ(seen.back().text, std::optional<std::string>("c"));
}

TEST(Paste, OrvPasteStandsInForTheClipboard) {
  ::setenv("ORV_PASTE", "from env\nnot this", 1);
  toolkit_test::LogLines log("orv_client::paste");
  PasteWorld t;
  t.clipboard = "from the clipboard";
  t.key(KeyCode::SuperRight);
  t.key(KeyCode::KeyV, ButtonState::Pressed, "v");
  const auto seen = t.frame();
  ::unsetenv("ORV_PASTE");
  EXPECT_THAT(PasteWorld::pastes(seen), ElementsAre("press from env", "release")) << "at once, no read";
  EXPECT_FALSE(t.world().resource<engine::Clipboard>().read_requested);
  EXPECT_THAT(log.take(), ElementsAre("paste: 8 characters from the clipboard"));
}

TEST(Paste, ThePastedLineLandsInTheFocusedField) {
  ::setenv("ORV_PASTE", "pasted\ttext that is far too long", 1);
  toolkit_test::Toolkit t;
  t.app.add_plugins(paste::PastePlugin{});
  t.world().resource_mut<ui::Panes>().open("form", 0, 0, 200, 100);
  t.world().run_system([](engine::World& w) {
    ui::Painter p = ui::Painter::begin(w, {}, "form");
    p.field_box("name", {10, 10, 150, 16}, 12, false, 0);
  });
  t.world().flush();
  t.world().resource_mut<ui::Fields>().focus = ui::FieldKey("form", "name");
  t.world().write(engine::KeyboardInput{KeyCode::ControlLeft, {}, ButtonState::Pressed, std::nullopt, false, t.window});
  t.world().write(engine::KeyboardInput{KeyCode::KeyV, {engine::NamedKey::Character, "v"}, ButtonState::Pressed, "v", false,
                                        t.window});
  t.frame();
  t.frame();
  ::unsetenv("ORV_PASTE");
  EXPECT_EQ(t.world().resource<ui::Fields>().get("form", "name"), "pastedtext t") << "no v, no tab, 12 characters";
}

// The headless backend's clipboard, as the client runs it without a display: empty until written,
// and a read of it fails. The failure reaches the paste, which says so and injects nothing.
TEST(Paste, AClipboardWithoutTextPastesNothingAndSaysWhy) {
  toolkit_test::LogLines log("orv_client::paste");
  engine::App app;
  app.add_plugins(engine::InputPlugin{});
  engine::WindowPlugin window;
  window.headless = true;
  app.add_plugins(std::move(window));
  app.add_plugins(paste::PastePlugin{});
  const engine::Entity primary = *engine::primary_window(app.world());
  std::vector<std::string> pasted;
  const auto shortcut = [&] {
    app.world().write(engine::KeyboardInput{KeyCode::ControlLeft, engine::LogicalKey{engine::NamedKey::Control, {}},
                                            ButtonState::Pressed, std::nullopt, false, primary});
    app.world().write(engine::KeyboardInput{KeyCode::KeyV, engine::LogicalKey{engine::NamedKey::Character, "v"},
                                            ButtonState::Pressed, std::string("v"), false, primary});
    pasted.clear();
    for (int i = 0; i < 3; ++i) {
      app.update();
      for (const engine::KeyboardInput& k : app.world().read<engine::KeyboardInput>())
        if (k.key_code == KeyCode::Paste && k.text) pasted.push_back(*k.text);
    }
  };
  shortcut();
  EXPECT_TRUE(pasted.empty());
  EXPECT_THAT(log.take(), ElementsAre("paste: nothing to paste (the clipboard holds no text)"));
  app.world().resource_mut<engine::Clipboard>().set_text("copied");
  app.update();
  shortcut();
  EXPECT_THAT(pasted, ElementsAre("copied"));
  EXPECT_THAT(log.take(), ElementsAre("paste: 6 characters from the clipboard"));
}

}  // namespace
