// Who may open the console: the server's game-master mark on the own character.
#include "chat/chat_log.hpp"
#include "effects_core/buffs.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/interaction.hpp"
#include "gm/console.hpp"
#include "gm/command_table.hpp"
#include "gm/log_target.hpp"
#include "gm/systems.hpp"
#include "i18n/text_table.hpp"
#include "shell/text.hpp"
#include "ui/panes.hpp"

#include <cctype>
#include <fmt/format.h>
#include <fmt/ranges.h>

namespace orv::gm {
namespace {

constexpr std::uint8_t kGmMark = 28;

// Looks for the mark among the effects on the hero's own number. Without a Buffs resource the
// answer is no, so the console stays shut until effects are known.
bool is_game_master(engine::World& world) {
  const auto* buffs = world.get_resource<effects::Buffs>();
  return buffs && buffs->has(effects::kHeroNumber, kGmMark);
}

// Text for the refusal log line below; "None" stands for both a missing resource and a hero
// without an entry.
std::string own_effects_debug(engine::World& world) {
  const auto* buffs = world.get_resource<effects::Buffs>();
  if (!buffs) return "None";
  const auto it = buffs->by_index.find(effects::kHeroNumber);
  if (it == buffs->by_index.end()) return "None";
  return fmt::format("Some({})", it->second);
}

// "/skin N": the number when the line is exactly those two words.
std::optional<std::optional<std::uint16_t>> skin_request(std::string_view text) {
  const std::vector<std::string_view> words = shell::words(text);
  if (words.size() != 2 || !shell::equals_ascii_ignoring_case(words[0], "/skin")) return std::nullopt;
  const auto n = shell::parse_unsigned<std::uint16_t>(words[1]);
  if (!n) return std::nullopt;
  // The outer optional says whether this was a skin request, the inner one which number to wear.
  // "/skin 25" gives 25, while "/skin 0" is a valid request with an empty inner value, which
  // clears the skin.
  return *n == 0 ? std::optional<std::uint16_t>{} : std::optional<std::uint16_t>{*n};
}

}  // namespace

// Gathers requests from the console button and from a typed "/gm", then puts them through one mark
// check. Several requests in one run still write a single Toggle, so they cannot cancel each other
// out.
void watch_console_requests(engine::World& world) {
  bool request = false;
  for (auto [e, interaction, button] :
       world.query<const engine::Interaction, const ConsoleButton>(engine::Changed<engine::Interaction>{}))
    if (interaction == engine::Interaction::Pressed) request = true;
  // Lines addressed to someone are left out. The rest are copied, so the next loop can add
  // resources without still walking the messages.
  std::vector<chat::Said> lines;
  for (const chat::Said& said : world.read<chat::Said>())
    if (!said.to) lines.push_back(said);
  for (const chat::Said& said : lines) {
    if (auto skin = skin_request(said.text); skin && is_game_master(world)) {
      Skin& s = world.init_resource<Skin>();
      s.monster = *skin;
      ORV_LOG(info, kLog, "gm: /skin -> drawn as {}", s.monster ? fmt::format("Some({})", *s.monster) : std::string("None"));
    }
    if (shell::equals_ascii_ignoring_case(shell::trim(said.text), "/gm")) request = true;
  }
  const bool gm = is_game_master(world);
  if (request) {
    if (gm) {
      world.write(Act{act::Toggle{}});
    } else {
      ORV_LOG(info, kLog, "gm: /gm refused, not a GM (no effect {}: {})", kGmMark, own_effects_debug(world));
      chat::post_notice(world.init_resource<chat::ChatLog>(), std::string(i18n::tr("gm.only_a_game_master_can")), rgb(255, 30, 0));
    }
  }
  const auto* panes = world.get_resource<ui::Panes>();
  // Checked on each run, not just on a request, so the console closes as soon as the mark is lost.
  if (!gm && panes && panes->is_open(kPane)) {
    ORV_LOG(info, kLog, "gm: mark gone, console closed");
    world.resource_mut<ui::Panes>().close(kPane);
  }
}

}  // namespace orv::gm
