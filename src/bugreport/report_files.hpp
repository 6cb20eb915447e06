#pragma once
// A bug report on the device and on its way: its folder (report.md, log.txt, shot.png and, until
// the front has it, unsent.txt), the body posted to /report, and the post on a thread of its own.
#include "chat/chat_log.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv::bugreport {

struct Section {
  std::string title;
  std::vector<std::string> lines;
};

// What a Send hands over: the snapshot of the shot's moment, the JPEG (empty when none) and the
// PNG of the full picture (empty when no picture could be taken).
struct ReportContent {
  std::string hero;
  std::vector<Section> sections;
  std::uint64_t time = 0;
  std::vector<std::uint8_t> jpeg;
  std::vector<std::uint8_t> png;
  bool no_picture = false;  // none could be taken: the report says so
};

// "2026-12-20_01-02-03-<hero with every non-ASCII-alphanumeric as _>", "nobody" for no name.
std::string report_folder_name(std::uint64_t time, std::string_view hero);
std::string report_text(const ReportContent& content, std::string_view description);
std::string base64(const std::vector<std::uint8_t>& bytes);

// Saves the report, posts the notice and starts the post; nothing waits for it.
void save_and_send_report(const ReportContent& content, std::string_view description, chat::ChatLog* log);

}  // namespace orv::bugreport
