/*
 * Loads font files into faces that FreeType and HarfBuzz both read, and resolves a font id plus
 * weight to the face to use. Faces sit in slots, slot 0 being the default, and ids carry a
 * generation so that a reused slot does not answer to an old id. choose_face tries the id's slot,
 * then the default, then the fallback faces. by_uid holds bare pointers, so replacing or dropping
 * a stored face goes through forget first, and changes that can alter what an id resolves to raise
 * the revision.
 */
#include "engine/text/font_store.hpp"

#include "engine/log/log.hpp"
#include "engine/text/detail/font_face.hpp"

#include <hb-ot.h>

#include <utility>

namespace engine::text {
namespace detail {

FtLibrary::FtLibrary() {
  if (FT_Init_FreeType(&library) != 0) {
    // A failed start leaves a null library instead of throwing; load_face checks for it and
    // refuses the font.
    library = nullptr;
    ORV_LOG(error, "engine::text", "text: FreeType did not start; no font can load");
  }
}

FtLibrary::~FtLibrary() {
  if (library) FT_Done_FreeType(library);
}

// Runs before the members are destroyed, so bytes and the FreeType library are still alive while
// the handles that use them are released. The null checks let load_face drop a half-built face.
FontFace::~FontFace() {
  if (hb_font) hb_font_destroy(hb_font);
  if (hb_face) hb_face_destroy(hb_face);
  if (blob) hb_blob_destroy(blob);
  if (ft) FT_Done_Face(ft);
}

namespace {

constexpr std::uint16_t kBoldWeight = 600;

struct LoadedFace {
  std::shared_ptr<FontFace> face;
  std::string error;
};

LoadedFace load_face(FontStoreState& state, std::vector<std::uint8_t> bytes) {
  if (!state.ft->library) return {nullptr, "FreeType is not available"};
  if (bytes.empty()) return {nullptr, "the font file is empty"};
  auto face = std::make_shared<FontFace>();
  face->ft_library = state.ft;
  // The bytes move in before any pointer to them is taken, since both libraries keep reading this
  // buffer. It must not be resized or replaced while the face lives.
  face->bytes = std::move(bytes);
  const FT_Error ft_error = FT_New_Memory_Face(state.ft->library, face->bytes.data(),
                                               static_cast<FT_Long>(face->bytes.size()), 0, &face->ft);
  if (ft_error != 0) {
    // Keeps the destructor from calling FT_Done_Face on a face that was never opened.
    face->ft = nullptr;
    return {nullptr, "not a font FreeType can read (error " + std::to_string(ft_error) + ")"};
  }
  if (!FT_IS_SCALABLE(face->ft) || face->ft->num_glyphs <= 0) {
    return {nullptr, "not a scalable font with glyphs"};
  }
  face->blob = hb_blob_create(reinterpret_cast<const char*>(face->bytes.data()),
                              static_cast<unsigned>(face->bytes.size()), HB_MEMORY_MODE_READONLY,
                              nullptr, nullptr);
  face->hb_face = hb_face_create(face->blob, 0);
  face->hb_font = hb_font_create(face->hb_face);
  hb_ot_font_set_funcs(face->hb_font);
  const unsigned upem = hb_face_get_upem(face->hb_face);
  face->units_per_em = upem > 0 ? static_cast<float>(upem) : 1000.0f;
  // With the scale equal to units per em, shaping results are font units: at 2048 units per em, an
  // advance of 1024 is half an em.
  hb_font_set_scale(face->hb_font, static_cast<int>(face->units_per_em), static_cast<int>(face->units_per_em));
  hb_font_extents_t extents{};
  if (hb_font_get_h_extents(face->hb_font, &extents) && extents.ascender > extents.descender) {
    face->ascender = static_cast<float>(extents.ascender);
    face->descender = static_cast<float>(extents.descender);
  } else {
    // Without usable extents the em is split 80 to 20: 1000 units per em give 800 and -200.
    face->ascender = 0.8f * face->units_per_em;
    face->descender = -0.2f * face->units_per_em;
  }
  face->bold = (face->ft->style_flags & FT_STYLE_FLAG_BOLD) != 0;
  face->name = face->ft->family_name ? face->ft->family_name : "";
  if (face->ft->style_name) face->name += std::string(face->name.empty() ? "" : " ") + face->ft->style_name;
  // Taken only once loading has succeeded, so a refused file uses up no uid.
  face->uid = state.next_uid++;
  return {std::move(face), {}};
}

// Reads the uid from the face, so it must run before the owning pointer is reset or overwritten.
void forget(FontStoreState& state, const std::shared_ptr<FontFace>& face) {
  if (face) state.by_uid.erase(face->uid);
}

void remember(FontStoreState& state, const std::shared_ptr<FontFace>& face) {
  if (face) state.by_uid[face->uid] = face.get();
}

// Null for an index out of range, an outdated generation or an empty slot, so callers need no
// checks of their own.
const Slot* find_slot(const FontStoreState& state, FontId id) {
  if (id.index >= state.slots.size()) return nullptr;
  const Slot& slot = state.slots[id.index];
  if (slot.generation != id.generation || !slot.face) return nullptr;
  return &slot;
}

}  // namespace

FaceChoice choose_face(const FontStoreState& state, FontId id, std::uint16_t weight) {
  const Slot* slot = find_slot(state, id);
  if (!slot) slot = find_slot(state, kDefaultFont);  // a dropped font reads as the default
  if (!slot) return choose_fallback(state, weight);
  if (weight < kBoldWeight || slot->face->bold) return {slot->face.get(), false};
  // The link is an id, not an owner. If the linked font was removed, find_slot returns null and
  // the regular face is used with synthetic bold.
  if (slot->bold) {
    if (const Slot* bold = find_slot(state, *slot->bold)) return {bold->face.get(), false};
  }
  return {slot->face.get(), true};
}

// A bold request takes the bold fallback even if no regular one is set. A lighter weight never
// uses the bold one, so it can come back empty.
FaceChoice choose_fallback(const FontStoreState& state, std::uint16_t weight) {
  if (weight >= kBoldWeight && state.fallback_bold) return {state.fallback_bold.get(), false};
  if (!state.fallback) return {};
  return {state.fallback.get(), weight >= kBoldWeight && !state.fallback->bold};
}

bool face_has_char(const FontFace& face, char32_t code) {
  hb_codepoint_t glyph = 0;
  // Glyph 0 is the font's missing-glyph shape, so it does not count as having the character.
  return hb_font_get_nominal_glyph(face.hb_font, code, &glyph) && glyph != 0;
}

FontFace* face_by_uid(const FontStoreState& state, std::uint32_t uid) {
  const auto it = state.by_uid.find(uid);
  return it == state.by_uid.end() ? nullptr : it->second;
}

}  // namespace detail

using detail::FontStoreState;

FontStore::FontStore() : state(std::make_unique<FontStoreState>()) {
  state->ft = std::make_shared<detail::FtLibrary>();
  // Other functions index slots[0] without a size check, so this slot has to exist from the start.
  state->slots.resize(1);  // the default slot, empty
}
FontStore::~FontStore() = default;
FontStore::FontStore(FontStore&&) noexcept = default;
FontStore& FontStore::operator=(FontStore&&) noexcept = default;

FontLoad add_font(FontStore& store, std::vector<std::uint8_t> bytes) {
  FontStoreState& state = *store.state;
  auto loaded = detail::load_face(state, std::move(bytes));
  if (!loaded.face) {
    ORV_LOG(warn, "engine::text", "text: font not added: {}", loaded.error);
    return {std::nullopt, loaded.error};
  }
  std::uint32_t index;
  if (!state.free_slots.empty()) {
    // The slot's generation was raised when its font was removed, so ids from before the reuse no
    // longer match it.
    index = state.free_slots.back();
    state.free_slots.pop_back();
  } else {
    index = static_cast<std::uint32_t>(state.slots.size());
    state.slots.emplace_back();
  }
  detail::Slot& slot = state.slots[index];
  slot.face = std::move(loaded.face);
  slot.bold.reset();
  detail::remember(state, slot.face);
  return {FontId{index, slot.generation}, {}};
}

bool remove_font(FontStore& store, FontId id) {
  FontStoreState& state = *store.state;
  if (!detail::find_slot(state, id)) return false;
  detail::Slot& slot = state.slots[id.index];
  detail::forget(state, slot.face);
  slot.face.reset();
  slot.bold.reset();
  // Removing {3, 0} leaves slot 3 at generation 1, so the next add_font returns {3, 1} while {3,
  // 0} resolves to the default. Slot 0 keeps its generation and stays off the free list, so
  // add_font cannot take it.
  if (id.index != 0) {
    ++slot.generation;
    state.free_slots.push_back(id.index);
  }
  ++state.revision;
  return true;
}

bool contains_font(const FontStore& store, FontId id) { return detail::find_slot(*store.state, id) != nullptr; }

FontLoad set_default_font(FontStore& store, std::vector<std::uint8_t> bytes) {
  FontStoreState& state = *store.state;
  auto loaded = detail::load_face(state, std::move(bytes));
  if (!loaded.face) {
    ORV_LOG(warn, "engine::text", "text: default font not replaced: {}", loaded.error);
    return {std::nullopt, loaded.error};
  }
  // Reached only after a successful load, so a bad file leaves the current default in place.
  detail::Slot& slot = state.slots[0];
  detail::forget(state, slot.face);
  slot.face = std::move(loaded.face);
  detail::remember(state, slot.face);
  ++state.revision;
  return {kDefaultFont, {}};
}

bool has_default_font(const FontStore& store) { return store.state->slots[0].face != nullptr; }

// Moves the default face out to the caller. Its uid stays the same, but face_by_uid returns null
// for it until restore_default_font registers it again. The slot's bold link is left as it was.
std::optional<HeldFont> take_default_font(FontStore& store) {
  FontStoreState& state = *store.state;
  detail::Slot& slot = state.slots[0];
  if (!slot.face) return std::nullopt;
  detail::forget(state, slot.face);
  HeldFont held{std::move(slot.face)};
  slot.face.reset();
  ++state.revision;
  return held;
}

bool restore_default_font(FontStore& store, HeldFont font) {
  FontStoreState& state = *store.state;
  detail::Slot& slot = state.slots[0];
  // Refuses to overwrite a default set in the meantime, and an empty HeldFont.
  if (slot.face || !font.face) return false;
  slot.face = std::move(font.face);
  detail::remember(state, slot.face);
  ++state.revision;
  return true;
}

bool link_bold_face(FontStore& store, FontId regular, FontId bold) {
  FontStoreState& state = *store.state;
  if (!detail::find_slot(state, regular) || !detail::find_slot(state, bold)) return false;
  state.slots[regular.index].bold = bold;
  ++state.revision;
  return true;
}

// Returns an empty string on success, else the reason; on failure the earlier fallback stays.
std::string set_fallback_font(FontStore& store, std::vector<std::uint8_t> bytes, bool bold) {
  FontStoreState& state = *store.state;
  auto loaded = detail::load_face(state, std::move(bytes));
  if (!loaded.face) {
    ORV_LOG(warn, "engine::text", "text: fallback font not set: {}", loaded.error);
    return loaded.error;
  }
  auto& target = bold ? state.fallback_bold : state.fallback;
  detail::forget(state, target);
  target = std::move(loaded.face);
  detail::remember(state, target);
  ++state.revision;
  return {};
}

bool has_fallback_font(const FontStore& store) { return store.state->fallback != nullptr; }

std::string font_name(const FontStore& store, FontId id) {
  // Weight 400 is below kBoldWeight, so this names the regular face. An id that is gone gives the
  // name of the default or fallback font, and an empty string if neither exists.
  const detail::FaceChoice choice = detail::choose_face(*store.state, id, 400);
  return choice.face ? choice.face->name : std::string();
}

std::uint64_t font_store_revision(const FontStore& store) { return store.state->revision; }

}  // namespace engine::text
