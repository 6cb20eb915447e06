/*
 * Starts child processes with posix_spawnp and follows each one through a handle that owns its pid
 * and the parent's pipe ends. The first successful wait stores the decoded exit status, and later
 * waits and kills go by it instead of touching the pid again. Captured runs build on the same
 * spawn and handle, draining both output pipes and then polling for the exit under one deadline.
 * Smaller helpers replace the current process image, ignore SIGPIPE and find the running
 * executable.
 */
#include "engine/os/process.hpp"

#include "engine/log/log.hpp"
#include "engine/os/thread.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

extern char** environ;

namespace engine::os {

std::string error_text(int errnum) {
  char buf[256];
  // GNU strerror_r: returns a pointer that may or may not be buf.
  const char* text = strerror_r(errnum, buf, sizeof buf);
  return text ? std::string(text) : std::string("error ") + std::to_string(errnum);
}

std::string ExitStatus::text() const {
  if (signal != 0) return "signal: " + std::to_string(signal);
  return "exit status: " + std::to_string(code);
}

namespace {

// A raw status holds either an exit code or a terminating signal, so at most one field is set here
// and the other keeps its default.
ExitStatus decode_status(int raw) {
  ExitStatus s;
  if (WIFEXITED(raw)) s.code = WEXITSTATUS(raw);
  else if (WIFSIGNALED(raw)) s.signal = WTERMSIG(raw);
  return s;
}

// Resetting to -1 makes a second call harmless. Closing the old number again could hit an
// unrelated descriptor that has since reused it.
void close_fd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// The inherited environment with extra pairs added or replacing same-named entries; of extra pairs
// with one name the last counts.
std::vector<std::string> merged_environment(const std::vector<EnvVar>& extra) {
  std::vector<std::string> out;
  for (char** e = environ; e && *e; ++e) {
    std::string_view entry(*e);
    std::string_view name = entry.substr(0, entry.find('='));
    bool replaced = false;
    for (const EnvVar& v : extra)
      if (v.first == name) replaced = true;
    if (!replaced) out.emplace_back(entry);
  }
  // A name given twice takes its last value, so callers can add defaults first and overrides after.
  for (std::size_t i = 0; i < extra.size(); ++i) {
    // Extra pairs A=2, B=5, A=3 add B=5 and A=3: the first A is skipped because a later one
    // exists.
    bool later = false;
    for (std::size_t j = i + 1; j < extra.size(); ++j)
      if (extra[j].first == extra[i].first) later = true;
    if (!later) out.push_back(extra[i].first + "=" + extra[i].second);
  }
  return out;
}

// The pointers refer into `texts`, which must stay alive and unchanged while they are used. The
// closing null marks the end of the array for the exec family.
std::vector<char*> c_pointers(const std::vector<std::string>& texts) {
  std::vector<char*> out;
  out.reserve(texts.size() + 1);
  for (const std::string& t : texts) out.push_back(const_cast<char*>(t.c_str()));
  out.push_back(nullptr);
  return out;
}

// RAII for the posix_spawn bookkeeping so every early return cleans up.
struct SpawnSetup {
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attr;
  SpawnSetup() {
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attr);
  }
  ~SpawnSetup() {
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
  }
};

// -1 means no descriptor, so streams without a pipe pass through the cleanup untouched.
struct PipePair {
  int parent = -1;
  int child = -1;
};

}  // namespace

// The source is left with no pid, no descriptors and no kill flag, so its destructor does nothing.
// A plain move of `status_` would leave that optional engaged, hence the exchange.
Child::Child(Child&& other) noexcept
    : pid_(std::exchange(other.pid_, -1)),
      in_(std::exchange(other.in_, -1)),
      out_(std::exchange(other.out_, -1)),
      err_(std::exchange(other.err_, -1)),
      status_(std::exchange(other.status_, std::nullopt)),
      kill_on_drop_(std::exchange(other.kill_on_drop_, false)) {}

Child& Child::operator=(Child&& other) noexcept {
  if (this != &other) {
    // The child held so far is let go first, or its descriptors would leak and its kill-on-drop
    // would be lost.
    release();
    pid_ = std::exchange(other.pid_, -1);
    in_ = std::exchange(other.in_, -1);
    out_ = std::exchange(other.out_, -1);
    err_ = std::exchange(other.err_, -1);
    status_ = std::exchange(other.status_, std::nullopt);
    kill_on_drop_ = std::exchange(other.kill_on_drop_, false);
  }
  return *this;
}

Child::~Child() { release(); }

void Child::release() {
  close_fds();
  // A child already reaped is skipped. Otherwise the wait after the kill collects the exit, so no
  // zombie stays behind.
  if (kill_on_drop_ && pid_ > 0 && !status_) {
    (void)kill();
    (void)wait();
  }
}

void Child::close_fds() {
  close_fd(in_);
  close_fd(out_);
  close_fd(err_);
}

void Child::close_stdin() { close_fd(in_); }

