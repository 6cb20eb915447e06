#pragma once
// The panes the player may move with the mouse: the large chat window, the report window and the
// two sidebar panes.
#include <optional>
#include <string_view>

namespace orv::ui {

constexpr std::optional<std::string_view> dev_window_name(std::string_view pane) {
  if (pane == "chat_win" || pane == "bugreport" || pane == "sidebar xp" || pane == "sidebar target") return pane;
  return std::nullopt;
}

}  // namespace orv::ui
