#pragma once
// The windows' world with interface art for every picture (a small plain image each) but the ones
// a test calls missing, and questions about the window parts built: which picture lies where,
// which nodes carry a component.
#include "canvas/canvas.hpp"
#include "engine/ui/image_node.hpp"
#include "engine/ui/node.hpp"
#include "ui/art.hpp"
#include "windows/windows_rig.hpp"
#include "windows_core/components.hpp"

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace windows_test {

inline std::set<std::string, std::less<>>& missing_art() {
  static std::set<std::string, std::less<>> files;
  return files;
}

inline std::optional<orv::ui::ArtPixels> every_art(std::string_view file) {
  if (missing_art().contains(file)) return std::nullopt;
  engine::ImageData img = engine::make_image(6, 6, engine::ImageFormat::rgba8);
  for (std::size_t i = 0; i < img.pixels.size(); ++i) img.pixels[i] = 200;
  return orv::ui::ArtPixels{std::move(img), 2, 2};
}

struct PanelRig : WindowsRig {
  explicit PanelRig(std::set<std::string, std::less<>> missing = {}) {
    missing_art() = std::move(missing);
    world().insert_resource(orv::ui::InterfaceArt{{}, &every_art});
    stats().class_code = 1;
    stats().level = 60;
  }
  orv::canvas::Stats& stats() { return world().resource_mut<orv::canvas::Stats>(); }
  orv::inventory::Inventory& inventory() { return world().resource_mut<orv::inventory::Inventory>(); }

  // The rectangles of the nodes that show `file`.
  std::vector<orv::canvas::Virt> pictures(std::string_view file) {
    std::vector<orv::canvas::Virt> out;
    const auto& art = world().resource<orv::ui::InterfaceArt>();
    auto it = art.loaded.find(std::string(file));
    if (it == art.loaded.end() || !it->second) return out;
    for (auto [e, image, rect] : world().query<const engine::ImageNode, const orv::canvas::Virt>(engine::With<orv::windows::WinPart>{}))
      if (image.image == it->second->image) out.push_back(rect);
    return out;
  }
  template <class C>
  std::vector<engine::Entity> tagged() {
    std::vector<engine::Entity> out;
    for (auto [e, c] : world().query<const C>()) out.push_back(e);
    return out;
  }
  std::size_t parts() { return tagged<orv::windows::WinPart>().size(); }
  const orv::canvas::Virt& rect_of(engine::Entity e) { return *world().get<orv::canvas::Virt>(e); }
  std::string text_of(engine::Entity e) { return world().get<engine::Text>(e)->text; }
};

}  // namespace windows_test
