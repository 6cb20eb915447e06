/*
 * Turns the game session's events into changes of the shared FrontState and of the screen, and
 * runs the timers that log in or dial again. login_answers copies a frame's events and gives them
 * to handlers such as on_ready, on_refused and on_character_list, which set the status text, the
 * flags and the dirty mark. Requests go the other way through send_request, to the Server resource
 * that dial replaces. retries_and_redial later acts on the times the handlers left behind,
 * next_dial_at and account_retry. Slow work runs on threads handed to keep_login_job, so no
 * handler waits for it.
 */
#include "login/flow.hpp"

#include "engine/core/time.hpp"
#include "engine/log/log.hpp"
#include "engine/net/this_computer.hpp"
#include "i18n/text_table.hpp"
#include "login/account/account_file.hpp"
#include "login/account/secret_store.hpp"
#include "login/front/restart.hpp"
#include "login/log_target.hpp"
#include "login/parts.hpp"
#include "login/scene/main_camera.hpp"
#include "login/test_hooks.hpp"
#include "net/builders.hpp"
#include "net/packet.hpp"
#include "net/server_address.hpp"
#include "online/session_record.hpp"
#include "shell/switches.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <cmath>

namespace orv::login {

// Expects FrontState to exist; login_answers checks for it before any handler gets here.
FrontState& front(engine::World& world) { return world.resource_mut<FrontState>(); }

namespace {

// The views point into the entries' own names, so the list must outlive the result and stay
// unchanged while it is in use.
std::vector<std::string_view> names_of(const std::vector<net::CharacterEntry>& characters) {
  std::vector<std::string_view> names;
  names.reserve(characters.size());
  for (const auto& c : characters) names.push_back(c.name);
  return names;
}

// The ORV_USER / ORV_PASS auto-login when the session is ready. A password is never made up:
// without ORV_PASS there is no automatic login.
void auto_login(engine::World& world, FrontState& state) {
  auto user = orv_user();
  if (!user || state.auto_login_done) return;
  // Set before the password is looked at, so a missing ORV_PASS is logged once and not again after
  // each reconnect.
  state.auto_login_done = true;
  const auto& pass = orv_pass();
  if (!pass || pass->empty()) {
    ORV_LOG(info, kLog, "login: ORV_USER is set without ORV_PASS, so there is no password to log in with");
    return;
  }
  send_request(world, net::LoginCommand{*user, *pass});
}

void on_offline(engine::World& world, const std::string& reason) {
  FrontState& state = front(world);
  screen::Screen screen = screen::current_screen(world);
  // server_down stays set until on_ready, so a run of failed dials logs only its first failure.
  if (!state.server_down) {
    ORV_LOG(info, kLog, "login: server down ({}), trying again every 5 s", reason);
  }
  // Only the character list and an open login box are thrown back to the server list; a player on
  // the World screen is not moved from here. The reset comes first so that the values written
  // below survive it.
  if (screen == screen::Screen::Select || (screen == screen::Screen::Front && state.box_shown)) {
    reset_front_state(state);
    screen::set_next_screen(world, screen::Screen::Front);
  }
  state.enter_sent = false;
  state.server_down = true;
  state.ready = false;
  // Arms the next dial, which retries_and_redial had parked at kNever while the last one was out.
  // Going offline at 100.0 allows a new dial from 105.0.
  state.next_dial_at = flow_now(world) + kRedialSecs;
  OfflineStatus status = offline_status(restart_expected_at(), flow_unix_now(world),
                                        net::parse_host_port(net::server_address()).host);
  if (status.ask_maintenance) keep_login_job(world, start_maintenance_check());
  state.status = std::move(status.text);
  state.dirty = true;
}

void on_ready(engine::World& world) {
  FrontState& state = front(world);
  // Zero means no restart is expected. Without this, a later loss of the connection inside the old
  // window would still show the countdown.
  set_restart_expected_at(0);
  if (state.server_down) {
    state.server_down = false;
    ORV_LOG(info, kLog, "login: server back");
    state.server_back = true;
  }
  state.ready = true;
  state.refusal.reset();
  state.status = std::string(i18n::tr("login.enter_your_account_and_password"));
  auto_login(world, state);
  state.dirty = true;
}

void on_refused(engine::World& world, const std::string& text) {
  FrontState& state = front(world);
  if (text != kOldSessionRefusal) {
    ORV_LOG(info, kLog, "login: refused: {}", text);
    state.enter_sent = false;
    // Any refusal but the old-session one ends the waiting, so no retry fires with an account the
    // server has turned down for another reason.
    state.account_retry.reset();
    state.status = text;
    // The refused password goes, so the next one is typed afresh instead of onto it. The
    // old-session wait keeps it: its retries log in with it again.
    if (!state.account_form) net::wipe(state.password);
    state.dirty = true;
    return;
  }
  double now = flow_now(world);
  // The end of the wait is fixed at the first refusal and carried through the later ones. A first
  // refusal at 100 gives up at 250; a retry refused at 106 is tried again at 111, still with 250
  // as its limit.
  double give_up_at = state.account_retry ? state.account_retry->give_up_at : now + kAccountRetryGiveUpSecs;
  state.enter_sent = false;
  if (now < give_up_at) {
    ORV_LOG(info, kLog,
            "login: refused, the account's last session is still on the server; trying again in {} s (until {} s more)",
            kAccountRetrySecs, give_up_at - now);
    // Writing a new AccountRetry also replaces the kNever that retries_and_redial put in retry_at
    // when it sent the last try.
    state.account_retry = AccountRetry{now + kAccountRetrySecs, give_up_at};
    state.status = std::string(i18n::tr("login.your_last_game_is_still"));
  } else {
    ORV_LOG(info, kLog, "login: refused, still connected after {} s of tries", kAccountRetryGiveUpSecs);
    state.account_retry.reset();
    state.status = text;
  }
  state.dirty = true;
}

// Enters ORV_CHAR's character, or the first in the list when no name is given, and otherwise asks
// for a new one. The create path leaves auto_pick_done unset, so the next character list is
// searched again and can find the character just made.
void auto_pick(engine::World& world, FrontState& state) {
  if (!orv_user() || state.auto_pick_done) return;
  auto wanted = orv_char();
  // Points into state.characters, so the list must not change before the name has been sent.
  const net::CharacterEntry* pick = nullptr;
  std::string create_name;
  if (wanted) {
    auto found = std::find_if(state.characters.begin(), state.characters.end(),
                              [&](const net::CharacterEntry& c) { return c.name == *wanted; });
    if (found != state.characters.end()) pick = &*found;
    else create_name = *wanted;
  } else if (!state.characters.empty()) {
    pick = &state.characters.front();
  } else {
    create_name = "Testpilot";
  }
  if (pick) {
    if (state.refusal) {
      ORV_LOG(info, kLog, "login: the gates are closed to this account, ORV_CHAR not entered");
      return;
    }
    state.auto_pick_done = true;
    // entering makes raise_loading_on_enter put up the loading screen; enter_sent makes keys and
    // clicks wait for the answer.
    state.entering = true;
    state.enter_sent = true;
    send_request(world, net::PickCommand{pick->name});
    return;
  }
  auto class_text = shell::env_text("ORV_CLASS");
  // The view borrows from class_text, which has to stay alive for the call.
  std::uint8_t class_byte = parse_class_switch(class_text ? std::optional<std::string_view>(*class_text) : std::nullopt);
  send_request(world, net::CreateCommand{create_name, class_byte});
}

void on_character_list(engine::World& world, const net::CharacterList& list) {
  FrontState& state = front(world);
  // The session's reports learn the account that is in (ORV_USER's, when the test hook logged in).
  online::note_login(!state.account.empty() ? state.account : orv_user().value_or(""), flow_unix_now(world));
  // Test runs leave the player's saved account name and password as they are.
  bool test_run = orv_user().has_value() || orv_offscreen();
  if (!test_run && !state.account.empty()) {
    (void)write_account_file(account_file_path(), state.account);
    if (!state.password.empty()) keep_login_job(world, save_password_in_background(state.account, state.password));
  }
  state.class_unlocks = list.list_flags;
  ORV_LOG(info, kLog, "characters: [{}], unlocked {}", fmt::join(names_of(list.characters), ", "), list.list_flags);
  state.characters = list.characters;
  state.enter_sent = false;
  // Keeps the selection inside a list that may have shrunk: index 4 with three characters left
  // becomes 2. An empty list is handled apart, because size() - 1 would wrap around there.
  state.selected = state.characters.empty() ? 0 : std::min(state.selected, state.characters.size() - 1);
  state.create_window = state.characters.empty();
  if (state.create_window) {
    state.focus = FieldKind::NewName;
    state.status = "Create your first character.";
  } else {
    state.status.clear();
  }
  // Has to come before auto_pick, which does not enter a character while a refusal is set.
  if (auto gates = orv_gates()) state.refusal = *gates;
  screen::set_next_screen(world, screen::Screen::Select);
  auto_pick(world, state);
  state.dirty = true;
}

void on_delete_answer(engine::World& world, std::uint8_t result) {
  FrontState& state = front(world);
  DeleteAnswer answer = delete_answer(result);
  ORV_LOG(info, kLog, "login: delete answered {} ({})", result, answer.text);
  state.delete_step = DeleteMessage{answer.text};
  // After a failed delete the character stays picked, so the player can try again at once.
  if (answer.deleted) state.character_picked = false;
  state.dirty = true;
}

}  // namespace

void keep_login_job(engine::World& world, engine::Worker worker) {
  // A job that could not start comes as an empty Worker and is dropped here, so callers can pass
  // on what they got without a check.
  if (!worker.joinable()) return;
  if (!world.has_resource<LoginJobs>()) world.init_resource<LoginJobs>();
  world.resource_mut<LoginJobs>().workers.add(std::move(worker));
}

double flow_now(const engine::World& world) { return world.resource<engine::Time>().elapsed_secs_f64; }

// Restart times are Unix seconds and must be compared with this clock; flow_now counts the game's
// own elapsed seconds and serves the dial and retry timers.
std::uint64_t flow_unix_now(const engine::World& world) {
  if (const auto* fixed = world.get_resource<WallClockOverride>()) return fixed->unix_secs;
  return unix_now();
}

// Only result 1 reports the character as gone. Results without a case of their own, 2 among them,
// are shown with the password text.
DeleteAnswer delete_answer(std::uint8_t result) {
  switch (result) {
    case 0: return {std::string(i18n::tr("login.a_character_in_a_guild")), false};
    case 1: return {std::string(i18n::tr("login.the_character_was_deleted")), true};
    case 3: return {std::string(i18n::tr("login.the_character_is_item_blocked")), false};
    default: return {std::string(i18n::tr("login.the_password_you_have_entered")), false};
  }
}

std::optional<std::uint8_t> delete_answer_result(const std::vector<std::uint8_t>& packet) {
  // The size is tested first, so the indexing stays in range. The bytes C1 05 F3 02 01 give 1, the
  // same packet without its last byte gives nothing, and the length byte itself is not compared.
  if (packet.size() < 5 || packet[0] != 0xC1 || packet[2] != 0xF3 || packet[3] != 0x02) return std::nullopt;
  return packet[4];
}

OfflineStatus offline_status(std::uint64_t restart_at, std::uint64_t unix_now, std::string_view server_host) {
  // With a restart expected at 1000, the countdown text holds until 1600: at 940 it is made for 60
  // seconds left, at 1200 for 0, and from 1600 on the ordinary offline text returns. The times are
  // unsigned, so the difference is taken only while the restart lies ahead.
  if (restart_at != 0 && unix_now < restart_at + kRestartWindowSecs) {
    return {updating_back_text(restart_at > unix_now ? restart_at - unix_now : 0), false};
  }
  OfflineStatus status;
  // While a maintenance check is still running no second one is asked for; on_offline starts the
  // job when this is true.
  status.ask_maintenance = !maintenance_check_running();
  const bool local = engine::net::is_local_host(server_host);
  status.text = std::string(i18n::tr(local ? "login.no_server_start_it_cd" : "login.can_t_reach_the_server"));
  return status;
}

// "offline: timed out" gives "timed out", a bare "offline" gives itself, and a text such as
// "connecting" gives nothing, which login_answers takes as no change.
std::optional<std::string> offline_reason(std::string_view status) {
  if (status.size() <= 6 || !status.starts_with("offline")) return std::nullopt;
  constexpr std::string_view prefix = "offline: ";
  return std::string(status.starts_with(prefix) ? status.substr(prefix.size()) : status);
}

void send_request(engine::World& world, net::SessionCommand command) {
  const net::Server* server = world.get_resource<net::Server>();
  // Without a session the request is dropped and the caller is not told.
  if (!server) return;
  net::send_session_request(*server, std::move(command));
}

void dial(engine::World& world) {
  auto dialler = world.get_resource<Dialer>();
  auto start = dialler ? dialler->dial : net::start_session;
  // Replaces the session in use, so a Server pointer fetched earlier must be fetched again. How
  // the dial went is learned later, from the events login_answers reads.
  world.insert_resource(start(net::server_address()));
}

void dial_at_startup(engine::World& world) {
  if (!world.has_resource<net::Server>()) dial(world);
}

void join_server_group(engine::World& world, std::uint8_t group) {
  if (group >= kServerGroups.size()) return;
  const ServerGroup& row = kServerGroups[group];
  std::uint16_t old = net::world_offset();
  // The new offset has to be in place before dial asks for the server address. Picking the group
  // already in use keeps the running session and only opens the login box.
  net::set_world_offset(row.world_offset);
  if (old != row.world_offset) {
    ORV_LOG(info, kLog, "login: {} picked, dialling {}", row.name, net::server_address());
    dial(world);
    // Holds back account retries until the new session reports Connected.
    front(world).ready = false;
  }
  FrontState& state = front(world);
  state.box_shown = true;
  state.server_back = false;
  state.focus = state.account.empty() ? FieldKind::Account : FieldKind::Password;
}

void login_answers(engine::World& world) {
  if (!world.has_resource<FrontState>()) return;
  std::vector<net::NetEvent> events;
  for (const net::NetEvent& e : world.read<net::NetEvent>()) {
    // Keeps events by their position in the variant: the first seven alternatives and Raw.
    // Reordering NetEvent or adding a type changes what gets through, so this test must be checked
    // along with it. The copy lets the handlers change the world without disturbing the read.
    if (e.index() <= 6 || std::holds_alternative<net::Raw>(e)) events.push_back(e);
  }
  for (net::NetEvent& e : events) {
    if (auto* status = std::get_if<net::Status>(&e)) {
      if (auto reason = offline_reason(status->text)) on_offline(world, *reason);
    } else if (std::holds_alternative<net::Connected>(e)) {
      on_ready(world);
    } else if (auto* refused = std::get_if<net::Refused>(&e)) {
      on_refused(world, refused->text);
    } else if (auto* gates = std::get_if<net::Gates>(&e)) {
      ORV_LOG(info, kLog, "login: the gates are closed to this account: {}", gates->text);
      FrontState& state = front(world);
      state.refusal = gates->text;
      state.dirty = true;
    } else if (auto* list = std::get_if<net::CharacterList>(&e)) {
      on_character_list(world, *list);
    } else if (auto* failed = std::get_if<net::CreateRefused>(&e)) {
      ORV_LOG(warn, kLog, "create failed: {}", failed->text);
      FrontState& state = front(world);
      state.status = failed->text;
      state.dirty = true;
    } else if (auto* entered = std::get_if<net::EnteredWorld>(&e)) {
      world.insert_resource(EnteredAt{entered->x, entered->y, entered->map});
      screen::set_next_screen(world, screen::Screen::World);
      front(world).dirty = true;
    } else if (auto* raw = std::get_if<net::Raw>(&e)) {
      if (auto result = delete_answer_result(raw->bytes)) on_delete_answer(world, *result);
    }
  }
}

void back_to_server_list(engine::World& world) {
  bool asked = false;
  // Reads all waiting messages, so several requests in one frame lead to one return.
  for (const screen::ToServerList& m : world.read<screen::ToServerList>()) {
    (void)m;
    asked = true;
  }
  if (!asked || !world.has_resource<FrontState>()) return;
  ORV_LOG(info, kLog, "login: back to the server list");
  // The logout must go to the old session before dial puts a new one in its place.
  if (const net::Server* server = world.get_resource<net::Server>()) net::send_logout(*server, net::kLogoutServerList);
  dial(world);
  FrontState& state = front(world);
  reset_front_state(state);
  state.focus = FieldKind::Account;
  state.dirty = true;
  // Without these two marks the ORV_USER login would run again as soon as the new session is ready
  // and leave the server list at once. They are set after the reset so that it cannot undo them.
  state.auto_pick_done = true;
  state.auto_login_done = true;
  screen::set_next_screen(world, screen::Screen::Front);
}

void raise_loading_on_enter(engine::World& world) {
  const FrontState* seen = world.get_resource<FrontState>();
  if (!seen || !seen->entering) return;
  // Cleared on the first sight, so each entry raises the loading screen once.
  front(world).entering = false;
  ORV_LOG(info, kLog, "login: loading screen up");
  world.write(screen::RaiseLoading{});
}

void retries_and_redial(engine::World& world) {
  const FrontState* seen = world.get_resource<FrontState>();
  if (!seen) return;
  double now = flow_now(world);

  // A retry that falls due while the session is not ready waits here and goes out once it is.
  if (seen->account_retry && now >= seen->account_retry->retry_at && seen->ready) {
    FrontState& state = front(world);
    AccountRetry& retry = *state.account_retry;
    ORV_LOG(info, kLog, "login: trying the account again ({})", retry.give_up_at - retry.retry_at);
    // Parks the retry while its answer is out; otherwise a login would be sent every frame. If the
    // old session is still there, on_refused sets the next time and keeps give_up_at.
    retry.retry_at = kNever;
    state.dirty = true;
    std::string account = !state.account.empty() ? state.account : orv_user().value_or("");
    std::string password = !state.password.empty() ? state.password : orv_pass().value_or("");
    if (account.empty() || password.empty()) {
      // Never a made-up password: without the one the player typed there is nothing to send.
      ORV_LOG(info, kLog, "login: no password to try the account again with");
      state.account_retry.reset();
    } else {
      send_request(world, net::LoginCommand{std::move(account), std::move(password)});
    }
  }

  seen = world.get_resource<FrontState>();
  if (seen->redial_at > 0.0 && (!seen->server_down || (now >= seen->redial_at && std::isfinite(seen->next_dial_at)))) {
    FrontState& state = front(world);
    state.redial_at = 0.0;
    state.dirty = true;
  }

  seen = world.get_resource<FrontState>();
  if (seen->server_down && now >= seen->next_dial_at) {
    if (const UpdateHold* hold = world.get_resource<UpdateHold>()) {
      bool waits = seen->redial_at > 0.0;
      // A pending redial_at lowers the age asked for from 120 to 15 seconds. When the hold stops
      // the dial, next_dial_at stays in the past, so this runs again next frame and the dial
      // follows once the hold is lifted.
      world.write(AskUpdate{waits, waits ? 15.0 : 120.0});
      if (hold->holds_dial) return;
    }
    // One dial at a time: the next one is armed by on_offline when this one fails.
    front(world).next_dial_at = kNever;
    ORV_LOG(info, kLog, "login: dialling the down server again");
    dial(world);
  }
}

void restart_countdown(engine::World& world) {
  const FrontState* seen = world.get_resource<FrontState>();
  if (!seen || !seen->server_down) return;
  std::uint64_t at = restart_expected_at();
  std::uint64_t now = flow_unix_now(world);
  // Uses the same window as offline_status, so both agree on when the countdown ends.
  if (at == 0 || now >= at + kRestartWindowSecs) return;
  std::string text = updating_back_text(at > now ? at - now : 0);
  // The text is built every frame but stored only when it differs, which keeps dirty from being
  // set for nothing.
  if (text != seen->status) {
    FrontState& state = front(world);
    state.status = std::move(text);
    state.dirty = true;
  }
}

void blocked_account_hints(engine::World& world) {
  std::vector<std::string> words;
  for (const AccountStatus& s : world.read<AccountStatus>()) words.push_back(s.status);
  FrontState* state = words.empty() ? nullptr : world.get_resource_mut<FrontState>();
  if (!state) return;
  for (const std::string& word : words) {
    // A hint replaces only the blocked refusal itself. If the status has moved on since, the late
    // word is ignored, and after one hint has been written the words behind it no longer match.
    if (state->status != kBlockedRefusal) continue;
    std::string_view key;
    if (word == "prereg_confirmed") key = "login.get_beta_access_on_discord";
    else if (word == "prereg") key = "login.prereg_not_confirmed";
    else continue;
    state->status = std::string(i18n::tr(key));
    ORV_LOG(info, kLog, "login: refused as blocked, the front says {}", word);
    state->dirty = true;
  }
}

void note_register_answer(engine::World& world) {
  std::vector<Registered> answers;
  for (const Registered& r : world.read<Registered>()) answers.push_back(r);
  if (answers.empty() || !world.has_resource<FrontState>()) return;
  FrontState& state = front(world);
  for (Registered& answer : answers) {
    ORV_LOG(info, kLog, "login: register: {}", answer.text);
    // A created account closes both pages of the form and leaves account and password filled in,
    // so Enter on the password field logs in. After any other answer the form stays open with its
    // text.
    if (answer.created) {
      state.account_form = false;
      state.account_form_step2 = false;
      state.focus = FieldKind::Password;
    }
    state.status = std::move(answer.text);
    state.dirty = true;
  }
}

void ask_open_lands(engine::World& world) { keep_login_job(world, start_open_lands_job()); }

void leave_login_screens(engine::World& world) {
  // The entities are gathered first, so nothing is despawned while the query is being walked.
  std::vector<engine::Entity> parts;
  for (auto [e, part] : world.query<const FrontPart>()) parts.push_back(e);
  auto commands = world.commands();
  for (engine::Entity e : parts) commands.entity(e).despawn();
  if (FrontState* state = world.get_resource_mut<FrontState>()) {
    // Keys and clicks are ignored while enter_sent is set, so it must not survive into the next
    // visit to the login screens.
    state->enter_sent = false;
    state->entering = false;
  }
}

}  // namespace orv::login
