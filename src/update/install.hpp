#pragma once
// The update worker's run: the signed manifest fetched and verified, the changed files
// downloaded as gzip parts and checked, the new release built as app.next beside the per-user
// data and swapped in as app. The running installation is never written to.
#include "engine/os/outcome.hpp"
#include "update/events.hpp"
#include "update/manifest.hpp"

#include <filesystem>
#include <functional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

namespace orv::update {

struct RunContext {
  std::filesystem::path resources;  // the running installation's Resources folder
  std::string source;               // the update source, cleaned
  std::filesystem::path user;       // the per-user folder that holds app, app.next, app.parts, app.old
  std::function<void(UpdateEvent)> sink;
  std::stop_token stop;
};

// The release folder address: the source, "/", "linux-x86_64".
std::string release_address(std::string_view source);

struct VerifiedManifest {
  Manifest manifest;
  std::string text;
};
engine::Outcome<VerifiedManifest> fetch_verified_manifest(const RunContext& run);

// The new manifest's files to download (sorted by path): all of them without an installed
// manifest, else those new, changed or missing from the installation root.
std::vector<std::string> files_to_fetch(const Manifest& fresh, const std::optional<Manifest>& installed,
                                        const std::filesystem::path& root);

// Inflates a gzip file into `out`; fails beyond `limit` bytes of output. A file that cannot be
// opened or created fails with the system's error text alone; a fault while inflating or writing
// fails with `name`, ": " and the fault.
engine::Outcome<void> gunzip_file(const std::string& in, const std::string& out, std::uint64_t limit,
                                  std::string_view name);

// The most bytes the compressed part of a file of `size` bytes may take to download: the size the
// signed manifest gives, a thousandth more and 64 KiB. gzip's worst case, bytes it cannot shrink,
// adds 5 bytes in 64 KiB and its header; a mirror that sends more is cut off there.
std::uint64_t packed_ceiling(std::uint64_t size);

// True when a release was installed, false when up to date; else the error that ended the run.
engine::Outcome<bool> run_update(const RunContext& run);

}  // namespace orv::update
