/*
 * Sets up what the login screens need before the first frame. The saved account and ORV_RESTART
 * are read first, their results become resources, and the systems are then registered with their
 * order and the screens they run on. A saved name without a password also starts a background
 * lookup, kept in a resource that fill_saved_password polls on the front screen and merges into
 * FrontState once the answer is there.
 */
#include "login/plugin.hpp"

#include "engine/os/thread.hpp"
#include "engine/ui/ui_plugin.hpp"
#include "i18n/text_table.hpp"
#include "login/account/account_file.hpp"
#include "login/account/secret_store.hpp"
#include "login/flow.hpp"
#include "login/front/actions.hpp"
#include "login/front/front_screen.hpp"
#include "login/front/front_state.hpp"
#include "login/front/restart.hpp"
#include "login/scene/main_camera.hpp"
#include "login/scene/pictures.hpp"
#include "login/scene/scene_systems.hpp"
#include "login/shots.hpp"
#include "login/test_hooks.hpp"
#include "net/events.hpp"
#include "net/packet.hpp"
#include "online/online.hpp"
#include "online/session_record.hpp"
#include "screen/screen.hpp"
#include "shell/switches.hpp"
#include "shell/text.hpp"

namespace orv::login {
namespace {

// The secret store's answer for the saved account, while it is awaited.
struct SavedPasswordLookup {
  // Compared with the name in FrontState when the answer comes, so the password is not put beside
  // another account's name.
  std::string account;
  engine::Job<std::optional<std::string>> answer;  // dropping it stops and joins the lookup
};

// A missing FrontCovered resource counts as uncovered.
bool front_uncovered(engine::World& world) {
  const screen::FrontCovered* covered = world.get_resource<screen::FrontCovered>();
  return !(covered && covered->covered);
}

}  // namespace

StartupAccount load_startup_account() {
  (void)orv_pass();  // read now and out of the environment before anything is started
  if (orv_user() || orv_offscreen()) return {};
  auto saved = read_account_file(account_file_path());
  if (!saved) return {};
  // Known before anything logs it: a run lost on the login screen reports no account name.
  online::note_own_account(saved->account);
  StartupAccount account{saved->account, {}, {}};
  if (saved->clear_password) {
    account.password = std::move(*saved->clear_password);
    (void)write_account_file(account_file_path(), account.account);
    // The text also stays in account.password, so this run's login field is filled without a
    // lookup.
    account.password_save = save_password_in_background(account.account, account.password);
  }
  return account;
}

void apply_restart_switch(std::optional<std::string_view> value) {
  if (!value) return;
  // Text that does not parse as a number is dropped without a notice.
  auto minutes = shell::parse_unsigned<std::uint64_t>(*value);
  if (!minutes) return;
  note_restart_notice(i18n::fill_placeholders(i18n::tr("login.server_update_in_n_minutes"), {{"n", *minutes}}));
}

void fill_saved_password(engine::World& world) {
  SavedPasswordLookup* lookup = world.get_resource_mut<SavedPasswordLookup>();
  if (!lookup) return;
  // Polls without waiting: empty means the lookup still runs, so the resource stays for the next
  // frame. Any other status ends the lookup, and a failed one counts as no password.
  auto got = lookup->answer.result.try_recv();
  if (got.status == engine::RecvStatus::empty) return;
  std::optional<std::string> password = got.ok() ? std::move(*got) : std::nullopt;
  // Copied because lookup points into the resource that is removed next.
  std::string account = lookup->account;
  (void)world.remove_resource<SavedPasswordLookup>();
  const FrontState* seen = world.get_resource<FrontState>();
  // A name changed or a password typed during the lookup wins over the stored one.
  if (password && seen && seen->account == account && seen->password.empty()) {
    FrontState& state = world.resource_mut<FrontState>();
    state.password = std::move(*password);
    refresh_field_texts(world);
  }
  // After the move above the optional still holds a string, so this runs then too; it matters when
  // the answer was not used.
  if (password) net::wipe(*password);
}

void LoginPlugin::build(engine::App& app) {
  using engine::OnEnter;
  using engine::OnExit;

  StartupAccount saved = load_startup_account();
  app.init_resource<LoginJobs>();
  // Joinable only when a save was started; LoginJobs then keeps the worker beyond the end of
  // build.
  if (saved.password_save.joinable()) app.world().resource_mut<LoginJobs>().workers.add(std::move(saved.password_save));
  auto restart = shell::env_text("ORV_RESTART");
  apply_restart_switch(restart ? std::optional<std::string_view>(*restart) : std::nullopt);
  screen::register_screen_state(app);
  if (!saved.account.empty() && saved.password.empty()) {
    std::string account = saved.account;
    auto answer = engine::start_job("orv-login-secret",
                                    [account](std::stop_token stop) { return secret_lookup(account, stop); });
    // Copies the name, so it has to come before the next statement moves saved.account away.
    app.insert_resource(SavedPasswordLookup{saved.account, std::move(answer)});
  }
  app.insert_resource(initial_front_state(std::move(saved.account), std::move(saved.password)));
  // Moving a short string copies its characters, so the source is wiped as well.
  net::wipe(saved.password);
  app.add_message<screen::ToServerList>();
  app.add_message<net::NetEvent>();
  app.add_message<LoginSent>();
  app.add_message<screen::RaiseLoading>();
  app.add_message<AccountStatus>();
  app.add_message<AskUpdate>();
  app.init_resource<Dialer>();

  app.add_systems(engine::PreUpdate, {login_answers, back_to_server_list, raise_loading_on_enter})
      .chain()
      .after(online::pump_net_events);
  app.add_systems(engine::Startup, {spawn_main_camera, dial_at_startup, make_select_arrow});

  app.add_systems(engine::Update, {front_keys, front_clicks, draw_front, login_camera, hover_light})
      .chain()
      .run_if(screen::not_in_screen(screen::Screen::World))
      .run_if(front_uncovered);
  // Not tied to front_uncovered: while the front is covered this system still has to run, to hold
  // the login box at its start.
  app.add_systems(engine::Update, slide_front).after(draw_front).run_if(screen::not_in_screen(screen::Screen::World));
  app.add_systems(engine::Update, slide_nodes).after(slide_front).run_if(screen::not_in_screen(screen::Screen::World));
  app.add_systems(engine::Update, pick_slot).run_if(screen::in_screen(screen::Screen::Select));
  app.add_systems(engine::PostUpdate, {sprite_frames, place_front_nodes})
      .before(engine::UiSystems::Prepare)
      .run_if(screen::not_in_screen(screen::Screen::World));
  // Ahead of draw_front, so what these change can be drawn in the same frame.
  app.add_systems(engine::Update, {note_register_answer, blocked_account_hints, restart_countdown})
      .chain()
      .before(draw_front)
      .run_if(screen::in_screen(screen::Screen::Front));
  app.add_systems(engine::Update, {scroll_materials, retries_and_redial, fill_saved_password})
      .run_if(screen::in_screen(screen::Screen::Front));
  app.add_systems(OnEnter(screen::Screen::Front), ask_open_lands);
  app.add_systems(OnEnter(screen::Screen::World), leave_login_screens);
  add_screen_shots(app);
  add_login_scenes(app);
}

}  // namespace orv::login
