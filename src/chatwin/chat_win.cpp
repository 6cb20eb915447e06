#include "chatwin/chat_win.hpp"

namespace orv::chatwin {

std::string_view channel_name(std::uint8_t channel) {
  return channel < kChannelCount ? kChannelNames[channel] : std::string_view();
}

std::vector<ChatView> default_views() {
  std::vector<ChatView> views;
  ChatView all;
  all.label = "All";
  for (std::uint8_t c = 0; c < kChannelCount; ++c) all.channels.push_back(c);
  views.push_back(std::move(all));
  for (std::uint8_t c : {0, 7, 1, 2, 8, 3, 4, 5, 6}) {
    ChatView v;
    v.channels = {c};
    v.label = std::string(kChannelNames[c]);
    views.push_back(std::move(v));
  }
  return views;
}

}  // namespace orv::chatwin
