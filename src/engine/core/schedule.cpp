/*
 * Collects systems and sets into schedules kept by label, turns their ordering requests into one
 * flat run order, and runs that order against a World. add_systems and configure_sets find or make
 * a Schedule and return a handle whose methods append to its nodes; the ones that affect order
 * also set dirty. Schedule::run rebuilds when dirty is set, then walks the sorted list and tests
 * conditions before each system. The sorted list and the handles hold raw pointers to nodes that
 * the schedule owns. The helpers at the top turn function addresses into readable names for logs
 * and errors.
 */
#include "engine/core/schedule.hpp"

#include "engine/log/log.hpp"

#include <cxxabi.h>
#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <queue>
#include <unordered_set>

namespace engine {

namespace {

// The program's own exported functions by address. dladdr scans every exported symbol of the
// object on each call, and the program exports all of its symbols (for these names): across the
// systems of a client start that was about a CPU-second. The table is made once the calls are
// many, so a test that names a few systems does not pay for sorting it.
struct ProgramSymbols {
  std::uintptr_t begin = 0, end = 0, bias = 0;  // the program's loaded segments
  std::vector<std::pair<std::uintptr_t, const char*>> by_address;  // sorted; names in the loaded .dynstr
};

int find_program_segments(dl_phdr_info* info, std::size_t, void* out) {
  auto& table = *static_cast<ProgramSymbols*>(out);
  // The first object is the program itself.
  std::uintptr_t lo = UINTPTR_MAX, hi = 0;
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& ph = info->dlpi_phdr[i];
    if (ph.p_type != PT_LOAD) continue;
    lo = std::min<std::uintptr_t>(lo, info->dlpi_addr + ph.p_vaddr);
    hi = std::max<std::uintptr_t>(hi, info->dlpi_addr + ph.p_vaddr + ph.p_memsz);
  }
  // With no PT_LOAD segment the table keeps begin == end, which the caller takes as failure.
  if (lo < hi) table = {lo, hi, info->dlpi_addr, {}};
  // A non-zero result ends dl_iterate_phdr, so no later object overwrites the table.
  return 1;
}

// The section headers come from the file; the symbols and their names are read where they are
// loaded. Empty when anything does not add up (dladdr answers then).
ProgramSymbols read_program_symbols() {
  ProgramSymbols table;
  dl_iterate_phdr(find_program_segments, &table);
  if (table.begin == table.end) return {};
  const int fd = ::open("/proc/self/exe", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {};
  ElfW(Ehdr) eh{};
  std::vector<ElfW(Shdr)> sections;
  if (::pread(fd, &eh, sizeof eh, 0) == static_cast<ssize_t>(sizeof eh) && std::memcmp(eh.e_ident, ELFMAG, SELFMAG) == 0 &&
      eh.e_shentsize == sizeof(ElfW(Shdr)) && eh.e_shnum > 0 && eh.e_shnum < 65280) {
    sections.resize(eh.e_shnum);
    const auto bytes = static_cast<ssize_t>(sections.size() * sizeof(ElfW(Shdr)));
    // A short read drops all sections, so the loop below finds nothing and the result is empty.
    if (::pread(fd, sections.data(), static_cast<std::size_t>(bytes), static_cast<off_t>(eh.e_shoff)) != bytes) sections.clear();
  }
  ::close(fd);
  // Only SHF_ALLOC sections are mapped at run time, and sh_addr needs the load bias added to
  // become a real address.
  const auto loaded = [&](const ElfW(Shdr)& s) {
    return (s.sh_flags & SHF_ALLOC) && s.sh_addr != 0 && table.bias + s.sh_addr >= table.begin &&
           s.sh_size <= table.end - (table.bias + s.sh_addr);
  };
  for (const ElfW(Shdr)& sym : sections) {
    if (sym.sh_type != SHT_DYNSYM || sym.sh_link >= sections.size() || !loaded(sym)) continue;
    const ElfW(Shdr)& str = sections[sym.sh_link];
    if (!loaded(str) || str.sh_size == 0) break;
    const auto* names = reinterpret_cast<const char*>(table.bias + str.sh_addr);
    // The closing NUL guarantees that a name starting anywhere inside the table also ends inside
    // it.
    if (names[str.sh_size - 1] != '\0') break;
    const auto* symbols = reinterpret_cast<const ElfW(Sym)*>(table.bias + sym.sh_addr);
    const std::size_t count = sym.sh_size / sizeof(ElfW(Sym));
    for (std::size_t i = 0; i < count; ++i) {
      const ElfW(Sym)& s = symbols[i];
      // Undefined entries are imports from other objects and have no address here.
      if (ELF64_ST_TYPE(s.st_info) != STT_FUNC || s.st_shndx == SHN_UNDEF || s.st_value == 0 || s.st_name >= str.sh_size)
        continue;
      table.by_address.push_back({table.bias + s.st_value, names + s.st_name});
    }
    // Sorting is what lets exported_name use a binary search. Aliases at one address end up side
    // by side, and the search returns the first of them.
    std::sort(table.by_address.begin(), table.by_address.end());
    return table;
  }
  return {};
}

// The exported name at exactly `fn`, or null.
const char* exported_name(const void* fn) {
  Dl_info info{};
  static std::atomic<int> calls{0};
  // fetch_add gives the count before this call, so the first 64 calls use dladdr and the 65th
  // builds the table. The static is initialised once even when threads race to it, so the counter
  // needs no stronger ordering.
  if (calls.fetch_add(1, std::memory_order_relaxed) >= 64) {
    static const ProgramSymbols program = read_program_symbols();
    const auto address = reinterpret_cast<std::uintptr_t>(fn);
    if (!program.by_address.empty() && address >= program.begin && address < program.end) {
      const auto it = std::lower_bound(program.by_address.begin(), program.by_address.end(), address,
                                       [](const auto& entry, std::uintptr_t a) { return entry.first < a; });
      // An address inside a function but past its start gives null, the same answer as the dladdr
      // path.
      return it != program.by_address.end() && it->first == address ? it->second : nullptr;
    }
  }
  // dladdr reports the nearest symbol at or below the address, so the exact match has to be
  // checked.
  if (dladdr(fn, &info) && info.dli_sname && info.dli_saddr == fn) return info.dli_sname;
  return nullptr;
}

}  // namespace

std::string system_name(const void* fn) {
  if (const char* symbol = fn ? exported_name(fn) : nullptr) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(symbol, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : symbol;
    // __cxa_demangle allocates its result with malloc; freeing null after a failure is allowed.
    std::free(demangled);
    // Drops the parameter list: "engine::tick(engine::World&)" becomes "engine::tick".
    if (auto paren = name.find('('); paren != std::string::npos) name.resize(paren);
    return name;
  }
  return fmt::format("system@{}", fn);
}

std::string schedule_name(const ScheduleLabel& label) {
  // Indexed by the value of ScheduleKind, so the entries must stay in the order of the enum.
  static constexpr const char* names[] = {"Main",   "PreStartup", "Startup",    "PostStartup", "First",
                                          "PreUpdate", "StateTransition", "RunFixedMainLoop", "FixedUpdate",
                                          "Update", "PostUpdate", "Last",      "Exiting",     "OnEnter", "OnExit", "Custom"};
  std::string name = names[static_cast<int>(label.kind)];
  // These kinds cover many schedules, so the number tells them apart: OnEnter of enum value 2
  // reads "OnEnter(2)".
  if (label.kind == ScheduleKind::OnEnter || label.kind == ScheduleKind::OnExit || label.kind == ScheduleKind::Custom) {
    name += fmt::format("({})", label.value);
  }
  return name;
}

Condition not_(Condition c) {
  std::string name = "not " + c.name;
  return Condition(std::move(name), [f = std::move(c.fn)](World& w) { return !f(w); });
}

// Each use of a condition gets its own SystemState, so change checks in one place don't consume
// what another has yet to see. The state sits behind a pointer and stays put when the vector
// holding the instance grows.
static ConditionInstance instantiate(const Condition& c) {
  auto state = std::make_unique<SystemState>();
  state->name = c.name;
  return ConditionInstance{c, std::move(state)};
}

// Finds the node by the set's type and value, or appends one. The reference lasts only until the
// next append to sets, so callers use it at once.
SetNode& Schedule::set_node(const SystemSet& set) {
  for (SetNode& node : sets) {
    if (node.set == set) return node;
  }
  sets.push_back(SetNode{set, {}, {}, {}});
  return sets.back();
}

std::optional<std::string> Schedule::build() {
  // Cleared even when a cycle is found, so run reports the error once and not on every frame.
  dirty = false;
  const std::size_t n = systems.size();
  std::vector<std::vector<std::size_t>> edges(n);  // from -> to (to runs after from)
  std::vector<int> indegree(n, 0);
  std::unordered_map<const SystemNode*, std::size_t> index_of;
  for (std::size_t i = 0; i < n; ++i) index_of[systems[i].get()] = i;

  auto in_set = [&](std::size_t i, const SystemSet& set) {
    const auto& sets_of = systems[i]->sets;
    return std::find(sets_of.begin(), sets_of.end(), set) != sets_of.end();
  };
  // Systems that match a target, leaving out the asking one so that a member ordered against its
  // own set doesn't wait for itself. A target that matches nothing adds no edge and gives no
  // error.
  auto targets = [&](const OrderTarget& t, std::size_t self) {
    std::vector<std::size_t> out;
    for (std::size_t j = 0; j < n; ++j) {
      if (j == self) continue;
      // A function registered twice matches both times. Systems made by named() have a null id, so
      // a function target doesn't find them.
      if (t.set ? in_set(j, *t.set) : systems[j]->system.id == t.fn) out.push_back(j);
    }
    return out;
  };
  // Duplicate edges do no harm: each adds one to indegree and is taken off again once.
  auto add_edge = [&](std::size_t from, std::size_t to) {
    edges[from].push_back(to);
    ++indegree[to];
  };
  auto add_order = [&](std::size_t i, const std::vector<OrderTarget>& before, const std::vector<OrderTarget>& after) {
    for (const OrderTarget& t : before) {
      for (std::size_t j : targets(t, i)) add_edge(i, j);
    }
    for (const OrderTarget& t : after) {
      for (std::size_t j : targets(t, i)) add_edge(j, i);
    }
  };

  for (std::size_t i = 0; i < n; ++i) {
    SystemNode& node = *systems[i];
    add_order(i, node.before, node.after);
    for (SystemNode* prev : node.after_nodes) {
      if (auto it = index_of.find(prev); it != index_of.end()) add_edge(it->second, i);
    }
    // An order on a set is spread over its members: if A with 2 systems comes after B with 3
    // others, that makes 6 edges. Two systems that are both in A and in B would wait for each
    // other.
    for (const SystemSet& set : node.sets) {
      for (const SetNode& set_node : sets) {
        if (set_node.set == set) add_order(i, set_node.before, set_node.after);
      }
    }
  }

  // Kahn's algorithm, always taking the earliest registered system that is free to run.
  std::priority_queue<std::pair<std::uint32_t, std::size_t>, std::vector<std::pair<std::uint32_t, std::size_t>>,
                      std::greater<>>
      ready;
  // The heap gives the smallest registration number first. With systems 0, 1 and 2 and 0 ordered
  // after 2, the result is 1, 2, 0.
  for (std::size_t i = 0; i < n; ++i) {
    if (indegree[i] == 0) ready.push({systems[i]->order, i});
  }
  sorted.clear();
  while (!ready.empty()) {
    std::size_t i = ready.top().second;
    ready.pop();
    sorted.push_back(systems[i].get());
    for (std::size_t j : edges[i]) {
      if (--indegree[j] == 0) ready.push({systems[j]->order, j});
    }
  }
  // A system on a cycle never reaches indegree 0, so a short result means there is one.
  if (sorted.size() == n) return std::nullopt;

  std::string names;
  for (std::size_t i = 0; i < n; ++i) {
    // What is left are the systems on a cycle and those waiting behind one.
    if (indegree[i] > 0) names += (names.empty() ? "" : ", ") + systems[i]->system.name;
  }
  sorted.clear();
  for (auto& s : systems) sorted.push_back(s.get());
  return fmt::format("the systems of {} are ordered in a cycle: {}", schedule_name(label), names);
}

void Schedule::run(World& world) {
  if (dirty) {
    // build has filled sorted even when it fails, so the run goes on after the log.
    if (auto error = build()) ORV_LOG(error, "engine::ecs", "engine: {}", *error);
  }
  std::vector<SystemNode*> order = sorted;  // systems added while running wait for the next run
  // One entry per set: -1 not tested yet, 0 skip, 1 run.
  std::vector<signed char> set_result(sets.size(), -1);
  for (SystemNode* node : order) {
    bool run = true;
    for (const SystemSet& set : node->sets) {
      for (std::size_t k = 0; run && k < sets.size(); ++k) {
        if (!(sets[k].set == set)) continue;
        // A set is tested when its first member is reached, and the answer holds for the rest of
        // this run even if a system changes what the condition looks at. After the first false the
        // set's other conditions are not evaluated.
        if (set_result[k] < 0) {
          bool ok = true;
          for (ConditionInstance& c : sets[k].conditions) ok = ok && world.run_condition_as(*c.state, c.condition.fn);
          set_result[k] = ok;
        }
        run = set_result[k] != 0;
      }
    }
    // The system's own conditions are tested only once its sets have passed, and stop at the first
    // false.
    for (std::size_t k = 0; run && k < node->conditions.size(); ++k) {
      run = world.run_condition_as(*node->conditions[k].state, node->conditions[k].condition.fn);
    }
    if (run) world.run_as(node->state, node->system.fn);
  }
}

// The map keeps its elements in place when it grows, so the Schedule pointers held by the handles
// stay valid.
Schedule& Schedules::get_or_create(const ScheduleLabel& label) {
  auto [it, inserted] = map.try_emplace(label);
  if (inserted) it->second.label = label;
  return it->second;
}

Schedule* Schedules::find(const ScheduleLabel& label) {
  auto it = map.find(label);
  return it == map.end() ? nullptr : &it->second;
}

// Builds every schedule, dirty or not, which also spares the next run the work. The errors come in
// the map's order, which is unspecified.
std::vector<std::string> Schedules::build_all() {
  std::vector<std::string> errors;
  for (auto& [label, schedule] : map) {
    if (auto error = schedule.build()) errors.push_back(*error);
  }
  return errors;
}

// Returns false when nothing was ever registered under the label; the lookup doesn't create a
// schedule.
bool World::run_schedule(const ScheduleLabel& label) {
  Schedule* schedule = schedules_->find(label);
  if (!schedule) return false;
  schedule->run(*this);
  return true;
}

SystemConfig& SystemConfig::chain() {
  // Links neighbours only: a, b, c gives a before b and b before c. Unrelated systems may still
  // run in between.
  for (std::size_t i = 1; i < nodes_.size(); ++i) nodes_[i]->after_nodes.push_back(nodes_[i - 1]);
  schedule_->dirty = true;
  return *this;
}

SystemConfig& SystemConfig::after(OrderTarget t) {
  for (SystemNode* node : nodes_) node->after.push_back(t);
  schedule_->dirty = true;
  return *this;
}

SystemConfig& SystemConfig::before(OrderTarget t) {
  for (SystemNode* node : nodes_) node->before.push_back(t);
  schedule_->dirty = true;
  return *this;
}

SystemConfig& SystemConfig::in_set(SystemSet set) {
  // Gives the set a node here even if configure_sets was not called for it.
  schedule_->set_node(set);
  for (SystemNode* node : nodes_) node->sets.push_back(set);
  schedule_->dirty = true;
  return *this;
}

// Conditions from repeated calls add up and must all hold. They don't affect order, so dirty stays
// as it is.
SystemConfig& SystemConfig::run_if(Condition c) {
  for (SystemNode* node : nodes_) node->conditions.push_back(instantiate(c));
  return *this;
}

SetConfig& SetConfig::chain() {
  // The link goes through the members, so an empty set in the middle orders nothing: with A, B, C
  // and no system in B, A and C stay unordered.
  for (std::size_t i = 1; i < sets_.size(); ++i) schedule_->set_node(sets_[i]).after.push_back(OrderTarget(sets_[i - 1]));
  schedule_->dirty = true;
  return *this;
}

SetConfig& SetConfig::after(OrderTarget t) {
  for (const SystemSet& s : sets_) schedule_->set_node(s).after.push_back(t);
  schedule_->dirty = true;
  return *this;
}

SetConfig& SetConfig::before(OrderTarget t) {
  for (const SystemSet& s : sets_) schedule_->set_node(s).before.push_back(t);
  schedule_->dirty = true;
  return *this;
}

SetConfig& SetConfig::run_if(Condition c) {
  // One instance per set, shared by its members, where SystemConfig::run_if makes one per system.
  for (const SystemSet& s : sets_) schedule_->set_node(s).conditions.push_back(instantiate(c));
  return *this;
}

SystemConfig add_systems(World& world, const ScheduleLabel& label, std::initializer_list<SystemFn> systems) {
  Schedule& schedule = world.schedules().get_or_create(label);
  std::vector<SystemNode*> nodes;
  for (const SystemFn& fn : systems) {
    // The order number continues across calls: with 3 systems present, two more get 3 and 4. The
    // initialiser is positional and must follow the fields of SystemNode.
    auto node = std::make_unique<SystemNode>(SystemNode{fn, static_cast<std::uint32_t>(schedule.systems.size()), {}, {}, {}, {}, {}, {}});
    node->state.name = fn.name;
    // Taken before the move below; the node itself doesn't move with its owner.
    nodes.push_back(node.get());
    schedule.systems.push_back(std::move(node));
  }
  schedule.dirty = true;
  return SystemConfig(&schedule, std::move(nodes));
}

SetConfig configure_sets(World& world, const ScheduleLabel& label, std::initializer_list<SystemSet> sets) {
  Schedule& schedule = world.schedules().get_or_create(label);
  // A bare set node adds no edges, so the order needs no rebuild here.
  for (const SystemSet& s : sets) schedule.set_node(s);
  return SetConfig(&schedule, std::vector<SystemSet>(sets));
}

}  // namespace engine
