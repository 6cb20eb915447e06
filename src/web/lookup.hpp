#pragma once
// Least form of the wiki's look-up mode: the outline of the hovered actor turns gold while it is
// on. The wiki's requests join this module and switch it.

namespace orv::web {

struct Lookup {
  bool on = false;
};

}  // namespace orv::web
