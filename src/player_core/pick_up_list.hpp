#pragma once
// The pending pick-up list: one process-wide list of ground-item indexes asked for, appended just
// before each pick-up packet goes out (the ground items, the founder's pet, the helper) and taken
// over by the heads-up display once a frame. The lock is held for one append or one take-over.
#include <cstdint>
#include <vector>

namespace orv::player {

// Appends an index to the pending pick-up list just before its pick-up packet goes out.
void note_pick_up_request(std::uint16_t index);
// Takes the whole list over, leaving it empty.
std::vector<std::uint16_t> take_pick_up_requests();

}  // namespace orv::player
