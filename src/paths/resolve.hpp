#pragma once
// Mapping a requested game path to the file that really exists, and reading game files.
//
// Game data mixes letter case freely (Data/Player/Armor01.bmd may be stored as
// data/player/ARMOR01.BMD). Without a bundle, missing names are looked up case-insensitively in
// directory listings that are cached for the whole run: a name once found stays mapped, and a
// miss lists the directory again only when its listing is 10 s old or more. A bundle stores its
// files in lower case below its top folders, so there the path is lower-cased without touching
// the disk.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <vector>

namespace orv::paths {

// One folder's names by their folded form (fold_name) -> the name as stored on disk.
using FolderListing = std::unordered_map<std::string, std::string>;

// The key a name is looked up by: ASCII letters A to Z lowered, every other byte kept; a name that
// is not UTF-8 is folded from its lossy form (each broken sequence one U+FFFD).
std::string fold_name(std::string_view name);

// Reads one folder into its listing. Entries that cannot be read are skipped; when two names fold
// to the same key, the one listed later wins. Nothing when the folder cannot be opened.
std::optional<FolderListing> folder_listing_nocase(const std::filesystem::path& folder);

struct DirListing {
  std::chrono::steady_clock::time_point listed_at;
  FolderListing names;
};

// Directory listings by directory path (compared component by component). Entries are never
// dropped; one mutex guards the whole cache.
struct ListingCache {
  std::mutex mutex;
  std::map<std::filesystem::path, DirListing> dirs;
};

// The path of the file the requested game path denotes, or the requested path itself when none
// is found (the caller's open then fails). Uses the bundle rule when there is a bundle, else
// the process-wide listing cache.
std::filesystem::path resolve_path_nocase(const std::filesystem::path& requested);

// The case-insensitive lookup on its own, over the given cache and clock reading.
std::filesystem::path resolve_nocase_in(ListingCache& cache, const std::filesystem::path& requested,
                                        std::chrono::steady_clock::time_point now);

// The bundle rule: inside the bundle, the first component below it stays as written and the rest
// is lower-cased (ASCII letters only); any other path is returned unchanged.
std::filesystem::path resolve_in_bundle(const std::filesystem::path& bundle,
                                        const std::filesystem::path& requested);

// Whether the resolved path exists (a file or a folder). The overlay is not consulted.
bool data_file_exists(const std::filesystem::path& requested);

struct FileBytes {
  std::vector<std::uint8_t> bytes;
  std::error_code error;  // set when the read failed
  bool ok() const { return !error; }
};

// Reads a game file: for a path inside the game-data folder its overlay copy first, then the
// file itself. The error is the one of the last read tried. Successful reads are recorded in
// the ORV_READS log when that is on.
FileBytes resolve_data_file(const std::filesystem::path& requested);

// Whether a file of that name can be read from the game-data folder's "Interface" folder: its
// overlay copy first, then the folder itself, letter case ignored (a read with resolve_data_file).
bool interface_file_exists(std::string_view file_name);

// The read log's line for a read of `requested`: "Data/..." for a path in the game-data folder,
// the path relative to the per-user folder for one there, nothing for any other path.
std::optional<std::string> read_log_line(const std::filesystem::path& requested,
                                         const std::filesystem::path& data,
                                         const std::filesystem::path& user);

// `path` relative to `base` when it lies inside it (components compared), else nothing.
std::optional<std::filesystem::path> relative_inside(const std::filesystem::path& path,
                                                     const std::filesystem::path& base);

// Reads a whole file as it is, without any resolution.
FileBytes read_whole_file(const std::filesystem::path& path);

}  // namespace orv::paths
