/*
 * Turns key presses and requests to speak into changes of Chat and ChatLog, and typed lines into
 * packets. chat_line_input is the entry point; its Enter goes to send_from_line, which empties the
 * field and writes a Said message. send_typed_line and send_whisper do the part that faces the
 * server. The wait between posts is tested on both sides: in send_from_line so that the text can
 * stay in the field, and in send_typed_line, which also records the time of the post in PostGate.
 */
#include "chat/chat_line.hpp"

#include "canvas/canvas.hpp"
#include "chat/log_target.hpp"
#include "engine/core/time.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/events.hpp"
#include "engine/log/log.hpp"
#include "i18n/text_table.hpp"
#include "net/builders.hpp"
#include "net/server.hpp"
#include "shell/switches.hpp"
#include "shell/text.hpp"
#include "ui/panes.hpp"
#include "ui/social.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace orv::chat {
namespace {

using Keys = engine::ButtonInput<engine::KeyCode>;

// The key's meaning; keys that come with only their code (a scripted input, some keyboards) are
// taken by it.
engine::NamedKey line_key(const engine::KeyboardInput& k) {
  // A named logical key wins over the key code. Printable keys have neither a name nor a case
  // below, so they come out as Unidentified and are later inserted as text.
  if (k.logical_key.named != engine::NamedKey::Unidentified) return k.logical_key.named;
  using engine::KeyCode;
  using engine::NamedKey;
  switch (k.key_code) {
    case KeyCode::Enter:
    case KeyCode::NumpadEnter: return NamedKey::Enter;
    case KeyCode::Escape: return NamedKey::Escape;
    case KeyCode::Tab: return NamedKey::Tab;
    case KeyCode::ArrowUp: return NamedKey::ArrowUp;
    case KeyCode::ArrowDown: return NamedKey::ArrowDown;
    case KeyCode::ArrowLeft: return NamedKey::ArrowLeft;
    case KeyCode::ArrowRight: return NamedKey::ArrowRight;
    case KeyCode::PageUp: return NamedKey::PageUp;
    case KeyCode::PageDown: return NamedKey::PageDown;
    case KeyCode::Home: return NamedKey::Home;
    case KeyCode::End: return NamedKey::End;
    case KeyCode::Backspace: return NamedKey::Backspace;
    case KeyCode::Delete: return NamedKey::Delete;
    case KeyCode::F2: return NamedKey::F2;
    case KeyCode::F3: return NamedKey::F3;
    case KeyCode::F4: return NamedKey::F4;
    case KeyCode::F5: return NamedKey::F5;
    default: return NamedKey::Unidentified;
  }
}

float line_now(const engine::World& world) {
  const engine::Time* time = world.get_resource<engine::Time>();
  return time ? time->elapsed_secs : 0.0f;
}

void post_wait_notice(ChatLog& log, std::uint32_t left) {
  post_notice(log, i18n::fill_placeholders(i18n::tr("chat.you_can_post_again_in"), {{"left", left}}), kNoticeBlue);
}

// This flag is what makes the line open for the drawing systems as well. It is written only on a
// change, and the resource is created if absent.
void set_line_open(engine::World& world, bool open) {
  canvas::Typing& typing = world.init_resource<canvas::Typing>();
  if (typing.chat_typing != open) world.resource_mut<canvas::Typing>().chat_typing = open;
}

bool line_open(engine::World& world) {
  const auto* typing = world.get_resource<canvas::Typing>();
  return typing && typing->chat_typing;
}

// Moves by a full page and stops at the ends. With 20 visible lines and 6 rows the top is 14, so
// paging up from 12 gives 14, not 18; paging down from 4 gives 0, tested first because the values
// are unsigned.
void page_box(ChatLog& log, bool up) {
  const std::size_t visible = visible_box_lines(log);
  const std::size_t top = visible > log.page_rows ? visible - log.page_rows : 0;
  const std::size_t scroll = up ? log.scroll + log.page_rows : (log.scroll > log.page_rows ? log.scroll - log.page_rows : 0);
  log.scroll = static_cast<std::uint32_t>(std::min(top, scroll));
  log.box_dirty = true;
  ORV_LOG(info, kLog, "chat: scrolled back {}", log.scroll);
}

// Walks the history of the focused field as a ring and overwrites what was typed. The newest entry
// is last, so with 3 entries and the index at 0, up goes to 2, the newest, then to 1.
void walk_history(Chat& chat, bool up) {
  std::vector<std::string>& list = chat.name_focused ? chat.name_history : chat.line_history;
  std::size_t& i = chat.name_focused ? chat.name_history_index : chat.line_history_index;
  const std::size_t n = list.size();
  // Also keeps the modulo below from dividing by zero.
  if (n == 0) return;
  i = up ? (i + n - 1) % n : (i + 1) % n;
  (chat.name_focused ? chat.whisper_name : chat.text) = list[i];
}

// Enter while the line is open: a post that must still wait stays in the field; anything else
// leaves as a Said message, and the line closes.
void send_from_line(engine::World& world, Chat& chat, ChatLog& log) {
  // The test runs on a trimmed copy, so a post that must wait leaves chat.text exactly as typed
  // and the line open.
  const std::string candidate = chatwin::post_channel_tag(shell::trim(chat.text));
  if (chatwin::is_post_command(candidate)) {
    const auto* gate = world.get_resource<chatwin::PostGate>();
    if (const auto wait = post_wait_left(gate && gate->last, gate && gate->last ? *gate->last : 0.0f, line_now(world))) {
      ORV_LOG(info, kLog, "chat: post waits {} s", *wait);
      post_wait_notice(log, *wait);
      return;
    }
  }
  std::string text(shell::trim(chat.text));
  chat.text.clear();
  if (!text.empty()) {
    std::optional<std::string> target;
    // A text that starts with "/" is treated as a command even in whisper mode, so it is not sent
    // to the named player and gets no channel prefix either.
    if (chat.whisper_mode && !chat.whisper_name.empty() && !text.starts_with("/")) target = chat.whisper_name;
    if (!target && !text.starts_with("/")) {
      // The prefix carries the channel inside the text: "hi" becomes "~hi" on channel 1 and "@hi"
      // on channel 2.
      if (chat.channel == 2) text = "@" + text;
      else if (chat.channel == 1) text = "~" + text;
    }
    // A whisper stores the name and not its text, since the arrow keys in the name field and the
    // opening of a whisper read names from there.
    if (target) push_history(chat.name_history, *target);
    else push_history(chat.line_history, text);
    // What was typed is chat: the log keeps its length only.
    ORV_LOG(info, kLog, "chat: sent from the line ({} bytes{})", text.size(), target ? ", a whisper" : "");
    // Both strings are moved away here, so this has to stay after the history and the log line
    // that use them.
    world.write(Said{std::move(text), std::move(target)});
  }
  // Index 0 makes the next press of up wrap round to the newest entry. An Enter on an empty field
  // also gets here and just closes the line.
  chat.line_history_index = 0;
  chat.name_history_index = 0;
  chat.name_focused = false;
  set_line_open(world, false);
  log.box_open = false;
  log.box_dirty = true;
}

void edit_field(Chat& chat, const engine::KeyboardInput& k, const caret::EditModifiers& mods) {
  std::string& field = chat.name_focused ? chat.whisper_name : chat.text;
  caret::Caret& caret = chat.name_focused ? chat.name_caret : chat.text_caret;
  engine::LogicalKey key = k.logical_key;
  // Fills in the name from the key code, so that a key that came with its code alone still moves
  // the caret or deletes.
  if (key.named == engine::NamedKey::Unidentified) key.named = line_key(k);
  // Editing keys are tried before text; whatever is not one and brings no text is ignored.
  if (caret::field_key_edit(caret, field, key, mods.by_word, mods.to_end)) return;
  if (!k.text || k.text->empty()) return;
  if (chat.name_focused) {
    caret.insert_name(field, *k.text);
  } else {
    // Whisper mode without a name does not count as a whisper, the same rule send_from_line
    // applies.
    const bool whisper = chat.whisper_mode && !chat.whisper_name.empty();
    caret.insert_chars(field, *k.text, chat.channel, whisper);
  }
}

}  // namespace

