#pragma once
// Whether the wiki's look-up is armed. The wiki module arms and ends it; the hot-spot producers
// and the hover outline read it. Interface buttons that toggle it or open the wiki's front page
// carry the two markers; the look-up's own toggle acts on their presses.

namespace orv::web {

struct Lookup {
  bool on = false;
};

// A button that arms the look-up, or ends it when it is armed.
struct LookUpButton {};
// A button that opens the wiki's front page (and ends the look-up).
struct WikiButton {};

}  // namespace orv::web
