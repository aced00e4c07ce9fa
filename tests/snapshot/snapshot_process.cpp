// SPDX-License-Identifier: MIT
#include "tests/snapshot/snapshot_process.h"

#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

// Builds the null-terminated pointer array that execv expects. The pointers point into the strings
// of `arguments`, so that vector must stay alive and unchanged until the exec.
std::vector<char*> Argv(std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  for (std::string& argument : arguments) {
    argv.push_back(argument.data());
  }
  argv.push_back(nullptr);
  return argv;
}

// The program's path comes first as argv[0], and execv also uses it as the file to run.
std::vector<std::string> WithProgram(const std::vector<std::string>& arguments) {
  std::vector<std::string> all{ORBIT_SNAPSHOT};
  all.insert(all.end(), arguments.begin(), arguments.end());
  return all;
}

// Only calls that are safe between fork and exec, since tests may have
// threads. A child outlives no test: should a test fail or time out while a
// long run goes on, the run is killed with it.
void BecomeSnapshot(std::vector<char*>& argv, const std::string& stdoutPath,
                    const std::string& stderrPath) {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  // Moves a freshly opened descriptor onto a standard number. If open already handed back that
  // number, nothing is moved or closed.
  const auto redirect = [](int descriptor, int target) {
    if (descriptor != target) {
      dup2(descriptor, target);
      close(descriptor);
    }
  };
  // Standard input reads /dev/null, so the tool can never wait on the test's own input.
  redirect(open("/dev/null", O_RDONLY), STDIN_FILENO);
  if (!stderrPath.empty()) {
    // The file is opened to append. When StartSnapshot names one file for both outputs, the error
    // lines go to its end.
    redirect(open(stderrPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600), STDERR_FILENO);
  }
  // Last, so that no file opened here takes its number.
  if (stdoutPath.empty()) {
    // Closing rather than redirecting leaves the tool with no standard output at all, which is how
    // RunSnapshot treats an empty path.
    close(STDOUT_FILENO);
  } else {
    redirect(open(stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), STDOUT_FILENO);
  }
  // execv returns only on failure. 127 is the status a shell gives for a command it cannot run,
  // and _exit skips the parent's exit handlers in the copied process.
  execv(argv[0], argv.data());
  _exit(127);
}

pid_t Spawn(const std::vector<std::string>& arguments, const std::string& stdoutPath,
            const std::string& stderrPath) {
  std::vector<std::string> all = WithProgram(arguments);
  std::vector<char*> argv = Argv(all);
  // The strings and the pointer array are built before the fork, so the child only has to redirect
  // and exec.
  const pid_t pid = fork();
  if (pid == 0) {
    BecomeSnapshot(argv, stdoutPath, stderrPath);
  }
  // Only the parent gets here with a negative pid; the child never returns from BecomeSnapshot.
  if (pid < 0) {
    throw std::runtime_error("cannot start " + all[0]);
  }
  return pid;
}

}  // namespace

std::string ReadFile(const std::string& path) {
  // A device such as /dev/full never ends.
  if (!std::filesystem::is_regular_file(path)) {
    // Gives "" for a missing path, so a closed standard output reads back as empty.
    return {};
  }
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

int WaitSnapshot(pid_t pid) {
  int status = 0;
  // Waits again when a signal interrupts the wait.
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // A normal exit gives its code from 0 to 255, and a signal gives its number negated: SIGKILL
  // gives -9.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

Outcome RunSnapshot(const std::vector<std::string>& arguments, const std::string& stdoutPath,
                    const std::string& stderrPath) {
  // The child appends to the error file, so the file left by an earlier run is removed first.
  unlink(stderrPath.c_str());
  Outcome outcome;
  outcome.exitCode = WaitSnapshot(Spawn(arguments, stdoutPath, stderrPath));
  outcome.out = ReadFile(stdoutPath);
  outcome.err = ReadFile(stderrPath);
  return outcome;
}

pid_t StartSnapshot(const std::vector<std::string>& arguments, const std::string& logPath) {
  // The caller ends the run with WaitSnapshot and reads both outputs from the one log.
  return Spawn(arguments, logPath, logPath);
}

pid_t StartSnapshotOnTerminal(const std::vector<std::string>& arguments, int& terminal) {
  std::vector<std::string> all = WithProgram(arguments);
  std::vector<char*> argv = Argv(all);
  // forkpty makes the pseudo-terminal's other side the child's standard input, output, error and
  // controlling terminal. With no redirection, the tool sees a terminal.
  const pid_t pid = forkpty(&terminal, nullptr, nullptr, nullptr);
  if (pid == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    execv(argv[0], argv.data());
    _exit(127);
  }
  if (pid < 0) {
    throw std::runtime_error("cannot open a pseudo-terminal");
  }
  return pid;
}
