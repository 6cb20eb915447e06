#pragma once
// The question of the first world entry under ORV_ASK_AUDIO: download the music and the monster
// sounds too? The answer sets the three sound volumes and is noted in "download.txt".
#include "engine/core/world.hpp"

#include <filesystem>

namespace orv::menu_ui {

// Applies an answer: the volumes (50 or 0) and the note in the file (a failed write is ignored).
void answer_download(engine::World& world, bool yes, const std::filesystem::path& note);
void download_choice(engine::World& world);

}  // namespace orv::menu_ui
