/*
 * Reads, replaces and deletes small files whole, by name, in a folder that is looked up again on
 * each call, and gathers the facts that identify build and system. Reading returns no value for a
 * file that cannot be opened, but an empty text for an empty one.
 */
#include "bugreport/store.hpp"

#include "bugreport/build_identity.hpp"
#include "paths/folders.hpp"

#include <sys/utsname.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

namespace orv::bugreport {

std::filesystem::path store_dir() {
  if (const char* store = std::getenv("ORV_STORE")) return store;
  return paths::user_dir();
}

std::optional<std::string> read_store_file(std::string_view name) {
  std::ifstream in(store_dir() / name, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return std::move(text).str();
}

void write_store_file(std::string_view name, std::string_view text) {
  std::ofstream out(store_dir() / name, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

void remove_store_file(std::string_view name) {
  std::error_code ec;
  // The error_code overload does not throw for a missing file, so callers need not check first.
  std::filesystem::remove(store_dir() / name, ec);
}

Facts report_header_facts() {
  Facts facts{{"build", std::string(kBuildNumber)}, {"version", std::string(kClientVersion)},
              {"platform", std::string(kPlatform)}};
  utsname uts{};
  // If uname fails, only the os fact is left out.
  if (uname(&uts) == 0) facts.emplace_back("os", std::string(uts.sysname) + " " + uts.release);
  return facts;
}

}  // namespace orv::bugreport
