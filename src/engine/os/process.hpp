#pragma once
// Child processes started from an argument vector (posix_spawnp, never through a shell), the
// process's own facts, and the exec hand-over.
#include "engine/os/outcome.hpp"

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine::os {

// The system's text for an errno value ("Connection refused").
std::string error_text(int errnum);

// A name=value pair added to (or replacing one in) the inherited environment.
using EnvVar = std::pair<std::string, std::string>;

enum class Stdio : unsigned char {
  inherit,  // the parent's stream
  null,     // /dev/null
  pipe,     // a pipe whose other end the Child holds
};

struct SpawnOptions {
  Stdio in = Stdio::inherit;
  Stdio out = Stdio::inherit;
  Stdio err = Stdio::inherit;
  std::string stdin_path;           // when set, standard input reads this file (overrides `in`)
  std::vector<EnvVar> extra_env;    // added to this process's environment
  // Dropping (or assigning over) the Child kills and reaps the child unless it was waited for,
  // so a caller that leaves early (a failed test's assertion) leaves nothing running.
  bool kill_on_drop = false;
};

struct ExitStatus {
  int code = -1;    // exit code when the child exited
  int signal = 0;   // the signal that ended it, else 0
  bool success() const { return signal == 0 && code == 0; }
  std::string text() const;  // "exit status: 1", "signal: 9"
};

// A started child. Move-only; closing or dropping it closes our pipe ends but neither kills nor
// waits for the child (use wait, kill or detach), unless it was started with kill_on_drop.
class Child {
 public:
  Child() = default;
  Child(Child&& other) noexcept;
  Child& operator=(Child&& other) noexcept;
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  ~Child();

  int pid() const { return pid_; }
  // Our ends of the pipes asked for in SpawnOptions, else -1. The Child owns them.
  int stdin_fd() const { return in_; }
  int stdout_fd() const { return out_; }
  int stderr_fd() const { return err_; }
  void close_stdin();

  // Blocks until the child ends. Later calls return the same status.
  Outcome<ExitStatus> wait();
  // The status when the child has ended, nothing while it runs; never blocks.
  Outcome<std::optional<ExitStatus>> try_wait();
  // SIGKILL; nothing to do (success) once the child has been waited for.
  Outcome<void> kill();
  // Lets the child run on unwatched: a small thread reaps it when it ends, so it never lingers
  // as a zombie. The Child is empty afterwards.
  void detach();

  // Used by spawn.
  Child(int pid, int in, int out, int err, bool kill_on_drop = false)
      : pid_(pid), in_(in), out_(out), err_(err), kill_on_drop_(kill_on_drop) {}

 private:
  void close_fds();
  void release();  // closes the pipes; kills and reaps first when kill_on_drop and still running
  int pid_ = -1;
  int in_ = -1, out_ = -1, err_ = -1;
  std::optional<ExitStatus> status_;
  bool kill_on_drop_ = false;
};

// Starts argv[0] (searched in PATH when it holds no slash) with exactly these arguments.
Outcome<Child> spawn(const std::vector<std::string>& argv, const SpawnOptions& options = {});

struct Captured {
  ExitStatus status;
  std::string out;
  std::string err;
};

struct CaptureOptions {
  std::string stdin_path;  // standard input from this file; /dev/null when empty
  std::chrono::milliseconds timeout{60'000};  // the child is killed after this long
  std::size_t max_output = 64u << 20;         // bytes kept per stream; the rest is read and dropped
  std::vector<EnvVar> extra_env;
};

// Runs the program to its end, capturing standard output and error. Fails with the start error,
// or "timed out after {} ms" (the child killed and reaped).
Outcome<Captured> run_captured(const std::vector<std::string>& argv, const CaptureOptions& options = {});

// Replaces this process by argv[0] (a path; no PATH search) with these arguments and this
// process's environment plus extra_env. Returns only on failure, with the system's error text.
std::string exec_replace(const std::vector<std::string>& argv, const std::vector<EnvVar>& extra_env = {});

// Makes a write to a pipe whose reader is gone (a child's standard input, say) fail with
// "Broken pipe" instead of killing the process. Call once at start-up; started children still get
// the default action.
void ignore_broken_pipe_signal();

int current_pid();
// The running program's path (/proc/self/exe resolved).
Outcome<std::string> executable_path();

}  // namespace engine::os
