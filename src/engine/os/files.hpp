#pragma once
// Whole-file helpers that never leave a half-written file behind.
#include "engine/os/outcome.hpp"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine::os {

// Replaces the file's content in one step: writes a temporary file in the same folder, flushes
// it to disk, renames it over the path and flushes the folder. On any failure the old file (or
// its absence) stays as it was and the temporary file is removed. `mode` is the new file's
// permission bits, as given (the umask is not applied): the owner's alone unless the caller
// says otherwise, as every file of the player's is.
Outcome<void> write_file_atomic(const std::string& path, std::span<const std::uint8_t> bytes,
                                unsigned mode = 0600);
Outcome<void> write_file_atomic(const std::string& path, std::string_view bytes, unsigned mode = 0600);

// The whole file, or an error: the system's text, or "file larger than {} bytes" beyond the cap.
Outcome<std::vector<std::uint8_t>> read_file(const std::string& path, std::size_t max_bytes);
Outcome<std::string> read_text_file(const std::string& path, std::size_t max_bytes);

// Creates the folder and every missing parent with the given mode (the umask applies). An
// existing folder is success; an existing non-folder is an error.
Outcome<void> create_dirs(const std::string& path, unsigned mode = 0755);

}  // namespace engine::os
