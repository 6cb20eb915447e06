#pragma once
// What the update notice says: its title, lines, progress and buttons, from the update state.
#include "update/state.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv::update {

enum class Btn : std::uint8_t { Retry, Anyway, Download, TestFlight, Update, Reload, Later };

struct NoticeContent {
  std::string title;
  std::vector<std::string> lines;
  std::optional<float> progress;
  std::vector<Btn> buttons;
  friend bool operator==(const NoticeContent&, const NoticeContent&) = default;
};

std::string_view btn_name(Btn kind);
std::string notice_button_label(Btn kind);
// The platform's action button, if any.
std::optional<Btn> action_button(std::string_view platform, bool self_update);
NoticeContent notice_content(const UpdateState& state);
// " · 2.5 MB/s · 40 s", or empty at 1000 B/s and below.
std::string transfer_rate_text(std::uint64_t bytes_left, double rate);

}  // namespace orv::update
