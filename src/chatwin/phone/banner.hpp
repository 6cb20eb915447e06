#pragma once
// The phone layout's whisper banner at the top of the screen: the sender, how many whispers wait
// and the newest text; it slides in, stays a few seconds and slides away, and a tap opens the
// thread with the keyboard ready.
#include "engine/core/world.hpp"

namespace orv::chatwin {

inline constexpr float kBannerIn = 0.25f, kBannerStay = 4.5f, kBannerGone = 4.75f, kBannerSlide = 96.0f;

// The banner's vertical offset `t` seconds after it showed.
float banner_offset(float t);

void show_whisper_banner(engine::World& world);

}  // namespace orv::chatwin
