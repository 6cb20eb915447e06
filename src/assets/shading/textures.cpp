/*
 * Decodes texture files into RGBA8 pixels, reshapes them where needed, registers them in
 * ctx.images and hands back a LoadedTexture with the handle and the size. A loader first builds a
 * TextureKey and asks lookup; only when no outcome is stored does it decode, and remember then
 * stores the result, a failed read included. texture_pixels holds the shared decoding path, with
 * the interface replacement and enlargement, while the colour and alpha variants read the file
 * directly and run a pixel transform over it. Model textures pass through find_model_texture,
 * which tries several folders by way of load_texture. The key must name everything that changes
 * the pixels or the sampler, otherwise two different images would share one entry.
 */
#include "assets/shading/textures.hpp"

#include "assets/log_target.hpp"
#include "assets/shading/texture_names.hpp"
#include "engine/image/codec.hpp"
#include "engine/image/resample.hpp"
#include "engine/log/debug_form.hpp"
#include "engine/log/log.hpp"
#include "orv/images/oz_texture.hpp"
#include "paths/folders.hpp"
#include "paths/resolve.hpp"

#include <fmt/format.h>

#include <array>
#include <string>
#include <utility>

namespace orv::assets {
namespace {
// Applies to both axes, for the enlargement as well as for the size demanded of a high-resolution
// copy, so the two kinds of replacement stay interchangeable.
constexpr std::uint32_t kInterfaceScale = 3;

// An empty return has two meanings, which is why `found` exists: with found true the file was
// tried before and failed, with found false nobody has asked yet. Callers must test found and not
// the returned value, or each missing file would be read from disk again at every request.
std::optional<LoadedTexture> lookup(const Cache& cache, const TextureKey& key, bool& found) {
  auto it = cache.textures.find(key);
  found = it != cache.textures.end();
  return found ? it->second : std::nullopt;
}

// Stores the outcome and returns the same value, so a loader can end with one return statement for
// success and failure alike. An entry already under the key is overwritten.
std::optional<LoadedTexture> remember(Cache& cache, TextureKey key, TextureEntry entry) {
  cache.textures.insert_or_assign(std::move(key), entry);
  return entry;
}

// The path with its extension replaced by a variant's word (appended when it has none).
std::filesystem::path variant_path(const std::filesystem::path& path, std::string_view word) {
  // For example "Item/sword.OZJ" with the word "inv" becomes "Item/sword.inv". Only the last
  // extension goes, so two sources that differ in nothing but their extension give the same
  // variant path.
  std::filesystem::path out = path;
  out.replace_extension(std::string(word));
  return out;
}

// Expects four bytes per pixel in `pixels`, as nothing here checks the length against width and
// height.
engine::ImageData rgba(std::vector<std::uint8_t> pixels, std::uint32_t width, std::uint32_t height) {
  engine::ImageData image;
  image.width = width;
  image.height = height;
  image.format = engine::ImageFormat::rgba8;
  image.pixels = std::move(pixels);
  return image;
}

// Interface art enlarged three times without a high-resolution copy: Lanczos-3 on premultiplied
// pixels, sharpened, then back to straight alpha. Nothing when the result would be too large.
std::optional<engine::ImageData> enlarge_three_times(engine::ImageData image) {
  // Premultiplying first keeps the colour of fully transparent pixels from bleeding into visible
  // edges while the filter mixes neighbours. The image is taken by value because this step changes
  // it in place; the caller's pixels stay untouched and can still be used when nothing is
  // returned.
  engine::premultiply_alpha(image);
  engine::ImageData big = engine::resize_lanczos3(image, image.width * kInterfaceScale, image.height * kInterfaceScale);
  // A zero side is how the resize reports that it made no image, and it must be caught before the
  // sharpening step.
  if (big.width == 0 || big.height == 0) return std::nullopt;
  big = engine::unsharp_mask(big, 1.2f, 1.0f, 2);
  engine::unpremultiply_alpha(big);
  return big;
}

// The high-resolution copy of interface art: hd/<folder>/<stem>.png, else .jpg. A candidate that
// is read but does not decode ends the search. Nothing when there is no usable copy.
std::optional<engine::ImageData> hd_copy(const std::filesystem::path& path, std::uint32_t width,
                                         std::uint32_t height, bool log) {
  // Only the last folder name counts: "Data/Interface/menu.OZJ" looks for "Interface/menu.png"
  // below the high-resolution folder, and deeper parents are dropped.
  const std::filesystem::path folder = path.parent_path().filename();
  const std::filesystem::path stem = path.stem();
  if (folder.empty() || stem.empty()) return std::nullopt;
  const std::filesystem::path base = orv::paths::hd_dir() / folder / stem;
  for (const char* ext : {".png", ".jpg"}) {
    std::filesystem::path candidate = base;
    // Appending instead of replacing an extension keeps dots inside the stem: "a.b.OZJ" has the
    // stem "a.b" and gives "a.b.png", where replace_extension would give "a.png".
    candidate += ext;
    orv::paths::FileBytes file = orv::paths::resolve_data_file(candidate);
    // Only an unreadable candidate moves the search on to the next extension.
    if (!file.ok()) continue;
    engine::DecodeResult decoded = engine::decode_image(file.bytes);
    if (!decoded) return std::nullopt;
    engine::ImageData image = std::move(*decoded.image);
    if (image.format != engine::ImageFormat::rgba8) image = engine::to_rgba8(image);
    const std::uint32_t want_w = width * kInterfaceScale;
    const std::uint32_t want_h = height * kInterfaceScale;
    // The size must match exactly: an original of 256x128 needs a copy of 768x384. Code that lays
    // out the art works with the original size, so another ratio would not fit the three-to-one
    // rule.
    if (image.width == want_w && image.height == want_h) {
      if (log) ORV_LOG(info, kLog, "assets: hd {}", candidate.string());
      return image;
    }
    if (log) {
      ORV_LOG(warn, kLog, "assets: {} is {}, not {}x{}; using the original", candidate.string(),
              engine::debug_form(std::pair{image.width, image.height}), want_w, want_h);
    }
    // A copy of the wrong size also ends the search, so a .jpg beside a wrongly sized .png is not
    // tried.
    return std::nullopt;
  }
  return std::nullopt;
}

// Calls fn once per pixel with r, g, b, a and appends the four bytes it returns. Existing content
// of `out` is kept, and `src` must not view `out`, because growing the vector may move its
// storage.
template <class Transform>
void each_pixel(std::span<const std::uint8_t> src, std::vector<std::uint8_t>& out, Transform&& fn) {
  // Integer division drops an incomplete pixel at the end: 10 bytes give 2 pixels and the last 2
  // bytes are ignored.
  const std::size_t n = src.size() / 4;
  out.reserve(out.size() + n * 4);
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint8_t* p = src.data() + i * 4;
    const std::array<std::uint8_t, 4> q = fn(p[0], p[1], p[2], p[3]);
    out.insert(out.end(), q.begin(), q.end());
  }
}

// Dark and bright ends both map to 0 and the middle is brightest: 0 and 255 give 0, 127 gives 128
// * 127 / 255 = 63. The product is computed as unsigned int, so it cannot overflow a byte before
// the division.
constexpr std::uint8_t fold(std::uint8_t c) { return static_cast<std::uint8_t>((255u - c) * c / 255u); }

// A variant derived from the file's pixels, colours mapped, alpha kept, linear filters.
std::optional<LoadedTexture> colour_variant(AssetContext& ctx, const std::filesystem::path& path,
                                            std::string_view word, void (*map)(std::span<const std::uint8_t>,
                                                                               std::vector<std::uint8_t>&)) {
  // The variant has its own key, so a cached plain texture neither helps nor hinders it; the
  // `false` matches the linear sampler used below.
  TextureKey key{variant_path(path, word).string(), false};
  bool found = false;
  if (auto hit = lookup(ctx.cache, key, found); found) return hit;
  std::optional<oz::OzImage> read = oz::read_oz_texture(path);
  if (!read || read->width == 0 || read->height == 0) return remember(ctx.cache, std::move(key), std::nullopt);
  std::vector<std::uint8_t> pixels;
  map(read->pixels, pixels);
  // The pixels come straight from the file, without the interface enlargement, so image size and
  // recorded size are equal here.
  auto handle = ctx.images.add(texture_image(rgba(std::move(pixels), read->width, read->height), game_sampler(false)));
  return remember(ctx.cache, std::move(key), LoadedTexture{std::move(handle), read->width, read->height, false});
}

}  // namespace