// A repeated entry moves to the newest place instead of appearing twice. The text must not be a
// view into the history itself, because the erase shifts or frees those strings before the copy is
// made.
void push_history(std::vector<std::string>& history, std::string_view text) {
  std::erase(history, text);
  history.emplace_back(text);
  while (history.size() > kHistorySize) history.erase(history.begin());
}

// Gives the whole seconds left, rounded up, so 2.1 s reads as 3 and a notice cannot say 0. Nothing
// is returned when no post was made, the wait is over, or the ORV_POST_NOWAIT switch is present.
std::optional<std::uint32_t> post_wait_left(bool posted, float last, float now) {
  if (shell::switch_present("ORV_POST_NOWAIT") || !posted) return std::nullopt;
  const float x = last + kPostWaitSecs - now;
  // Written as a negation so that a NaN also counts as no wait.
  if (!(x > 0.0f)) return std::nullopt;
  const double up = std::ceil(static_cast<double>(x));
  // Caps the value before the cast, since converting a double that does not fit the integer is
  // undefined.
  if (up >= static_cast<double>(std::numeric_limits<std::uint32_t>::max())) return std::numeric_limits<std::uint32_t>::max();
  return static_cast<std::uint32_t>(up);
}

// Brings the short forms of the stat command to one spelling: "/str 10" and "/addstr 10" become
// "/add str 10", and "/add com 3" becomes "/add cmd 3". Anything else comes back unchanged,
// spacing included, while a rewritten line is joined with single spaces.
std::string rewrite_stat_command(std::string_view line) {
  const std::vector<std::string_view> words = shell::words(line);
  if (words.empty()) return std::string(line);
  const std::string first = shell::ascii_lower(words[0]);
  std::string_view stem;
  // "/add" must be tested before the plain slash, or "/addstr" would leave the stem "addstr". The
  // stem is a view into `first`, which has to outlive it.
  if (first.starts_with("/add")) stem = std::string_view(first).substr(4);
  else if (first.starts_with("/")) stem = std::string_view(first).substr(1);
  std::string out;
  std::size_t rest_from = 1;
  if (stem == "str" || stem == "agi" || stem == "vit" || stem == "ene" || stem == "cmd") {
    out = "/add " + std::string(stem);
  } else if (first == "/add" && words.size() >= 2 && shell::equals_ascii_ignoring_case(words[1], "com")) {
    out = "/add cmd";
    rest_from = 2;
  } else {
    return std::string(line);
  }
  for (std::size_t i = rest_from; i < words.size(); ++i) out += " " + std::string(words[i]);
  return out;
}

