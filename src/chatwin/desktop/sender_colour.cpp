/*
 * Picks a speaker's name and text colours in a fixed order: our own, then the game's name colour
 * over a base that is the partner's gold or a palette entry. Nothing is stored; the same name gets
 * the same palette entry in each run because it comes from a hash.
 */
#include "chatwin/desktop/sender_colour.hpp"

#include "shell/text.hpp"
#include "ui/painter.hpp"

#include <array>
#include <cmath>

namespace orv::chatwin {
namespace {

const std::array<engine::Color, 8> kPalette = {engine::Color::srgb_u8(255, 140, 120), engine::Color::srgb_u8(120, 200, 255),
                                               engine::Color::srgb_u8(150, 230, 140), engine::Color::srgb_u8(240, 180, 255),
                                               engine::Color::srgb_u8(255, 175, 90),  engine::Color::srgb_u8(120, 230, 215),
                                               engine::Color::srgb_u8(255, 150, 200), engine::Color::srgb_u8(190, 200, 255)};
const engine::Color kOwn = engine::Color::srgb_u8(140, 200, 255);
const engine::Color kPartner = engine::Color::srgb_u8(255, 225, 120);

float linear(float c) { return c <= 0.03928f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }

}  // namespace

std::optional<engine::Color> named_colour(const actors::NameColors* names, std::string_view name) {
  if (!names || name.empty()) return std::nullopt;
  const auto it = names->by_name.find(std::string(name));
  if (it == names->by_name.end()) return std::nullopt;
  return it->second;
}

std::uint32_t name_hash(std::string_view name) {
  std::uint32_t h = 2166136261u;
  // The unsigned cast keeps bytes above 127 from sign-extending into the upper bits; the product
  // wraps at 32 bits.
  for (char ch : name) h = (h ^ static_cast<unsigned char>(shell::ascii_lower_char(ch))) * 16777619u;
  return h;
}

float contrast_on_black(engine::Color colour) {
  const float l = 0.2126f * linear(colour.r) + 0.7152f * linear(colour.g) + 0.0722f * linear(colour.b);
  // Black gives 1 and white 21.
  return (l + 0.05f) / 0.05f;
}

std::optional<SpeakerColours> sender_colour(std::string_view label, bool mine, bool thread,
                                            std::optional<engine::Color> named) {
  if (label.empty()) return std::nullopt;
  if (mine) return SpeakerColours{kOwn, kOwn};
  // The mask 7 fits exactly eight palette entries and must change with their number.
  const engine::Color base = thread ? kPartner : kPalette[name_hash(label) & 7];
  if (!named) return SpeakerColours{base, base};
  // Pure blue reaches only about 2.4, so it colours the name while the text takes the base.
  return SpeakerColours{*named, contrast_on_black(*named) >= 4.5f ? *named : base};
}

}  // namespace orv::chatwin
