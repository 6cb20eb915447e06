#pragma once
// Markers of what the viewers spawn.
namespace orv::dev {

// On every camera a viewer spawns: the upkeep leaves these on while it turns the game's off.
struct ViewCam {};

}  // namespace orv::dev
