/*
 * Runs other programs through posix_spawn and pipes, either to completion or alongside this
 * process. The one-shot run feeds input and drains both output streams in a single poll loop, so
 * neither side can block the other on a full pipe, then collects the exit status. The long-running
 * form keeps the read end of the child's standard output and cuts it into lines on request. Its
 * Terminate, Wait and destructor depend on one flag, set when the child has been waited for,
 * because the process id stops being ours at that point.
 */
#include "platform/ios/common/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <mutex>
#include <thread>

#include "platform/core/Error.h"

extern char** environ;

namespace platform::ios {

namespace {

// Owns both ends of a pipe, with -1 meaning closed or handed over, so an early return or a throw
// leaks no descriptor.
struct Pipe {
  int Read = -1;
  int Write = -1;
  bool Open() {
    int fds[2];
    // Close-on-exec keeps these ends out of the child. The copies dup2 makes for its standard
    // streams lack the flag and survive the exec.
    if (::pipe2(fds, O_CLOEXEC) != 0) return false;
    Read = fds[0];
    Write = fds[1];
    return true;
  }
  static void Close(int& fd) {
    if (fd >= 0) ::close(fd);
    // Resetting to -1 makes a second Close harmless; otherwise it could close an unrelated
    // descriptor that had been given the same number.
    fd = -1;
  }
  ~Pipe() {
    Close(Read);
    Close(Write);
  }
};

void IgnorePipeSignal() {
  // A child that exits before reading all its input must end the write, not this process.
  static std::once_flag once;
  std::call_once(once, [] { ::signal(SIGPIPE, SIG_IGN); });
}

// Starts the program with the given descriptors as its standard streams; -1 keeps ours.
bool Spawn(const std::string& program, const std::vector<std::string>& arguments,
           const std::vector<std::string>& environment, int in, int out, int err, pid_t& pid) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (in >= 0) posix_spawn_file_actions_adddup2(&actions, in, STDIN_FILENO);
  if (out >= 0) posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
  if (err >= 0) posix_spawn_file_actions_adddup2(&actions, err, STDERR_FILENO);
  std::vector<char*> argv;
  // The argument vector holds pointers into the caller's strings, which outlive the call. The
  // program name comes first by convention, and a null pointer ends the list.
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  // The given entries precede the inherited ones, so a lookup that stops at the first match finds
  // the given value when a name occurs twice.
  for (const std::string& entry : environment) envp.push_back(const_cast<char*>(entry.c_str()));
  for (char** entry = environ; *entry != nullptr; ++entry) envp.push_back(*entry);
  envp.push_back(nullptr);
  const int spawned =
      ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  return spawned == 0;
}

std::chrono::steady_clock::time_point DeadlineAfter(core::TimeSpan timeLimit) {
  // Ticks are 100 ns, so a tenth of them is microseconds: 20,000,000 ticks become 2,000,000 µs, or
  // two seconds. The steady clock keeps the deadline unaffected by changes to the system time.
  return std::chrono::steady_clock::now() + std::chrono::microseconds(timeLimit.Ticks() / 10);
}

}  // namespace

