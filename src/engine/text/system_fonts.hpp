#pragma once
// Finding and reading the system's fonts: fontconfig first, then fixed Debian paths.
#include "engine/text/font_store.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::text {

inline constexpr std::string_view kFallbackFamily = "Liberation Sans";

// The file fontconfig picks for a family and style; absent when fontconfig has no font at all or
// picks a file of another family (fontconfig substitutes rather than failing).
std::optional<std::string> find_font_file(std::string_view family, bool bold);

// A whole font file; absent (with a warning) when it cannot be read or is implausibly large.
std::optional<std::vector<std::uint8_t>> read_font_bytes(const std::string& path);

// The regular (or bold) Liberation Sans bytes: fontconfig's file, else the known install paths.
std::optional<std::vector<std::uint8_t>> read_fallback_font(bool bold);

// Loads Liberation Sans regular and bold as the store's fallback faces. False (logged) when the
// regular face could not be loaded.
bool load_system_fallback(FontStore& store);

}  // namespace engine::text
