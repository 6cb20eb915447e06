/*
 * Turns key presses and button clicks on the login front and the character list into edits of
 * FrontState and requests to the game session. front_clicks and front_keys gather a frame's input
 * and stop working through it once enter_sent is set. Clicks go through press_act, while Enter
 * reaches the same functions directly, such as request_login, request_enter and advance_delete.
 * These check what was typed, then send a command or start a job; the answer arrives later through
 * the handlers in flow.cpp.
 */
#include "login/front/actions.hpp"

#include "engine/core/app.hpp"
#include "engine/input/events.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/interaction.hpp"
#include "engine/ui/text.hpp"
#include "i18n/text_table.hpp"
#include "login/front/fields.hpp"
#include "login/flow.hpp"
#include "login/log_target.hpp"
#include "login/parts.hpp"
#include "login/test_hooks.hpp"
#include "login/front/web_jobs.hpp"
#include "web/replies.hpp"
#include "net/builders.hpp"
#include "net/packet.hpp"
#include "net/server_address.hpp"
#include "screen/screen.hpp"
#include "settings/settings.hpp"
#include "shell/browser.hpp"
#include "shell/text.hpp"
#include "shell/utf8.hpp"

#include <algorithm>

namespace orv::login {
namespace {

// The group picked by hand wins; until there is one, the group belonging to the current world
// offset is used.
std::uint8_t effective_group(const FrontState& state) {
  return state.chosen_group.value_or(offset_group(net::world_offset()));
}

void set_status_key(FrontState& state, std::string_view key) { state.status = std::string(i18n::tr(key)); }

// Closes one layer for each press, innermost first: the form's second page goes back to its first,
// the form to the login box, the box to the server list. The second page is tested before the form
// because account_form is set on both pages.
void cancel(FrontState& state) {
  if (state.create_window) {
    state.create_window = false;
  } else if (state.account_form_step2) {
    state.account_form_step2 = false;
    state.focus = FieldKind::Repeat;
  } else if (state.account_form) {
    state.account_form = false;
    state.focus = state.account.empty() ? FieldKind::Account : FieldKind::Password;
    set_status_key(state, "login.enter_your_account_and_password");
  } else {
    state.box_shown = false;
  }
}

void open_account_form(FrontState& state) {
  if (!orv_register()) {
    ORV_LOG(info, kLog, "login: in-game registration is closed, pre-register at {}", signup_url());
    return;
  }
  state.box_shown = true;
  state.account_form = true;
  state.account_form_step2 = false;
  state.focus = FieldKind::Account;
  // Account and password are not cleared, so what was typed in the login box carries over into the
  // form.
  state.repeat.clear();
  state.email.clear();
  state.first_name.clear();
  state.first_class.clear();
  set_status_key(state, "login.choose_an_account_name_and");
}

void pre_register(FrontState& state) {
  bool opened = false;
  // Offscreen runs never open a browser. The status names the site either way, so the player can
  // go there by hand.
  if (!orv_offscreen()) opened = shell::open_in_browser(signup_url());
  ORV_LOG(info, kLog, "login: new players go to the web site to pre-register ({})", opened ? "opened" : "not opened");
  state.status = i18n::fill_placeholders(i18n::tr("login.pre_register_at_site"), {{"SITE", signup_domain()}});
}

// The page button only says which way it was pressed: the stage keeps the first five characters.
void turn_page(bool next) { ORV_LOG(info, kLog, "login: page {}", next ? "next" : "back"); }

void apply_focus_or_edit(engine::World& world) { refresh_field_texts(world); }

}  // namespace

std::string signup_url() { return std::string(settings::value("login.signup_url")); }

std::string signup_domain() {
  std::string_view url = settings::value("login.signup_url");
  // The scheme has to go first, because its own colon would end the cut below too early. What
  // remains is cut at the first port, path, query or fragment mark; with none of them the whole
  // rest is kept.
  auto scheme = url.find("://");
  if (scheme != std::string_view::npos) url.remove_prefix(scheme + 3);
  return std::string(url.substr(0, url.find_first_of("/:?#")));
}

// Sends the typed account and password. It does not set dirty itself: press_act and front_keys do
// that for their calls.
void request_login(engine::World& world) {
  FrontState& state = front(world);
  // A login by hand replaces a waiting retry, so an old-session refusal of this one starts a full
  // new waiting time.
  state.account_retry.reset();
  send_request(world, net::LoginCommand{state.account, state.password});
  set_status_key(state, "login.connecting");
  world.write(LoginSent{});
}

// Checks the form only: one @ with something before it, and a dot inside the domain. A domain of
// b.c passes, while .c and b. fail on the first dot, and b.c. gets past that test and fails on the
// last one.
bool email_looks_valid(std::string_view email) {
  auto at = email.find('@');
  if (at == std::string_view::npos || at == 0) return false;
  std::string_view domain = email.substr(at + 1);
  if (domain.find('@') != std::string_view::npos) return false;
  auto dot = domain.find('.');
  if (dot == std::string_view::npos || dot == 0 || dot + 1 == domain.size()) return false;
  return !email.ends_with('.');
}

// Serves both pages of the form. The first call checks name and passwords and turns to the second
// page; the next call checks them again, then the email, and starts the registration. Lengths are
// counted in bytes, and the first failed check sets the status and ends the call.
void submit_account_form(engine::World& world) {
  FrontState& state = front(world);
  state.dirty = true;
  if (state.account.size() < 4 || state.account.size() > 10) return set_status_key(state, "login.account_names_are_4_to");
  if (state.password.size() < 4 || state.password.size() > 20) return set_status_key(state, "login.passwords_are_4_to_20");
  if (state.password != state.repeat) return set_status_key(state, "login.the_passwords_don_t_match");
  if (!state.account_form_step2) {
    state.account_form_step2 = true;
    state.focus = FieldKind::Email;
    return set_status_key(state, "login.your_email_and_which_class");
  }
  if (!email_looks_valid(state.email)) return set_status_key(state, "login.enter_your_email_like_name");
  web::WebReplies* replies = world.get_resource_mut<web::WebReplies>();
  if (!replies) return;
  // The job gets the reply sender, and its answer is picked up by note_register_answer, which
  // closes the form or shows what went wrong.
  keep_login_job(world, spawn_register_job(replies->sender, state.account, state.password, state.email,
                                           state.first_name, state.first_class));
  set_status_key(state, "login.making_the_account");
}

void request_enter(engine::World& world) {
  FrontState& state = front(world);
  if (state.enter_sent) {
    ORV_LOG(info, kLog, "login: enter already sent, ignored");
    return;
  }
  // Closed gates are answered here without asking the server, unless the test switch lets the
  // request through.
  if (state.refusal && !orv_select_anyway()) {
    ORV_LOG(info, kLog, "login: connect refused locally: {}", *state.refusal);
    state.status = *state.refusal;
    state.dirty = true;
    return;
  }
  // With no character selected nothing is sent and input stays open.
  if (const net::CharacterEntry* character = selected_character(state)) {
    send_request(world, net::PickCommand{character->name});
    state.entering = true;
    // From here keys and clicks are ignored until a refusal, a new character list, going offline
    // or entering the world clears the flag.
    state.enter_sent = true;
  }
}

void submit_new_character(engine::World& world) {
  FrontState& state = front(world);
  // A name of three bytes is turned back with the hint, one of four is sent.
  if (state.new_name.size() > 3) {
    send_request(world, net::CreateCommand{state.new_name, state.new_class});
    state.status = "Creating...";
  } else {
    set_status_key(state, "login.names_need_4_to_10");
  }
}

// For the name Bob the phrase has 7 + 3 = 10 characters. "DELETE Bob" matches, since only the word
// ignores case; "delete bob" does not, nor does a phrase with two spaces.
bool delete_phrase_matches(std::string_view phrase, std::string_view name) {
  std::string_view trimmed = shell::trim_white_space(phrase);
  // The length test comes first because the indexing and cuts below rely on it. An empty name is
  // refused, so nothing can match while no character is selected.
  if (trimmed.size() != 7 + name.size() || name.empty()) return false;
  return shell::ascii_lower(trimmed.substr(0, 6)) == "delete" && trimmed[6] == ' ' && trimmed.substr(7) == name;
}

// Moves the delete dialog one step for each press: confirm, password, phrase, then the request and
// a message. One more press on the message closes the dialog.
void advance_delete(engine::World& world) {
  FrontState& state = front(world);
  if (std::holds_alternative<DeleteConfirm>(state.delete_step)) {
    state.delete_step = DeletePassword{};
    state.focus = FieldKind::DeletePassword;
  } else if (std::holds_alternative<DeletePassword>(state.delete_step)) {
    state.delete_step = DeletePhrase{};
    state.focus = FieldKind::DeletePhrase;
  } else if (std::holds_alternative<DeletePhrase>(state.delete_step)) {
    const net::CharacterEntry* character = selected_character(state);
    std::string name = character ? character->name : std::string();
    if (delete_phrase_matches(state.delete_phrase, name)) {
      ORV_LOG(info, kLog, "login: delete {}", name);
      send_request(world, net::DeleteCommand{name, state.delete_password});
      // Wiped as soon as the request has been handed over, and not before, since the command is
      // built from it.
      net::wipe(state.delete_password);
      state.delete_password.clear();
      // A placeholder until on_delete_answer puts the server's answer in the same step.
      state.delete_step = DeleteMessage{std::string(i18n::tr("login.deleting"))};
      state.focus = FieldKind::NewName;
    } else {
      ORV_LOG(info, kLog, "login: delete phrase wrong");
      // The step stays at the phrase, so the player types it again without repeating the password.
      state.delete_phrase.clear();
    }
  } else {
    state.delete_step = DeleteNone{};
  }
  state.dirty = true;
}

void press_act(engine::World& world, const Act& act) {
  FrontState& state = front(world);
  if (state.enter_sent) return;
  switch (act.tag) {
    case ActTag::Connect: request_login(world); break;
    case ActTag::BackToServers:
      if (const net::Server* server = world.get_resource<net::Server>(); server && net::is_online(*server)) {
        net::send_logout(*server, net::kLogoutQuit);
      }
      // Leaves the rest to back_to_server_list, which reads this message, dials a new session and
      // changes the screen.
      world.write(screen::ToServerList{});
      break;
    case ActTag::Enter: request_enter(world); break;
    case ActTag::NewCharacter:
      state.create_window = true;
      state.focus = FieldKind::NewName;
      state.new_class = 4;
      state.new_name.clear();
      state.status.clear();
      break;
    case ActTag::PickClass: state.new_class = act.payload; break;
    case ActTag::CreateCharacter: submit_new_character(world); break;
    case ActTag::Cancel: cancel(state); break;
    case ActTag::FocusField:
      // A payload that names no field leaves the focus where it was.
      if (auto kind = field_kind_from(act.payload)) state.focus = *kind;
      break;
    case ActTag::ToggleMenu: state.menu_open = !state.menu_open; break;
    case ActTag::PickGroup:
      // The range test protects the table lookup. Picking only remembers the group for
      // effective_group; joining is a separate act.
      if (act.payload < kServerGroups.size()) {
        ORV_LOG(info, kLog, "login: group {} picked", kServerGroups[act.payload].label);
        state.chosen_group = act.payload;
      }
      break;
    case ActTag::JoinServer: join_server_group(world, act.payload); break;
    case ActTag::ExitGame: world.write(engine::AppExit{0}); break;
    case ActTag::Refresh:
      // Further clicks while one is pending do not push the time back: clicks at 10.0 and 10.3
      // leave redial_at at 10.6.
      if (state.server_down && state.redial_at == 0.0) {
        ORV_LOG(info, kLog, "login: refresh clicked, dialling now");
        state.redial_at = flow_now(world) + kRefreshDelaySecs;
      }
      break;
    case ActTag::DeleteCharacter:
      state.delete_step = DeleteConfirm{};
      // Nothing typed for an earlier delete may carry over into a dialog that can be about another
      // character.
      state.delete_password.clear();
      state.delete_phrase.clear();
      break;
    case ActTag::ConfirmDelete: advance_delete(world); break;
    case ActTag::CloseDialog:
      state.delete_step = DeleteNone{};
      state.focus = FieldKind::NewName;
      break;
    case ActTag::Page: turn_page(act.payload == 1); break;
    case ActTag::CreateAccount: open_account_form(state); break;
    case ActTag::PreRegister: pre_register(state); break;
    case ActTag::SubmitAccount: submit_account_form(world); break;
  }
  // Set once for all acts, so the branches above need not do it themselves.
  front(world).dirty = true;
}

bool front_input_allowed(engine::World& world) {
  const UpdateHold* hold = world.get_resource<UpdateHold>();
  // The update's hold counts on the Front screen only; the character list keeps taking input while
  // it is set.
  return !(hold && hold->holds_input && screen::current_screen(world) == screen::Screen::Front);
}

void refresh_field_texts(engine::World& world) {
  const FrontState* state = world.get_resource<FrontState>();
  if (!state) return;
  for (auto [e, field, text] : world.query<const FieldText, const engine::Text>()) {
    std::string shown = field_display_text(*state, field.kind);
    // The underscore marks the focused field as a cursor and is never part of the stored text.
    if (state->focus == field.kind) shown += '_';
    // Only texts that differ are replaced. Typing and Backspace show up through this function,
    // without setting dirty.
    if (text.text != shown) world.commands().entity(e).insert(engine::Text{std::move(shown)});
  }
}

void front_keys(engine::World& world) {
  std::vector<engine::KeyboardInput> keys;
  for (const engine::KeyboardInput& k : world.read<engine::KeyboardInput>()) {
    if (k.state == engine::ButtonState::Pressed) keys.push_back(k);
  }
  // Key presses live two frames: those of the frame that changed the screen belong to the screen
  // before (the Enter that answered the disconnection box must not also pick a server).
  struct ScreenSeen {
    std::optional<screen::Screen> screen;
  };
  auto& seen_screen = world.local<ScreenSeen>();
  const screen::Screen showing = screen::current_screen(world);
  // The remembered screen starts empty, so the first run counts as a change too and drops its
  // keys.
  if (seen_screen.screen != showing) {
    seen_screen.screen = showing;
    return;
  }
  if (keys.empty() || !world.has_resource<FrontState>() || !front_input_allowed(world)) return;
  if (world.resource<FrontState>().enter_sent) return;

  screen::Screen screen = screen::current_screen(world);
  bool edited = false;

  for (const engine::KeyboardInput& key : keys) {
    const FrontState& seen = world.resource<FrontState>();
    // An earlier key of the same frame may have sent the request to enter; the keys behind it are
    // dropped.
    if (seen.enter_sent) break;
    engine::NamedKey named = key.logical_key.named;
    bool fields_take_keys = screen == screen::Screen::Select || seen.box_shown;
    if (!fields_take_keys) {
      // On the bare server list Enter is the only key that acts, and only while the server is up.
      // Joining opens the box, so later keys of the same frame already go to its fields.
      if (named == engine::NamedKey::Enter && !seen.server_down) {
        std::uint8_t group = effective_group(seen);
        ORV_LOG(info, kLog, "login: Enter on the server list, {} picked", kServerGroups[group].name);
        join_server_group(world, group);
        front(world).dirty = true;
      }
      continue;
    }
    FrontState& state = front(world);
    switch (named) {
      // In the login box Enter goes from account to password to login. In the form it goes
      // account, password, repeat, first submit, then email, first name, first class, second
      // submit. On the character list the create window comes before the delete dialog, and that
      // before entering the world.
      case engine::NamedKey::Enter:
        state.dirty = true;
        if (screen == screen::Screen::Select) {
          if (state.create_window) submit_new_character(world);
          else if (delete_dialog_open(state.delete_step)) advance_delete(world);
          else request_enter(world);
        } else if (state.focus == FieldKind::Account) {
          state.focus = FieldKind::Password;
        } else if (state.focus == FieldKind::Password) {
          if (state.account_form) state.focus = FieldKind::Repeat;
          else request_login(world);
        } else if (state.focus == FieldKind::Email) {
          state.focus = FieldKind::FirstName;
        } else if (state.focus == FieldKind::FirstName) {
          state.focus = FieldKind::FirstClass;
        } else if (state.account_form) {
          submit_account_form(world);
        } else {
          request_login(world);
        }
        edited = true;
        break;
      case engine::NamedKey::Tab:
        // Tab goes round within the page shown: account and password in the login box, with repeat
        // as a third stop in the form, and email, first name and first class on the second page.
        switch (state.focus) {
          case FieldKind::Account: state.focus = FieldKind::Password; break;
          case FieldKind::Password: state.focus = state.account_form ? FieldKind::Repeat : FieldKind::Account; break;
          case FieldKind::Email: state.focus = FieldKind::FirstName; break;
          case FieldKind::FirstName: state.focus = FieldKind::FirstClass; break;
          case FieldKind::FirstClass: state.focus = FieldKind::Email; break;
          default: state.focus = FieldKind::Account; break;
        }
        state.dirty = true;
        edited = true;
        break;
      case engine::NamedKey::Backspace:
        erase_last_char(field_text(state, state.focus));
        edited = true;
        break;
      case engine::NamedKey::Escape:
        // Escape acts on the character list only. It closes the delete dialog or the create window
        // if one is open, and otherwise switches the menu.
        if (screen != screen::Screen::Select) break;
        if (delete_dialog_open(state.delete_step)) state.delete_step = DeleteNone{};
        else if (state.create_window) state.create_window = false;
        else state.menu_open = !state.menu_open;
        state.dirty = true;
        break;
      default:
        // The paste watch (Control+V, Super+V) hands the clipboard's first line over as the Paste
        // key's text and takes the text off every other shortcut press, so text here is typed.
        if (key.text) {
          const std::size_t kept = type_into(field_text(state, state.focus), state.focus, *key.text);
          // A paste is logged by its count and field number, without the text, since the field may
          // hold a password.
          if (named == engine::NamedKey::Paste) {
            ORV_LOG(info, kLog, "login: pasted {} characters into {}", kept, static_cast<int>(state.focus));
          }
          edited = true;
        }
        break;
    }
  }
  // Once after all keys, so a burst of typing refreshes the texts a single time.
  if (edited) apply_focus_or_edit(world);
}

void front_clicks(engine::World& world) {
  std::vector<Act> pressed;
  // The Changed filter reports a button when its interaction changes, so holding it down does not
  // repeat the act. The acts are copied out because press_act changes the world.
  for (auto [e, interaction, act] : world.query<const engine::Interaction, const Act>(engine::Changed<engine::Interaction>{})) {
    if (interaction == engine::Interaction::Pressed) pressed.push_back(act);
  }
  if (pressed.empty() || !world.has_resource<FrontState>() || !front_input_allowed(world)) return;
  for (const Act& act : pressed) {
    // A double click on Enter, or another button pressed in the same frame, must not act after the
    // request has gone out.
    if (world.resource<FrontState>().enter_sent) break;
    press_act(world, act);
  }
}

}  // namespace orv::login
