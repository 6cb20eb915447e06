/*
 * Holds the window's lines in one queue per channel group and gives them a single arrival order
 * through rising sequence numbers. Adding a line or dropping a group's oldest patches that order
 * in place, while a purge or a copy marks it for a full merge, which order() does at the next
 * read. Because the order holds pointers into the queues, every removal must either blank its
 * pointer or clear merged_.
 */
#include "chatwin/chat_win.hpp"

#include "shell/text.hpp"
#include "ui/painter.hpp"

#include <algorithm>

namespace orv::chatwin {
namespace {

const std::array<engine::Color, kChannelCount> kChannelColours = {
    engine::Color::srgb_u8(205, 220, 239), engine::Color::srgb_u8(0, 200, 255),  engine::Color::srgb_u8(0, 255, 150),
    engine::Color::srgb_u8(255, 150, 255), engine::Color::srgb_u8(255, 210, 90), engine::Color::srgb_u8(255, 140, 90),
    engine::Color::srgb_u8(200, 160, 255), engine::Color::srgb_u8(250, 200, 50), engine::Color::srgb_u8(100, 150, 255),
    engine::Color::srgb_u8(255, 200, 50)};

}  // namespace

std::string_view channel_name(std::uint32_t channel) { return chat::channel_name(channel); }

engine::Color channel_colour(std::uint32_t channel) { return kChannelColours[channel < kChannelCount ? channel : 0]; }

engine::Color several_channels_colour() { return engine::Color::srgb_u8(230, 220, 200); }

std::vector<ChatView> default_chat_tabs() {
  std::vector<ChatView> views;
  ChatView all;
  all.label = "All";
  for (std::uint8_t c = 0; c < kChannelCount; ++c) all.channels.push_back(c);
  views.push_back(std::move(all));
  // Channel 9 has no view of its own here, so whispers show under "All".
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

std::uint32_t WindowLines::peer_count(std::string_view peer) const {
  const auto it = peers_.find(shell::ascii_lower(peer));
  return it == peers_.end() ? 0 : it->second;
}

void WindowLines::push_back(chat::ChatLine line) {
  // The last slot gathers numbers outside the channel range; forget() must pick the same slot or
  // the counts drift.
  ++counts_[line.channel < kChannelCount ? line.channel : kChannelCount];
  if (line.channel == kWhisper) ++peers_[shell::ascii_lower(line.peer)];
  ++total_;
  auto& bucket = buckets_[line_bucket(line.channel)];
  // The record is made before the line is moved into the entry, as the move would leave nothing to
  // read.
  std::string record = history_record(line);
  bucket.push_back(Entry{next_seq_++, std::move(line), std::move(record)});
  // The new line is the newest: a merged order only grows at its end (a deque's push_back leaves
  // the other elements where they are).
  if (merged_) order_.push_back({bucket.back().seq, &bucket.back()});
}

// Reads the line, so it must run before the line is destroyed. A partner whose count reaches zero
// leaves the map.
void WindowLines::forget(const chat::ChatLine& line) {
  --counts_[line.channel < kChannelCount ? line.channel : kChannelCount];
  if (line.channel == kWhisper)
    if (auto it = peers_.find(shell::ascii_lower(line.peer)); it != peers_.end() && --it->second == 0) peers_.erase(it);
  --total_;
}

// next_seq_ keeps running, and an empty order is already a correct merge of empty queues.
void WindowLines::clear() {
  for (auto& b : buckets_) b.clear();
  counts_ = {};
  peers_.clear();
  total_ = 0;
  order_.clear();
  holes_ = 0;
  merged_ = true;
}

bool WindowLines::drop_oldest_of_bucket(std::size_t bucket) {
  auto& b = buckets_[bucket];
  if (b.empty()) return false;
  if (merged_) {
    // Blanked places keep their sequence number, so the order stays sorted and the binary search
    // still works.
    const std::uint64_t seq = b.front().seq;
    const auto it = std::lower_bound(order_.begin(), order_.end(), seq, [](const Ordered& o, std::uint64_t s) { return o.seq < s; });
    if (it != order_.end() && it->seq == seq && it->entry) {
      it->entry = nullptr;
      ++holes_;
    } else {
      merged_ = false;
    }
  }
  forget(b.front().line);
  b.pop_front();
  return true;
}

const std::vector<WindowLines::Ordered>& WindowLines::order() const {
  if (merged_) {
    // Holes are closed together: a hundred drops between two reads cost one pass.
    if (holes_ > 0) {
      std::erase_if(order_, [](const Ordered& o) { return o.entry == nullptr; });
      holes_ = 0;
    }
    return order_;
  }
  order_.clear();
  order_.reserve(total_);
  // One cursor per queue; each step takes the smallest number waiting. Queues holding 0, 3 and 1,
  // 2 give 0, 1, 2, 3. The loop relies on total_ matching the queues, otherwise best would stay
  // out of range.
  std::array<std::size_t, kBucketCount> at{};
  for (std::size_t n = 0; n < total_; ++n) {
    std::size_t best = kBucketCount;
    for (std::size_t b = 0; b < kBucketCount; ++b)
      if (at[b] < buckets_[b].size() && (best == kBucketCount || buckets_[b][at[b]].seq < buckets_[best][at[best]].seq)) best = b;
    const Entry& e = buckets_[best][at[best]++];
    order_.push_back({e.seq, &e});
  }
  holes_ = 0;
  merged_ = true;
  return order_;
}

}  // namespace orv::chatwin
