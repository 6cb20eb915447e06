#pragma once
// Private: a loaded font file with its FreeType face (rasterising) and HarfBuzz font (shaping).
#include "engine/text/font_store.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine::text::detail {

// Shared by the store and every face made with it, so a held face outlives a dropped store.
struct FtLibrary {
  FT_Library library = nullptr;
  FtLibrary();
  ~FtLibrary();
  FtLibrary(const FtLibrary&) = delete;
  FtLibrary& operator=(const FtLibrary&) = delete;
};

struct FontFace {
  std::shared_ptr<FtLibrary> ft_library;
  std::vector<std::uint8_t> bytes;  // FreeType and HarfBuzz read these in place
  FT_Face ft = nullptr;
  hb_blob_t* blob = nullptr;
  hb_face_t* hb_face = nullptr;
  hb_font_t* hb_font = nullptr;  // scaled to units per em: positions come out in font units
  std::uint32_t uid = 0;         // unique per loaded face, never reused: keys atlas glyphs
  std::string name;
  float units_per_em = 1000;
  float ascender = 800;  // font units, y up
  float descender = -200;
  bool bold = false;          // the face itself is a bold style
  FT_F26Dot6 ft_size = -1;    // the size FreeType is set to now
  ~FontFace();
};

struct Slot {
  std::shared_ptr<FontFace> face;
  std::uint32_t generation = 0;
  std::optional<FontId> bold;
};

struct FontStoreState {
  std::shared_ptr<FtLibrary> ft;
  std::vector<Slot> slots;  // [0] = default
  std::vector<std::uint32_t> free_slots;
  std::shared_ptr<FontFace> fallback;
  std::shared_ptr<FontFace> fallback_bold;
  std::unordered_map<std::uint32_t, FontFace*> by_uid;  // faces in the store now
  std::uint64_t revision = 1;
  std::uint32_t next_uid = 1;
};

// The face a text with this id and weight uses, before fallback; `synthetic_bold` when the
// weight asks for bold and no bold face exists. Null when neither the font nor the default exist.
struct FaceChoice {
  FontFace* face = nullptr;
  bool synthetic_bold = false;
  friend bool operator==(const FaceChoice&, const FaceChoice&) = default;
};
FaceChoice choose_face(const FontStoreState& state, FontId id, std::uint16_t weight);
FaceChoice choose_fallback(const FontStoreState& state, std::uint16_t weight);
bool face_has_char(const FontFace& face, char32_t code);
FontFace* face_by_uid(const FontStoreState& state, std::uint32_t uid);

}  // namespace engine::text::detail
