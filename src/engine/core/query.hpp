#pragma once
// Queries walk the smallest column among the required terms and look the other terms up by the
// entity's index. While a query lives, structural changes to its columns are refused.
#include "engine/core/storage.hpp"

#include <array>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

namespace detail {

template <class Q>
struct Term {
  using Component = std::remove_const_t<Q>;
  static constexpr bool optional = false;
  static constexpr bool writes = !std::is_const_v<Q>;
  using Ref = Q&;
};
template <class Q>
struct Term<Maybe<Q>> {
  using Component = std::remove_const_t<Q>;
  static constexpr bool optional = true;
  static constexpr bool writes = !std::is_const_v<Q>;
  using Ref = Q*;
};

// Raw pointers into a column, taken once per query: nothing may resize the column while the
// query lives, so they stay valid and the hot loop avoids reloading vector internals.
template <class T>
struct ColumnView {
  T* data = nullptr;
  const Tick* added = nullptr;
  Tick* changed = nullptr;
  const std::uint32_t* const* pages = nullptr;
  std::uint32_t page_count = 0;
  const Entity* entities = nullptr;
  std::size_t size = 0;

  explicit ColumnView(Column* c = nullptr) {
    if (!c) return;
    data = c->values<T>();
    entities = c->entities;
    size = c->count;
    added = c->added;
    changed = c->changed;
    pages = c->pages;
    page_count = c->page_count;
  }
  std::uint32_t find(std::uint32_t index) const {
    std::uint32_t page = index >> Column::kPageBits;
    if (page >= page_count) return kNoSlot;
    const std::uint32_t* p = pages[page];
    if (!p) return kNoSlot;
    return p[index & (Column::kPageSize - 1)] - 1;
  }
  // The slot of entity e, trying first the slot the driving column has it at: components spawned
  // together sit at the same slot in every column, and one compare beats the page lookup.
  std::uint32_t find_near(std::size_t guess, Entity e) const {
    if (guess < size && entities[guess] == e) return static_cast<std::uint32_t>(guess);
    return find(e.index);
  }
};

enum class FilterKind { with, without, added, changed };
template <class F> struct Filter;
template <class T> struct Filter<With<T>> { using Component = T; static constexpr FilterKind kind = FilterKind::with; };
template <class T> struct Filter<Without<T>> { using Component = T; static constexpr FilterKind kind = FilterKind::without; };
template <class T> struct Filter<Added<T>> { using Component = T; static constexpr FilterKind kind = FilterKind::added; };
template <class T> struct Filter<Changed<T>> { using Component = T; static constexpr FilterKind kind = FilterKind::changed; };

// The parts of a query that do not depend on its terms, compiled once rather than per query.
struct QueryDriver {
  std::vector<Entity> all_;
  const Entity* driver_ = nullptr;  // the entities walked: the smallest required column's
  std::size_t driver_size_ = 0;
  int driver_term_ = -1;
  bool empty_ = false;

  // Offers a required column (null when the world has none, so nothing can match) to be walked.
  void consider(const Column* col, int term) {
    if (!col) {
      driver_size_ = 0;
      driver_ = nullptr;
      empty_ = true;
      return;
    }
    if (empty_) return;
    if (!driver_ || col->count < driver_size_) {
      driver_ = col->entities;
      driver_size_ = col->count;
      driver_term_ = term;
    }
  }
  static void lock(Column* const* cols, std::size_t n, int delta) {
    for (std::size_t i = 0; i < n; ++i) {
      if (cols[i]) cols[i]->lock(delta);
    }
  }
};

}  // namespace detail

template <class... Q, class... F>
class Query<std::tuple<Q...>, std::tuple<F...>> : detail::QueryDriver {
  static constexpr std::size_t N = sizeof...(Q);
  static constexpr std::size_t NF = sizeof...(F);
  using Slots = std::array<std::uint32_t, N == 0 ? 1 : N>;

 public:
  using Item = std::tuple<Entity, typename detail::Term<Q>::Ref...>;

  // cols and fcols: the columns of the terms and of the filters, in order (null when absent).
  Query(World& world, std::array<Column*, N> cols, std::array<Column*, NF> fcols,
        std::vector<Entity> (*all)(const World&), Tick last_run, Tick tick)
      : cols_(cols), fcols_(fcols), last_run_(last_run), tick_(tick) {
    lock(+1);
    choose_driver(world, all);
    [&]<std::size_t... K>(std::index_sequence<K...>) {
      views_ = Views{detail::ColumnView<typename detail::Term<Q>::Component>(cols_[K])...};
    }(std::make_index_sequence<N>{});
    [&]<std::size_t... K>(std::index_sequence<K...>) {
      fviews_ = FViews{detail::ColumnView<typename detail::Filter<F>::Component>(fcols_[K])...};
    }(std::make_index_sequence<NF>{});
  }
  ~Query() { lock(-1); }
  Query(const Query&) = delete;
  Query& operator=(const Query&) = delete;
  Query(Query&&) = delete;
  Query& operator=(Query&&) = delete;

