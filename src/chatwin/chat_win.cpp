#include "chatwin/chat_win.hpp"

#include "ui/painter.hpp"

namespace orv::chatwin {
namespace {

constexpr std::array<engine::Color, kChannelCount> kChannelColours = {
    ui::rgb255(205, 220, 239), ui::rgb255(0, 200, 255),   ui::rgb255(0, 255, 150),  ui::rgb255(255, 150, 255),
    ui::rgb255(255, 210, 90),  ui::rgb255(255, 140, 90),  ui::rgb255(200, 160, 255), ui::rgb255(250, 200, 50),
    ui::rgb255(100, 150, 255), ui::rgb255(255, 200, 50)};

}  // namespace

std::string_view channel_name(std::uint32_t channel) { return chat::channel_name(channel); }

engine::Color channel_colour(std::uint32_t channel) { return kChannelColours[channel < kChannelCount ? channel : 0]; }

engine::Color several_channels_colour() { return ui::rgb255(230, 220, 200); }

std::vector<ChatView> default_chat_tabs() {
  std::vector<ChatView> views;
  ChatView all;
  all.label = "All";
  for (std::uint8_t c = 0; c < kChannelCount; ++c) all.channels.push_back(c);
  views.push_back(std::move(all));
  for (std::uint8_t c : {0, 7, 1, 2, 8, 3, 4, 5, 6}) {
    ChatView v;
    v.channels = {c};
    v.label = std::string(channel_name(c));
    views.push_back(std::move(v));
  }
  return views;
}

std::size_t line_bucket(std::uint32_t channel) {
  switch (channel) {
    case 1: return 1;
    case 2: return 2;
    case 3:
    case 4:
    case 5:
    case 6: return 3;
    case 7: return 4;
    case 8: return 5;
    case 9: return 6;
    default: return 0;
  }
}

std::size_t WindowLines::bucket_count(std::size_t bucket) const {
  switch (bucket) {
    case 0: return counts_[0] + counts_[kChannelCount];
    case 3: return counts_[3] + counts_[4] + counts_[5] + counts_[6];
    default: return counts_[bucket <= 2 ? bucket : bucket + 3];
  }
}

void WindowLines::push_back(chat::ChatLine line) {
  ++counts_[line.channel < kChannelCount ? line.channel : kChannelCount];
  lines_.push_back(std::move(line));
}

void WindowLines::clear() {
  lines_.clear();
  counts_ = {};
}

bool WindowLines::drop_oldest_of_bucket(std::size_t bucket) {
  for (auto it = lines_.begin(); it != lines_.end(); ++it) {
    if (line_bucket(it->channel) != bucket) continue;
    --counts_[it->channel < kChannelCount ? it->channel : kChannelCount];
    lines_.erase(it);
    return true;
  }
  return false;
}

}  // namespace orv::chatwin
