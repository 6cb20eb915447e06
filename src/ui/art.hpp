#pragma once
// The interface's art: pictures under the game data's "Interface" folder, held at three texels
// per canvas unit (the assets module's texture loading: an hd copy three times larger, or the
// picture as read enlarged three times). Each file is read once per run and shared with the
// asset caches when they exist; a missing one is remembered and logged once. What is drawn in its
// place is the one rule of ui/missing_art.hpp.
#include "engine/asset/handle.hpp"
#include "engine/asset/image_asset.hpp"
#include "engine/core/world.hpp"
#include "engine/image/image.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace orv::ui {

inline constexpr float kTexelsPerUnit = 3.0f;

// A loaded picture: the image (3 texels per unit) and its size as read, in canvas units.
struct ArtTexture {
  engine::Handle<engine::Image> image;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  bool see_through = false;  // see_through_picture of its pixels (false when they were read elsewhere)
};

// Decoded pixels at three texels per unit, with the picture's size as read.
struct ArtPixels {
  engine::ImageData pixels;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};

// Reads the interface file `file` (a name such as "newui_msgbox_top.OZT"); nothing when it is
// missing or does not decode. Tools and tests bring their own pictures this way.
using ArtReader = std::optional<ArtPixels> (*)(std::string_view file);

struct InterfaceArt {
  std::unordered_map<std::string, std::optional<ArtTexture>> loaded;
  ArtReader reader = nullptr;  // none: the game data, through the asset caches
  std::unordered_set<engine::AssetId> see_through;  // the images of the see-through pictures
};

// Whether a picture is a see-through back: most of its pixels are neither clear nor opaque, so the
// world shows through it dimmed (the HUD's map-name box); an icon's soft rim is not.
bool see_through_picture(const engine::ImageData& pixels);
// Whether the image is an interface picture that see_through_picture found see-through.
bool see_through_art(const engine::World& world, const engine::Handle<engine::Image>& image);

// The picture, loaded on first use (the InterfaceArt and image stores are made when missing).
std::optional<ArtTexture> interface_art(engine::World& world, std::string_view file);
// As interface_art, but a picture remembered as missing is looked for again (a user who retries
// every frame until the file is there).
std::optional<ArtTexture> interface_art_again(engine::World& world, std::string_view file);

}  // namespace orv::ui