// `nearest` affects minification and mips only. Magnification stays linear in both cases, so
// sampled_texture has to override it when it wants nearest throughout.
engine::ImageSampler game_sampler(bool nearest) {
  engine::ImageSampler s;
  s.mag_filter = engine::ImageFilter::linear;
  s.min_filter = nearest ? engine::ImageFilter::nearest : engine::ImageFilter::linear;
  s.mipmap_filter = s.min_filter;
  s.address_u = engine::ImageAddressMode::repeat;
  s.address_v = engine::ImageAddressMode::repeat;
  s.address_w = engine::ImageAddressMode::clamp_to_edge;
  s.lod_min = 0.0f;
  s.lod_max = 32.0f;
  s.anisotropy = 1.0f;
  return s;
}

engine::Image texture_image(engine::ImageData pixels, const engine::ImageSampler& sampler) {
  engine::Image image;
  image.data = std::move(pixels);
  image.format = engine::TextureFormat::rgba8_unorm;
  image.sampler = sampler;
  // Because of this flag, code that later wants the pixels of a registered image must be ready to
  // find them gone, as sampled_texture is.
  image.keep_pixels = false;
  return image;
}

bool interface_rule_applies(const std::filesystem::path& path, bool nearest) {
  if (nearest) return false;
  // Compares whole path components with exact letter case: "Data/Interface/a.OZJ" matches,
  // "Data/interface/a.OZJ" and "Data/Interface2/a.OZJ" do not.
  for (const std::filesystem::path& part : path) {
    if (part == "Interface" || part == "Logo") return true;
  }
  return false;
}

