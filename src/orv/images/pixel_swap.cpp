/*
 * Swaps the first and third byte of each whole pixel in place; a second pass restores the input.
 */
#include "orv/images/pixel_swap.hpp"

#include <utility>

namespace orv::data {

void swap_red_blue(std::span<std::uint8_t> pixels, std::size_t bpp) {
  if (bpp < 3) return;
  const std::size_t whole = pixels.size() / bpp * bpp;
  for (std::size_t i = 0; i < whole; i += bpp) std::swap(pixels[i], pixels[i + 2]);
}

}  // namespace orv::data
