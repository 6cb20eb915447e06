#pragma once
// "account.txt" in the per-user folder: the saved account name. Older copies kept the password
// in clear text on a second line; it is read once so it can move to the desktop's secret store,
// and the file is rewritten without it.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace orv::login {

struct SavedAccount {
  std::string account;
  std::optional<std::string> clear_password;  // the second line of an older file
};

// Lines split at line feeds (a carriage return before one dropped), each trimmed of Unicode white
// space. Nothing for text that is not UTF-8 or whose first line is empty.
std::optional<SavedAccount> parse_account_text(std::string_view text);

std::filesystem::path account_file_path();  // user_dir() / "account.txt"

// Nothing when the file is missing, unreadable, not text, or names no account. A file that is there
// but cannot be read (too large, no permission, not UTF-8) is the player's all the same: it is
// moved aside as "account.txt.unreadable" before anything is written in its place.
std::optional<SavedAccount> read_account_file(const std::filesystem::path& file);

// Replaces the file whole with the account name and a line feed, readable by the owner only. An
// unreadable file is moved aside first; one that cannot be moved is left as it is, and false
// comes back.
bool write_account_file(const std::filesystem::path& file, std::string_view account);

}  // namespace orv::login
