/*
 * Works in two halves. line_hint and search_hints derive texts and shown states from ChatWin and
 * FieldState without touching the world, and the show functions pass the results through
 * write_nodes to the marked nodes. The two draw systems join the halves, reading the resources
 * afresh on each run, so no hint state is kept between runs.
 */
#include "chatwin/input/hints.hpp"

#include "i18n/text_table.hpp"
#include "shell/switches.hpp"

#include "engine/core/visibility.hpp"
#include "engine/ui/text.hpp"

#include <optional>
#include <vector>

namespace orv::chatwin {
namespace {

using i18n::fill_placeholders;
using i18n::tr;

engine::Visibility visibility(bool shown) { return shown ? engine::Visibility::Inherited : engine::Visibility::Hidden; }

// Writes the text and the shown state to every node with marker M, touching only what differs.
template <class M>
void write_nodes(engine::World& world, const std::string* text, std::optional<bool> shown) {
  // The entities are gathered first so that no component is written while the query is being
  // walked. A null text or an empty shown leaves that component alone.
  std::vector<engine::Entity> nodes;
  for (auto [e, marker] : world.query<const M>()) nodes.push_back(e);
  for (engine::Entity e : nodes) {
    if (text) world.set_if_neq(e, engine::Text{*text});
    if (shown) world.set_if_neq(e, visibility(*shown));
  }
}

}  // namespace

Hint line_hint(const ChatWin& chat, const FieldState& fields, bool phone) {
  Hint out;
  // Typed text hides the hint in both layouts. With an empty line, the phone also hides it while
  // the line has the keyboard or row_mode is not 0; the desktop keeps it even with the keyboard
  // there.
  if (!fields.line_text.empty()) out.shown = false;
  else if (phone) out.shown = !fields.line_has_keyboard && chat.row_mode == 0;
  else out.shown = true;

  const ChatView* view = chat.current_view();
  if (view && view->kind == ChatView::Kind::Whisper) {
    out.text = fill_placeholders(tr("chatwin.whisper_to_p"), {{"p", view->partner}});
  } else {
    std::uint8_t channel = chat.post_channel;
    // A view of exactly one channel below 7 names that channel: {3} gives 3, while {3, 4} or {8}
    // falls back to post_channel.
    if (view && view->kind == ChatView::Kind::Channels && view->channels.size() == 1 && view->channels[0] < 7)
      channel = view->channels[0];
    out.text = fill_placeholders(tr("chatwin.message_k"), {{"k", channel_name(channel)}});
  }
  return out;
}

SearchHints search_hints(const ChatWin& chat, const FieldState& fields) {
  SearchHints out;
  out.bar_shown = chat.find_open;
  out.hint.shown = chat.find_open && fields.find_text.empty() && !fields.find_has_keyboard;
  // The every-channel setting wins over the current view's title, and the plain search text is
  // left for when there is no view.
  if (chat.find_every_channel) out.hint.text = std::string(tr("chatwin.search_every_channel"));
  else if (const ChatView* view = chat.current_view())
    out.hint.text = fill_placeholders(tr("chatwin.search_title"), {{"title", view->label}});
  else out.hint.text = std::string(tr("chatwin.search"));
  out.scope = std::string(tr(chat.find_every_channel ? "chatwin.every_channel" : "chatwin.this_view"));
  return out;
}

void show_line_hint(engine::World& world, const Hint& hint) { write_nodes<Placeholder>(world, &hint.text, hint.shown); }

void show_search_hints(engine::World& world, const SearchHints& hints) {
  write_nodes<SearchPart>(world, nullptr, hints.bar_shown);
  write_nodes<FindHint>(world, &hints.hint.text, hints.hint.shown);
  write_nodes<FindScope>(world, &hints.scope, std::nullopt);
}

// The texts are views, not copies, so the result has to be used before the fields change. The
// values follow FieldState's member order; swapping two of the same type would still compile.
FieldState chat_field_state(const ui::Fields& fields) {
  return {fields.get(kPane, kLineField), fields.get(kPane, kFindField), fields.has_keyboard(kPane, kLineField),
          fields.has_keyboard(kPane, kFindField)};
}

void draw_line_placeholder(engine::World& world) {
  const ChatWin* chat = world.get_resource<ChatWin>();
  const ui::Fields* fields = world.get_resource<ui::Fields>();
  if (!chat || !fields) return;
  show_line_hint(world, line_hint(*chat, chat_field_state(*fields), shell::switch_present("ORV_PHONE")));
}

void draw_search_title(engine::World& world) {
  if (!shell::switch_present("ORV_PHONE")) return;
  const ChatWin* chat = world.get_resource<ChatWin>();
  const ui::Fields* fields = world.get_resource<ui::Fields>();
  if (!chat || !fields) return;
  show_search_hints(world, search_hints(*chat, chat_field_state(*fields)));
}

}  // namespace orv::chatwin
