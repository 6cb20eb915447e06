#include "login/account/account_file.hpp"

#include "engine/os/files.hpp"
#include "paths/folders.hpp"
#include "shell/text.hpp"
#include "shell/utf8.hpp"

#include <vector>

namespace orv::login {
namespace {

constexpr std::size_t kMaxAccountFile = 64 * 1024;

std::vector<std::string_view> split_lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    auto end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (end != std::string_view::npos && !line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(shell::trim_white_space(line));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

}  // namespace

std::optional<SavedAccount> parse_account_text(std::string_view text) {
  if (!shell::is_utf8(text)) return std::nullopt;
  auto lines = split_lines(text);
  if (lines.empty() || lines[0].empty()) return std::nullopt;
  SavedAccount saved{std::string(lines[0]), std::nullopt};
  if (lines.size() > 1 && !lines[1].empty()) saved.clear_password = std::string(lines[1]);
  return saved;
}

std::filesystem::path account_file_path() { return paths::user_dir() / "account.txt"; }

std::optional<SavedAccount> read_account_file(const std::filesystem::path& file) {
  auto text = engine::os::read_text_file(file.string(), kMaxAccountFile);
  if (!text) return std::nullopt;
  return parse_account_text(*text);
}

bool write_account_file(const std::filesystem::path& file, std::string_view account) {
  std::string text(account);
  text += '\n';
  return engine::os::write_file_atomic(file.string(), text, 0600).ok();
}

}  // namespace orv::login
