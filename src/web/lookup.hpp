#pragma once
// Whether the wiki's look-up is armed. The wiki module arms and ends it; the hot-spot producers
// and the hover outline read it.

namespace orv::web {

struct Lookup {
  bool on = false;
};

}  // namespace orv::web
