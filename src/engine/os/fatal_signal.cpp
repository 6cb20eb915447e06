#include "engine/os/fatal_signal.hpp"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace engine::os {

namespace {

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
constexpr int kSignalCount = 5;
constexpr int kMaxHooks = 8;

std::atomic<FatalSignalHook> g_hooks[kMaxHooks];
std::atomic<int> g_hook_count{0};
std::atomic<bool> g_hooks_ran{false};
// Written once, under g_install_mutex, before any handler is installed; read by the handler.
struct sigaction g_previous[kSignalCount];
std::mutex g_install_mutex;
bool g_installed = false;

int signal_slot(int sig) {
  for (int i = 0; i < kSignalCount; ++i)
    if (kSignals[i] == sig) return i;
  return 0;
}

void on_fatal_signal(int sig, siginfo_t* info, void*) {
  int saved_errno = errno;
  if (!g_hooks_ran.exchange(true)) {
    int count = g_hook_count.load();
    for (int i = 0; i < count && i < kMaxHooks; ++i) {
      if (FatalSignalHook hook = g_hooks[i].load()) hook(sig);
    }
  }
  struct sigaction previous = g_previous[signal_slot(sig)];
  // An ignored fatal signal would let a raised one pass unnoticed; the process must end.
  if (previous.sa_handler == SIG_IGN) {
    previous.sa_handler = SIG_DFL;
    previous.sa_flags &= ~SA_SIGINFO;
  }
  sigaction(sig, &previous, nullptr);
  // A fault of an instruction (si_code > 0) happens again when the handler returns and then
  // meets the earlier action. A sent signal (kill, raise, abort) does not come back by itself:
  // raise it again; it stays pending until this handler returns.
  if (info == nullptr || info->si_code <= 0) raise(sig);
  errno = saved_errno;
}

struct AltStack {
  void* memory = nullptr;
  std::size_t size = 0;
  ~AltStack() {
    if (!memory) return;
    stack_t current{};
    if (sigaltstack(nullptr, &current) == 0 && current.ss_sp == memory) {
      stack_t off{};
      off.ss_flags = SS_DISABLE;
      sigaltstack(&off, nullptr);
    }
    std::free(memory);
  }
};

thread_local AltStack t_alt_stack;

}  // namespace

void ensure_alt_signal_stack() {
  stack_t current{};
  if (sigaltstack(nullptr, &current) != 0) return;
  if (!(current.ss_flags & SS_DISABLE)) return;  // a sanitizer or an earlier call set one
  long min_size = sysconf(_SC_SIGSTKSZ);
  std::size_t size = 64 * 1024;
  if (min_size > 0 && static_cast<std::size_t>(min_size) * 4 > size)
    size = static_cast<std::size_t>(min_size) * 4;
  void* memory = std::malloc(size);
  if (!memory) return;
  stack_t stack{};
  stack.ss_sp = memory;
  stack.ss_size = size;
  if (sigaltstack(&stack, nullptr) != 0) {
    std::free(memory);
    return;
  }
  std::free(t_alt_stack.memory);  // none in practice: the stack was disabled
  t_alt_stack.memory = memory;
  t_alt_stack.size = size;
}

bool install_fatal_signal_handlers(FatalSignalHook hook) {
  std::lock_guard lock(g_install_mutex);
  int index = g_hook_count.load();
  if (index >= kMaxHooks) return false;
  if (hook) {
    g_hooks[index].store(hook);
    g_hook_count.store(index + 1);
  }
  if (g_installed) return true;
  ensure_alt_signal_stack();
  for (int i = 0; i < kSignalCount; ++i) {
    if (sigaction(kSignals[i], nullptr, &g_previous[i]) != 0) return false;
  }
  struct sigaction action{};
  action.sa_sigaction = &on_fatal_signal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  for (int i = 0; i < kSignalCount; ++i) {
    if (sigaction(kSignals[i], &action, nullptr) != 0) {
      for (int j = 0; j < i; ++j) sigaction(kSignals[j], &g_previous[j], nullptr);
      return false;
    }
  }
  g_installed = true;
  return true;
}

std::size_t signal_safe_format_decimal(long long value, char (&buf)[24]) {
  char reversed[24];
  std::size_t n = 0;
  bool negative = value < 0;
  // Work in unsigned so the most negative value does not overflow.
  unsigned long long magnitude =
      negative ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
  do {
    reversed[n++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  std::size_t len = 0;
  if (negative) buf[len++] = '-';
  while (n > 0) buf[len++] = reversed[--n];
  return len;
}

bool signal_safe_write_number_file(const char* path, long long value) {
  // A name of this process's own beside the path: "<path>.tmp-<pid>", made new (never a file or
  // a link already there), then renamed over the path, so a link at the path is replaced rather
  // than followed and a reader never sees half a number.
  constexpr char kSuffix[] = ".tmp-";
  char temp[4096 + sizeof kSuffix + 24];
  const std::size_t length = std::strlen(path);
  if (length + sizeof kSuffix + 24 > sizeof temp) return false;
  std::memcpy(temp, path, length);
  std::memcpy(temp + length, kSuffix, sizeof kSuffix - 1);
  char pid[24];
  const std::size_t pid_length = signal_safe_format_decimal(getpid(), pid);
  std::memcpy(temp + length + sizeof kSuffix - 1, pid, pid_length);
  temp[length + sizeof kSuffix - 1 + pid_length] = '\0';
  constexpr int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
  int fd = open(temp, kFlags, 0600);
  if (fd < 0 && errno == EEXIST && unlink(temp) == 0) fd = open(temp, kFlags, 0600);  // left by a run of this pid
  if (fd < 0) return false;
  char buf[24];
  const std::size_t len = signal_safe_format_decimal(value, buf);
  bool ok = write(fd, buf, len) == static_cast<ssize_t>(len);
  ok = close(fd) == 0 && ok;
  ok = ok && rename(temp, path) == 0;
  if (!ok) unlink(temp);
  return ok;
}

void signal_safe_write_stderr(const char* text) {
  std::size_t len = std::strlen(text);
  while (len > 0) {
    ssize_t n = write(STDERR_FILENO, text, len);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    text += n;
    len -= static_cast<std::size_t>(n);
  }
}

}  // namespace engine::os