Outcome<ExitStatus> Child::wait() {
  // The system hands out an exit only once, so repeated calls must answer from the stored status.
  if (status_) return *status_;
  // waitpid reads -1 as "any child", so an empty handle must not reach it or it could reap another
  // handle's process.
  if (pid_ <= 0) return fail(error_text(ECHILD));
  int raw = 0;
  pid_t r;
  do {
    r = ::waitpid(pid_, &raw, 0);
  } while (r < 0 && errno == EINTR);
  if (r < 0) return fail(error_text(errno));
  status_ = decode_status(raw);
  return *status_;
}

Outcome<std::optional<ExitStatus>> Child::try_wait() {
  if (status_) return std::optional<ExitStatus>(*status_);
  if (pid_ <= 0) return fail(error_text(ECHILD));
  int raw = 0;
  pid_t r;
  do {
    r = ::waitpid(pid_, &raw, WNOHANG);
  } while (r < 0 && errno == EINTR);
  if (r < 0) return fail(error_text(errno));
  // Zero from WNOHANG means still running: a success holding an empty optional, distinct from an
  // error.
  if (r == 0) return std::optional<ExitStatus>();
  status_ = decode_status(raw);
  return std::optional<ExitStatus>(*status_);
}

Outcome<void> Child::kill() {
  // Once reaped the pid may belong to another process: never signal it then.
  if (status_ || pid_ <= 0) return {};
  // ESRCH means the process no longer exists, which counts as success.
  if (::kill(pid_, SIGKILL) != 0 && errno != ESRCH) return fail(error_text(errno));
  return {};
}

void Child::detach() {
  close_fds();
  // Taking the pid out of the handle keeps its destructor from killing the child, even with
  // `kill_on_drop_` set.
  int pid = std::exchange(pid_, -1);
  if (pid <= 0 || status_) return;
  // The one detached thread: it holds nothing but the pid, touches no shared state and does not
  // log, so it may outlive everything (the child may run past our own end), and it must: joining
  // would wait for the child.
  std::thread reaper = spawn_thread("reap child", [pid] {
    int raw = 0;
    while (::waitpid(pid, &raw, 0) < 0 && errno == EINTR) {
    }
  });
  if (!reaper.joinable()) {
    ORV_LOG(warn, "engine::os", "process: child {} left unreaped", pid);
    return;
  }
  reaper.detach();
}