std::optional<TexturePixels> texture_pixels(const std::filesystem::path& path, bool nearest, bool log) {
  std::optional<oz::OzImage> read = oz::read_oz_texture(path);
  // An image without pixels cannot become a texture.
  if (!read || read->width == 0 || read->height == 0) return std::nullopt;
  TexturePixels out;
  // Width, height and alpha are taken from the original and not updated when the image is replaced
  // below. A 256x128 file thus reports 256x128 while its image holds 768x384 pixels.
  out.width = read->width;
  out.height = read->height;
  out.alpha = read->alpha;
  out.image = rgba(std::move(read->pixels), read->width, read->height);
  if (!interface_rule_applies(path, nearest)) return out;
  // The order is a preference: a ready copy first, then the computed enlargement, and if both give
  // nothing the pixels stay as read.
  if (auto hd = hd_copy(path, out.width, out.height, log)) {
    out.image = std::move(*hd);
  } else if (auto big = enlarge_three_times(out.image)) {
    out.image = std::move(*big);
  } else if (log) {
    ORV_LOG(warn, kLog, "assets: {} is too large to enlarge; drawn as read", path.string());
  }
  return out;
}

std::optional<LoadedTexture> load_texture(AssetContext& ctx, const std::filesystem::path& path, bool nearest) {
  // `nearest` is part of the key because the same file can give different pixels and a different
  // sampler for each value.
  TextureKey key{path.string(), nearest};
  bool found = false;
  if (auto hit = lookup(ctx.cache, key, found); found) return hit;
  std::optional<TexturePixels> pixels = texture_pixels(path, nearest);
  if (!pixels) return remember(ctx.cache, std::move(key), std::nullopt);
  auto handle = ctx.images.add(texture_image(std::move(pixels->image), game_sampler(nearest)));
  // Only the image was moved out of `pixels` above, so the size and alpha fields are still valid
  // here.
  return remember(ctx.cache, std::move(key), LoadedTexture{std::move(handle), pixels->width, pixels->height, pixels->alpha});
}

std::optional<LoadedTexture> load_texture_variant_inv(AssetContext& ctx, const std::filesystem::path& path) {
  return colour_variant(ctx, path, "inv", &pixel_invert);
}

std::optional<LoadedTexture> load_texture_variant_scr(AssetContext& ctx, const std::filesystem::path& path) {
  return colour_variant(ctx, path, "scr", &pixel_screen_band);
}

