// The system menu's clicks: each entry closes the menu, and none leaves a window flagged open that
// is not drawn (such a flag locks the map, help and shop keys).
#include "engine/core/world.hpp"
#include "engine/ui/interaction.hpp"
#include "menu/menu_options.hpp"
#include "menu_ui/system_menu.hpp"

#include <gtest/gtest.h>

namespace orv::menu_ui {
namespace {

TEST(MenuClicks, OptionAndCancelCloseTheMenuWithoutAWindowNobodySees) {
  for (std::uint8_t id : {kOption, kCancel, kNews}) {
    engine::World world;
    menu::MenuOptions options;
    options.menu_open = true;
    world.insert_resource(options);
    world.spawn(MenuClick{id, 0}, engine::Interaction::Pressed);
    menu_clicks(world);
    const auto& after = world.resource<menu::MenuOptions>();
    EXPECT_FALSE(after.menu_open) << "entry " << int(id);
    EXPECT_FALSE(after.options_open) << "entry " << int(id);
  }
}

}  // namespace
}  // namespace orv::menu_ui
