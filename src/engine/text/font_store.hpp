#pragma once
// Fonts loaded from bytes, addressed by FontId. Slot 0 is the default font: texts that name no
// font (FontId{}) use whatever sits there, so replacing it changes every such text. A per-glyph
// fallback font (Liberation Sans, see system_fonts.hpp) covers characters the chosen font lacks.
// FreeType and HarfBuzz stay behind the opaque state.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine::text {

namespace detail {
struct FontStoreState;
struct FontFace;
}  // namespace detail

// A font in the store: slot index plus a generation, so an id of a removed font never finds a
// later font that took its slot. FontId{} is the default slot.
struct FontId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;
  friend bool operator==(const FontId&, const FontId&) = default;
};
inline constexpr FontId kDefaultFont{};

// A font taken out of the store (the default font while the boot screen holds it).
struct HeldFont {
  std::shared_ptr<detail::FontFace> face;
};

struct FontLoad {
  std::optional<FontId> id;  // absent on failure
  std::string error;         // why loading failed
};

struct FontStore {
  FontStore();
  ~FontStore();
  FontStore(FontStore&&) noexcept;
  FontStore& operator=(FontStore&&) noexcept;
  std::unique_ptr<detail::FontStoreState> state;
};

// Adds a font file's bytes (TrueType/OpenType, face 0) as a new font.
FontLoad add_font(FontStore& store, std::vector<std::uint8_t> bytes);
// Removes a font; false for an unknown id. Removing kDefaultFont empties the default slot.
bool remove_font(FontStore& store, FontId id);
bool contains_font(const FontStore& store, FontId id);

// The default slot. An empty slot makes default-font texts use the fallback font.
FontLoad set_default_font(FontStore& store, std::vector<std::uint8_t> bytes);
bool has_default_font(const FontStore& store);
std::optional<HeldFont> take_default_font(FontStore& store);
// Puts a held font back unless a default font is there already (then false, the held one dropped).
bool restore_default_font(FontStore& store, HeldFont font);

// Texts asking for weight >= 600 in `regular` use `bold`; without a link they are emboldened.
bool link_bold_face(FontStore& store, FontId regular, FontId bold);

// The fallback faces used per glyph when a text's font lacks a character.
std::string set_fallback_font(FontStore& store, std::vector<std::uint8_t> bytes, bool bold);
bool has_fallback_font(const FontStore& store);

// "Family Style" of the font a text with this id would use; empty when there is none.
std::string font_name(const FontStore& store, FontId id);

// Bumped whenever a font an id resolves to may have changed (replace, take, restore, remove,
// fallback): layouts made before are stale.
std::uint64_t font_store_revision(const FontStore& store);

}  // namespace engine::text