// The picture stands on its own, with no game texture behind it, so its reported size is its real
// pixel size and no three-to-one check takes place.
std::optional<LoadedTexture> load_hd_picture(AssetContext& ctx, const std::filesystem::path& relative) {
  const std::filesystem::path path = orv::paths::hd_dir() / relative;
  TextureKey key{path.string(), false};
  bool found = false;
  if (auto hit = lookup(ctx.cache, key, found); found) return hit;
  orv::paths::FileBytes file = orv::paths::resolve_data_file(path);
  if (!file.ok()) return remember(ctx.cache, std::move(key), std::nullopt);
  engine::DecodeResult decoded = engine::decode_image(file.bytes);
  // The decode result is tested before its image is touched; the order of these conditions
  // matters.
  if (!decoded || decoded.image->width == 0 || decoded.image->height == 0) {
    return remember(ctx.cache, std::move(key), std::nullopt);
  }
  engine::ImageData image = std::move(*decoded.image);
  if (image.format != engine::ImageFormat::rgba8) image = engine::to_rgba8(image);
  engine::ImageSampler sampler = game_sampler(false);
  // Replaces the repeat mode of game_sampler, so filtering at one border does not mix in pixels
  // from the opposite one.
  sampler.address_u = sampler.address_v = engine::ImageAddressMode::clamp_to_edge;
  // The size must be read before the image is moved into the asset on the next line.
  const std::uint32_t w = image.width, h = image.height;
  auto handle = ctx.images.add(texture_image(std::move(image), sampler));
  ORV_LOG(info, kLog, "assets: hd {}", path.string());
  return remember(ctx.cache, std::move(key), LoadedTexture{std::move(handle), w, h, true});
}

std::optional<LoadedTexture> load_caustics_texture(AssetContext& ctx, int number) {
  // The number is padded to two digits: 5 gives "wt05.OZJ" and 12 gives "wt12.OZJ".
  return load_texture(ctx, orv::paths::data_dir() / "Object8" / fmt::format("wt{:02}.OZJ", number), false);
}

std::optional<std::pair<std::filesystem::path, LoadedTexture>> find_model_texture(AssetContext& ctx,
                                                                                  const std::filesystem::path& path) {
  const std::filesystem::path name = path.filename();
  // Without a usable file name, the folder search below would build paths to the folders
  // themselves or to their parent.
  if (name.empty() || name == "..") return std::nullopt;
  if (auto t = load_texture(ctx, path, true)) return std::pair{path, *t};
  const std::filesystem::path data = orv::paths::data_dir();
  // The order decides which file wins when several folders hold the same name. Each failed attempt
  // is remembered by load_texture, so repeating an unsuccessful search costs cache lookups instead
  // of disk reads.
  for (const char* folder : {"Item", "Player", "Skill", "NPC", "Monster", "Effect"}) {
    std::filesystem::path candidate = data / folder / name;
    if (auto t = load_texture(ctx, candidate, true)) return std::pair{std::move(candidate), *t};
  }
  return std::nullopt;
}

std::optional<LoadedTexture> load_model_texture(AssetContext& ctx, const std::filesystem::path& path) {
  auto found = find_model_texture(ctx, path);
  if (!found) return std::nullopt;
  return found->second;
}

std::filesystem::path mesh_texture_path(const LookSpec& look, const std::filesystem::path& folder, std::size_t mesh,
                                        std::string_view texture_name) {
  // The first matching override wins, so the order of texture_overrides is significant.
  for (const TextureOverride& o : look.texture_overrides) {
    if (selects_mesh(o.mesh, mesh)) return orv::paths::data_dir() / std::string(o.path);
  }
  return texture_path_for_model(folder, texture_name);
}

bool find_texture_file(AssetContext& ctx, const LookSpec& look, const std::filesystem::path& folder, std::size_t mesh,
                       std::string_view texture_name) {
  // This is more than a file check: the texture is really loaded, so a file that exists but does
  // not decode counts as not found.
  return find_model_texture(ctx, mesh_texture_path(look, folder, mesh, texture_name)).has_value();
}

std::optional<LoadedTexture> baked_alpha_texture(AssetContext& ctx, const std::filesystem::path& path, AlphaBake mode) {
  auto found = find_model_texture(ctx, path);
  if (!found) return std::nullopt;
  // The key uses the path where the texture was found, not the one asked for, so requests that end
  // at the same file share one baked copy. The mode picks the word, which keeps the two bakes
  // apart.
  TextureKey key{variant_path(found->first, mode == AlphaBake::Add ? "add" : "mask").string(), true};
  bool hit_found = false;
  if (auto hit = lookup(ctx.cache, key, hit_found); hit_found) return hit;
  std::optional<oz::OzImage> read = oz::read_oz_texture(found->first);
  if (!read || read->width == 0 || read->height == 0) return remember(ctx.cache, std::move(key), std::nullopt);
  std::vector<std::uint8_t> pixels;
  pixel_alpha_bake(read->pixels, pixels, mode);
  engine::ImageSampler sampler = game_sampler(true);
  auto handle = ctx.images.add(texture_image(rgba(std::move(pixels), read->width, read->height), sampler));
  // Alpha is reported as false because both bakes write 255 into every alpha byte.
  return remember(ctx.cache, std::move(key), LoadedTexture{std::move(handle), read->width, read->height, false});
}

