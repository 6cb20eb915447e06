#pragma once
// Colours as the engine passes them around: linear RGB with straight (not premultiplied) alpha.
// sRGB-encoded values (pickers, CSS-style figures) convert on the way in; Oklab is the perceptual
// space gradients interpolate in. Shared by the renderer (clear colours, materials) and the UI.
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace engine {

// The sRGB transfer curve, one channel in [0, 1].
inline float srgb_to_linear(float c) {
  return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}
inline float linear_to_srgb(float c) {
  if (c <= 0.0f) return 0.0f;
  return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
}

// The sRGB curve at each byte value v / 255.
inline const std::array<float, 256>& srgb_byte_table() {
  static const std::array<float, 256> table = [] {
    std::array<float, 256> t{};
    for (std::size_t v = 0; v < t.size(); ++v) t[v] = srgb_to_linear(static_cast<float>(v) / 255.0f);
    return t;
  }();
  return table;
}

struct Color {
  float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;  // linear

  static constexpr Color linear_rgba(float r, float g, float b, float a) { return {r, g, b, a}; }
  static constexpr Color linear_rgb(float r, float g, float b) { return {r, g, b, 1.0f}; }
  static Color srgba(float r, float g, float b, float a) {
    return {srgb_to_linear(r), srgb_to_linear(g), srgb_to_linear(b), a};
  }
  static Color srgb(float r, float g, float b) { return srgba(r, g, b, 1.0f); }
  // Byte channels are read from a table of the curve, filled once: windows build colours from
  // bytes every frame, and the curve's pow is costly.
  static Color srgba_u8(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    const std::array<float, 256>& linear = srgb_byte_table();
    return {linear[r], linear[g], linear[b], a / 255.0f};
  }
  static Color srgb_u8(std::uint8_t r, std::uint8_t g, std::uint8_t b) { return srgba_u8(r, g, b, 255); }

  constexpr Color with_alpha(float alpha) const { return {r, g, b, alpha}; }
  // The sRGB-encoded channels (alpha unchanged).
  Color to_srgba() const { return {linear_to_srgb(r), linear_to_srgb(g), linear_to_srgb(b), a}; }
  friend bool operator==(const Color&, const Color&) = default;
};

namespace colors {
inline constexpr Color white{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color black{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color transparent{0.0f, 0.0f, 0.0f, 0.0f};
}  // namespace colors

// Oklab (Björn Ottosson's perceptual space) with straight alpha.
struct Oklaba {
  float l = 0.0f, a = 0.0f, b = 0.0f, alpha = 1.0f;
  friend bool operator==(const Oklaba&, const Oklaba&) = default;
};

inline Oklaba to_oklab(const Color& c) {
  const float l = 0.4122214708f * c.r + 0.5363325363f * c.g + 0.0514459929f * c.b;
  const float m = 0.2119034982f * c.r + 0.6806995451f * c.g + 0.1073969566f * c.b;
  const float s = 0.0883024619f * c.r + 0.2817188376f * c.g + 0.6299787005f * c.b;
  const float l_ = std::cbrt(l), m_ = std::cbrt(m), s_ = std::cbrt(s);
  return {0.2104542553f * l_ + 0.7936177850f * m_ - 0.0040720468f * s_,
          1.9779984951f * l_ - 2.4285922050f * m_ + 0.4505937099f * s_,
          0.0259040371f * l_ + 0.7827717662f * m_ - 0.8086757660f * s_, c.a};
}

inline Color from_oklab(const Oklaba& o) {
  const float l_ = o.l + 0.3963377774f * o.a + 0.2158037573f * o.b;
  const float m_ = o.l - 0.1055613458f * o.a - 0.0638541728f * o.b;
  const float s_ = o.l - 0.0894841775f * o.a - 1.2914855480f * o.b;
  const float l = l_ * l_ * l_, m = m_ * m_ * m_, s = s_ * s_ * s_;
  return {4.0767416621f * l - 3.3077115913f * m + 0.2309699292f * s,
          -1.2684380046f * l + 2.6097574011f * m - 0.3413193965f * s,
          -0.0041960863f * l - 0.7034186147f * m + 1.7076147010f * s, o.alpha};
}

}  // namespace engine
