#pragma once
// Resampling and filtering of ImageData, any format, channel by channel.
#include "engine/image/image.hpp"

namespace engine {

// The Lanczos window of radius 3: sinc(x) * sinc(x / 3) for |x| < 3, else 0.
double lanczos3(double x);

// Resizes with a separable Lanczos-3 filter (widened by the scale factor when shrinking). Pixel
// centres map onto each other; at the borders the filter is cut to the pixels that exist and its
// weights are renormalised. Intermediate values stay in floating point; the result is rounded and
// clamped to 0..255. A target of 0 or above kMaxImageSide, or an empty source, gives an empty
// image.
ImageData resize_lanczos3(const ImageData& image, std::uint32_t new_width, std::uint32_t new_height);

// Resizes with a separable triangle (bilinear) filter, widened by the scale factor when
// shrinking, so every source pixel counts; otherwise as resize_lanczos3. It never rings: each
// value lies between the source values it is made of.
ImageData resize_triangle(const ImageData& image, std::uint32_t new_width, std::uint32_t new_height);

// Separable Gaussian blur of standard deviation sigma. The kernel reaches 2 sigma from the pixel
// centre (whole pixel distances), is cut and renormalised at the borders, and the result is
// rounded. sigma <= 0 returns the image unchanged.
ImageData gaussian_blur(const ImageData& image, float sigma);

// Unsharp mask: every channel value c whose Gaussian-blurred value b differs from it by more than
// `threshold` becomes clamp(c + amount * (c - b), 0, 255); others keep their value. Alpha is
// sharpened too, so premultiply first where it matters.
ImageData unsharp_mask(const ImageData& image, float sigma, float amount, int threshold);

// RGBA8 only (other formats are left alone): C becomes floor(C * A / 255)...
void premultiply_alpha(ImageData& image);
// ...and back: for A != 0, C becomes min(255, floor(C * 255 / A)); A = 0 pixels stay as they are.
void unpremultiply_alpha(ImageData& image);

}  // namespace engine
