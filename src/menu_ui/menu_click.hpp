/*
 * Defines the value that ties a button to its action: drawing code attaches it to a node, and the
 * click handler switches on the id and reads the payload or the word as that id requires.
 */
#pragma once
// The click a menu button carries: the action id (0..45), a payload byte and a payload word.
#include <cstdint>

namespace orv::menu_ui {

struct MenuClick {
  std::uint8_t id = 0;
  std::uint8_t payload = 0;
  std::uint16_t word = 0;  // the Move list entry of a Move row
  friend bool operator==(const MenuClick&, const MenuClick&) = default;
};

namespace click {
// An id needs a case in act to have an effect there; the five sliders have none and end in its
// default.
inline constexpr std::uint8_t kExitGame = 0, kSelectServer = 1, kSwitchCharacter = 2, kOption = 3, kCancel = 4,
                              kCloseOptions = 5, kTab = 6, kQuality = 7, kFrameRate = 8, kResolution = 9,
                              kChatSplit = 10, kChatUpright = 11, kWindowLayout = 12, kPadLayout = 13,
                              kAutomaticAttack = 14, kWhisperSound = 15, kEnhancedEffects = 16, kWheelZoom = 17,
                              kTapInspects = 18, kPlayerNames = 19, kKeepAwake = 20, kWikiPrivacy = 21,
                              kDeleteAccount = 22, kManaCycle = 23, kUsageStats = 24, kManaSet = 25, kShortcuts = 26,
                              kFrameRateCycle = 27, kResolutionCycle = 28, kMusicAndSounds = 29, kSoundSlider = 30,
                              kMusicSlider = 31, kMasterSlider = 32, kEffectsSlider = 33, kAreaSlider = 34,
                              kCloseMove = 35, kMoveRow = 36, kBarSystemMenu = 37, kBarHelp = 38, kBarGuild = 39,
                              kBarMove = 40, kBarMap = 41, kBarCommand = 42, kBarParty = 43, kReport = 44, kNews = 45;
}  // namespace click

// Depends on the slider ids staying consecutive, 30 to 34: kMasterSlider (32) passes, while
// kMusicAndSounds (29) and kCloseMove (35) fail.
constexpr bool is_slider(std::uint8_t id) { return id >= click::kSoundSlider && id <= click::kAreaSlider; }

}  // namespace orv::menu_ui