  struct Sentinel {};
  struct Iterator {
    Query* q;
    std::size_t i;
    Slots slots;
    void settle() {
      while (i < q->driver_size_ && !q->match(i, slots)) ++i;
    }
    Item operator*() { return q->make(i, slots); }
    Iterator& operator++() {
      ++i;
      settle();
      return *this;
    }
    bool operator!=(Sentinel) const { return i < q->driver_size_; }
    bool operator==(Sentinel) const { return i >= q->driver_size_; }
  };

  Iterator begin() {
    Iterator it{this, 0, {}};
    it.settle();
    return it;
  }
  Sentinel end() { return {}; }
  bool empty() { return !(begin() != end()); }
  std::size_t count() {
    std::size_t n = 0;
    for (auto it = begin(); it != end(); ++it) ++n;
    return n;
  }

 private:
  void lock(int delta) {
    QueryDriver::lock(cols_.data(), N, delta);
    QueryDriver::lock(fcols_.data(), NF, delta);
  }

  void choose_driver(World& world, std::vector<Entity> (*all)(const World&)) {
    [&]<std::size_t... K>(std::index_sequence<K...>) {
      ((detail::Term<Q>::optional
            ? void()
            : consider(cols_[K], int(K))),
       ...);
    }(std::make_index_sequence<N>{});
    [&]<std::size_t... K>(std::index_sequence<K...>) {
      ((detail::Filter<F>::kind == detail::FilterKind::without
            ? void()
            : consider(fcols_[K], -1)),
       ...);
    }(std::make_index_sequence<NF>{});
    if (empty_) {
      driver_size_ = 0;
      return;
    }
    if (!driver_) {  // nothing required: every live entity
      all_ = all(world);
      driver_ = all_.data();
      driver_size_ = all_.size();
      driver_term_ = -1;
    }
  }

  template <std::size_t K>
  bool match_term(std::size_t i, Entity e, Slots& slots) const {
    using T = detail::Term<std::tuple_element_t<K, std::tuple<Q...>>>;
    const auto& view = std::get<K>(views_);
    std::uint32_t slot = int(K) == driver_term_ ? std::uint32_t(i) : view.find_near(i, e);
    slots[K] = slot;
    return T::optional || slot != kNoSlot;
  }

  template <std::size_t K>
  bool match_filter(std::size_t i, Entity e) const {
    using Fl = detail::Filter<std::tuple_element_t<K, std::tuple<F...>>>;
    const auto& view = std::get<K>(fviews_);
    std::uint32_t slot = view.find_near(i, e);
    if constexpr (Fl::kind == detail::FilterKind::with) return slot != kNoSlot;
    else if constexpr (Fl::kind == detail::FilterKind::without) return slot == kNoSlot;
    else if constexpr (Fl::kind == detail::FilterKind::added) return slot != kNoSlot && view.added[slot] > last_run_;
    else return slot != kNoSlot && view.changed[slot] > last_run_;
  }

  bool match(std::size_t i, Slots& slots) const {
    Entity e = driver_[i];
    bool terms = [&]<std::size_t... K>(std::index_sequence<K...>) {
      return (match_term<K>(i, e, slots) && ...);
    }(std::make_index_sequence<N>{});
    if (!terms) return false;
    return [&]<std::size_t... K>(std::index_sequence<K...>) {
      return (match_filter<K>(i, e) && ...);
    }(std::make_index_sequence<NF>{});
  }

  template <std::size_t K>
  typename detail::Term<std::tuple_element_t<K, std::tuple<Q...>>>::Ref ref(const Slots& slots) {
    using T = detail::Term<std::tuple_element_t<K, std::tuple<Q...>>>;
    const auto& view = std::get<K>(views_);
    std::uint32_t slot = slots[K];
    if constexpr (T::optional) {
      if (slot == kNoSlot) return nullptr;
      if constexpr (T::writes) view.changed[slot] = tick_;
      return &view.data[slot];
    } else {
      if constexpr (T::writes) view.changed[slot] = tick_;
      return view.data[slot];
    }
  }

  Item make(std::size_t i, const Slots& slots) {
    return [&]<std::size_t... K>(std::index_sequence<K...>) {
      return Item{driver_[i], ref<K>(slots)...};
    }(std::make_index_sequence<N>{});
  }

  using Views = std::tuple<detail::ColumnView<typename detail::Term<Q>::Component>...>;
  using FViews = std::tuple<detail::ColumnView<typename detail::Filter<F>::Component>...>;
  std::array<Column*, N> cols_;
  std::array<Column*, NF> fcols_;
  Views views_;
  FViews fviews_;
  Tick last_run_;
  Tick tick_;
};

}  // namespace engine
