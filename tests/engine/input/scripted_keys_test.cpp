// Key presses read from a file: pressed in the frame the file is read, released in the next.
#include "engine/input/button_input.hpp"
#include "engine/input/input.hpp"
#include "engine/input/scripted_keys.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using engine::KeyCode;

TEST(ScriptedKeys, AFileOfKeyNamesPressesThemOnce) {
  // The process id in the name keeps test runs at the same time out of each other's directory.
  const fs::path dir = fs::temp_directory_path() / ("orv-scripted-keys-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  engine::App app;
  app.add_plugins(engine::InputPlugin{});
  engine::add_scripted_keys(app, dir);
  // Returns a reference, so each call reads the current state and copies nothing.
  const auto& keys = [&]() -> const engine::ButtonInput<KeyCode>& { return app.world().resource<engine::ButtonInput<KeyCode>>(); };

  app.update();
  EXPECT_FALSE(keys().pressed(KeyCode::Space));
  // The temporary stream is closed at the end of this statement, so the whole file is on disk
  // before the next update reads it. Spaces and line breaks both separate names, and the unknown
  // one does not stop AltLeft after it.
  std::ofstream(dir / "keys") << "Space NotAKey\nAltLeft\n";
  app.update();
  EXPECT_TRUE(keys().just_pressed(KeyCode::Space));
  EXPECT_TRUE(keys().just_pressed(KeyCode::AltLeft));
  EXPECT_FALSE(fs::exists(dir / "keys")) << "the file is taken";
  app.update();
  EXPECT_TRUE(keys().just_released(KeyCode::Space));
  EXPECT_TRUE(keys().just_released(KeyCode::AltLeft));
  // With the file gone, nothing is pressed again and the release marks clear.
  app.update();
  EXPECT_FALSE(keys().pressed(KeyCode::Space));
  EXPECT_FALSE(keys().just_released(KeyCode::Space));

  EXPECT_EQ(engine::key_code_from_name("Digit7"), KeyCode::Digit7);
  EXPECT_EQ(engine::key_code_from_name("Unidentified"), std::nullopt);
  // Names are matched with their exact case.
  EXPECT_EQ(engine::key_code_from_name("space"), std::nullopt);
  fs::remove_all(dir);
}

}  // namespace
