#pragma once
// A change of the settings that could not be stored on the server yet: made before the server's
// settings came in, or while the session was offline. It is kept until it goes out; when the
// server's settings come in first, the fields the change made are put over them, so neither the
// change nor the server's other settings are lost.
#include "helper_core/helper.hpp"

#include <optional>

namespace orv::helper {

struct HeldChange {
  std::optional<Setup> from;  // the settings the change was made on; none: nothing held
  Setup to;                   // the settings as the change left them
};

// Holds (from -> to); a change already held keeps its `from` and takes the newer `to`.
void hold_change(HeldChange& held, const Setup& from, const Setup& to);

// `onto` with every field that differs between `from` and `to` taken from `to`. The four modes go
// together, so the result keeps one mode; the bookkeeping fields stay `onto`'s.
Setup merge_change(const Setup& from, const Setup& to, Setup onto);

}  // namespace orv::helper
