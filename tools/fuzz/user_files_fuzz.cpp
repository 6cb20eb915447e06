// Every file the client writes and reads back, and the other user files it reads: the first byte
// picks the file (mod the count), the rest is its bytes, written where the client looks for it.
// A file that reads must never crash its reader, and what the client writes of a value it read
// must read back to the same value (checked for every file the client writes).
//   0 "server.txt" (the per-user folder)       5 "language.txt" and the language file it names
//   1 "account.txt" (read, rewritten, reread)  6 the settings file of ORV_SETTINGS
//   2 "sidebar.txt" (the sidebar's layout)     7 the input file of ORV_INPUT_FILE, applied to a
//   3 "macro.txt"                                headless window
//   4 "buff-runs.txt"                          8 "Resources/manifest.txt" (the install's release)
#include "chat/macros.hpp"
#include "engine/core/app.hpp"
#include "engine/input/input.hpp"
#include "engine/log/log.hpp"
#include "engine/net/this_computer.hpp"
#include "engine/window/input_file.hpp"
#include "engine/window/window.hpp"
#include "hud/buffs/buff_runs.hpp"
#include "i18n/text_table.hpp"
#include "login/account/account_file.hpp"
#include "net/config.hpp"
#include "net/server_address.hpp"
#include "orv/bytes/chain_cipher.hpp"
#include "settings/settings.hpp"
#include "shell/release.hpp"
#include "shell/text.hpp"
#include "sidebar/sidebar_state.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace {

namespace fs = std::filesystem;
using namespace orv;

constexpr const char* kSettingNames[] = {
#define ORV_SETTING(name, value, what) name,
#include "settings/defaults.inc"
#undef ORV_SETTING
};

const fs::path& folder() {
  static const fs::path made = [] {
    std::string pattern = (fs::temp_directory_path() / "orv-fuzz-files-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
      std::perror("fuzz_user_files: mkdtemp");
      std::abort();
    }
    std::atexit([] {
      std::error_code ec;
      fs::remove_all(folder(), ec);
    });
    return fs::path(pattern);
  }();
  return made;
}

void put(const fs::path& file, std::string_view bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void server_file(std::string_view bytes) {
  put(folder() / "server.txt", bytes);
  auto line = net::read_server_txt(folder());
  if (!line) return;
  const net::HostPort address = net::parse_host_port(*line);
  (void)engine::net::is_local_host(address.host);
  (void)net::startup_world_offset(address.host, *line);
}

void account_file(std::string_view bytes) {
  const fs::path file = folder() / "account.txt";
  put(file, bytes);
  auto saved = login::read_account_file(file);
  if (!saved) return;
  // The client rewrites the file with the name alone (taking a clear password out of it).
  if (!login::write_account_file(file, saved->account)) __builtin_trap();
  auto again = login::read_account_file(file);
  if (!again || again->account != saved->account || again->clear_password) __builtin_trap();
}

void sidebar_file(std::string_view bytes) {
  const sidebar::ParsedLayout parsed = sidebar::parse_layout_text(bytes);
  if (parsed.ignored) return;
  const sidebar::ParsedLayout again = sidebar::parse_layout_text(sidebar::compose_layout_text(parsed.layout));
  if (again.ignored || again.layout != parsed.layout) __builtin_trap();
}

void macro_file(std::string_view bytes) {
  const fs::path file = folder() / "macro.txt";
  put(file, bytes);
  const chat::Macros macros = chat::load_macros(file);
  if (chat::parse_macro_text(chat::macro_file_text(macros.texts)) != macros.texts) __builtin_trap();
  if (!chat::save_macros(macros, file)) __builtin_trap();
  if (chat::load_macros(file).texts != macros.texts) __builtin_trap();
}

void buff_runs_file(std::string_view bytes) {
  const auto runs = hud::parse_buff_runs(bytes);
  if (hud::parse_buff_runs(hud::format_buff_runs(runs)) != runs) __builtin_trap();
}

// The language.txt text picks the language (as the client does, when it is UTF-8); the same bytes
// are then that language's file in the per-user folder.
void language_files(std::string_view bytes) {
  std::optional<std::string> candidates[3];
  if (shell::is_utf8(bytes)) candidates[1] = std::string(bytes);
  const std::string language = i18n::choose_language(candidates);
  put(folder() / "user" / "lang" / (language + ".lang"), bytes);
  const i18n::TextTable table = i18n::build_table({language, folder() / "overlay", folder() / "user"});
  const i18n::Placeholder pairs[] = {{"n", 2}, {"name", "Hero"}};
  for (const auto& [key, value] : table.texts) (void)i18n::tr_plural_in(table, key, 2, pairs);
}

void settings_file(std::string_view bytes) {
  const fs::path file = folder() / "settings.txt";
  put(file, bytes);
  ::setenv("ORV_SETTINGS", file.c_str(), 1);
  settings::reload();
  for (const char* name : kSettingNames) {
    (void)settings::value(name);
    (void)settings::hex_bytes(name);
  }
  (void)bmd::chain_cipher_from_settings();
  (void)bmd::data_xor_key_from_settings();
  (void)bmd::attribute_xor_key_from_settings();
  (void)net::load_net_config();
}

// A headless window and the engine's input systems, as the client has them.
engine::App& input_app() {
  static const std::unique_ptr<engine::App> app = [] {
    auto made = std::make_unique<engine::App>();
    made->add_plugins(engine::InputPlugin{});
    engine::WindowPlugin window;
    window.headless = true;
    made->add_plugins(std::move(window));
    made->update();
    return made;
  }();
  return *app;
}

void input_file(std::string_view bytes) {
  engine::App& app = input_app();
  (void)engine::apply_input_lines(app.world(), bytes);
  app.update();
}

void manifest_file(std::string_view bytes) {
  put(folder() / "install" / "Resources" / "manifest.txt", bytes);
  const auto read = shell::is_utf8(bytes) ? shell::manifest_release(bytes) : std::nullopt;
  if (shell::installed_release(folder() / "install") != read.value_or(0)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The readers' log lines are made (their formatting is code under test too) but not printed,
  // unless ORV_FUZZ_LOG is set.
  engine::log::init({.filter = "info", .to_stderr = std::getenv("ORV_FUZZ_LOG") != nullptr});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  switch (data[0] % 9) {
    case 0: server_file(bytes); break;
    case 1: account_file(bytes); break;
    case 2: sidebar_file(bytes); break;
    case 3: macro_file(bytes); break;
    case 4: buff_runs_file(bytes); break;
    case 5: language_files(bytes); break;
    case 6: settings_file(bytes); break;
    case 7: input_file(bytes); break;
    case 8: manifest_file(bytes); break;
  }
  return 0;
}
