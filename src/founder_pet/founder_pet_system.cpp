// Who has a Rudav, spawning and putting Rudavs away, and each Rudav's frame.
#include "founder_pet/founder_pet.hpp"

#include "actors/actor.hpp"
#include "assets/models/model_inputs.hpp"
#include "assets/shading/model_lighting.hpp"
#include "drops/drops.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/log/log.hpp"
#include "engine/render/scene/visibility.hpp"
#include "helper_core/helper.hpp"
#include "helper_core/pick_rules.hpp"
#include "inventory/inventory.hpp"
#include "inventory/item_desc.hpp"
#include "items/item_def.hpp"
#include "net/server.hpp"
#include "orv/terrain/terrain.hpp"
#include "player_core/hero_control.hpp"
#include "screen/screen.hpp"
#include "shell/switches.hpp"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <fmt/format.h>

namespace orv::founder_pet {

namespace {

struct Owner {
  engine::Entity entity;
  glm::vec3 pos;
  bool hero = false;
};

// Maps 18 to 23 and 53, where owners_now names no owner, so a Rudav that is still about there is
// put away on the next run.
bool zaldrin_castle(std::uint16_t map) { return (map >= 18 && map <= 23) || map == 53; }

// Takes the number at the start of the text, so "45abc" gives 45. Unset, empty or wordy text gives
// nothing, and so do "inf" and "nan", which strtof accepts but which are no usable angle.
std::optional<float> angle_switch() {
  const std::optional<std::string> text = shell::env_text("ORV_FOUNDER_ANGLE");
  if (!text) return std::nullopt;
  char* end = nullptr;
  const float value = std::strtof(text->c_str(), &end);
  if (end == text->c_str() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// Turns the drops on the ground into what rudav_pick_ups chooses from. Without an Inventory or a
// helper Setup, default ones stand in, so drops are still listed. An index whose entity has no
// Drop is left out, and a drop without an item is pelk, always wanted and always fitting.
std::vector<GroundDrop> drops_in_view(engine::World& world) {
  std::vector<GroundDrop> out;
  const auto* drops = world.get_resource<drops::Drops>();
  if (!drops) return out;
  static const inventory::Inventory kEmpty{};
  const auto* inventory = world.get_resource<inventory::Inventory>();
  if (!inventory) inventory = &kEmpty;
  static const helper::Setup kNoPicks{};
  const auto* setup = world.get_resource<helper::Setup>();
  if (!setup) setup = &kNoPicks;
  for (const auto& [index, entities] : drops->by_index) {
    const drops::Drop* drop = world.get<drops::Drop>(entities.first);
    if (!drop) continue;
    GroundDrop d;
    d.index = index;
    d.entity = entities.first;
    d.pelk = !drop->item;
    d.ours = drop->ours;
    d.tile_x = static_cast<std::int32_t>(drop->tile_x);
    d.tile_y = static_cast<std::int32_t>(drop->tile_y);
    d.x = drop->world_x;
    d.y = drop->world_y;
    if (drop->item) {
      // The texts are built and matched only when pick_named is on; otherwise the && stops before
      // them.
      const bool named = setup->pick_named &&
                         helper::item_name_matches(setup->names, helper::item_texts(*drop->item, inventory::item_title(*drop->item)));
      d.wanted = helper::pick_wanted(*setup, *drop->item, named);
      d.fits = inventory::free_bag_slot_for_item(*inventory, *drop->item).has_value();
      const std::optional<items::ItemDef> def = items::item_def(drop->item->group, drop->item->index);
      d.name = def ? std::string(def->name) : "item";
    } else {
      d.wanted = d.fits = true;
      d.name = "pelk";
    }
    out.push_back(std::move(d));
  }
  // Sorting by index gives a fixed order, whatever order by_index is walked in.
  std::sort(out.begin(), out.end(), [](const GroundDrop& a, const GroundDrop& b) { return a.index < b.index; });
  return out;
}

// Lists who should have a Rudav at this moment; founder_pet_system spawns and removes Rudavs to
// agree with it. The hero's item comes from the inventory, other characters' from slot 8 of their
// look.
std::vector<Owner> owners_now(engine::World& world, std::uint16_t map) {
  std::vector<Owner> owners;
  if (zaldrin_castle(map)) return owners;
  if (auto hero = world.single<const engine::Transform>(engine::With<player::Player>{})) {
    const auto* inventory = world.get_resource<inventory::Inventory>();
    const items::Item* worn_pet = inventory ? inventory::item_at(*inventory, item_info::slot::kPet) : nullptr;
    // An empty optional is passed on too, because ORV_FOUNDER can grant the hero a Rudav with no
    // pet item worn.
    const std::optional<items::Item> pet = worn_pet ? std::optional<items::Item>(*worn_pet) : std::nullopt;
    if (founder_pet_wanted(pet)) owners.push_back({std::get<0>(*hero), std::get<1>(*hero).translation, true});
  }
  for (auto [e, actor, transform] : world.query<const actors::Actor, const engine::Transform>()) {
    const actors::LookSlot& slot = actor.look[8];
    if (actors::look_present(actor.look) && !slot.empty() && slot.group == kRudavGroup && slot.index == kRudavIndex)
      owners.push_back({e, transform.translation, false});
  }
  return owners;
}

}  // namespace

// A run first settles the Rudavs that exist: one whose owner is no longer listed is despawned, the
// others are moved and the hero's may choose a drop. Owners left unserved then get a new Rudav,
// which is first moved on a later run. Pick-up requests are gathered on the way and sent last.
void founder_pet_system(engine::World& world) {
  const engine::Time* time = world.get_resource<engine::Time>();
  if (!time) return;
  struct State {
    LeftDrops left;
    GlowRandom random;  // seeded on the first run
  };
  State& state = world.local<State>();
  const std::optional<assets::ModelGround> ground = assets::read_model_ground(world);
  const std::vector<Owner> owners = owners_now(world, ground ? ground->map : 0);

  RudavFrame frame;
  frame.now = time->elapsed_secs;
  // Time in steps of 1/25 s: a frame of 0.02 s gives 0.5.
  frame.f = time->delta_secs * 25.0f;
  frame.elapsed_ms = time->elapsed_secs_f64 * 1000.0;
  frame.angle_deg = angle_switch();
  const std::optional<std::string> ask = shell::env_text("ORV_FOUNDER_ASK");
  frame.ask = !(ask && *ask == "0");
  const auto* control = world.get_resource<player::HeroControl>();
  frame.hero_alive = !(control && control->dead);
  for (const Owner& o : owners)
    if (o.hero)
      frame.hero_tile = {orv::terrain::tile_of(o.pos.x), orv::terrain::tile_of(o.pos.y)};

  auto cmd = world.commands();
  std::vector<engine::Entity> served;
  std::vector<std::uint16_t> asks;
  // Filled at the hero's Rudav and kept for the frame, so the list is not built when the hero has
  // no Rudav about.
  std::optional<std::vector<GroundDrop>> drops;
  for (auto [e, rudav, transform] : world.query<Rudav, engine::Transform>()) {
    const auto owner = std::find_if(owners.begin(), owners.end(), [&, &rudav = rudav](const Owner& o) { return o.entity == rudav.owner; });
    if (owner == owners.end()) {
      ORV_LOG(info, "orv_client::founder_pet", "founder_pet: put away");
      cmd.entity(e).despawn();
      continue;
    }
    // Marks the owner as provided for; without it the loop below would spawn another Rudav on each
    // frame.
    served.push_back(owner->entity);
    glm::vec3 pos = transform.translation;
    // Moved first, so the pick-up rules see where the Rudav stands now; the transform gets the
    // result further down.
    move_rudav(rudav, pos, owner->pos, frame);
    if (rudav.hero) {
      if (!drops) drops = drops_in_view(world);
      if (auto index = rudav_pick_ups(rudav, *drops, pos, owner->pos, frame, state.left)) asks.push_back(*index);
    }
    transform.translation = pos;
    transform.rotation = glm::angleAxis(rudav.yaw, glm::vec3(0.0f, 0.0f, 1.0f));
  }
  for (const Owner& o : owners) {
    if (std::find(served.begin(), served.end(), o.entity) != served.end()) continue;
    Rudav rudav;
    rudav.owner = o.entity;
    rudav.hero = o.hero;
    // Time in the first state counts from the spawn, not from zero on the clock.
    rudav.state_since = frame.now;
    // Beside the owner and a little above: an owner at (1000, 2000, 100) gives (1050, 2000, 120).
    const glm::vec3 at{o.pos.x + 50.0f, o.pos.y, o.pos.z + 20.0f};
    engine::Transform transform = engine::Transform::from_translation(at);
    transform.scale = glm::vec3(0.8f);
    auto spawned = cmd.spawn(std::move(rudav), transform, engine::Visibility::Inherited);
    if (ground && ground->root != engine::Entity::null()) spawned.insert(engine::ChildOf{ground->root});
    // The look is chosen at spawn and handed to the glow, so a Rudav already walking is not given
    // another here.
    const std::uint8_t look = founder_look(shell::env_text("ORV_FOUNDER_LOOK"));
    const std::size_t bones = spawn_rudav_body(world, spawned.id());
    spawn_rudav_glow(world, spawned.id(), look, state.random);
    if (look == 1) spawned.insert(assets::Tint{{1.0f, 0.82f, 0.35f}});  // the gold look gilds the body
    ORV_LOG(info, "orv_client::founder_pet", "founder_pet: {} bones; {} pet at {:.0f} ({})", bones,
            o.hero ? "our" : "a player's", at.x, fmt::format("y {:.0f}, glow look {}", at.y, look));
  }
  if (asks.empty()) return;
  const net::Server* server = world.get_resource<net::Server>();
  for (std::uint16_t index : asks) {
    // The request is noted with or without a server; it is sent when there is one.
    drops::note_pick_up_request(index);
    if (server) net::send_pick_up(*server, index);
  }
}

// founder_pet_system runs in Playing alone, so it cannot clear its Rudavs once that state is left;
// this does it on the way out.
void put_away_rudavs(engine::World& world) {
  auto cmd = world.commands();
  for (auto [e, rudav] : world.query<const Rudav>()) cmd.entity(e).despawn();
}

void FounderPetPlugin::build(engine::App& app) {
  app.add_systems(engine::Update, founder_pet_system).run_if(engine::in_state(screen::Screen::Playing));
  app.add_systems(engine::OnExit(screen::Screen::Playing), put_away_rudavs);
  // The glow writes transforms: before they are propagated.
  app.add_systems(engine::PostUpdate, glow_rudavs).before(engine::TransformSystems::Propagate);
}

}  // namespace orv::founder_pet