ChildProcessResult RunChildProcess(const std::string& program,
                                   const std::vector<std::string>& arguments,
                                   const std::string& input, core::TimeSpan timeLimit,
                                   const std::vector<std::string>& environment) {
  IgnorePipeSignal();
  ChildProcessResult result;
  Pipe in, out, err;
  if (!in.Open() || !out.Open() || !err.Open()) return result;
  pid_t pid = 0;
  if (!Spawn(program, arguments, environment, in.Read, out.Write, err.Write, pid)) return result;
  // The child has its own copies of these ends. If ours stayed open, the reads below would not see
  // the end of the output after the child exits.
  Pipe::Close(in.Read);
  Pipe::Close(out.Write);
  Pipe::Close(err.Write);

  // A child that stops reading must not block us: write without blocking, between reads.
  ::fcntl(in.Write, F_SETFL, O_NONBLOCK);
  std::size_t written = 0;
  // With nothing to write, closing now gives the child the end of its input at once.
  if (input.empty()) Pipe::Close(in.Write);
  const auto deadline = DeadlineAfter(timeLimit);
  // Runs until both output streams have ended, with the deadline checked before each poll.
  while (out.Read >= 0 || err.Read >= 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    // The cast drops fractions, so less than one millisecond left already counts as expired.
    if (left.count() <= 0) {
      result.TimedOut = true;
      ::kill(pid, SIGKILL);
      // What was collected so far stays in the result, and the wait below still collects the
      // killed child.
      break;
    }
    pollfd fds[3];
    nfds_t count = 0;
    // Ends already closed are -1 and are left out, so the set shrinks as streams finish.
    for (int fd : {out.Read, err.Read}) {
      if (fd >= 0) fds[count++] = {fd, POLLIN, 0};
    }
    if (in.Write >= 0) fds[count++] = {in.Write, POLLOUT, 0};
    // An interrupted poll leaves revents at the zeros set above, so the loop below does nothing
    // and the deadline is checked again.
    if (::poll(fds, count, static_cast<int>(left.count())) < 0 && errno != EINTR) break;
    for (nfds_t i = 0; i < count; ++i) {
      if (fds[i].revents == 0) continue;
      if (fds[i].fd == in.Write) {
        const ssize_t n = ::write(in.Write, input.data() + written, input.size() - written);
        // A write may take only part: if 65,536 of 100,000 bytes are accepted, the next round
        // offers the remaining 34,464.
        if (n > 0) written += static_cast<std::size_t>(n);
        // A real failure, such as the child having closed its input, counts as all written. The
        // pipe is then closed while the output is still read.
        if (n < 0 && errno != EAGAIN && errno != EINTR) written = input.size();
        if (written >= input.size()) Pipe::Close(in.Write);
        continue;
      }
      char buffer[4096];
      const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        (fds[i].fd == out.Read ? result.Output : result.Errors)
            .append(buffer, static_cast<std::size_t>(n));
      } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
        // A read of 0 means the last writer has closed the stream. Closing our end takes it out of
        // the loop condition.
        Pipe::Close(fds[i].fd == out.Read ? out.Read : err.Read);
      }
    }
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // A child ended by a signal has no exit status, so ExitCode stays absent.
  if (!result.TimedOut && WIFEXITED(status)) result.ExitCode = WEXITSTATUS(status);
  return result;
}

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                           const std::vector<std::string>& environment) {
  Pipe in, out;
  // When a step fails, the Pipe destructors close whatever was opened before the exception leaves.
  if (!in.Open() || !out.Open() ||
      !Spawn(program, arguments, environment, in.Read, out.Write, -1, pid_)) {
    throw core::PlatformError("ChildProcess", "The program " + program + " could not be started.");
  }
  // No input: the program reads the end of its standard input at once.
  Pipe::Close(in.Write);
  Pipe::Close(out.Write);
  output_ = out.Read;
  // The object owns the descriptor now; without this, the Pipe destructor would close it on
  // return.
  out.Read = -1;
}

ChildProcess::~ChildProcess() {
  // Once the child has been waited for, the system may give its id to another process, so the kill
  // must depend on ended_.
  if (!ended_) {
    ::kill(pid_, SIGKILL);
    Reap(true);
  }
  Pipe::Close(output_);
}

std::optional<std::string> ChildProcess::ReadLine(core::TimeSpan timeLimit) {
  const auto deadline = DeadlineAfter(timeLimit);
  while (true) {
    // Buffered lines are served before the deadline is looked at, so even a zero limit returns one
    // that has already arrived. With "ab\ncd" pending, "ab" is returned and "cd" stays for the
    // next call.
    if (const size_t end = pending_.find('\n'); end != std::string::npos) {
      std::string line = pending_.substr(0, end);
      pending_.erase(0, end + 1);
      return line;
    }
    if (output_ < 0) return std::nullopt;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return std::nullopt;
    pollfd fd{output_, POLLIN, 0};
    const int ready = ::poll(&fd, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno != EINTR) return std::nullopt;
    // A timeout or an interruption goes round again, where the deadline check decides.
    if (ready <= 0) continue;
    char buffer[4096];
    const ssize_t n = ::read(output_, buffer, sizeof buffer);
    if (n > 0) {
      pending_.append(buffer, static_cast<std::size_t>(n));
    } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
      // The next pass finds output_ at -1 and returns none, unless a whole line is still buffered.
      Pipe::Close(output_);
    }
  }
}

void ChildProcess::Terminate() {
  if (!ended_) ::kill(pid_, SIGTERM);
}

std::optional<int> ChildProcess::Wait(core::TimeSpan timeLimit) {
  const auto deadline = DeadlineAfter(timeLimit);
  // Checks before sleeping, so a zero limit still notices a child that has ended. A 12 ms limit
  // checks at about 0, 5, 10 and 15 ms.
  while (!Reap(false) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return exitCode_;
}

bool ChildProcess::Reap(bool block) {
  if (ended_) return true;
  int status = 0;
  pid_t done = 0;
  do {
    // With WNOHANG, waitpid returns 0 while the child runs, which the comparison below reports as
    // not ended.
    done = ::waitpid(pid_, &status, block ? 0 : WNOHANG);
  } while (done < 0 && errno == EINTR);
  if (done != pid_) return false;
  ended_ = true;
  if (WIFEXITED(status)) exitCode_ = WEXITSTATUS(status);
  return true;
}

}  // namespace platform::ios
