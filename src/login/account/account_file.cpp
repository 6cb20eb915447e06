/*
 * Reads and writes the saved account name. Reading and writing both go through read_account_text,
 * which moves an unreadable file aside and tells whether the path may be written, so a file the
 * player might still want is not overwritten. Parsing is kept apart from file access and works on
 * any text.
 */
#include "login/account/account_file.hpp"

#include "engine/os/files.hpp"
#include "paths/folders.hpp"
#include "paths/user_files.hpp"
#include "login/log_target.hpp"
#include "engine/log/log.hpp"
#include "shell/text.hpp"
#include "shell/utf8.hpp"

#include <atomic>
#include <vector>

namespace orv::login {
namespace {

constexpr std::size_t kMaxAccountFile = 64 * 1024;

// The views point into the caller's text, which must outlive them. A final line feed adds no empty
// line: "abc\n" gives one line, "abc\n\n" gives two.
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
  // A missing second line and a blank one both mean that no password was stored.
  if (lines.size() > 1 && !lines[1].empty()) saved.clear_password = std::string(lines[1]);
  return saved;
}

std::filesystem::path account_file_path() { return paths::user_dir() / "account.txt"; }

namespace {

// The file's text, an unreadable file moved aside; `writable` is false when one is there that
// could not be moved.
struct AccountFileText {
  std::optional<std::string> text;
  bool writable = true;
};

AccountFileText read_account_text(const std::filesystem::path& file) {
  paths::UserFileRead got = paths::read_user_file(file, kMaxAccountFile);
  if (got.text && !shell::is_utf8(*got.text)) {  // a name in another encoding is the player's too
    // Filling the same fields as a failed read lets the logging and the writable() result below
    // treat both cases alike.
    got.text.reset();
    got.error = "not UTF-8 text";
    got.aside = paths::move_user_file_aside(file);
  }
  if (got.error) {
    if (got.aside) {
      ORV_LOG(warn, kLog, "login: {} not read ({}); kept as {}, no account is filled in", file.string(), *got.error,
              got.aside->filename().string());
    } else {
      // The flag is shared by all calls and paths, so repeated reads and writes of a file that
      // stays in place log this once per run.
      static std::atomic<bool> said{false};
      if (!said.exchange(true))
        ORV_LOG(warn, kLog, "login: {} not read ({}) and cannot be moved aside; the account is not saved in this run",
                file.string(), *got.error);
    }
  }
  return {std::move(got.text), got.writable()};
}

}  // namespace

std::optional<SavedAccount> read_account_file(const std::filesystem::path& file) {
  AccountFileText got = read_account_text(file);
  if (!got.text) return std::nullopt;
  return parse_account_text(*got.text);
}

bool write_account_file(const std::filesystem::path& file, std::string_view account) {
  // Called for its effect as well as its answer: an unreadable file has to be out of the way
  // before the new one takes its name.
  if (!read_account_text(file).writable) return false;
  // Just the name is written, so saving over an older two-line file also drops its password. A
  // caller that still needs that password must read it first.
  std::string text(account);
  text += '\n';
  return engine::os::write_file_atomic(file.string(), text, 0600).ok();
}

}  // namespace orv::login