std::optional<LoadedTexture> sampled_texture(AssetContext& ctx, const std::filesystem::path& path,
                                             TextureSampling sampling) {
  const bool nearest = sampling == TextureSampling::NearestClamp;
  std::optional<LoadedTexture> source = load_texture(ctx, path, nearest);
  // Loading the source first means that a missing file ends here, and the unclamped modes need no
  // copy of their own.
  if (!source || sampling == TextureSampling::Own || sampling == TextureSampling::LinearRepeat) return source;
  TextureKey key{variant_path(path, "clamp").string(), nearest};
  bool found = false;
  if (auto hit = lookup(ctx.cache, key, found); found) return hit;
  // The source keeps its pixels only until the renderer has uploaded it: take them while they
  // are there, else decode the file again, so the copy never depends on upload timing.
  engine::ImageData pixels;
  if (const engine::Image* image = ctx.images.get(source->image); image && !image->data.pixels.empty()) {
    // A copy, not a move, since the source image still needs its pixels for its own upload.
    pixels = image->data;
  } else if (auto again = texture_pixels(path, nearest, false)) {
    pixels = std::move(again->image);
  } else {
    return std::nullopt;
  }
  const engine::ImageFilter filter = nearest ? engine::ImageFilter::nearest : engine::ImageFilter::linear;
  engine::ImageSampler sampler = game_sampler(nearest);
  // Sets all three filters alike, so the nearest mode also magnifies without blending, unlike
  // game_sampler(true).
  sampler.mag_filter = sampler.min_filter = sampler.mipmap_filter = filter;
  sampler.address_u = sampler.address_v = sampler.address_w = engine::ImageAddressMode::clamp_to_edge;
  auto handle = ctx.images.add(texture_image(std::move(pixels), sampler));
  // Takes the size from the source entry, because enlarged interface art has more pixels than its
  // reported size.
  return remember(ctx.cache, std::move(key), LoadedTexture{std::move(handle), source->width, source->height, source->alpha});
}

void pixel_alpha_threshold(std::span<const std::uint8_t> src, std::vector<std::uint8_t>& out) {
  each_pixel(src, out, [](std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    // The limit itself is kept: 63 becomes 0, 64 stays 64. Colours are unchanged even where alpha
    // drops to 0.
    return std::array<std::uint8_t, 4>{r, g, b, static_cast<std::uint8_t>(a < 64 ? 0 : a)};
  });
}

void pixel_alpha_bake(std::span<const std::uint8_t> src, std::vector<std::uint8_t>& out, AlphaBake mode) {
  if (mode == AlphaBake::Add) {
    each_pixel(src, out, [](std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
      // Scales colour by alpha and rounds down: 200 with alpha 128 gives 25600 / 255 = 100. A
      // fully transparent pixel becomes black, which adds nothing in additive drawing.
      return std::array<std::uint8_t, 4>{static_cast<std::uint8_t>(r * a / 255u), static_cast<std::uint8_t>(g * a / 255u),
                                         static_cast<std::uint8_t>(b * a / 255u), 255};
    });
  } else {
    each_pixel(src, out, [](std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
      // The weights sum to 100 and 25500 is 100 * 255, so the result stays within a byte: opaque
      // white gives 255, white with alpha 128 gives 128.
      const auto c = static_cast<std::uint8_t>((30u * r + 59u * g + 11u * b) * a / 25500u);
      return std::array<std::uint8_t, 4>{c, c, c, 255};
    });
  }
}

void pixel_invert(std::span<const std::uint8_t> src, std::vector<std::uint8_t>& out) {
  each_pixel(src, out, [](std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    return std::array<std::uint8_t, 4>{static_cast<std::uint8_t>(255 - r), static_cast<std::uint8_t>(255 - g),
                                       static_cast<std::uint8_t>(255 - b), a};
  });
}

void pixel_screen_band(std::span<const std::uint8_t> src, std::vector<std::uint8_t>& out) {
  each_pixel(src, out, [](std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    return std::array<std::uint8_t, 4>{fold(r), fold(g), fold(b), a};
  });
}

}  // namespace orv::assets