Outcome<Child> spawn(const std::vector<std::string>& argv, const SpawnOptions& options) {
  if (argv.empty() || argv[0].empty()) return fail(error_text(ENOENT));
  SpawnSetup setup;

  // The child starts with no blocked signals and the default action for every signal, whatever
  // this process ignores (SIGPIPE for sockets, say).
  sigset_t mask;
  sigemptyset(&mask);
  posix_spawnattr_setsigmask(&setup.attr, &mask);
  sigset_t defaults;
  sigfillset(&defaults);
  posix_spawnattr_setsigdefault(&setup.attr, &defaults);
  // Without these flags the mask and the default set stored above would be ignored.
  posix_spawnattr_setflags(&setup.attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  PipePair pipes[3];
  // Closes whatever is open so far, such as the stdin pipe when creating the stdout pipe fails.
  auto close_pipes = [&] {
    for (PipePair& p : pipes) {
      close_fd(p.parent);
      close_fd(p.child);
    }
  };
  const Stdio modes[3] = {options.in, options.out, options.err};
  for (int fd = 0; fd < 3; ++fd) {
    // A given path takes precedence over `options.in`.
    if (fd == 0 && !options.stdin_path.empty()) {
      posix_spawn_file_actions_addopen(&setup.actions, 0, options.stdin_path.c_str(), O_RDONLY, 0);
      continue;
    }
    switch (modes[fd]) {
      case Stdio::inherit:
        break;
      case Stdio::null:
        posix_spawn_file_actions_addopen(&setup.actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY,
                                         0);
        break;
      case Stdio::pipe: {
        int ends[2];
        // Close-on-exec keeps the original ends out of the child. Otherwise it would hold the
        // write end of its own stdin and never see end of file. The copy made by dup2 does not
        // carry the flag.
        if (::pipe2(ends, O_CLOEXEC) != 0) {
          int e = errno;
          close_pipes();
          return fail(error_text(e));
        }
        // Standard input: the child reads ends[0]; output streams: the child writes ends[1].
        pipes[fd].child = fd == 0 ? ends[0] : ends[1];
        pipes[fd].parent = fd == 0 ? ends[1] : ends[0];
        posix_spawn_file_actions_adddup2(&setup.actions, pipes[fd].child, fd);
        break;
      }
    }
  }

  // Declared outside the branch because `envp` points into them until the spawn call. With no
  // extra pairs the inherited environment is passed as it is.
  std::vector<std::string> env_texts;
  char** envp = environ;
  std::vector<char*> env_ptrs;
  if (!options.extra_env.empty()) {
    env_texts = merged_environment(options.extra_env);
    env_ptrs = c_pointers(env_texts);
    envp = env_ptrs.data();
  }
  std::vector<char*> args = c_pointers(argv);

  pid_t pid = -1;
  // Returns the error number directly rather than through errno, and searches PATH when argv[0]
  // has no slash.
  int rc = posix_spawnp(&pid, argv[0].c_str(), &setup.actions, &setup.attr, args.data(), envp);
  // The parent must drop the child's ends even on success: while it held a write end, reading that
  // output would never reach end of stream.
  for (PipePair& p : pipes) close_fd(p.child);
  if (rc != 0) {
    close_pipes();
    return fail(error_text(rc));
  }
  // Streams that were not piped are handed over as -1.
  return Child(pid, pipes[0].parent, pipes[1].parent, pipes[2].parent, options.kill_on_drop);
}

Outcome<Captured> run_captured(const std::vector<std::string>& argv, const CaptureOptions& options) {
  SpawnOptions spawn_options;
  spawn_options.in = Stdio::null;
  spawn_options.stdin_path = options.stdin_path;
  spawn_options.out = Stdio::pipe;
  spawn_options.err = Stdio::pipe;
  spawn_options.extra_env = options.extra_env;
  Outcome<Child> started = spawn(argv, spawn_options);
  if (!started) return fail(started.error);
  Child& child = *started;

  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + options.timeout;
  // Kills and reaps the child before reporting. Output gathered so far is discarded.
  auto timed_out = [&]() -> Outcome<Captured> {
    child.kill();
    child.wait();
    return fail("timed out after " + std::to_string(options.timeout.count()) + " ms");
  };

  Captured captured;
  std::string* sinks[2] = {&captured.out, &captured.err};
  pollfd fds[2] = {{child.stdout_fd(), POLLIN, 0}, {child.stderr_fd(), POLLIN, 0}};
  int open_streams = 2;
  char buf[16384];
  while (open_streams > 0) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    // Also keeps a negative value from poll, which would wait without limit. The cast truncates,
    // so less than one millisecond left counts as expired.
    if (left.count() <= 0) return timed_out();
    int n = ::poll(fds, 2, static_cast<int>(left.count()));
    if (n < 0) {
      if (errno == EINTR) continue;
      int e = errno;
      child.kill();
      child.wait();
      return fail(error_text(e));
    }
    for (int i = 0; i < 2; ++i) {
      // Tests for any event, not just POLLIN: a closed pipe may report only a hangup, and the read
      // then returns 0. poll itself ignores entries whose descriptor is negative.
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      ssize_t got = ::read(fds[i].fd, buf, sizeof buf);
      if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      if (got <= 0) {
        fds[i].fd = -1;  // end of stream (or a broken pipe): stop watching it
        --open_streams;
        continue;
      }
      std::string& sink = *sinks[i];
      // Output beyond the cap is read but dropped, so the child does not block on a full pipe.
      // With a cap of 100 and 90 bytes held, a read of 50 appends 10.
      std::size_t room = options.max_output > sink.size() ? options.max_output - sink.size() : 0;
      sink.append(buf, std::min(room, static_cast<std::size_t>(got)));
    }
  }

  // Both streams closed; the child normally ends at the same moment.
  for (;;) {
    Outcome<std::optional<ExitStatus>> polled = child.try_wait();
    if (!polled) return fail(polled.error);
    if (polled->has_value()) {
      captured.status = **polled;
      return captured;
    }
    // A child can close both streams and keep running, so the deadline still applies here.
    if (Clock::now() >= deadline) return timed_out();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

// Returns only on failure, so the result is always an error text. Unlike spawn, argv[0] is taken
// as a path with no PATH search.
std::string exec_replace(const std::vector<std::string>& argv, const std::vector<EnvVar>& extra_env) {
  if (argv.empty() || argv[0].empty()) return error_text(ENOENT);
  std::vector<std::string> env_texts = merged_environment(extra_env);
  std::vector<char*> env_ptrs = c_pointers(env_texts);
  std::vector<char*> args = c_pointers(argv);
  ::execve(argv[0].c_str(), args.data(), env_ptrs.data());
  return error_text(errno);
}

// Writing to a closed pipe or socket then fails with EPIPE instead of ending the process.
void ignore_broken_pipe_signal() { ::signal(SIGPIPE, SIG_IGN); }

int current_pid() { return static_cast<int>(::getpid()); }

Outcome<std::string> executable_path() {
  std::string path(256, '\0');
  for (;;) {
    ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size());
    if (n < 0) return fail(error_text(errno));
    // readlink cuts silently and adds no terminator, so a completely filled buffer is ambiguous:
    // 256 bytes returned into 256 leads to a retry with 512.
    if (static_cast<std::size_t>(n) < path.size()) {
      path.resize(static_cast<std::size_t>(n));
      return path;
    }
    path.resize(path.size() * 2);  // possibly cut: try again with more room
  }
}

}  // namespace engine::os
