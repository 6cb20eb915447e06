#include "dev_play/viewer_hooks.hpp"

namespace orv::dev {

// Waits for orv::dev::add_viewers (the viewers' module), which this calls once it exists.
void add_viewer_hooks(engine::App&) {}

}  // namespace orv::dev
