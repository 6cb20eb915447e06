/*
 * Runs the commend and report menu, from drawing it to applying the front's answer. pick_pressed
 * decides whether a word is given, taken back or reported, post_to_front starts a job with it, and
 * the job's PostedAnswer ends in apply_posted_answer. They meet in the Card: pick says which menu
 * is up (0 commend, 1 report, 2 none), and kudos.asking holds back another commend until the last
 * is answered. The player's name goes along with each post, because the card may show someone else
 * when the answer comes.
 */
#include "player_info/kudos.hpp"

#include "canvas/canvas.hpp"
#include "chat/chat_log.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/image_node.hpp"
#include "engine/ui/interaction.hpp"
#include "i18n/text_table.hpp"
#include "net/packet.hpp"
#include "net/server.hpp"
#include "player_info/card_window.hpp"
#include "player_info/log_target.hpp"
#include "shell/text.hpp"
#include "ui/components.hpp"
#include "ui/painter.hpp"
#include "ui/pane_redraw.hpp"
#include "ui/panes.hpp"
#include "web/json_reader.hpp"
#include "web/web_jobs.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>

namespace orv::player_info {
namespace {

const engine::Color kHint = ui::rgb255(200, 200, 220);
const engine::Color kGoldKind = ui::rgb255(255, 210, 100);
constexpr engine::Color kGoodNotice = engine::Color::linear_rgba(100.0f / 255.0f, 150.0f / 255.0f, 1.0f, 1.0f);
constexpr engine::Color kWarnNotice = engine::Color::linear_rgba(1.0f, 210.0f / 255.0f, 100.0f / 255.0f, 1.0f);

std::string_view kind_name(PostKind k) { return k == PostKind::Commend ? "Commend" : "Report"; }
std::string_view mode_name(KudosMode m) {
  switch (m) {
    case KudosMode::Read: return "Read";
    case KudosMode::Give: return "Give";
    case KudosMode::Undo: return "Undo";
  }
  return "Read";
}

// Only words of the given list are looked up, under the prefix and the word, as "player_info.k_"
// plus the word for kudos. Other words, which the front may send, are shown as they are.
std::string label_of(std::string_view prefix, std::span<const std::string_view> words, std::string_view word) {
  if (std::ranges::find(words, word) == words.end()) return std::string(word);
  return std::string(i18n::tr(fmt::format("player_info.{}_{}", prefix, word)));
}

// Without a chat log the text is dropped.
void notice(engine::World& world, std::string text, engine::Color colour) {
  if (auto* log = world.get_resource_mut<chat::ChatLog>()) chat::post_notice(*log, std::move(text), colour);
}

// A short text of the front's own, shown as it says it; a long or empty one gives the plain
// "didn't go through".
std::string front_text_or_not_sent(const std::string& text) {
  const std::string_view trimmed = shell::trim(text);
  // The length is counted in bytes and before trimming, so surrounding blanks count towards the
  // 159.
  if (text.size() <= 159 && !trimmed.empty()) return std::string(trimmed);
  return std::string(i18n::tr("player_info.not_sent"));
}

// True when a pick must do nothing: the card is our own, or no menu is up.
bool ours_or_none(const Card& card) { return card.ours || card.pick == 2; }

}  // namespace

std::string kudos_label(std::string_view word) { return label_of("k", kKudosWords, word); }
std::string report_label(std::string_view word) { return label_of("r", kReportWords, word); }

bool has_control_characters(std::string_view text) {
  // The cast matters where char is signed: bytes of UTF-8 letters such as 0xC3 would be negative
  // there and count as below 0x20.
  return std::ranges::any_of(text, [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

// Joins five values with line breaks, so a break inside one would shift those after it; that is
// why control characters in any of them give nothing. The last line tells the modes apart: empty
// to read, the word to give, and the word with "-" before it to take back.
std::optional<std::string> kudos_body(std::string_view account, std::string_view password, std::string_view kind,
                                      std::string_view target, KudosMode mode, std::string_view word) {
  for (std::string_view line : {account, password, kind, target, word})
    if (has_control_characters(line)) return std::nullopt;
  std::string last = mode == KudosMode::Read ? std::string() : mode == KudosMode::Undo ? "-" + std::string(word) : std::string(word);
  return fmt::format("{}\n{}\n{}\n{}\n{}", account, password, kind, target, last);
}

// Returns before the front has answered: Sent means only that the job was started. Its outcome
// arrives later as a PostedAnswer.
PostStart post_to_front(engine::World& world, PostKind kind, KudosMode mode, std::string target, std::string word) {
  std::optional<net::AccountSlot> slot = net::account_slot();
  if (!slot) {
    ORV_LOG(info, kLog, "player_info: no account to send {} with", word);
    return PostStart::NoAccount;
  }
  std::string secret = slot->secret();
  std::optional<std::string> body = kudos_body(slot->account, secret, web::server_kind(), target, mode, word);
  // Wiped before the body is checked, so the early return below is covered too. The body still
  // holds the secret, and the job wipes it after the call.
  net::wipe(secret);
  net::wipe(slot->password);
  if (!body) {
    // The name itself is not logged: its control characters would break the log's lines too.
    ORV_LOG(warn, kLog, "player_info: {} {} not sent: a line of it holds control characters", kind_name(kind), word);
    return PostStart::Unsendable;
  }
  ORV_LOG(info, kLog, "player_info: sending {} {} {} for {}", kind_name(kind), mode_name(mode), word, target);
  // Reading, giving and taking back share one path; only the body's last line differs.
  const std::string path = kind == PostKind::Commend ? "/kudos" : "/report-player";
  // The job outlives this call, so it owns copies of all it needs. The word, name, kind and mode
  // travel back with the reply, which would not say by itself what was asked.
  start_card_job(world, "player card post",
                 [path, body = std::move(*body), word, target, kind, mode](const engine::Sender<CardAnswer>& out,
                                                                          const FrontCall& call, std::stop_token stop) mutable {
                   web::FrontOutcome reply = call("POST", path, body, stop);
                   net::wipe(body);
                   (void)out.send(PostedAnswer{std::move(reply), word, target, kind, mode});
                 });
  return PostStart::Sent;
}

void pick_window(engine::World& world) {
  if (!ui::panes_moved(world, {kPickPane}, world.local<ui::DrawnPanes>()) && !world.resource_changed<Card>()) return;
  const auto* bold = world.get_resource<canvas::BoldFont>();
  ui::Painter p = ui::Painter::begin(world, bold ? bold->font : engine::text::kDefaultFont, kPickPane);
  const auto at = world.resource<ui::Panes>().rect_of(kPickPane);
  const Card& card = world.resource<Card>();
  // Nothing is drawn unless the pane is open and one of the two menus is chosen.
  if (!at || card.pick > 1) return;
  const float x = at->x0, y = at->y0, w = at->x1 - at->x0, h = at->y1 - at->y0;
  const bool commend = card.pick == 0;
  p.panel_back({x, y, w, h},
               i18n::fill_placeholders(i18n::tr(commend ? "player_info.commend_name" : "player_info.report_name"),
                                       {{"name", card.name}}),
               std::nullopt);
  p.commands.entity(p.fill({x, y, w, h}, engine::colors::transparent, 5)).insert(engine::Pickable{true, false});
  const bool waiting = card.kudos.asking;
  if (commend) {
    // The asking text is for the first load only; during later posts the usual hint stays and the
    // buttons are dimmed.
    const std::string_view hint = !card.kudos.loaded && waiting ? i18n::tr("player_info.kudos_asking") : i18n::tr("player_info.kudos_hint");
    const engine::Entity e = p.plain_label(hint, {x, y + 40, w}, kHint, ui::Justify::Centre, 6);
    p.commands.entity(e).insert(canvas::FontScale{0.8f});
  }
  const float bx = x + (w - 140) / 2;
  const std::span<const std::string_view> words = commend ? std::span<const std::string_view>(kKudosWords)
                                                          : std::span<const std::string_view>(kReportWords);
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string_view word = words[i];
    // The commend rows start 4 lower to leave room for the hint; its third button is at 56 + 62 =
    // 118.
    const float by = y + (commend ? 56.0f : 52.0f) + 31.0f * static_cast<float>(i);
    std::string label = commend ? kudos_label(word) : report_label(word);
    if (commend && card.kudos.loaded) {
      // A kind missing from the front's counts is shown as 0.
      std::uint32_t n = 0;
      for (const auto& [k, count] : card.kudos.counts)
        if (k == word) n = count;
      label = i18n::fill_placeholders(i18n::tr("player_info.kudos_count"), {{"kind", label}, {"n", n}});
    }
    engine::Entity button;
    // Kudos we have already given stand out in gold on another part of the button picture;
    // pressing one takes it back.
    if (commend && std::ranges::find(card.kudos.mine, word) != card.kudos.mine.end()) {
      button = p.picture_button("newui_btn_empty.OZT", {bx, by, 140, 29}, ui::Source{0, 58, 108, 87}, 6);
      p.plain_text(label, {bx, by + 9, 140}, kGoldKind, ui::Justify::Centre, 7);
    } else {
      button = p.text_button(label, {bx, by, 140}, 6);
    }
    // Dimmed buttons still take presses; pick_pressed is what turns them down while an answer is
    // due.
    if (commend && waiting) p.commands.entity(button).insert(Tinted{engine::Color::srgba(0.5f, 0.5f, 0.5f, 1.0f)});
    p.commands.entity(button).insert(PickButton{word});
  }
  const engine::Entity close = p.picture_button("newui_exit_00.OZT", {x + (w - 36) / 2, y + h - 37, 36, 29}, std::nullopt, 7);
  p.commands.entity(close).insert(ui::Close{kPickPane});
}

// Colours the images of buttons newly marked Tinted, the card's refused commands included. Changes
// are collected first and written after the query, and images that already have the colour are
// left alone.
void apply_tints(engine::World& world) {
  std::vector<std::pair<engine::Entity, engine::Color>> tints;
  for (auto [e, tint, image] : world.query<const Tinted, const engine::ImageNode>(engine::Added<Tinted>{}))
    if (!(image.color == tint.colour)) tints.emplace_back(e, tint.colour);
  for (auto [e, colour] : tints) world.get_mut<engine::ImageNode>(e)->color = colour;
}

void pick_presses(engine::World& world) {
  // The first press found wins if several come in one call. It is acted on after the query,
  // because pick_pressed changes the world.
  std::optional<std::string_view> word;
  for (auto [e, b, interaction] : world.query<const PickButton, const engine::Interaction>(engine::Changed<engine::Interaction>{}))
    if (interaction == engine::Interaction::Pressed && !word) word = b.word;
  if (word) pick_pressed(world, *word);
}

// Takes a word from the menu or from the test hook. A report is sent once and shuts the menu; a
// commend leaves it open and waits for the new counts.
void pick_pressed(engine::World& world, std::string_view word) {
  const Card& card = world.resource<Card>();
  if (ours_or_none(card)) return;
  if (card.pick == 1) {
    (void)post_to_front(world, PostKind::Report, KudosMode::Give, card.name, std::string(word));
    // Set whether or not the report could be sent. With pick 2, a further press is turned away by
    // ours_or_none.
    world.resource_mut<Card>().pick = 2;
    world.resource_mut<ui::Panes>().close(kPickPane);
    return;
  }
  // One commend at a time: whether the next press gives or takes back depends on the list of ours,
  // which is out of date until the answer is in.
  if (card.kudos.asking) {
    ORV_LOG(info, kLog, "player_info: {} waits for the last answer", word);
    return;
  }
  const bool mine = std::ranges::find(card.kudos.mine, word) != card.kudos.mine.end();
  const KudosMode mode = mine ? KudosMode::Undo : KudosMode::Give;
  ORV_LOG(info, "orv_client::player_info", "lookup: commend {} on {} ({})", word, card.name, mode_name(mode));
  // Raised before the post and lowered by apply_posted_answer.
  world.resource_mut<Card>().kudos.asking = true;
  // A name the body cannot carry is refused at once; without an account the flag stays set until
  // the card opens again.
  if (post_to_front(world, PostKind::Commend, mode, card.name, std::string(word)) == PostStart::Unsendable)
    world.resource_mut<Card>().kudos.asking = false;
}

// Brings the card up to date and tells the player in the chat how it went. Reports give a notice
// alone and leave the card as it is.
void apply_posted_answer(engine::World& world, const PostedAnswer& a) {
  // The front's words as it answered, its line breaks and control bytes written out so they stay
  // one log line.
  const std::string reply_text = a.reply.reply ? fmt::format("{} {}", a.reply.reply->status, shell::log_safe(a.reply.reply->text))
                                               : shell::log_safe(a.reply.error);
  ORV_LOG(info, kLog, "player_info: {} {} {} to {}: {}", kind_name(a.kind), mode_name(a.mode), a.word, a.name, reply_text);
  // 0 stands for no reply at all, so the tests for 200 and 404 fail without looking into a missing
  // reply.
  const std::uint16_t status = a.reply.reply ? a.reply.reply->status : 0;
  if (a.kind == PostKind::Report) {
    if (!a.reply.reply) notice(world, std::string(i18n::tr("player_info.not_sent")), kWarnNotice);
    else if (status == 200)
      notice(world,
             i18n::fill_placeholders(i18n::tr("player_info.reported"), {{"name", a.name}, {"reason", report_label(a.word)}}),
             kGoodNotice);
    else notice(world, front_text_or_not_sent(a.reply.reply->text), kWarnNotice);
    return;
  }
  // The card may have moved on to another player since the post; then the answer must not touch
  // it, though the chat notice still comes.
  const bool same = a.name == world.resource<Card>().name;
  if (same) {
    Card& card = world.resource_mut<Card>();
    // Lowered on failure as well, or the menu would stay blocked after a lost connection.
    card.kudos.asking = false;
    if (status == 200)
      if (const auto doc = web::parse_json_document(a.reply.reply->text))
        if (const web::JsonValue* counts = doc->find("counts"); counts && counts->object()) {
          // Built apart and put in place whole. If the reply does not parse or has no counts
          // object, the old view stays.
          KudosView view;
          for (const auto& [k, v] : *counts->object()) view.counts.emplace_back(k, web::json_count(&v));
          if (const web::JsonValue* mine = doc->find("mine"); mine && mine->list())
            for (const web::JsonValue& e : *mine->list())
              if (e.text()) view.mine.push_back(*e.text());
          view.loaded = true;
          std::vector<std::string> shown;
          for (const auto& [k, n] : view.counts) shown.push_back(fmt::format("{} {}", k, n));
          ORV_LOG(info, "orv_client::player_info", "lookup: kudos of {}: {}, ours {}", a.name, fmt::join(shown, ", "),
                  fmt::join(view.mine, ", "));
          card.kudos = std::move(view);
        }
  }
  if (!a.reply.reply) {
    notice(world, std::string(i18n::tr("player_info.not_sent")), kWarnNotice);
  } else if (status == 200) {
    // A plain read that worked changes the counts and says nothing in the chat.
    if (a.mode == KudosMode::Give)
      notice(world, i18n::fill_placeholders(i18n::tr("player_info.commended"), {{"name", a.name}, {"kind", kudos_label(a.word)}}),
             kGoodNotice);
    else if (a.mode == KudosMode::Undo)
      notice(world,
             i18n::fill_placeholders(i18n::tr("player_info.kudos_taken_back"), {{"name", a.name}, {"kind", kudos_label(a.word)}}),
             kGoodNotice);
  } else if (status == 404) {
    // 404 is taken to mean that this player has no kudos, so the menu is shut, but only if the
    // card is still theirs.
    if (same) {
      world.resource_mut<Card>().pick = 2;
      world.resource_mut<ui::Panes>().close(kPickPane);
    }
    notice(world, i18n::fill_placeholders(i18n::tr("player_info.no_kudos"), {{"name", a.name}}), kWarnNotice);
  } else {
    // Any other status shows the front's own words if they are short enough.
    notice(world, front_text_or_not_sent(a.reply.reply->text), kWarnNotice);
  }
}

}  // namespace orv::player_info
