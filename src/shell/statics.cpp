/*
 * Two kinds of once-only cell live here: values computed on first use sit in a cell inside their
 * accessor, values handed over at start-up sit in cells at namespace scope. The two parsers touch
 * no shared state and copy the pieces they keep, so their results don't depend on the text staying
 * alive.
 */
#include "shell/statics.hpp"

#include "shell/text.hpp"

#include "paths/folders.hpp"
#include "paths/resolve.hpp"

#include "engine/os/once_cell.hpp"

namespace orv::shell {
namespace detail {
std::string_view kContentReleasesText();
}  // namespace detail

ContentReleases parse_content_releases(std::string_view text) {
  ContentReleases out;
  while (!text.empty()) {
    auto end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    // Done before the empty-line test, so a line holding just a carriage return is skipped too and
    // the last map name doesn't end in one.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    // Taken before the tag is pushed, so it is the index that tag will get: with two tags already
    // read, a line with the fields U2, A and B fills tags[2] and adds the pairs (A, 2) and (B, 2).
    std::size_t release = out.tags.size();
    bool first = true;
    while (true) {
      auto tab = line.find('\t');
      std::string_view field = line.substr(0, tab);
      if (first) out.tags.emplace_back(field);
      else if (!field.empty()) out.maps.emplace_back(std::string(field), release);
      first = false;
      if (tab == std::string_view::npos) break;
      line.remove_prefix(tab + 1);
    }
  }
  return out;
}

// Searches in file order, so a map listed under two releases belongs to the earlier one.
std::optional<std::size_t> ContentReleases::release_of(std::string_view map) const {
  for (const auto& [name, release] : maps)
    if (name == map) return release;
  return std::nullopt;
}

std::optional<std::size_t> ContentReleases::index_of(std::string_view tag) const {
  for (std::size_t i = 0; i < tags.size(); ++i)
    if (tags[i] == tag) return i;
  return std::nullopt;
}

const ContentReleases& content_releases() {
  static engine::OnceCell<ContentReleases> cell;
  return cell.get_or_init([] { return parse_content_releases(detail::kContentReleasesText()); });
}

bool glacier_giant_model_present() {
  static engine::OnceCell<bool> cell;
  return cell.get_or_init([] {
    const char* model = "Monster/GlacierGiant.bmd";
    return paths::data_file_exists(paths::data_dir() / model) || paths::data_file_exists(paths::overlay_dir() / model);
  });
}

// The loop handles the piece after the last comma as well: "a, hash:b,," gives a unmarked and b
// marked, and the two empty pieces at the end are dropped.
std::vector<PackSource> parse_pack_sources(std::string_view text) {
  std::vector<PackSource> out;
  while (true) {
    auto comma = text.find(',');
    std::string_view piece = trim(text.substr(0, comma));
    if (!piece.empty()) {
      constexpr std::string_view kHash = "hash:";
      bool hashed = piece.substr(0, kHash.size()) == kHash;
      if (hashed) piece.remove_prefix(kHash.size());
      out.push_back({std::string(piece), hashed});
    }
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  return out;
}

namespace {
// At namespace scope because a store function and a read function have to share each cell.
engine::OnceCell<std::chrono::steady_clock::time_point> g_run_start;
engine::OnceCell<std::string> g_crash_signature_path;
}  // namespace

bool store_run_start(std::chrono::steady_clock::time_point start) { return g_run_start.set(start); }
const std::chrono::steady_clock::time_point* run_start() { return g_run_start.get(); }

bool store_crash_signature_path(std::string path) { return g_crash_signature_path.set(std::move(path)); }
const std::string* crash_signature_path() { return g_crash_signature_path.get(); }

}  // namespace orv::shell
