/*
 * Parses the manifest text into a release number, an optional build number and a map from path to
 * hash and size. The release comes first and its absence fails the parse; then one pass looks for
 * the build and another collects the file lines, each path filtered by manifest_path_allowed.
 */
#include "update/manifest.hpp"

#include "shell/release.hpp"
#include "shell/text.hpp"

namespace orv::update {

namespace {

// Cuts the first line off the text. A last line without a newline empties it, which ends the
// callers' loops.
std::string_view take_line(std::string_view& text) {
  auto end = text.find('\n');
  std::string_view line = text.substr(0, end);
  text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
  return line;
}

bool is_hex(std::string_view text) {
  for (char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) return false;
  return true;
}

}  // namespace

bool manifest_path_allowed(std::string_view path) {
  if (path.empty() || path.front() == '/') return false;
  if (path == "Resources/Data" || path.starts_with("Resources/Data/") || path == "Resources/manifest.txt") return false;
  bool first = true;
  std::string normal;
  while (!path.empty()) {
    auto slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    // Refused anywhere in the path, so that joining it to a root cannot climb out.
    if (part == "..") return false;
    if (first && part == ".") return false;
    first = false;
    if (part.empty() || part == ".") continue;
    if (!normal.empty()) normal += '/';
    normal += part;
  }
  // "Resources//Data" and "Resources/./Data/x" name the data folder as well.
  if (normal.empty()) return false;
  return !(normal == "Resources/Data" || normal.starts_with("Resources/Data/") || normal == "Resources/manifest.txt");
}

std::optional<Manifest> parse_manifest(std::string_view text) {
  // The first line, which installed_release reads too.
  const std::optional<std::uint64_t> release = shell::manifest_release(text);
  if (!release) return std::nullopt;
  Manifest m;
  m.release = *release;
  for (std::string_view walk = text; !walk.empty();) {
    std::string_view line = take_line(walk);
    // The first line that parses wins: "build x" followed by "build 42" gives 42.
    if (!line.starts_with("build ")) continue;
    if (auto build = shell::parse_unsigned<std::uint64_t>(shell::trim(line.substr(6)))) {
      m.build = build;
      break;
    }
  }
  for (std::string_view walk = text; !walk.empty();) {
    std::string_view line = take_line(walk);
    // Otherwise the carriage return would become part of the path.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    auto tab1 = line.find('\t');
    if (tab1 == std::string_view::npos) continue;
    auto tab2 = line.find('\t', tab1 + 1);
    if (tab2 == std::string_view::npos) continue;
    std::string_view hash = line.substr(0, tab1);
    auto size = shell::parse_unsigned<std::uint64_t>(line.substr(tab1 + 1, tab2 - tab1 - 1));
    std::string_view path = line.substr(tab2 + 1);
    // A line that breaks a rule is skipped and does not fail the manifest.
    if (hash.size() != 64 || !is_hex(hash) || !size || !manifest_path_allowed(path)) continue;
    // A repeated path keeps its last entry. Hashes are lowered because files_to_fetch compares
    // them as text.
    m.files[std::string(path)] = ManifestFile{shell::ascii_lower(hash), *size};
  }
  return m;
}

}  // namespace orv::update
