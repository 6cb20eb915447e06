/*
 * Works out the nodes of one screen: front_layout picks the screen, the draw functions append to a
 * single Builder, and its list goes back to the caller. Positions are canvas numbers, on the front
 * mostly scaled by the s of box_geometry. A node that can be clicked carries an Act. One that
 * moves in carries a Slide, and its rectangle here is then the resting place. The z values decide
 * what lies on top, with the dialog's parts at 22 to 25.
 */
#include "login/front/front_layout.hpp"

#include "i18n/text_table.hpp"
#include "login/front/fields.hpp"

#include <algorithm>

namespace orv::login {
namespace {

constexpr Rgba kGold{255, 220, 150, 255};
constexpr Rgba kFieldText{230, 230, 230, 255};
constexpr Rgba kGrey{150, 150, 150, 255};
constexpr Rgba kRed{255, 80, 80, 255};

// Each helper hands back a reference to the newest node so that callers can set further members.
// The reference holds only until the next add, which may move the vector's storage, so finish one
// node before adding another.
struct Builder {
  std::vector<FrontNode> nodes;

  FrontNode& add(NodeKind kind, float x, float y, float w, float h, std::int32_t z) {
    FrontNode& n = nodes.emplace_back();
    n.kind = kind;
    n.x = x;
    n.y = y;
    n.w = w;
    n.h = h;
    n.z = z;
    return n;
  }
  FrontNode& picture(std::string_view folder, std::string_view file, float x, float y, float w, float h, std::int32_t z) {
    FrontNode& n = add(NodeKind::Picture, x, y, w, h, z);
    n.folder = folder;
    n.file = file;
    return n;
  }
  FrontNode& text(std::string text, float x, float y, float w, float h, Rgba colour, std::int32_t z, bool centred) {
    FrontNode& n = add(NodeKind::Text, x, y, w, h, z);
    n.text = std::move(text);
    n.colour = colour;
    n.centred = centred;
    return n;
  }
  // The frame size is that of one frame in the texture and is independent of the drawn size: the
  // OK button's 162x90 frame is drawn at 40.5x22.5 when s is 0.75.
  FrontNode& sprite(std::string_view file, float x, float y, float w, float h, float frame_w, float frame_h,
                    std::int32_t z, Act act, std::string label = {}) {
    FrontNode& n = add(NodeKind::SpriteButton, x, y, w, h, z);
    n.folder = "Interface";
    n.file = file;
    n.frame_px_w = frame_w;
    n.frame_px_h = frame_h;
    n.act = act;
    n.text = std::move(label);
    n.colour = kWhite;
    n.centred = true;
    return n;
  }
  FrontNode& field(const FrontState& state, FieldKind kind, float x, float y, float w, float h, std::int32_t z, bool caret) {
    FrontNode& n = add(NodeKind::Field, x, y, w, h, z);
    n.field = kind;
    // The field's number travels as the act's payload, so a click tells which field to focus;
    // field_kind_from turns it back.
    n.act = Act{ActTag::FocusField, static_cast<std::uint8_t>(kind)};
    n.text = field_shown(state, kind, caret);
    n.colour = kFieldText;
    return n;
  }

