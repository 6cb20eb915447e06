/*
 * Reports the bottom bar as gone when it is down or split view is on.
 */
#include "touch_core/touch.hpp"
#include "upright_core/upright.hpp"

namespace orv::touch {

bool bar_away_wanted() { return upright::split_view_on(); }

bool bar_out_of_the_way() { return touch_bar_down() || bar_away_wanted(); }

}  // namespace orv::touch
