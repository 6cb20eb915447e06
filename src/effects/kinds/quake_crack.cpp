/*
 * Packs a crack's settings at fixed byte offsets of its kind part and reads three of them back for
 * the opacity, so both functions must agree on the offsets.
 */
#include "effects/kinds/quake_crack.hpp"

namespace orv::effects {

KindPart quake_crack_part(std::uint8_t sub, std::uint8_t shakes, float divisor, std::int32_t full_at,
                          std::int32_t fade_in_until, std::int32_t sink_below) {
  KindPart part = KindPart::of(FxKind::QuakeCrack, sub);
  part.set_u8(2, shakes).set_f32(4, divisor).set_i32(8, full_at).set_i32(12, fade_in_until).set_i32(16, sink_below);
  return part;
}

float quake_crack_opacity(const KindPart& part, std::int32_t life) {
  const std::int32_t fade_in_until = part.i32(12);
  // With full_at 40 and the mark at 30, life 35 gives (40 - 35) * 0.1 = 0.5; the result is not
  // clamped.
  if (fade_in_until > 0 && life >= fade_in_until) return static_cast<float>(part.i32(8) - life) * 0.1f;
  return static_cast<float>(life) * 0.1f / part.f32(4);
}

}  // namespace orv::effects
