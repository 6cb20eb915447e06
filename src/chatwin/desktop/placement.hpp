#pragma once
// Where the player put the chat window, how big it was made and how transparent it is, across
// runs: chat_window.txt in the per-user folder, one line "x y w h step 1", read at start-up and
// written when a move or resize ends and when the transparency step changes.
#include "engine/core/world.hpp"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace orv::chatwin {

struct Place {
  std::uint32_t known = 0;  // 1 once read from the file or taken from the open window
  float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;
  std::uint8_t opacity_step = 0;  // 0..3: opacity 1, 0.75, 0.5, 0.25
  bool file_unreadable = false;   // chat_window.txt is there but could not be read: never written over
  friend bool operator==(const Place&, const Place&) = default;
};

// The window's files: chat_window.txt in `user`, the histories and purged.txt in `user`/chat.
// The plugin puts the per-user folder; tests put theirs.
struct Folder {
  std::filesystem::path user;
  std::filesystem::path place_file() const { return user / "chat_window.txt"; }
  std::filesystem::path chat_dir() const { return user / "chat"; }
};

float opacity_of(std::uint8_t step);

// The placement in a file's text: 6 values as written; 4 or 5 (older files) with at least
// 480 x 340 on the desktop; anything else unknown. On the desktop a rectangle is kept on the
// canvas at the toolkit's size limits (a bad file never puts the window out of reach).
Place parse_place(std::string_view text, bool phone);
// "x y w h step 1" with the floats in their shortest plain form.
std::string place_text(const Place& place);
// The shortest plain decimal form that reads back to the same float (8 for 8.0, never exponents).
std::string plain_float(float value);

// Start-up: reads the file into Place.
void load_window_place(engine::World& world);
// Writes the file when the placement is known; a folder or file that cannot be written logs
// "chat: window place not saved: ..." and keeps the placement in memory.
void save_window_place(const Place& place, const Folder& folder);
// Each Placed of "chat_win": the pane's rectangle becomes the placement, saved at once (the phone
// layout keeps none).
void track_window_place(engine::World& world);

}  // namespace orv::chatwin
