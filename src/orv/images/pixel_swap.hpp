#pragma once
// Blue-green-red pixels to red-green-blue, in place.
#include <cstddef>
#include <cstdint>
#include <span>

namespace orv::data {

// Exchanges bytes 0 and 2 of every whole pixel; a trailing partial pixel is left alone. Pixels
// of fewer than 3 bytes have no third byte and are left unchanged.
void swap_red_blue(std::span<std::uint8_t> pixels, std::size_t bytes_per_pixel);

}  // namespace orv::data
