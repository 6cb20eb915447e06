/*
 * Locates a font through fontconfig, reads it from disk and hands the bytes to the font store.
 * load_system_fallback drives the rest: read_fallback_font asks find_font_file for a path, passes
 * it to read_font_bytes, and tries fixed folders when either step yields nothing. Failure travels
 * up as an empty optional.
 */
#include "engine/text/system_fonts.hpp"

#include "engine/ascii/letter_case.hpp"
#include "engine/log/log.hpp"

#include <fontconfig/fontconfig.h>

#include <array>
#include <cstdio>
#include <memory>

namespace engine::text {

namespace {

constexpr long kMaxFontBytes = 64L * 1024 * 1024;

}  // namespace

std::optional<std::string> find_font_file(std::string_view family, bool bold) {
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) return std::nullopt;
  std::optional<std::string> found;
  // A string_view need not end in a null byte, which fontconfig's C strings require, hence the
  // copy.
  const std::string name(family);
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
  // FcFontMatch expects a pattern that has been through both substitutions, so they come first.
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
    FcChar8* file = nullptr;
    FcChar8* matched_family = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
        FcPatternGetString(match, FC_FAMILY, 0, &matched_family) == FcResultMatch &&
        equals_ascii_ignoring_case(reinterpret_cast<const char*>(matched_family), family)) {
      // The file string belongs to match, so it is copied into found before match is destroyed.
      found = reinterpret_cast<const char*>(file);
    }
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  FcConfigDestroy(config);
  return found;
}

std::optional<std::vector<std::uint8_t>> read_font_bytes(const std::string& path) {
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!file) {
    ORV_LOG(debug, "engine::text", "text: cannot open font file {}", path);
    return std::nullopt;
  }
  if (std::fseek(file.get(), 0, SEEK_END) != 0) return std::nullopt;
  const long size = std::ftell(file.get());
  // Catches ftell's -1 on failure as well as an empty file; the cast to size_t below relies on a
  // positive size.
  if (size <= 0 || size > kMaxFontBytes) {
    ORV_LOG(warn, "engine::text", "text: font file {} has an unusable size ({} bytes)", path, size);
    return std::nullopt;
  }
  std::rewind(file.get());
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  if (std::fread(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) {
    ORV_LOG(warn, "engine::text", "text: font file {} could not be read whole", path);
    return std::nullopt;
  }
  return bytes;
}

std::optional<std::vector<std::uint8_t>> read_fallback_font(bool bold) {
  if (auto path = find_font_file(kFallbackFamily, bold)) {
    if (auto bytes = read_font_bytes(*path)) return bytes;
  }
  const char* file = bold ? "LiberationSans-Bold.ttf" : "LiberationSans-Regular.ttf";
  constexpr std::array<const char*, 3> folders = {
      "/usr/share/fonts/truetype/liberation2/", "/usr/share/fonts/truetype/liberation/",
      "/usr/share/fonts/liberation/"};
  for (const char* folder : folders) {
    if (auto bytes = read_font_bytes(std::string(folder) + file)) return bytes;
  }
  return std::nullopt;
}

bool load_system_fallback(FontStore& store) {
  auto regular = read_fallback_font(false);
  // An empty return from set_fallback_font counts as success here.
  if (!regular || !set_fallback_font(store, std::move(*regular), false).empty()) {
    ORV_LOG(warn, "engine::text", "text: no fallback font ({} not found); missing glyphs show as boxes",
            kFallbackFamily);
    return false;
  }
  // Bold is optional: if it is absent or rejected, the result is still true because regular is
  // already loaded.
  if (auto bold = read_fallback_font(true)) set_fallback_font(store, std::move(*bold), true);
  return true;
}

}  // namespace engine::text
