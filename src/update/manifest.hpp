#pragma once
// A release's manifest: its number, its build and every file it holds with SHA-256 and size.
//
//   release 12
//   build 1898
//   <64 hex digits>\t<size>\t<relative path>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace orv::update {

struct ManifestFile {
  std::string sha256;  // 64 lower-case hex digits
  std::uint64_t size = 0;
  friend bool operator==(const ManifestFile&, const ManifestFile&) = default;
};

struct Manifest {
  std::uint64_t release = 0;
  std::optional<std::uint64_t> build;
  std::unordered_map<std::string, ManifestFile> files;
};

// Nothing when the first line is not "release <number>".
std::optional<Manifest> parse_manifest(std::string_view text);

// A plain relative path outside the shared game data and the manifest itself.
bool manifest_path_allowed(std::string_view path);

}  // namespace orv::update
