#pragma once
// The side window's panes in the original layout: the vault and the NPC shop beside the
// inventory, the Expanded Vault in the column left of them, and the cells and frame of every grid
// of the side window (vault, shop, trade box, mix boxes and the like). Other side windows bring
// their own panes; only their grids come from here.
#include "windows/items/item_panels.hpp"
#include "windows/panels/panel_parts.hpp"

namespace orv::windows {

void build_trading_panes(WinBuild& b, const PanelInputs& in);

}  // namespace orv::windows
