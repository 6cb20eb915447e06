#include "menu/move_lands.hpp"

namespace orv::menu {
namespace {

std::vector<MoveLand>& lands_held() {
  static std::vector<MoveLand> lands;
  return lands;
}

}  // namespace

std::span<const MoveLand> move_land_list() { return lands_held(); }

void provide_move_land_list(std::vector<MoveLand> lands) { lands_held() = std::move(lands); }

}  // namespace orv::menu
