// JPEG through the TurboJPEG API.
#include "engine/image/codec.hpp"

#include "engine/log/log.hpp"

#include <turbojpeg.h>

#include <memory>
#include <string>

namespace engine {
namespace {

// Lets unique_ptr release the TurboJPEG handle on every return path of the decoder and encoder.
struct TjDeleter {
  void operator()(void* handle) const { tjDestroy(handle); }
};
using TjHandle = std::unique_ptr<void, TjDeleter>;

// Copies the text into a string while the handle is alive, because the pointer TurboJPEG returns
// belongs to the handle.
std::string tj_error(tjhandle handle) { return tjGetErrorStr2(handle); }

}  // namespace

// Reads the header first, so the declared size is judged before any pixel memory is allocated,
// then decodes straight into the image's own buffer.
DecodeResult decode_jpeg(std::span<const std::uint8_t> bytes) {
  TjHandle handle(tjInitDecompress());
  if (!handle) return {std::nullopt, "jpeg: cannot start the decoder"};
  int width = 0, height = 0, subsampling = 0, colourspace = 0;
  if (tjDecompressHeader3(handle.get(), bytes.data(), static_cast<unsigned long>(bytes.size()), &width,
                          &height, &subsampling, &colourspace) != 0)
    return {std::nullopt, "jpeg: " + tj_error(handle.get())};
  // Ruling out negative values here keeps the unsigned casts below meaningful.
  if (width <= 0 || height <= 0) return {std::nullopt, "jpeg: image has no pixels"};
  if (static_cast<std::uint32_t>(width) > kMaxImageSide || static_cast<std::uint32_t>(height) > kMaxImageSide)
    return {std::nullopt, "jpeg: image is " + std::to_string(width) + "x" + std::to_string(height) +
                              ", larger than " + std::to_string(kMaxImageSide) + " pixels on a side"};

  ImageData image = make_image(width, height, ImageFormat::rgba8);
  // The 0 after the width is the pitch and means tightly packed rows, which is how ImageData
  // stores them. TurboJPEG sets alpha to 255 for this pixel format.
  if (tjDecompress2(handle.get(), bytes.data(), static_cast<unsigned long>(bytes.size()),
                    image.pixels.data(), width, 0, height, TJPF_RGBA, 0) != 0) {
    const std::string message = tj_error(handle.get());
    // libjpeg calls a cut-off stream a warning and pads it with grey; we call it an error. Other
    // warnings (stray bytes between markers) are common in old files that show fine.
    if (tjGetErrorCode(handle.get()) != TJERR_WARNING || message.find("Premature end") != std::string::npos)
      return {std::nullopt, "jpeg: " + message};
    ORV_LOG(debug, "engine::image", "image: jpeg decoded with a warning: {}", message);
  }
  return {std::move(image), {}};
}

// The consistency check matters because the compressor trusts the given width, height and format
// and would read past a short buffer.
EncodeResult encode_jpeg(const ImageData& image, int quality) {
  if (!is_consistent(image) || image.width == 0 || image.height == 0)
    return {{}, "jpeg: image has no pixels or a wrong pixel count"};
  if (image.width > kMaxImageSide || image.height > kMaxImageSide)
    return {{}, "jpeg: image is larger than " + std::to_string(kMaxImageSide) + " pixels on a side"};
  TjHandle handle(tjInitCompress());
  if (!handle) return {{}, "jpeg: cannot start the encoder"};
  const int pixel_format = image.format == ImageFormat::r8     ? TJPF_GRAY
                           : image.format == ImageFormat::rgb8 ? TJPF_RGB
                                                               : TJPF_RGBA;
  // Out-of-range quality is pulled to the nearest limit, so 0 becomes 1 and 250 becomes 100.
  const int clamped = quality < 1 ? 1 : quality > 100 ? 100 : quality;
  const int subsampling = image.format == ImageFormat::r8 ? TJSAMP_GRAY
                          : clamped >= 90                  ? TJSAMP_444
                                                           : TJSAMP_420;
  // Starting from null makes TurboJPEG allocate the output itself. That memory must go back
  // through tjFree, on failure as well as after the copy into the result.
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  if (tjCompress2(handle.get(), image.pixels.data(), static_cast<int>(image.width), 0,
                  static_cast<int>(image.height), pixel_format, &buffer, &size, subsampling, clamped, 0) != 0) {
    tjFree(buffer);
    return {{}, "jpeg: " + tj_error(handle.get())};
  }
  EncodeResult result{std::vector<std::uint8_t>(buffer, buffer + size), {}};
  tjFree(buffer);
  return result;
}

}  // namespace engine
