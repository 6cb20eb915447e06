#pragma once
// Marks that other features put on actors and their name boxes, kept here below those features so
// that the name boxes (and the chat's balloons) can read them: the gold look's name colours, gilded look, crown badge and crown picture.
#include "engine/asset/handle.hpp"
#include "engine/asset/image_asset.hpp"
#include "engine/core/color.hpp"
#include "engine/core/entity.hpp"

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace orv::actors {

// Names drawn in a colour of their own (characters at PK state 4 and above), by character name.
struct NameColors {
  std::map<std::string, engine::Color> by_name;
  friend bool operator==(const NameColors&, const NameColors&) = default;
};

// A model with the gilded (Gold Member) look.
struct Gilded {
  std::uint8_t value = 0;
};

// The crown badge image node beside a gilded character's name.
struct CrownIcon {};

// The crown picture the badges show.
struct CrownImage {
  engine::Handle<engine::Image> image;
};

}  // namespace orv::actors
