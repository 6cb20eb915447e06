#pragma once
// A picture set whose every name has its own handle, so a test can tell which picture a node shows.
#include "engine/asset/handle.hpp"
#include "touch_core/pictures.hpp"

#include <cstdint>
#include <string_view>

namespace orv::touch_test {

inline orv::touch::TouchPictures named_pictures() {
  orv::touch::TouchPictures p;
  std::uint32_t n = 1;
  for (std::string_view name : orv::touch::kPictureNames)
    p.pictures[name] = engine::Handle<engine::Image>::weak(engine::AssetId{engine::AssetIdKind::fixed, n++, 7});
  return p;
}

}  // namespace orv::touch_test
