// The pets' server answers, the worn-pet watch and the pet window's buttons.
#include "pet/pet_systems.hpp"

#include "engine/log/log.hpp"
#include "engine/ui/interaction.hpp"
#include "inventory/inventory.hpp"
#include "net/events.hpp"
#include "pet/pets.hpp"
#include "ui/panes.hpp"
#include "windows_core/open.hpp"

namespace orv::pet {

namespace {

// Tells whether an answer is about the worn pet: kind 1 must name slot 8 and kind 0 slot 1, with
// one of three inventory codes. So (1, 0, 8) is the worn horse, while (1, 0, 3) ends up in
// `other`.
bool pet_slot_answer(const PetAnswer& a, std::uint8_t kind) {
  const bool code = a.inventory_code == 0 || a.inventory_code == 254 || a.inventory_code == 255;
  return a.kind == kind && code && a.slot == (kind == 1 ? 8 : 1);
}

}  // namespace

std::optional<item_info::Equipment> worn_equipment(engine::World& world) {
  const auto* inventory = world.get_resource<inventory::Inventory>();
  if (!inventory) return std::nullopt;
  return inventory::worn_equipment(*inventory);
}

void read_pet_answers(engine::World& world) {
  Pets* pets = world.get_resource_mut<Pets>();
  if (!pets) return;
  // Strikes are gathered first and written after the loop, in the order they came, so the world's
  // messages are not added to while the events are being read.
  std::vector<RavenAttack> strikes;
  for (const net::NetEvent& event : world.read<net::NetEvent>()) {
    const auto* raw = std::get_if<net::Raw>(&event);
    if (!raw) continue;
    const PetMessage message = parse_pet_packet(raw->bytes);
    if (const auto* a = std::get_if<PetAnswer>(&message)) {
      ORV_LOG(info, "orv_client::pet", "pet: ({}, {}, {}) level {} exp {} life {}", a->kind, a->inventory_code, a->slot,
              a->info.level, a->info.experience, a->info.life);
      if (pet_slot_answer(*a, 1)) {
        pets->horse = PetReport{1, a->info};
      } else if (pet_slot_answer(*a, 0)) {
        pets->raven = PetReport{1, a->info};
      } else {
        pets->other = OtherPetReport{1, *a};
      }
    } else if (const auto* m = std::get_if<RavenMode>(&message)) {
      // The confirmed order is set from the server's answer alone; sending one does not change it,
      // so the window's yellow name waits for the reply.
      pets->mode = m->command;
      pets->mode_target = m->target;
      ORV_LOG(info, "orv_client::pet", "pet: raven mode {} target {}", m->command, m->target);
    } else if (const auto* s = std::get_if<RavenAttack>(&message)) {
      ORV_LOG(info, "orv_client::pet", "pet: raven of {} strikes {} ({})", s->owner, s->target, s->range ? "range" : "single");
      strikes.push_back(*s);
    }
  }
  for (const RavenAttack& s : strikes) world.write(s);
}

// Acts only on the step from open to closed. A pet window opened without the character window
// therefore stays open, which a plain test for "not open" would prevent.
void close_pet_window_with_character_window(engine::World& world) {
  struct Seen {
    bool character_open = false;
  };
  Seen& seen = world.local<Seen>();
  const auto* open = world.get_resource<windows::Open>();
  const bool now = open && open->character_open;
  const bool closed_now = seen.character_open && !now;
  // Stored before the early return, so every frame leaves the right value for the next comparison.
  seen.character_open = now;
  if (!closed_now) return;
  if (auto* panes = world.get_resource_mut<ui::Panes>(); panes && panes->is_open("pet")) panes->close("pet");
}

// Compares the worn pets with those of the previous check and asks the server about a pet when it
// is put on, changes, or the window has just opened. It also passes on questions posted in `ask`.
void watch_worn_pets(engine::World& world) {
  Pets* pets = world.get_resource_mut<Pets>();
  if (!pets) return;
  const std::optional<item_info::Equipment> equipment = worn_equipment(world);
  // No inventory counts as nothing worn, which marks both reports absent.
  const WornPets worn = equipment ? worn_pet_items(*equipment) : WornPets{};
  const auto* panes = world.get_resource<ui::Panes>();
  const bool open_now = panes && panes->is_open("pet");
  const PetAsk ask = pets->ask;
  // A question left standing in `ask` is sent once. The same one goes out again only after `ask`
  // has held something else, or been unset, for a check.
  const bool ask_new = ask.set && !(pets->last_ask.set && pets->last_ask.kind == ask.kind &&
                                    pets->last_ask.inventory_code == ask.inventory_code && pets->last_ask.slot == ask.slot);
  const net::Server* server = world.get_resource<net::Server>();
  auto check = [&](const std::optional<items::Item>& now, const std::optional<items::Item>& before, PetReport& report,
                   std::uint8_t kind, std::uint8_t slot) {
    if (!now) {
      report.present = 0;
      return;
    }
    const bool changed = !before || *before != *now || (open_now && !pets->was_open);
    // When the posted question is the very one this check would send, such as (1, 0, 8) for the
    // horse, the check stays silent and the send below covers it.
    const bool asked_anyway = ask_new && ask.kind == kind && ask.inventory_code == 0 && ask.slot == slot;
    if (changed && !asked_anyway && server) send_pet_info_request(*server, kind, 0, slot);
  };
  check(worn.horse, pets->worn_horse, pets->horse, 1, 8);
  check(worn.raven, pets->worn_raven, pets->raven, 0, 1);
  if (ask_new && server) send_pet_info_request(*server, ask.kind, ask.inventory_code, ask.slot);
  // Stored only after both checks and the question, which still need the previous values.
  pets->worn_horse = worn.horse;
  pets->worn_raven = worn.raven;
  pets->was_open = open_now;
  pets->last_ask = ask;
}

void pick_pet_tab(engine::World& world) {
  Pets* pets = world.get_resource_mut<Pets>();
  if (!pets) return;
  // The filter yields only buttons whose interaction changed, so holding one down does not repeat
  // the pick.
  for (auto [e, tab, interaction] : world.query<const Tab, const engine::Interaction>(engine::Changed<engine::Interaction>{})) {
    if (interaction != engine::Interaction::Pressed || tab.index == pets->tab) continue;
    pets->tab = tab.index;
    ORV_LOG(info, "orv_client::pet", "pet: tab {}", tab.index);
  }
}

void pick_raven_command_in_window(engine::World& world) {
  Pets* pets = world.get_resource_mut<Pets>();
  if (!pets) return;
  // Looked up once before the loop; without a worn raven presses are ignored. A press only arms
  // the order, and the right click sends it.
  const bool worn = raven_worn(worn_equipment(world));
  for (auto [e, command, interaction] :
       world.query<const Command, const engine::Interaction>(engine::Changed<engine::Interaction>{})) {
    if (interaction != engine::Interaction::Pressed || !worn) continue;
    pets->armed = true;
    pets->picked = command.number;
    ORV_LOG(info, "orv_client::pet", "pet: command {} picked in the window ({})", command.number,
            raven_command_text(command.number));
  }
}

}  // namespace orv::pet
