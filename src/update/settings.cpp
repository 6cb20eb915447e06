/*
 * Works out where updates come from, whether they are switched on, whose key must sign them and
 * which platform a test run poses as. The source, the on/off test and the key each ask
 * trust_switch_taken for themselves, so a switch that is not taken counts as unset. Nothing is
 * cached: a later call reads the environment and the file again.
 */
#include "update/settings.hpp"

#include "engine/os/files.hpp"
#include "paths/folders.hpp"
#include "settings/trust_switches.hpp"
#include "shell/switches.hpp"
#include "shell/text.hpp"

#include <array>

namespace orv::update {

std::string clean_source(std::string_view text) {
  std::string_view t = shell::trim(text);
  while (!t.empty() && t.back() == '/') t.remove_suffix(1);
  return std::string(t);
}

std::optional<std::string> update_source(const std::optional<std::filesystem::path>& resources) {
  std::string source;
  // A value from the switch wins over the file even when it cleans to nothing: "/" gives no
  // source, not the one in update.txt.
  if (auto value = settings::trust_switch_taken("ORV_UPDATE") ? shell::env_text("ORV_UPDATE") : std::nullopt) {
    source = clean_source(*value);
  } else {
    if (!resources) return std::nullopt;
    auto text = engine::os::read_text_file((*resources / "update.txt").string(), 64 * 1024);
    if (!text) return std::nullopt;
    source = clean_source(*text);
  }
  if (source.empty()) return std::nullopt;
  return source;
}

// Tests presence only, so it can be true while update_source gives nothing, as with an empty
// update.txt.
bool update_enabled() {
  if (settings::trust_switch_taken("ORV_UPDATE") && shell::switch_present("ORV_UPDATE")) return true;
  auto resources = paths::resources_dir();
  std::error_code ec;
  return resources && std::filesystem::is_regular_file(*resources / "update.txt", ec);
}

std::string signer_key() {
  if (settings::trust_switch_taken("ORV_UPDATE_SIGNER"))
    if (auto value = shell::env_text("ORV_UPDATE_SIGNER")) return std::string(shell::trim(*value));
  return std::string(kBuiltInSigner);
}

std::optional<std::pair<std::string, bool>> parse_platform_spec(std::string_view text) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 11> kNames{{
      {"ios", "ios"}, {"ipad", "ios"}, {"iphone", "ios"}, {"testflight", "ios"}, {"mac", "macos"},
      {"macos", "macos"}, {"web", "web"}, {"browser", "web"}, {"android", "android"}, {"windows", "windows"},
      {"", ""},
  }};
  auto comma = text.find(',');
  std::string first = shell::ascii_lower(shell::trim(text.substr(0, comma)));
  std::optional<std::string> platform;
  // The pair of empty names fills the last slot; without the empty test a blank first item would
  // match it.
  for (auto [item, name] : kNames)
    if (!item.empty() && item == first) platform = std::string(name);
  if (!platform) return std::nullopt;
  bool refused = false;
  // Later items other than "refused" are skipped, and its case matters: "iPad,x,refused" gives
  // ("ios", true), "ipad,Refused" gives ("ios", false).
  while (comma != std::string_view::npos) {
    text = text.substr(comma + 1);
    comma = text.find(',');
    if (shell::trim(text.substr(0, comma)) == "refused") refused = true;
  }
  return std::pair{*platform, refused};
}

}  // namespace orv::update
