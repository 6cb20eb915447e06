#pragma once
// The chat rooms of the friends module as the chat-room windows read them, and the click areas
// of their lists. The friends module's connection, friend list and letters join here.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv::friends {

struct RoomMember {
  std::string name;
};

struct RoomMessage {
  std::string text;
  bool flag = false;
};

struct ChatRoom {
  std::optional<std::size_t> selection;  // the chosen invite-list row (a friend's index)
  std::string room_name;
  std::string own_name;
  std::vector<RoomMember> members;
  std::vector<RoomMessage> messages;
  std::string_view pane;  // "chat_room0" .. "chat_room7"
};

// One friend of the friend list: online while the status byte is below 252.
struct Friend {
  std::string name;
  std::uint8_t status = 255;
  bool online() const { return status < 252; }
  friend bool operator==(const Friend&, const Friend&) = default;
};

// At most eight rooms, in the panes "chat_room0" to "chat_room7"; the friend list in its order.
struct Messenger {
  std::vector<ChatRoom> rooms;
  std::vector<Friend> friend_list;
};

// A 32-byte click record: kind byte first. Kind 26 is a row of a room's invite list, holding the
// friend's index (u32, little-endian, bytes 1..4) and the room's pane name (bytes 5.., cut).
inline constexpr std::uint8_t kInviteRowClick = 26;
using ClickRecord = std::array<std::uint8_t, 32>;

inline ClickRecord invite_row_click(std::size_t friend_index, std::string_view room_pane) {
  ClickRecord r{};
  r[0] = kInviteRowClick;
  const auto index = static_cast<std::uint32_t>(friend_index);
  for (int i = 0; i < 4; ++i) r[1 + i] = static_cast<std::uint8_t>(index >> (8 * i));
  std::memcpy(r.data() + 5, room_pane.data(), std::min<std::size_t>(room_pane.size(), r.size() - 5));
  return r;
}

// The component on a click area.
struct FriendsClick {
  ClickRecord record{};
};

}  // namespace orv::friends