void send_typed_line(const net::Server* server, const canvas::Stats* hero, std::string_view text, chatwin::PostGate& gate,
                     ChatLog& log, float now) {
  // The stat rewrite runs on the text as typed, before post_channel_tag; from there on only `line`
  // is tested and sent.
  std::string line = rewrite_stat_command(text);
  if (line != text) ORV_LOG(info, kLog, "chat: stat command {} sent as {}", text, line);
  line = chatwin::post_channel_tag(line);
  if (chatwin::is_post_command(line)) {
    // With no hero the level counts as 0.
    const std::uint16_t level = hero ? hero->level : 0;
    if (level < kPostLevel) {
      ORV_LOG(info, kLog, "chat: post refused, level {} under {}", level, kPostLevel);
      post_notice(log, i18n::fill_placeholders(i18n::tr("chat.global_chat_opens_at_level"), {{"a", kPostLevel}}), kNoticeBlue);
      return;
    }
    if (const auto wait = post_wait_left(gate.last.has_value(), gate.last.value_or(0.0f), now)) {
      ORV_LOG(info, kLog, "chat: post waits {} s ({} bytes)", *wait, line.size());
      post_wait_notice(log, *wait);
      return;
    }
    // Set only after both the level and the wait have passed, so a refused post does not start the
    // wait again.
    gate.last = now;
    ORV_LOG(info, kLog, "chat: post ({} bytes)", line.size());
  }
  if (server) net::send_chat_line(*server, hero ? hero->name : std::string(), line);
}

void send_whisper(const net::Server* server, ChatLog& log, std::string_view hero_name, std::string_view target,
                  std::string_view text) {
  if (server) net::send_packet(*server, net::whisper_packet(target, text));
  ORV_LOG(info, kLog, "chat: whisper to {} ({} bytes)", target, text.size());
  // The whisper is added to the player's own log here whether or not there is a server to send it
  // to.
  add_chat_message(log, ChatKind::Whisper, std::string(hero_name), std::string(target), std::string(text));
}

// Unlike Escape, this keeps the typed text, so it is still there when the line opens again.
// Missing resources are tolerated.
void close_chat_line(engine::World& world) {
  if (Chat* chat = world.get_resource_mut<Chat>()) chat->name_focused = false;
  set_line_open(world, false);
  if (ChatLog* log = world.get_resource_mut<ChatLog>()) {
    log->box_open = false;
    log->box_dirty = true;
  }
}

