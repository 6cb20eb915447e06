#include "android/android.hpp"

namespace orv {

void android(engine::App&) {}

}  // namespace orv
