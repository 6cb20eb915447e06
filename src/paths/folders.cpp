/*
 * Works out the client's folders from environment variables, the running program's location and
 * defaults under HOME. An explicit variable is tried first where there is one, then the bundle,
 * then the default. data_dir(), overlay_dir() and hd_dir() all go through bundle_dir(), so finding
 * a bundle moves the three together unless a variable overrides one.
 */
#include "paths/folders.hpp"

#include "engine/os/files.hpp"
#include "engine/os/process.hpp"

#include <cstdlib>
#include <system_error>

namespace orv::paths {
namespace fs = std::filesystem;
namespace {

// A variable set to nothing still counts as set and gives an empty path; only an unset one gives
// nullopt.
std::optional<fs::path> env_path(const char* name) {
  const char* value = std::getenv(name);
  if (!value) return std::nullopt;
  return fs::path(value);
}

fs::path home() { return env_path("HOME").value_or(fs::path()); }

// The error_code overload keeps a missing or unreadable path from throwing; it simply counts as no
// folder.
bool is_dir(const fs::path& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

}  // namespace

fs::path user_dir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') return fs::path(xdg) / "orv-client";
  return home() / ".local/share" / "orv-client";
}

std::optional<fs::path> resources_dir() {
  auto exe = engine::os::executable_path();
  if (!exe) return std::nullopt;
  fs::path parent = fs::path(*exe).parent_path();
  if (parent.empty()) return std::nullopt;
  fs::path resources = parent / "Resources";
  if (!is_dir(resources / "Data")) return std::nullopt;
  return resources;
}

std::optional<fs::path> bundle_dir() {
  if (auto bundle = env_path("ORV_BUNDLE_DATA"); bundle && is_dir(*bundle / "Data")) return bundle;
  return resources_dir();
}

fs::path data_dir() {
  if (auto data = env_path("ORV_DATA")) return *data;
  if (auto bundle = bundle_dir()) return *bundle / "Data";
  return home() / "Library/Application Support/app.emberfold.game/Data";
}

fs::path overlay_dir() {
  if (auto overlay = env_path("ORV_OVERLAY")) return *overlay;
  if (auto bundle = bundle_dir()) return *bundle / "Overlay";
  return home() / "Library/Application Support/orv-client/data";
}

// The per-user folder is returned even when neither candidate exists, so callers must expect a
// missing folder.
fs::path hd_dir() {
  if (auto bundle = bundle_dir()) return *bundle / "hd";
  fs::path in_user = user_dir() / "hd";
  if (is_dir(in_user)) return in_user;
  fs::path legacy = home() / "Library/Application Support/orv-client/hd";
  if (is_dir(legacy)) return legacy;
  return in_user;
}

bool create_user_dir() { return engine::os::create_dirs(user_dir().string(), 0700).ok(); }

}  // namespace orv::paths