void chat_line_input(engine::World& world) {
  std::vector<SayTo> says;
  for (const SayTo& say : world.read<SayTo>()) says.push_back(say);
  std::vector<std::string> whispers;
  for (const ui::Social& social : world.read<ui::Social>())
    if (social.action == ui::SocialAction::Whisper) whispers.push_back(social.target);

  bool& ran = world.local<bool>();
  const auto* typing = world.get_resource<canvas::Typing>();
  // The first run counts as suspended, so key presses that arrive with it do not reach the line.
  // Requests through SayTo and Social are still carried out while suspended.
  const bool suspended = !ran || (typing && (typing->in_field || typing->ui_input));
  ran = true;
  const auto* panes = world.get_resource<ui::Panes>();
  std::vector<engine::KeyboardInput> events;
  for (const engine::KeyboardInput& k : world.read<engine::KeyboardInput>())
    if (k.state == engine::ButtonState::Pressed) events.push_back(k);
  if (says.empty() && whispers.empty() && events.empty()) return;

  Chat& chat = world.resource_mut<Chat>();
  for (const SayTo& say : says) {
    set_line_open(world, true);
    chat.name_focused = false;
    if (say.channel == ChatChannel::Whisper) {
      chat.whisper_mode = true;
      // Offers the last name whispered to. Without one the name is empty, and the focus goes to
      // the name field so that it can be filled in first.
      chat.whisper_name = chat.name_history.empty() ? std::string() : chat.name_history.back();
      chat.name_focused = chat.whisper_name.empty();
    } else {
      chat.channel = static_cast<std::uint8_t>(say.channel);
    }
    ORV_LOG(info, kLog, "chat: the line opens on {} (channel {}, name {})", debug_text(say.channel), chat.channel,
            chat.whisper_name);
  }
  // Runs after the SayTo requests, so a whisper asked for in the same frame decides the name, the
  // mode and the focus; of several names the last one stays.
  for (std::string& name : whispers) {
    chat.whisper_name = std::move(name);
    chat.whisper_mode = true;
    chat.name_focused = false;
    set_line_open(world, true);
  }
  // Another entry holds the keyboard (or the cash shop is up): its keys are not the line's.
  if (suspended || (panes && panes->is_open("cashshop") && !line_open(world)) || events.empty()) return;

  ChatLog& log = world.resource_mut<ChatLog>();
  Keys* keys = world.get_resource_mut<Keys>();
  const caret::EditModifiers mods = keys ? caret::edit_modifiers(*keys) : caret::EditModifiers{};

  for (const engine::KeyboardInput& k : events) {
    // Read again for each event, because an Enter or Escape earlier in the same frame may have
    // opened or closed the line.
    const bool open = line_open(world);
    const engine::NamedKey key = line_key(k);
    using engine::NamedKey;
    if (key == NamedKey::Enter) {
      // While the chat_win pane is up and the line is closed, Enter is left alone: the line does
      // not open and the key press is not cleared.
      const bool taken = open || !(panes && panes->is_open("chat_win"));
      if (open) send_from_line(world, chat, log);
      else if (taken) set_line_open(world, true);
      // The line's Enter is the line's: no later system of the frame answers with it (a shop
      // popup's OK among them).
      if (taken && keys) {
        keys->clear_just_pressed(engine::KeyCode::Enter);
        keys->clear_just_pressed(engine::KeyCode::NumpadEnter);
      }
    } else if (key == NamedKey::Tab && open) {
      chat.name_focused = chat.whisper_mode ? !chat.name_focused : false;
    } else if ((key == NamedKey::ArrowUp || key == NamedKey::ArrowDown) && open) {
      walk_history(chat, key == NamedKey::ArrowUp);
    } else if ((key == NamedKey::PageUp || key == NamedKey::PageDown) && log.box_open) {
      // Paging depends on the box, not on the line. When a branch's condition fails the key falls
      // through the chain, so PageUp with the box closed still reaches edit_field if the line is
      // open.
      page_box(log, key == NamedKey::PageUp);
    } else if (key == NamedKey::F2 && !k.repeat) {
      log.whispers_only = !log.whispers_only;
      // The filter changes how many lines are visible, so the old scroll could lie past the oldest
      // of them.
      log.scroll = 0;
      log.box_dirty = true;
      ORV_LOG(info, kLog, "chat: log {} lines", log.whispers_only ? "whisper" : "all");
    } else if (key == NamedKey::F3 && !k.repeat) {
      chat.whisper_mode = !chat.whisper_mode;
      // The name field cannot be edited outside whisper mode, so the focus returns to the message.
      if (!chat.whisper_mode) chat.name_focused = false;
    } else if (key == NamedKey::F4 && !k.repeat && log.box_open) {
      // Steps through 3, 6, 9, 12 and 15 rows and then back to 3.
      log.page_rows = log.page_rows < 15 ? log.page_rows + 3 : 3;
      log.box_dirty = true;
      ORV_LOG(info, kLog, "chat: showing {} messages", log.page_rows);
    } else if (key == NamedKey::F5 && open && !k.repeat) {
      log.box_open = !log.box_open;
      log.box_dirty = true;
    } else if (key == NamedKey::Escape && open) {
      // Throws the typed message away but keeps the whisper name and mode. The key press is
      // cleared below so that systems later in the frame do not also act on this Escape.
      chat.text.clear();
      chat.name_focused = false;
      set_line_open(world, false);
      log.box_open = false;
      log.box_dirty = true;
      if (keys) keys->clear_just_pressed(engine::KeyCode::Escape);
    } else if (open) {
      edit_field(chat, k, mods);
    }
  }
}

}  // namespace orv::chat
