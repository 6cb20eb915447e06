#pragma once
// Fatal-signal handlers: a small registry of crash hooks run when the process dies of SIGSEGV,
// SIGBUS, SIGILL, SIGFPE or SIGABRT.
//
// A hook runs INSIDE the signal handler, on the faulting thread, on that thread's alternate
// signal stack, with the heap and any lock possibly in a broken state. It may only:
//   - call async-signal-safe functions (signal-safety(7): open, write, close, fsync, getpid,
//     clock_gettime, ...) and the signal_safe_* helpers below;
//   - read data that was complete before the hook was registered (a fixed char buffer, a value
//     set once before install), and write its own stack variables or atomics.
// It must not allocate (no std::string, no new), lock, log, format with fmt, throw, or
// longjmp out. It should be short: the process ends right after the hooks.
//
// After the hooks the handler puts back the action that was in force before installation (a
// runtime's own handler, a sanitizer's, or the default) and lets the signal happen again under
// it, so the process ends by the signal (or the earlier handler decides). Hooks run at most
// once per process, even when a second thread faults meanwhile.
#include <cstddef>

namespace engine::os {

using FatalSignalHook = void (*)(int signal_number);

// Adds the hook and, on the first call, installs the handlers (saving the earlier actions) and
// the calling thread's alternate stack. False when the registry is full (8 hooks) or the
// system refused a handler.
bool install_fatal_signal_handlers(FatalSignalHook hook);

// Gives the calling thread an alternate signal stack unless it has one. Threads made with
// engine::spawn_thread get one; call it at the start of threads made otherwise, or a stack
// overflow there bypasses the hooks. Freed when the thread ends.
void ensure_alt_signal_stack();

// --- async-signal-safe helpers for hooks ---

// Writes the decimal form of value into buf (no terminator); returns the length (at most 20).
std::size_t signal_safe_format_decimal(long long value, char (&buf)[24]);
// Replaces the file whole with the decimal number, no newline: written under a new temporary
// name beside it (mode 0600, never through a link) and renamed over it, so a link at the path
// is replaced, not followed. False when any step failed (no temporary file is left then).
bool signal_safe_write_number_file(const char* path, long long value);
// Writes a NUL-terminated text to standard error.
void signal_safe_write_stderr(const char* text);

}  // namespace engine::os
