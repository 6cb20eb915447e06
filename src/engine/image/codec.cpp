/*
 * Chooses a decoder from the leading bytes. The two signatures are tested before TGA, which is
 * accepted on a plausible header alone, and input that matches nothing reaches no decoder.
 */
#include "engine/image/codec.hpp"

#include "engine/image/tga_header.hpp"

#include <algorithm>

namespace engine {

ImageFileType sniff_image(std::span<const std::uint8_t> bytes) {
  static constexpr std::uint8_t kPng[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  if (bytes.size() >= 8 && std::equal(kPng, kPng + 8, bytes.begin())) return ImageFileType::png;
  // The size test comes first so that shorter input is not indexed past its end.
  if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF)
    return ImageFileType::jpeg;
  if (looks_like_tga(bytes)) return ImageFileType::tga;
  return ImageFileType::unknown;
}

DecodeResult decode_image(std::span<const std::uint8_t> bytes) {
  switch (sniff_image(bytes)) {
    case ImageFileType::png: return decode_png(bytes);
    case ImageFileType::jpeg: return decode_jpeg(bytes);
    case ImageFileType::tga: return decode_tga(bytes);
    case ImageFileType::unknown: break;
  }
  return {std::nullopt, "image: unknown format (" + std::to_string(bytes.size()) + " bytes)"};
}

}  // namespace engine
