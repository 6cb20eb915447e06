// PNG through libpng. libpng reports errors by longjmp, so each setjmp lives in a function that
// owns no C++ objects: all state sits in a context the caller owns, and the caller cleans up.
#include "engine/image/codec.hpp"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace engine {
namespace {

// State shared between the callbacks and the functions that start them. libpng hands the same
// object back through its error pointer and its I/O pointer, so it must outlive the png struct.
struct PngContext {
  std::span<const std::uint8_t> input;
  std::size_t read_pos = 0;
  std::vector<std::uint8_t>* output = nullptr;  // encoder
  ImageData* image = nullptr;                   // decoder
  // Row pointers for png_read_image. The vector lives in decode_png, so a longjmp out of read_png
  // skips no destructor.
  std::vector<png_bytep>* rows = nullptr;
  char error[256] = {};
  bool refused = false;  // size check failed; error holds the reason
};

// Keeps the first message only, then jumps to the setjmp in read_png or write_png, which returns
// false. libpng requires that an error handler does not return.
[[noreturn]] void on_error(png_structp png, png_const_charp message) {
  auto* ctx = static_cast<PngContext*>(png_get_error_ptr(png));
  if (ctx->error[0] == 0) std::snprintf(ctx->error, sizeof ctx->error, "%s", message);
  png_longjmp(png, 1);
}

// Replaces libpng's default handler, which would print warnings to stderr.
void on_warning(png_structp, png_const_charp) {}

void read_bytes(png_structp png, png_bytep out, png_size_t length) {
  auto* ctx = static_cast<PngContext*>(png_get_io_ptr(png));
  // Comparing with the bytes left avoids an overflow that read_pos + length could have; read_pos
  // never passes the end, so the subtraction cannot wrap.
  if (ctx->input.size() - ctx->read_pos < length) png_error(png, "data ends early (truncated file)");
  std::memcpy(out, ctx->input.data() + ctx->read_pos, length);
  ctx->read_pos += length;
}

void write_bytes(png_structp png, png_bytep data, png_size_t length) {
  auto* ctx = static_cast<PngContext*>(png_get_io_ptr(png));
  ctx->output->insert(ctx->output->end(), data, data + length);
}

// Memory output has nothing to flush, but a null callback would make libpng use its own flush,
// which treats the I/O pointer as a FILE.
void flush_nothing(png_structp) {}

// Returns false on any libpng error or refusal; ctx->error then says why.
bool read_png(png_structp png, png_infop info, PngContext* ctx) {
  // Returns 0 when first called and non-zero when on_error jumps back here, so any libpng call
  // below can end in this return.
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_read_fn(png, ctx, read_bytes);
  png_read_info(png, info);

  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  // The header is known but no pixels are allocated yet, so an oversized image is turned away
  // cheaply.
  if (width > kMaxImageSide || height > kMaxImageSide) {
    std::snprintf(ctx->error, sizeof ctx->error, "image is %ux%u, larger than %u pixels on a side",
                  static_cast<unsigned>(width), static_cast<unsigned>(height), kMaxImageSide);
    ctx->refused = true;
    return false;
  }

  // Everything becomes 8-bit RGBA.
  const int colour = png_get_color_type(png, info);
  png_set_expand(png);  // palette to RGB, grey below 8 bits to 8, tRNS to alpha
  png_set_strip_16(png);
  // Grey files would otherwise give fewer than four channels per pixel.
  if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  // Adds opaque alpha where the file has none; alpha that came from the file or from tRNS is kept.
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  // Applies the transforms requested above, so they must all come before it, and the row size read
  // next is that of the converted output.
  png_read_update_info(png, info);
  // The row pointers below leave exactly this much room per row: a width of 100 must give 400
  // bytes, or libpng would write outside its row.
  if (png_get_rowbytes(png, info) != std::size_t{width} * 4) png_error(png, "unexpected row layout");

  *ctx->image = make_image(width, height, ImageFormat::rgba8);
  ctx->rows->resize(height);
  for (png_uint_32 y = 0; y < height; ++y)
    (*ctx->rows)[y] = ctx->image->pixels.data() + std::size_t{y} * width * 4;
  png_read_image(png, ctx->rows->data());
  // Reads on to the closing chunk, so a file cut off after its pixels still fails.
  png_read_end(png, nullptr);
  return true;
}

// Mirrors read_png: errors come back through the setjmp, and the compressed bytes collect in
// ctx->output through write_bytes.
bool write_png(png_structp png, png_infop info, const ImageData* image, PngContext* ctx) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, ctx, write_bytes, flush_nothing);
  const int colour = image->format == ImageFormat::r8     ? PNG_COLOR_TYPE_GRAY
                     : image->format == ImageFormat::rgb8 ? PNG_COLOR_TYPE_RGB
                                                          : PNG_COLOR_TYPE_RGBA;
  png_set_IHDR(png, info, image->width, image->height, 8, colour, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // Rows are tightly packed: 10 RGB pixels give a stride of 30, so row 2 starts at byte 60.
  const std::size_t stride = std::size_t{image->width} * channel_count(image->format);
  for (std::uint32_t y = 0; y < image->height; ++y)
    png_write_row(png, const_cast<png_bytep>(image->pixels.data() + y * stride));
  png_write_end(png, nullptr);
  return true;
}

}  // namespace

// Owns everything read_png touches, so cleanup is the same whether it returned normally or after a
// jump.
DecodeResult decode_png(std::span<const std::uint8_t> bytes) {
  PngContext ctx;
  ctx.input = bytes;
  ImageData image;
  std::vector<png_bytep> rows;
  ctx.image = &image;
  ctx.rows = &rows;

  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &ctx, on_error, on_warning);
  if (!png) return {std::nullopt, "png: out of memory"};
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return {std::nullopt, "png: out of memory"};
  }
  const bool ok = read_png(png, info, &ctx);
  png_destroy_read_struct(&png, &info, nullptr);
  // The message sits in the context, not in the png struct, so it is still readable after the
  // destroy call.
  if (!ok) return {std::nullopt, std::string("png: ") + ctx.error};
  return {std::move(image), {}};
}

EncodeResult encode_png(const ImageData& image) {
  // write_png walks the rows by width and height alone, so the pixel count has to match
  // beforehand.
  if (!is_consistent(image) || image.width == 0 || image.height == 0)
    return {{}, "png: image has no pixels or a wrong pixel count"};
  std::vector<std::uint8_t> out;
  PngContext ctx;
  ctx.output = &out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &ctx, on_error, on_warning);
  if (!png) return {{}, "png: out of memory"};
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return {{}, "png: out of memory"};
  }
  const bool ok = write_png(png, info, &image, &ctx);
  png_destroy_write_struct(&png, &info);
  if (!ok) return {{}, std::string("png: ") + ctx.error};
  return {std::move(out), {}};
}

}  // namespace engine
