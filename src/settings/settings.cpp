/*
 * Answers setting lookups from two layers: the overrides read from the file that ORV_SETTINGS
 * names, then the built-in table. The file is read lazily, by the first value() call and again by
 * the first one after reload(), under the mutex that guards the shared map. A line of it counts
 * only when it has a '=', names a setting of the table and passes the trust check. hex_bytes()
 * decodes whatever value() returns, so it sees the same layers.
 */
#include "settings/settings.hpp"

#include "engine/log/log.hpp"
#include "settings/trust_switches.hpp"

#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>

namespace orv::settings {
namespace {

struct Default {
  std::string_view name;
  std::string_view value;
};

// Turns each entry of the include into a table row and drops its third argument, so the macro must
// be defined before the include.
#define ORV_SETTING(name, value, what) Default{name, value},
constexpr Default kDefaults[] = {
#include "settings/defaults.inc"
    Default{"settings.version", "1"},
};
#undef ORV_SETTING

std::string trim(std::string_view text) {
  auto begin = text.find_first_not_of(" \t\r\n");
  if (begin == std::string_view::npos) return {};
  auto end = text.find_last_not_of(" \t\r\n");
  return std::string(text.substr(begin, end - begin + 1));
}

struct Overrides {
  std::mutex mutex;
  bool loaded = false;
  std::map<std::string, std::string, std::less<>> values;
};

Overrides& overrides() {
  static Overrides o;
  return o;
}

void load(Overrides& o) {
  // Set before anything can fail, so that a missing or unreadable file is not tried again at each
  // lookup.
  o.loaded = true;
  o.values.clear();
  const char* path = std::getenv("ORV_SETTINGS");
  if (!path || !*path) return;
  std::ifstream in(path);
  if (!in) {
    ORV_LOG(warn, "orv_client::settings", "settings: cannot read {}, using built-in values", path);
    return;
  }
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    std::string text = trim(line);
    if (text.empty() || text[0] == '#') continue;
    auto eq = text.find('=');
    if (eq == std::string::npos) {
      ORV_LOG(warn, "orv_client::settings", "settings: line {} of {} has no '=', ignored", number, path);
      continue;
    }
    std::string name = trim(std::string_view(text).substr(0, eq));
    bool known = false;
    for (const Default& d : kDefaults) known = known || d.name == name;
    if (!known) {
      ORV_LOG(warn, "orv_client::settings", "settings: unknown setting {} in {}, ignored", name, path);
      continue;
    }
    if (!trust_setting_taken(name, path, trust_switches_built())) continue;
    // Only the first '=' splits the line, so "a = b=c" would give "b=c". A later line for the same
    // name replaces the earlier one.
    o.values[name] = trim(std::string_view(text).substr(eq + 1));
  }
  ORV_LOG(info, "orv_client::settings", "settings: {} values from {}", o.values.size(), path);
}

}  // namespace

std::string_view value(std::string_view name) {
  Overrides& o = overrides();
  {
    // Held through load() as well, and std::mutex is not recursive, so nothing that load() calls
    // may come back to value().
    std::lock_guard lock(o.mutex);
    if (!o.loaded) load(o);
    // Values are never erased after loading, so the view stays valid until reload().
    if (auto it = o.values.find(name); it != o.values.end()) return it->second;
  }
  for (const Default& d : kDefaults) {
    if (d.name == name) return d.value;
  }
  ORV_LOG(error, "orv_client::settings", "settings: no setting named {}", name);
  std::abort();
}

std::optional<std::vector<std::uint8_t>> hex_bytes(std::string_view name) {
  std::string_view text = value(name);
  std::vector<std::uint8_t> bytes;
  // The first digit of an unfinished pair, or -1 between bytes: for "1b", high becomes 1, then 1 *
  // 16 + 11 = 27 is stored.
  int high = -1;
  for (char c : text) {
    int digit;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    else if (c == ' ' || c == ',' || c == ':') {
      // Separators may stand only between whole bytes: "0a 1b" is read, "0 a1" gives nothing.
      if (high >= 0) return std::nullopt;
      continue;
    } else {
      ORV_LOG(warn, "orv_client::settings", "settings: {} is not hexadecimal bytes", name);
      return std::nullopt;
    }
    if (high < 0) {
      high = digit;
    } else {
      bytes.push_back(static_cast<std::uint8_t>(high * 16 + digit));
      high = -1;
    }
  }
  if (high >= 0) {
    ORV_LOG(warn, "orv_client::settings", "settings: {} has an odd number of hex digits", name);
    return std::nullopt;
  }
  // An empty text arrives here too and gives an empty list, which callers can tell from a failure.
  return bytes;
}

void reload() {
  Overrides& o = overrides();
  std::lock_guard lock(o.mutex);
  o.loaded = false;
  o.values.clear();
}

}  // namespace orv::settings
