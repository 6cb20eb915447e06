#pragma once
// The colours a speaker's name and lines take: our own in light blue, a thread partner in gold,
// everybody else in one of eight colours picked by a hash of the name; a name colour the game
// gives a player (gold_look) wins for the name, and for the text when it reads well on black.
#include "actors/names/marks.hpp"
#include "engine/core/color.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orv::chatwin {

struct SpeakerColours {
  engine::Color label;
  engine::Color text;
  friend bool operator==(const SpeakerColours&, const SpeakerColours&) = default;
};

// None for an empty label (the caller takes the channel's colour).
std::optional<SpeakerColours> sender_colour(std::string_view label, bool mine, bool thread,
                                            std::optional<engine::Color> named);

// The colour the game gives exactly this name, if any.
std::optional<engine::Color> named_colour(const actors::NameColors* names, std::string_view name);

// FNV-1a 32 of the bytes with ASCII letters lower-cased.
std::uint32_t name_hash(std::string_view name);
// The contrast of an sRGB colour (components 0..1) against black.
float contrast_on_black(engine::Color colour);

}  // namespace orv::chatwin
