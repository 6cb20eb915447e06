#pragma once
// Component-wise colour arithmetic shared by the lighting and shine passes.
#include "orv/models/look_spec.hpp"

namespace orv::assets {

inline Rgb mul(const Rgb& a, const Rgb& b) { return {a[0] * b[0], a[1] * b[1], a[2] * b[2]}; }
inline Rgb mul(const Rgb& a, float f) { return {a[0] * f, a[1] * f, a[2] * f}; }

}  // namespace orv::assets
