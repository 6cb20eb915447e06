/*
 * Answers questions about a figure's look: the name and texture of a layer style, whether a mesh
 * is drawn, and how strongly it glows at a given time. The functions keep no state, so the same
 * look and time give the same answer.
 */
#include "monsters/model_look.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace orv::monsters {

std::string_view pass_kind_name(PassKind kind) {
  switch (kind) {
    case PassKind::Chrome: return "Chrome";
    case PassKind::Pulse: return "Pulse";
    case PassKind::Metal: return "Metal";
    case PassKind::Shiny02: return "Shiny02";
    case PassKind::Gild: return "Gild";
    case PassKind::Chrome2: return "Chrome2";
    case PassKind::Flat: return "Flat";
    case PassKind::Added: return "Added";
    case PassKind::Breathe: return "Breathe";
    case PassKind::LitChrome: return "LitChrome";
    case PassKind::Chrome4: return "Chrome4";
    case PassKind::Opaque: return "Opaque";
    case PassKind::Color: return "Color";
    case PassKind::Shell: return "Shell";
  }
  return "Unknown";
}

// Only a Fixed source carries a path; for MeshOwn and None it is empty.
PassTexture pass_kind_texture(PassKind kind) {
  using S = PassTexture::Source;
  switch (kind) {
    case PassKind::Chrome:
    case PassKind::Pulse:
    case PassKind::Gild:
    case PassKind::LitChrome: return {S::Fixed, "Effect/Chrome01.OZJ"};
    case PassKind::Metal: return {S::Fixed, "Effect/Shiny01.OZJ"};
    case PassKind::Shiny02: return {S::Fixed, "Effect/Shiny02.OZJ"};
    case PassKind::Chrome2:
    case PassKind::Chrome4: return {S::Fixed, "Effect/Chrome02.OZJ"};
    case PassKind::Flat:
    case PassKind::Color: return {S::None, {}};
    case PassKind::Added:
    case PassKind::Breathe:
    case PassKind::Opaque:
    case PassKind::Shell: return {S::MeshOwn, {}};
  }
  return {S::None, {}};
}

// An own light entry overrides hiding: with kEveryMesh hidden and one entry for mesh 2, only mesh
// 2 is drawn.
bool look_draws_mesh(const ModelLook& look, std::uint8_t mesh) {
  const bool hidden = look.hidden_mesh && (*look.hidden_mesh == kEveryMesh || *look.hidden_mesh == mesh);
  if (!hidden) return true;
  return std::any_of(look.own_light.begin(), look.own_light.end(),
                     [&](const MeshLight& light) { return light.mesh == mesh; });
}

// Flickering comes before the pulse, and the pulse before the fixed strength of a blend mesh. A
// look with none of them gives no value, which differs from a strength of 0.
std::optional<float> look_glow_strength(const ModelLook& look, float t_ms) {
  if (look.flickering) {
    // Steps every 40 ms through 0.2 .. 0.9; the step number saturates instead of wrapping.
    const double steps = std::isnan(t_ms) ? 0.0 : std::floor(static_cast<double>(t_ms) / 40.0);
    // The range is checked before the cast, since converting a double that does not fit is
    // undefined. Negative times and NaN land on step 0.
    const std::uint32_t n = steps <= 0.0 ? 0u
                            : steps >= 4294967295.0 ? std::numeric_limits<std::uint32_t>::max()
                                                    : static_cast<std::uint32_t>(steps);
    // At 80 ms n is 2 and the product 0xEF362; shifted it is 14, the low three bits give 6, and
    // the strength is 0.8.
    const std::uint32_t mixed = n * 0x779B1u;
    return static_cast<float>(((mixed >> 16) & 7u) + 2u) * 0.1f;
  }
  if (look.pulse) {
    const float speed = look.pulse_speed.value_or(0.001f);
    // An amplitude larger than the base would dip below zero: 0.4 - 0.6 is held at 0.
    return std::max(0.0f, look.pulse->amplitude * std::sin(t_ms * speed) + look.pulse->base);
  }
  if (look.blend_mesh) return look.blend_strength;
  return std::nullopt;
}

}  // namespace orv::monsters
