/*
 * Applies the answers that have come in, then puts up the question at most once a run. Answers are
 * handled before the once-only check, so a reply given many frames after the question still sets
 * the volumes and writes the note.
 */
#include "menu_ui/download_choice.hpp"

#include "audio_core/sound_state.hpp"
#include "engine/log/log.hpp"
#include "engine/os/files.hpp"
#include "i18n/text_table.hpp"
#include "paths/folders.hpp"
#include "shell/switches.hpp"
#include "ui/asks.hpp"

#include <vector>

namespace orv::menu_ui {
namespace {

constexpr std::string_view kId = "download";

}  // namespace

void answer_download(engine::World& world, bool yes, const std::filesystem::path& note) {
  if (auto* volumes = world.get_resource_mut<audio::Volumes>()) {
    const std::uint8_t v = yes ? 50 : 0;
    volumes->effects = volumes->music = volumes->area = v;
  }
  (void)engine::os::write_file_atomic(note.string(), yes ? "sound\n" : "none\n");
  ORV_LOG(info, "orv_client::menu", "menu: music and sounds {} (asked on the first entry)",
          yes ? "on" : "off, not downloaded");
}

void download_choice(engine::World& world) {
  // Copied out first, so the volumes change after the answers have been read through.
  std::vector<bool> answers;
  // Button 1 is yes; another button of this question counts as no.
  for (const ui::Answer& a : world.read<ui::Answer>())
    if (a.id == kId) answers.push_back(a.button == 1);
  for (bool yes : answers) answer_download(world, yes, paths::user_dir() / "download.txt");
  // Asked once a run, whatever the file says; the world lives as long as the run.
  struct Asked {
    bool done = false;
  };
  Asked& asked = world.local<Asked>();
  if (asked.done || !shell::switch_present("ORV_ASK_AUDIO")) return;
  auto* asks = world.get_resource_mut<ui::Asks>();
  if (!asks) return;
  // Set after the ask list is found, so a frame without one leaves the question for a later frame.
  asked.done = true;
  ui::open_ask_two_labels(*asks, kId, i18n::tr("menu.the_other_maps_download_while"), i18n::tr("menu.with_sound"),
                          i18n::tr("menu.without"));
}

}  // namespace orv::menu_ui
