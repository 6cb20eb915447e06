#pragma once
// A row button of the touch player menu: the command window's social entry it runs.
#include <cstdint>

namespace orv::touch {

struct MenuRow {
  std::uint64_t entry = 0;
};

}  // namespace orv::touch