  static std::string field_shown(const FrontState& state, FieldKind kind, bool caret);
};

// The caret is added after masking and tail cutting, so it stays visible on a long entry: an
// e-mail of 40 characters shows its last 24 and then "_".
std::string Builder::field_shown(const FrontState& state, FieldKind kind, bool caret) {
  std::string shown = field_display_text(state, kind);
  if (caret) shown += '_';
  return shown;
}

std::string tr_text(std::string_view key) { return std::string(i18n::tr(key)); }

// The player's pick wins; until there is one, the group follows from the world offset. The result
// is used as an index into kServerGroups, so chosen_group has to be below its size.
std::uint8_t effective_group(const FrontState& state, std::uint16_t world_offset) {
  return state.chosen_group.value_or(offset_group(world_offset));
}

// Shows one of three states, tested in this order: the box, the Refresh button for a server that
// is down, the server list. An open box therefore hides the other two, whatever server_down says.
void draw_front_screen(Builder& b, const FrontState& state, const FrontLayoutInput& in) {
  const BoxGeometry box = box_geometry(in.small_screen);
  const float s = box.s;
  const float t = in.small_screen ? 1.5f : 1.0f;
  const float bx = box.x, by = box.y;
  // The box starts 300 units below its resting place and rises as box_progress nears 1. Every part
  // of the box needs this same slide, or it would stay put while the rest moves.
  const Slide box_slide{300.0f, SlideWith::LoginBox};

  if (state.box_shown) {
    b.picture("Interface", "login_back.OZT", bx, by, box.w, box.h, 20).slide = box_slide;
    std::string title = state.account_form ? tr_text("login.new_account")
                                           : std::string(kServerGroups[offset_group(in.world_offset)].name);
    b.text(std::move(title), bx + 60 * s, by + 80 * s, 260 * s, 12 * s, kWhite, 21, true).slide = box_slide;

    struct Row {
      std::string_view key;
      FieldKind kind;
    };
    std::vector<Row> rows;
    // Two rows sit at 106 and 131. Three rows start higher, at 94, 119 and 144, so that the last
    // one, 23 high, ends at 167 and clears the buttons at 178.
    float y0 = 106.0f;
    if (!state.account_form) {
      rows = {{"login.account", FieldKind::Account}, {"login.password", FieldKind::Password}};
    } else if (!state.account_form_step2) {
      rows = {{"login.account", FieldKind::Account}, {"login.password", FieldKind::Password}, {"login.repeat", FieldKind::Repeat}};
      y0 = 94.0f;
    } else {
      rows = {{"login.email", FieldKind::Email}, {"login.first_name", FieldKind::FirstName}, {"login.first_class", FieldKind::FirstClass}};
      y0 = 94.0f;
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
      float y = y0 + 25.0f * static_cast<float>(i);
      b.picture("Interface", "login_me.OZT", bx + 109 * s, by + y * s, 156 * s, 23 * s, 21).slide = box_slide;
      b.text(tr_text(rows[i].key), bx + 30 * s, by + (y + 6) * s, 70 * s, 12 * s, kWhite, 21, true).slide = box_slide;
      b.field(state, rows[i].kind, bx + 113 * s, by + (y + 4) * s, 148 * s, 14 * s, 21, state.focus == rows[i].kind).slide =
          box_slide;
    }
    Act ok = state.account_form ? Act{ActTag::SubmitAccount} : Act{ActTag::Connect};
    b.sprite("message_ok_b_all.OZT", bx + 150 * s, by + 178 * s, 54 * s, 30 * s, 162, 90, 21, ok).slide = box_slide;
    b.sprite("loding_cancel_b_all.OZT", bx + 211 * s, by + 178 * s, 54 * s, 30 * s, 162, 90, 21, Act{ActTag::Cancel}).slide =
        box_slide;
  } else if (state.server_down) {
    // The centre is kept from rising above 240: a scale of 0.75 gives 228 and so 240, a scale of
    // 1.5 gives 249. The button is 29·s high, and taking off half of that centres it.
    float centre = std::max(207 + 28 * s, 240.0f);
    b.sprite("newui_btn_empty.OZT", 320 - 54 * s, centre - 14.5f * s, 108 * s, 29 * s, 324, 87, 21, Act{ActTag::Refresh},
             tr_text("login.refresh"));
  } else {
    float top = std::max(207 + 28 * s, 240.0f) - 28 * s;
    std::uint8_t group = effective_group(state, in.world_offset);
    b.sprite("server_b2_all.OZT", bx + 136 * s, top + 15 * s, 193 * s, 26 * s, 579, 78, 21, Act{ActTag::JoinServer, group},
             std::string(kServerGroups[group].name));
    b.picture("Interface", "server_b2_loding.OZJ", bx + 152 * s, top + 34 * s, 16 * s, 4 * s, 21);
    for (std::uint8_t i = 0; i < kServerGroups.size(); ++i) {
      FrontNode& button = b.sprite("cha_bt.OZT", bx, top + 30 * s * i, 108 * s, 26 * s, 324, 78, 21, Act{ActTag::PickGroup, i},
                                   std::string(kServerGroups[i].label));
      // Row 3 is the fourth frame, from texture pixel 234 down. A fixed row keeps the chosen
      // group's button on it even when hovered or pressed.
      if (i == group) button.fixed_row = 3;
    }
  }

  // The first match wins. With the box closed, server_back outranks both waits, and account_retry
  // outranks redial_at, so the line stays empty during an account retry even when a redial time is
  // set.
  std::string status;
  if (state.box_shown) status = state.status;
  else if (state.server_back) status = tr_text("login.server_is_back_online_click");
  else if (state.account_retry) status.clear();  // the wait for the account's last game says nothing here
  else if (state.redial_at > 0.0) status = tr_text("login.connecting");
  else status = state.status;
  if (!status.empty()) {
    FrontNode& line = b.text(std::move(status), 120, 444, 400, 12, kGold, 21, true);
    if (state.box_shown) line.slide = box_slide;
  }

  if (state.box_shown && !state.account_form) {
    // Only the chosen branch runs, so a single node is added, and both forms share the colour set
    // below.
    FrontNode& corner = in.register_switch
        ? b.sprite("newui_btn_empty.OZT", 12 + 36 * t, 6, 108 * t, 29 * t, 324, 87, 21, Act{ActTag::CreateAccount},
                   tr_text("login.create_account"))
        : b.sprite("newui_btn_empty.OZT", 12 + 36 * t, 6, 170 * t, 29 * t, 324, 87, 21, Act{ActTag::PreRegister},
                   "Pre-register: " + in.signup_domain);
    corner.colour = kGold;
  }

  b.text(i18n::fill_placeholders(i18n::tr("login.tarnvale_a"), {{"a", in.version_text}}), 170, 469, 300, 8, kGrey, 21, true);
}

void draw_dialog(Builder& b, const FrontState& state, const FrontLayoutInput& in) {
  struct Button {
    std::string label;
    Act act;
  };
  std::string text, red_tail;
  std::optional<FieldKind> field;
  std::vector<Button> buttons;
  // This is null when no character is selected; the dialog texts then carry an empty name.
  const net::CharacterEntry* character = selected_character(state);
  std::string name = character ? character->name : std::string();
  const Button ok{"OK", Act{ActTag::ConfirmDelete}};
  const Button cancel{tr_text("login.cancel"), Act{ActTag::CloseDialog}};

  // The menu is tested first, so it hides a delete step that is open at the same time.
  if (state.menu_open) {
    buttons = {{tr_text(in.phone ? "login.back_to_servers" : "login.select_server"), Act{ActTag::BackToServers}},
               {tr_text("login.exit_game"), Act{ActTag::ExitGame}},
               {tr_text("login.cancel"), Act{ActTag::ToggleMenu}}};
  } else if (std::holds_alternative<DeleteConfirm>(state.delete_step)) {
    text = i18n::fill_placeholders(i18n::tr("login.would_you_like_to_delete"), {{"name", name}});
    buttons = {ok, cancel};
  } else if (std::holds_alternative<DeletePassword>(state.delete_step)) {
    text = tr_text("login.enter_your_password");
    field = FieldKind::DeletePassword;
    buttons = {ok, cancel};
  } else if (std::holds_alternative<DeletePhrase>(state.delete_step)) {
    text = tr_text("login.to_delete_type");
    // For a character called Rook the tail reads "delete Rook" with the quotes. They only frame
    // the phrase, since the DeletePhrase field accepts no quote character.
    red_tail = "\"delete " + name + "\"";
    field = FieldKind::DeletePhrase;
    buttons = {ok, cancel};
  } else if (const auto* message = std::get_if<DeleteMessage>(&state.delete_step)) {
    text = message->text;
    buttons = {{"OK", Act{ActTag::CloseDialog}}};
  }

  float k = 1.0f;
  float cy = 223.5f;
  if (in.small_screen && state.menu_open && in.canvas_scale > 0.0f) {
    float u = in.canvas_scale;
    // Buttons are 30 units apart, so 30·u is their spacing in logical pixels. k raises it to 44,
    // but no further than lets the 147-unit frame fit the height, and never shrinks the menu. With
    // u = 0.8 and a height of 384, the limits are 44/24 = 1.83 and 384/117.6 = 3.27, so k is 1.83.
    k = std::max(1.0f, std::min(44.0f / (30.0f * u), in.logical_height / (147.0f * u)));
    cy = (in.logical_height / 2.0f - in.top_inset) / u;
  }
  // Marks where the dialog's nodes begin, so the scaling at the end leaves the overlay drawn
  // before it alone.
  std::size_t first = b.nodes.size();
  b.picture("Interface", "newui_msgbox_back.OZJ", 205, 152, 222, 152, 22);
  b.picture("Interface", "newui_msgbox_top.OZT", 205, 150, 230, 67, 23);
  b.picture("Interface", "newui_msgbox_middle.OZT", 205, 217, 230, 15, 23);
  b.picture("Interface", "newui_msgbox_middle.OZT", 205, 232, 230, 15, 23);
  b.picture("Interface", "newui_msgbox_bottom.OZT", 205, 247, 230, 50, 23);
  if (!text.empty() || !red_tail.empty()) {
    FrontNode& line = b.text(text, 215, 180, 210, 12, kWhite, 24, true);
    line.red_tail = red_tail;
  }
  if (field) b.field(state, *field, 235, 208, 170, 14, 25, true);
  // A field moves the buttons down one slot: the first lies at 233 instead of 203, clear of the
  // field at 208 to 222. The menu's three buttons end at 292, inside the frame, which ends at 297.
  float r = field ? 2.0f : 1.0f;
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    b.sprite("newui_btn_empty.OZT", 266, 173 + 30 * (static_cast<float>(i) + r), 108, 29, 324, 87, 24, buttons[i].act,
             buttons[i].label);
  }
  // Both values keep their exact starting numbers unless the menu case above changed them, so
  // comparing floats directly works here. The nodes grow around (320, 223.5), the middle of the
  // frame, which then lands at height cy.
  if (k != 1.0f || cy != 223.5f) {
    for (std::size_t i = first; i < b.nodes.size(); ++i) {
      FrontNode& n = b.nodes[i];
      n.x = 320.0f + (n.x - 320.0f) * k;
      n.y = cy + (n.y - 223.5f) * k;
      n.w *= k;
      n.h *= k;
      n.scale = k;
    }
  }
}

void draw_select_overlay(Builder& b, const FrontState& state, const FrontLayoutInput& in) {
  auto frame = [&](std::string_view file, float x, float y, float w, float h, bool mirrored) {
    b.picture("Logo", file, x, y, w, h, 20).mirrored = mirrored;
  };
  frame("Interface02.ozt", 0, 0, 106, 256, true);
  frame("Interface02.ozt", 534, 0, 106, 256, false);
  frame("Interface03.ozt", 0, 256, 106, 222, true);
  frame("Interface03.ozt", 534, 256, 106, 222, false);
  frame("Interface01.ozt", 0, 0, 192, 37, true);
  frame("Interface01.ozt", 448, 0, 192, 37, false);
  frame("Interface04.ozt", 192, 0, 256, 71, false);

  b.text(tr_text("login.page_1"), 300, 427, 60, 8, kGold, 20, true);

  // The arrow appears only when the characters do not all fit on the stage, and not while the
  // create window is open.
  if (in.arrow_available && !state.create_window && state.characters.size() > kStageSlots) {
    FrontNode& next = b.add(NodeKind::Picture, 565, 264, 20, 34, 22);
    next.arrow = true;
    next.act = Act{ActTag::Page, 1};
  }

  if (state.create_window) {
    // The negative distance brings the window down from 300 units above its place.
    const Slide down{-300.0f, SlideWith::CreateWindow};
    // At z 18 the veil lies under the window's own parts, and without a slide it covers the whole
    // canvas while the window is still moving.
    FrontNode& veil = b.add(NodeKind::Veil, 0, 0, 640, 480, 18);
    veil.colour = Rgba{0, 0, 0, 128};
    b.picture("Logo", "New_Character01.OZT", 200, 41, 240, 256, 19).slide = down;
    b.picture("Logo", "New_Character02.OZT", 200, 297, 240, 35, 19).slide = down;
    b.field(state, FieldKind::NewName, 282.5f, 241, 75, 12, 22, true).slide = down;
    b.text(std::string(class_name(state.new_class)), 282.5f, 274.5f, 75, 8, kWhite, 22, true).slide = down;
    // These two texts are compared word for word and held back, because they are not errors and
    // this line is red. Changing either text where it is set means changing it here too.
    if (!state.status.empty() && state.status != "Creating..." && state.status != "Create your first character.") {
      b.text(state.status, 200, 336, 240, 12, kRed, 22, true).slide = down;
    }
    std::vector<std::uint8_t> classes = offered_classes(state.class_unlocks);
    auto at = std::find(classes.begin(), classes.end(), state.new_class);
    auto arrow = [&](std::string_view file, float x, std::uint8_t class_byte) {
      FrontNode& n = b.picture("Logo", file, x, 268, 19, 20, 22);
      n.act = Act{ActTag::PickClass, class_byte};
      n.slide = down;
    };
    // Each arrow carries the neighbouring class itself, not a direction. With three classes on
    // offer and the second chosen, the left arrow picks the first and the right one the third; at
    // either end the arrow pointing outwards is left out.
    if (at != classes.end()) {
      std::size_t p = static_cast<std::size_t>(at - classes.begin());
      if (p > 0) arrow("New_Character001.OZJ", 261.5f, classes[p - 1]);
      if (p + 1 < classes.size()) arrow("New_Character002.OZJ", 358.5f, classes[p + 1]);
    } else if (classes.size() > 1) {
      arrow("New_Character002.OZJ", 358.5f, classes[1]);
    }
    FrontNode& no = b.picture("Logo", "New_Character_Cancel.OZJ", 258.5f, 294.5f, 58, 23, 22);
    no.act = Act{ActTag::Cancel};
    no.slide = down;
    FrontNode& yes = b.picture("Logo", "New_Character_Ok.OZJ", 322.5f, 294.5f, 58, 23, 22);
    yes.act = Act{ActTag::CreateCharacter};
    yes.slide = down;
  } else if (state.characters.size() < kStageSlots) {
    b.picture("Logo", "New_Character201.OZT", 234, 30, 172, 148, 19);
    b.picture("Logo", "New_Character202.OZJ", 264, 137, 112, 23, 22).act = Act{ActTag::NewCharacter};
  }

  // The plates stay while plate_time is above 0, so they can slide away after the pick has ended.
  // Their buttons need the pick itself, so nothing can be clicked during that slide.
  if (state.character_picked || state.plate_time > 0.0f) {
    const Slide plates{70.0f, SlideWith::Plates};
    b.picture("Logo", "Delete01.OZT", 0, 128, 179, 61, 20).slide = plates;
    b.picture("Logo", "Ok01.OZT", 461, 128, 179, 61, 20).slide = plates;
    if (state.character_picked) {
      FrontNode& remove = b.picture("Logo", "Delete02.OZJ", 103, 142.5f, 60, 18, 22);
      remove.act = Act{ActTag::DeleteCharacter};
      remove.slide = plates;
      FrontNode& enter = b.picture("Logo", "Ok02.OZJ", 477, 142.5f, 60, 18, 22);
      enter.act = Act{ActTag::Enter};
      enter.slide = plates;
    }
  }

  if (state.menu_open || delete_dialog_open(state.delete_step)) draw_dialog(b, state, in);
}

}  // namespace

BoxGeometry box_geometry(bool small_screen) {
  BoxGeometry g;
  g.s = small_screen ? 1.5f : 0.75f;
  g.w = 329.0f * g.s;
  g.h = 245.0f * g.s;
  g.x = 320.0f - g.w / 2.0f;
  g.y = std::min(304.0f - g.h / 2.0f, 452.0f - 257.0f * g.s);
  return g;
}

std::vector<FrontNode> front_layout(const FrontState& state, const FrontLayoutInput& in) {
  Builder b;
  if (in.screen == screen::Screen::Front) draw_front_screen(b, state, in);
  else if (in.screen == screen::Screen::Select) draw_select_overlay(b, state, in);
  // A member of a local object is not moved on return by itself, so without std::move the whole
  // list would be copied. For any other screen the list is empty.
  return std::move(b.nodes);
}

}  // namespace orv::login
