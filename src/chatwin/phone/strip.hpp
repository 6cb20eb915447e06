#pragma once
// The phone layout's chip strip along the sheet's top edge: one chip per view with a coloured
// dot, the label and an unread pill; the current view's chip in gold (a thread's with its close
// mark), the chip under the finger darker.
#include "chatwin/chat_win.hpp"
#include "engine/core/world.hpp"

#include <string>
#include <vector>

namespace orv::chatwin {

struct Chip {
  std::string label;
  std::size_t view = 0;
  engine::Color accent;
  std::uint32_t unread = 0;
  bool thread = false;
};

// The views' chips: the global channels first, then the threads, then the rest (each group in
// view order).
std::vector<Chip> strip_chips(const ChatWin& win);
float chip_width(const Chip& chip, bool current);
std::string chip_label(const Chip& chip, bool current);
// The chips' x positions in the strip (the first at 12, each next 8 after the one before).
std::vector<float> chip_positions(const std::vector<Chip>& chips, std::size_t current);

void draw_chat_strip(engine::World& world);

}  // namespace orv::chatwin
