#include "webgl2/webgl2.hpp"

namespace orv {

void webgl2(engine::App&) {}

}  // namespace orv
