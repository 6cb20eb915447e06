// Any bytes as an OZT texture and as an OZJ texture.
#include "orv/images/oz_texture.hpp"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto ozt = orv::oz::decode_ozt_bytes({data, size});
  if (ozt && ozt->pixels.size() != std::size_t{ozt->width} * ozt->height * 4) __builtin_trap();
  auto ozj = orv::oz::decode_ozj_bytes({data, size});
  if (ozj && ozj->pixels.size() != std::size_t{ozj->width} * ozj->height * 4) __builtin_trap();
  return 0;
}
