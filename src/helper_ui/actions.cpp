// What the player does in the settings window: the clicks of both layouts, the percent sliders,
// the named items, the number fields, the storing of the settings on the server (a second after
// the last change, when the window closes, on Save) and the presets of a test run.
#include "canvas/canvas.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/interaction.hpp"
#include "helper_core/held_change.hpp"
#include "helper_core/rules.hpp"
#include "helper_core/settings_block.hpp"
#include "helper_core/world_reads.hpp"
#include "helper_ui/helper_ui.hpp"
#include "helper_ui/presets.hpp"
#include "helper_ui/window.hpp"
#include "net/server.hpp"
#include "player_core/hero_control.hpp"
#include "player_core/hero_state.hpp"
#include "shell/switches.hpp"
#include "shell/text.hpp"
#include "shell/utf8.hpp"
#include "item_info/skill_names.hpp"
#include "skills_core/skills.hpp"
#include "ui/fields.hpp"
#include "ui/panes.hpp"

#include <algorithm>
#include <cmath>

namespace orv::helper_ui {
namespace {


using helper::Setup;

// The order of `wanted` is the order of preference: the first three learned skills are taken, as
// many as a buff list has slots. Without a skill list the result is empty.
std::vector<std::uint16_t> learned_of(const skills::Skills* skills, std::initializer_list<std::uint16_t> wanted) {
  std::vector<std::uint16_t> out;
  for (std::uint16_t k : wanted)
    if (skills && helper::skill_learned(*skills, k) && out.size() < 3) out.push_back(k);
  return out;
}

// Gives the field itself, so that flip and flag_on share one mapping from key to setting. Row and
// Tick live in bytes, not bools, and have to be handled before calling; here they would end at the
// shared `spare`, which belongs to no setting.
bool& flag_ref(Setup& s, const Flag& f) {
  static bool spare = false;
  switch (f.key) {
    case FlagKey::Potion: return s.use_potion;
    case FlagKey::Heal: return s.heal_self;
    case FlagKey::Home: return s.home;
    case FlagKey::Delay: return s.act_delay_on[std::min<std::uint8_t>(f.a, 2)];
    case FlagKey::Cond: return s.act_cond_on[std::min<std::uint8_t>(f.a, 2)];
    case FlagKey::Combo: return s.combo;
    case FlagKey::Swing: return s.swing_when_dry;
    case FlagKey::PartyBuff: return s.party_buff;
    case FlagKey::PartyHeal: return s.heal_party;
    case FlagKey::BuffSummon: return s.buff_summon;
    case FlagKey::AutoSummon: return s.auto_summon;
    case FlagKey::Repair: return s.repair;
    case FlagKey::PickAll: return s.pick_all;
    case FlagKey::Jewel: return s.pick_jewels;
    case FlagKey::Set: return s.pick_ancient;
    case FlagKey::Pelk: return s.pick_pelk;
    case FlagKey::Exc: return s.pick_excellent;
    case FlagKey::Extra: return s.pick_named;
    case FlagKey::Raven: return s.raven;
    case FlagKey::Row:
    case FlagKey::Tick: break;
  }
  return spare;
}

void flip(Setup& s, const Flag& f) {
  if (f.key == FlagKey::Row || f.key == FlagKey::Tick) {
    helper::GearRow& row = s.gear_rows[std::min<std::uint8_t>(f.a, 3)];
    // For a tick, b picks the field: 0 skill, 1 luck, anything else option. The row's own switch
    // ignores b.
    std::uint8_t& byte = f.key == FlagKey::Row ? row.on : f.b == 0 ? row.skill : f.b == 1 ? row.luck : row.option;
    byte = byte ? 0 : 1;
    return;
  }
  bool& b = flag_ref(s, f);
  b = !b;
}

// Takes a mutable Setup only because flag_ref hands out a mutable reference; nothing is changed.
bool flag_on(Setup& s, const Flag& f) {
  if (f.key == FlagKey::Row || f.key == FlagKey::Tick) {
    const helper::GearRow& row = s.gear_rows[std::min<std::uint8_t>(f.a, 3)];
    return (f.key == FlagKey::Row ? row.on : f.b == 0 ? row.skill : f.b == 1 ? row.luck : row.option) != 0;
  }
  return flag_ref(s, f);
}

// Not wrapped on the byte: the minus button at 0 stays at 0.
std::uint8_t stepped(std::uint8_t v, std::int32_t d, std::uint8_t lo, std::uint8_t hi) {
  return static_cast<std::uint8_t>(std::clamp<std::int32_t>(v + d, lo, hi));
}

// Reached from the Add button and from Enter in the field. The field is emptied even when the name
// is then refused.
void add_typed_name(engine::World& world) {
  ui::Fields& fields = world.resource_mut<ui::Fields>();
  std::string typed(fields.get(kPane, "name"));
  if (const auto it = fields.texts.find(ui::FieldKeyLess::View(kPane, "name")); it != fields.texts.end()) fields.texts.erase(it);
  std::u32string chars = shell::to_chars(shell::trim_white_space(typed));
  // Limits characters first; cut_name below then limits bytes. Fourteen two-byte characters pass
  // here and come out as seven.
  if (chars.size() > 14) chars.resize(14);
  // Kept as the server keeps it (14 bytes, whole characters), so the name matches the same items
  // after the next login.
  const std::string name(helper::cut_name(shell::to_utf8(chars)));
  Setup& s = world.resource_mut<Setup>();
  // Empty names, exact repeats and a thirteenth name are dropped without a note. Twelve is also
  // the number of name slots in the stored block.
  if (name.empty() || s.names.size() >= 12 || std::find(s.names.begin(), s.names.end(), name) != s.names.end()) return;
  s.names.push_back(name);
  ORV_LOG(info, kLog, "helper: extra item {} added", name);
}

// Puts a picked skill in the slot the open picker belongs to: row 0 activation skills, 1 buffs, 2
// party buffs, any other the summon skill. The picker closes in each case, also when the skill is
// refused, and without an open picker nothing happens.
void choose(engine::World& world, std::uint16_t skill) {
  Ui& ui = world.resource_mut<Ui>();
  if (!ui.picker) return;
  const auto [row, slot] = *ui.picker;
  ui.picker.reset();
  const auto* skills = world.get_resource<skills::Skills>();
  // Only the activation row refuses a learned skill that the bar greys. Skill 0 skips the test, so
  // a slot can always be cleared.
  if (row == 0 && skill != 0 && skills && helper::skill_learned(*skills, skill) &&
      std::find(skills->greyed.begin(), skills->greyed.end(), skill) != skills->greyed.end()) {
    // A skill beyond the records gets a needed level of 0, which leads to the note about the
    // greyed bar rather than one about the level.
    const std::uint16_t need = skill < skills->records.size() ? skills->records[skill].level : 0;
    const auto* stats = world.get_resource<canvas::Stats>();
    ORV_LOG(info, kLog, "{}", helper::skill_not_ready_note(item_info::skill_name(skill), need, stats ? stats->level : 0));
    return;
  }
  Setup& s = world.resource_mut<Setup>();
  const std::size_t i = std::min<std::uint8_t>(slot, 2);
  if (row == 0) s.skills[i] = skill;
  else if (row == 1) s.buffs[i] = skill;
  else if (row == 2) s.party_buffs[i] = skill;
  else s.summon_skill = skill;
}

// A second click on the same button closes its popup; another button moves the popup to its own
// content.
void setting(engine::World& world, std::uint8_t kind, std::uint8_t k) {
  Ui& ui = world.resource_mut<Ui>();
  ui::Panes& panes = world.resource_mut<ui::Panes>();
  if (ui.popup == std::pair{kind, k}) {
    panes.close(kPopupPane);
    ui.popup.reset();
    return;
  }
  // The popup is placed by the main window's rectangle, so without one there is nothing to open it
  // against.
  const auto window = panes.rect_of(kPane);
  if (!window) return;
  // The wide layout covers the window at its full width; the other one puts a 190 wide pane
  // directly to its left.
  if (ui.wide) panes.open(kPopupPane, window->x0, 0, window->width(), 429);
  else panes.open(kPopupPane, window->x0 - 190, 0, 190, 429);
  ui.popup = std::pair{kind, k};
  if (ui.wide) ui.picker.reset();
}

// Puts the choices back to their defaults but carries over the named items, the price and the
// bookkeeping. Were server_block lost here, send_helper_settings would refuse every later save
// until the server's block came again.
void reset(engine::World& world) {
  Setup& s = world.resource_mut<Setup>();
  Setup fresh;
  fresh.names = std::move(s.names);
  fresh.price = s.price;
  fresh.from_server = s.from_server;
  fresh.server_block = s.server_block;
  fresh.sent = s.sent;
  const std::vector<std::uint16_t> buffs = learned_of(world.get_resource<skills::Skills>(), {16, 27, 28, 48, 64, 77});
  // Only as many slots are replaced as learned buffs were found; the rest keep the fresh Setup's
  // values.
  for (std::size_t i = 0; i < buffs.size(); ++i) fresh.buffs[i] = buffs[i];
  s = std::move(fresh);
  // Makes sync_number_fields rewrite its fields from the new values, even the one being typed in.
  world.resource_mut<Ui>().refresh_fields = true;
}

// Stores the settings on the server (logged "stored" with `when` when it is given); settings that
// cannot go yet are held (HeldChange) until they can, and the log says so.
bool store_settings(engine::World& world, std::optional<std::string_view> when) {
  Setup& s = world.resource_mut<Setup>();
  helper::HeldChange& held = world.init_resource<helper::HeldChange>();
  // A successful send empties the held change, so auto_save_settings does not send it a second
  // time.
  if (helper::send_helper_settings(world.get_resource<net::Server>(), s)) {
    if (when) ORV_LOG(info, kLog, "helper: settings stored {}", *when);
    held = {};
    return true;
  }
  // The change is held against the last saved Setup, the state before the player's edits. Callers
  // therefore must not refresh saved_setup until this function has returned.
  helper::hold_change(held, world.resource<Ui>().saved_setup.value_or(s), s);
  ORV_LOG(info, kLog, "helper: settings kept here {}, to be stored once they can go", when.value_or("by Save Setting"));
  return false;
}

// Applies one click to the Setup or the window state. Apart from Save, nothing is sent from here:
// auto_save_settings notices that the encoded block differs and stores it later.
void carry_out(engine::World& world, const Action& a) {
  ORV_LOG(info, kLog, "helper: clicked {}", action_text(a));
  Setup& s = world.resource_mut<Setup>();
  Ui& ui = world.resource_mut<Ui>();
  switch (a.kind) {
    case ActionKind::Tab:
      ui.tab = static_cast<std::uint8_t>(std::clamp(a.a, 0, 2));
      ui.picker.reset();
      if (ui.wide) {
        if (ui.popup) world.resource_mut<ui::Panes>().close(kPopupPane);
        ui.popup.reset();
      }
      break;
    case ActionKind::Hunt:
      // The limits of the four stepped values match what decode_helper_settings accepts, so a
      // value set here comes back the same.
      s.hunt_range = stepped(s.hunt_range, a.a, 0, 6);
      ORV_LOG(info, kLog, "helper: hunting range {}", s.hunt_range);
      break;
    case ActionKind::Pick:
      s.pick_range = stepped(s.pick_range, a.a, 1, 8);
      ORV_LOG(info, kLog, "helper: obtaining range {}", s.pick_range);
      break;
    case ActionKind::Roam:
      s.roam_size = stepped(s.roam_size, a.a, 1, 5);
      ORV_LOG(info, kLog, "helper: roam size {}", s.roam_size);
      break;
    case ActionKind::Stack:
      s.stack = stepped(s.stack, a.a, 2, 8);
      ORV_LOG(info, kLog, "helper: stack {}", s.stack);
      break;
    case ActionKind::Mode:
      // A click on the mode already shown changes nothing. Otherwise all four flags are written
      // together, which leaves one of them on for modes 0 to 3; mode 0 is stored as return home.
      if (a.a != helper::shown_mode(s)) {
        s.home = a.a == 0, s.roam = a.a == 1, s.gather = a.a == 2, s.follow = a.a == 3;
        ORV_LOG(info, kLog, "helper: mode {} (price {}%)", helper::mode_name(static_cast<std::uint8_t>(a.a)), helper::helper_price(s));
      }
      break;
    case ActionKind::Flag: {
      // The flip has to come before the rival rule, which looks at the new state and does nothing
      // for a setting just switched off.
      flip(s, a.flag);
      ORV_LOG(info, kLog, "helper: {} {}", flag_text(a.flag), flag_on(s, a.flag) ? "on" : "off");
      std::optional<std::string> note;
      if (a.flag.key == FlagKey::Home) note = helper::switch_off_rivals(s, 1, 0);
      if (a.flag.key == FlagKey::Delay) note = helper::switch_off_rivals(s, 4, a.flag.a);
      if (a.flag.key == FlagKey::Cond) note = helper::switch_off_rivals(s, 5, a.flag.a);
      if (note) ORV_LOG(info, kLog, "helper: {}", *note);
      // Party buffs switched on with three empty slots are filled from the learned skills. A
      // single chosen slot is enough to leave the list alone.
      if (a.flag.key == FlagKey::PartyBuff && s.party_buff && s.party_buffs == std::array<std::uint16_t, 3>{0, 0, 0}) {
        const auto found = learned_of(world.get_resource<skills::Skills>(), {26, 27, 28, 16, 48, 64});
        for (std::size_t i = 0; i < found.size(); ++i) s.party_buffs[i] = found[i];
      }
      break;
    }
    case ActionKind::Slot: {
      const std::pair<std::uint8_t, std::uint8_t> slot{static_cast<std::uint8_t>(a.a), static_cast<std::uint8_t>(a.b)};
      // A slot in another row always takes over the picker, and the same slot again closes it. Row
      // 3 has a single target, the summon skill, so any second click there closes it.
      if (!ui.picker || ui.picker->first != slot.first) ui.picker = slot;
      else if (slot.first == 3 || ui.picker->second == slot.second) ui.picker.reset();
      else ui.picker = slot;
      break;
    }
    case ActionKind::Choose: choose(world, static_cast<std::uint16_t>(a.a)); break;
    case ActionKind::Setting: setting(world, static_cast<std::uint8_t>(a.a), static_cast<std::uint8_t>(a.b)); break;
    case ActionKind::Attacking: s.act_cond_kind[std::clamp(a.a, 0, 2)] = static_cast<std::uint8_t>(a.b); break;
    case ActionKind::Ee: s.party_ee = static_cast<std::uint8_t>(a.a); break;
    // 0 to 3 is what two bits of the block can hold; pick_act_skill reads it as 2 to 5 monsters.
    case ActionKind::More: s.act_cond_count[std::clamp(a.a, 0, 2)] = static_cast<std::uint8_t>(std::clamp(a.b, 0, 3)); break;
    case ActionKind::Save:
      // The order matters: a failed send is held against the old saved_setup, so the snapshots
      // follow it. Taken before the window closes, they make auto_save_settings find no difference
      // and send nothing more.
      store_settings(world, std::nullopt);
      ui.saved_block = helper::encode_helper_settings(s);
      ui.saved_setup = s;
      close_settings_window(world);
      ORV_LOG(info, kLog, "helper: Save Setting closed the window");
      break;
    case ActionKind::Reset: reset(world); break;
    case ActionKind::Close: close_settings_window(world); break;
    case ActionKind::Add: add_typed_name(world); break;
    case ActionKind::Delete: {
      // The selection is cleared first, since after the erase its index would point at the next
      // name. An index past the end removes nothing.
      const std::optional<std::size_t> index = ui.selected_name;
      ui.selected_name.reset();
      if (index && *index < s.names.size()) s.names.erase(s.names.begin() + static_cast<std::ptrdiff_t>(*index));
      break;
    }
    case ActionKind::Row: ui.selected_name = static_cast<std::size_t>(std::max(a.a, 0)); break;
    case ActionKind::Scroll: {
      // The list shows four names at a time: nine names allow a top row of 0 to 5, four or fewer
      // only 0. Signed arithmetic keeps a step up from row 0 from wrapping.
      const std::int64_t top = std::max<std::int64_t>(0, static_cast<std::int64_t>(s.names.size()) - 4);
      ui.names_scroll = static_cast<std::size_t>(std::clamp<std::int64_t>(static_cast<std::int64_t>(ui.names_scroll) + a.a, 0, top));
      break;
    }
    case ActionKind::Recast: s.recast_before_out = static_cast<std::uint8_t>(a.a); break;
    case ActionKind::SetHome:
      if (const player::Player* hero = player::hero_state(world))
        helper::set_home(world.resource_mut<helper::Helper>(), hero->tile.first, hero->tile.second);
      break;
    case ActionKind::Play:
      // Only announces the press; starting the helper is left to the reader of the event.
      world.write(helper::Play{});
      ORV_LOG(info, kLog, "helper: play button (the wide panel's)");
      break;
    case ActionKind::Raven: s.raven_order = static_cast<std::uint8_t>(std::clamp(a.a, 0, 3)); break;
  }
}

struct NumberField {
  std::string_view name;
  std::uint16_t limit;
};
// The last three are the least levels of gear rows 0 to 2, capped at 15 because the block gives
// each half a byte. Row 3 has no such field.
constexpr std::array<NumberField, 7> kNumberFields{
    {{"away", 999}, {"d1", 999}, {"d2", 999}, {"every", 999}, {"lv0", 15}, {"lv1", 15}, {"lv2", 15}}};

// A name that matches none of the tests means "lv0". set_number_field uses the same fallback, so a
// new field needs a branch in both.
std::uint16_t number_field_value(const Setup& s, std::string_view name) {
  if (name == "away") return s.home_after_secs;
  if (name == "d1") return s.act_delay_secs[1];
  if (name == "d2") return s.act_delay_secs[2];
  if (name == "every") return s.recast_every_secs;
  if (name == "lv1") return s.gear_rows[1].least;
  if (name == "lv2") return s.gear_rows[2].least;
  return s.gear_rows[0].least;
}

// The caller has already applied the field's limit, so the casts to a byte lose nothing.
void set_number_field(Setup& s, std::string_view name, std::uint16_t v) {
  if (name == "away") s.home_after_secs = v;
  else if (name == "d1") s.act_delay_secs[1] = v;
  else if (name == "d2") s.act_delay_secs[2] = v;
  else if (name == "every") s.recast_every_secs = v;
  else if (name == "lv1") s.gear_rows[1].least = static_cast<std::uint8_t>(v);
  else if (name == "lv2") s.gear_rows[2].least = static_cast<std::uint8_t>(v);
  else s.gear_rows[0].least = static_cast<std::uint8_t>(v);
}

// The changed block and the clock time it was first seen, kept between runs of auto_save_settings
// to measure its second of quiet.
struct PendingSave {
  std::optional<std::pair<std::vector<std::uint8_t>, float>> change;
};

}  // namespace

// Stores nothing itself: auto_save_settings finds the pane closed on its next run and then stores
// what has changed.
void close_settings_window(engine::World& world) {
  ui::Panes& panes = world.resource_mut<ui::Panes>();
  panes.close(kPane);
  panes.close(kPopupPane);
  Ui& ui = world.resource_mut<Ui>();
  ui.popup.reset();
  ui.picker.reset();
}

// Presses are collected before any is carried out, because an action may close panes and change
// resources while the query is still being walked.
void settings_clicks(engine::World& world) {
  std::vector<Action> pressed;
  for (auto [e, ctl, interaction] : world.query<const Ctl, const engine::Interaction>(engine::Changed<engine::Interaction>{}))
    if (interaction == engine::Interaction::Pressed) pressed.push_back(ctl.action);
  for (const Action& a : pressed) carry_out(world, a);
}

void percent_slider_press(engine::World& world) {
  std::vector<std::pair<Bar, float>> presses;
  for (auto [e, bar, interaction, cursor] : world.query<const Bar, const engine::Interaction, const engine::RelativeCursorPosition>(
           engine::Changed<engine::Interaction>{}))
    if (interaction == engine::Interaction::Pressed && cursor.normalized) presses.emplace_back(bar, cursor.normalized->x);
  for (const auto& [bar, fraction] : presses) {
    // Rounds up to the next tenth: a press at 0.42 of the bar gives 5, or 50%. The small amount
    // taken off keeps a press at exactly 0.3 from becoming 4 through float error.
    std::int32_t v = std::clamp(static_cast<std::int32_t>(std::ceil(fraction * 10.0f - 1e-4f)), 0, 10);
    // The party bar never reaches either end and stays between 10% and 90%.
    if (bar.which == 3) v = std::clamp(v, 1, 9);
    Setup& s = world.resource_mut<Setup>();
    static constexpr std::array<const char*, 4> kNames{"Potion", "Mana", "Heal", "Party"};
    std::uint8_t& field = bar.which == 0 ? s.heal_potion_at : bar.which == 1 ? s.mana_potion_at : bar.which == 2 ? s.heal_self_at : s.heal_party_at;
    field = static_cast<std::uint8_t>(v);
    ORV_LOG(info, kLog, "helper: {} at {}%", kNames[std::min<std::uint8_t>(bar.which, 3)], v * 10);
  }
}

// Enter in a number field needs no storing here, as sync_number_fields takes typed values over
// while the field has the keyboard. Letting go of the focus makes that function show the stored
// value again.
void helper_field_enter(engine::World& world) {
  std::vector<std::string> keys;
  for (const ui::Submit& s : world.read<ui::Submit>())
    if (s.pane == kPane) keys.push_back(s.key);
  for (const std::string& key : keys) {
    if (key == "name") add_typed_name(world);
    ui::Fields& fields = world.resource_mut<ui::Fields>();
    fields.focus.reset();
    ORV_LOG(info, kLog, "helper: Enter in {} = {}, the field lets go of the keyboard", key, fields.get(kPane, key));
  }
}

// Keeps fields and Setup in step both ways: a field with the keyboard writes to the Setup, any
// other field is written from it.
void sync_number_fields(engine::World& world) {
  if (!world.resource<ui::Panes>().is_open(kPane)) return;
  ui::Fields* fields = world.get_resource_mut<ui::Fields>();
  if (!fields) return;
  Ui& ui = world.resource_mut<Ui>();
  Setup& s = world.resource_mut<Setup>();
  // After a reset or a preset the Setup wins over everything, including half-typed text. Returning
  // here keeps the old text from being read back in the same run.
  if (ui.refresh_fields) {
    for (const NumberField& f : kNumberFields) fields->set(kPane, f.name, std::to_string(number_field_value(s, f.name)));
    ui.refresh_fields = false;
    return;
  }
  for (const NumberField& f : kNumberFields) {
    const std::string value = std::to_string(number_field_value(s, f.name));
    const std::string text(fields->get(kPane, f.name));
    if (!fields->has_keyboard(kPane, f.name)) {
      if (text != value) fields->set(kPane, f.name, value);
      continue;
    }
    const auto typed = shell::parse_unsigned<std::uint16_t>(text);
    // Text that is not a number is left as it is and the stored value stays, so the player can go
    // on typing.
    if (!typed) continue;
    const std::uint16_t v = std::min(*typed, f.limit);
    // Typing 1200 into "away" turns the field into 999. Leading zeros go the same way, since the
    // text is compared with the plain number.
    if (text != std::to_string(v)) fields->set(kPane, f.name, std::to_string(v));
    if (v != number_field_value(s, f.name)) {
      set_number_field(s, f.name, v);
      ORV_LOG(info, kLog, "helper: field {} = {}", f.name, v);
    }
  }
}

// Compares the encoded block with the one last saved. While the window is open a difference has to
// stay unchanged for a second before it is stored; once the window has closed it goes at once. The
// snapshot exists only while the window is being watched.
void auto_save_settings(engine::World& world) {
  const bool open = world.resource<ui::Panes>().is_open(kPane);
  // A held change goes out once the server's settings are in and the session is online.
  if (world.init_resource<helper::HeldChange>().from && world.resource<Setup>().server_block) {
    const auto* server = world.get_resource<net::Server>();
    // The online test comes before store_settings, which would otherwise fail and log again on
    // each run while the session is down.
    if (server && net::is_online(*server) && store_settings(world, "now (held until they could go)")) {
      Ui& ui = world.resource_mut<Ui>();
      // With the window open the snapshot moves along, so that the change just sent is not taken
      // for a new one.
      if (ui.saved_block) {
        ui.saved_block = helper::encode_helper_settings(world.resource<Setup>());
        ui.saved_setup = world.resource<Setup>();
      }
    }
  }
  const Ui& view = world.resource<Ui>();
  // A closed window gets one more pass as long as its snapshot exists; that pass stores the last
  // edits.
  if (!open && !view.saved_block) return;
  PendingSave& pending = world.local<PendingSave>();
  const std::vector<std::uint8_t> block = helper::encode_helper_settings(world.resource<Setup>());
  Ui& ui = world.resource_mut<Ui>();
  const float now = helper::clock_now(world);
  // The first run after opening only records the starting point.
  if (!ui.saved_block) {
    ui.saved_block = block;
    ui.saved_setup = world.resource<Setup>();
  } else if (block == *ui.saved_block) {
    // Going back to the saved values within the second cancels the pending save.
    pending.change.reset();
  } else {
    bool store = !open;
    if (open) {
      // Each further edit starts the second anew: changes at 10.0 and 10.6 are stored together
      // from 11.6 on.
      if (!pending.change || pending.change->first != block) pending.change = std::pair{block, now};
      else store = now - pending.change->second >= 1.0f;
    }
    if (store) {
      store_settings(world, open ? "a second after the last change" : "as the window closed");
      // Updated even when the send failed, as the change is then held separately; otherwise the
      // same difference would be stored again and again. It has to follow store_settings, which
      // still needs the old snapshot.
      ui.saved_block = block;
      ui.saved_setup = world.resource<Setup>();
      pending.change.reset();
    }
  }
  // Dropping the snapshot lets the next opening start from the settings of that moment, so changes
  // made in between do not count as edits.
  if (!open) {
    ui.saved_block.reset();
    ui.saved_setup.reset();
  }
}

// Runs its presets once, and not before the settings are known, since a later block from the
// server would replace them.
void apply_settings_env(engine::World& world) {
  bool& done = world.local<bool>();
  if (done || !world.resource<Setup>().from_server) return;
  const std::optional<std::string> mode = shell::env_text("ORV_HELPER_MODE");
  const auto basic_text = shell::env_text("ORV_HELPER_BASIC");
  const auto basic = basic_text ? shell::parse_unsigned<std::uint16_t>(*basic_text) : std::nullopt;
  bool others = false;
  for (const char* name : {"ORV_HELPER_ROWS", "ORV_HELPER_LEAST", "ORV_HELPER_NAMES", "ORV_HELPER_PICK_ALL", "ORV_HELPER_ACTS",
                           "ORV_HELPER_RAVEN"})
    if (shell::switch_present(name)) others = true;
  if (!mode && !basic && !others) return;
  // Set before the next test, so presets that may not act here are not tried again on a later run.
  done = true;
  if (!presets_act_here(world)) return;
  Setup& s = world.resource_mut<Setup>();
  s.sent = true;
  world.resource_mut<Ui>().refresh_fields = true;
  if (shell::switch_present("ORV_HELPER_SAVE")) {
    helper::send_helper_settings(world.get_resource<net::Server>(), s);
    ORV_LOG(info, kLog, "helper: settings stored (ORV_HELPER_SAVE)");
  }
  if (basic) s.skills[0] = *basic;
  helper::apply_helper_acts_env(s);
  // Each known mode clears the other three flags. Without a mode, or with another word, the flags
  // stay as they are.
  if (mode == "roam") s.roam = true, s.home = s.follow = s.gather = false;
  else if (mode == "gather") s.gather = true, s.home = s.follow = s.roam = false;
  else if (mode == "follow") s.follow = true, s.home = s.roam = s.gather = false;
  else if (mode == "stand") s.home = true, s.roam = s.follow = s.gather = false;
  ORV_LOG(info, kLog, "helper: window set to mode {}, basic skill {} (ORV_HELPER_MODE, ORV_HELPER_BASIC)",
          helper::mode_name(helper::shown_mode(s)), s.skills[0]);
}

}  // namespace orv::helper_ui
