// SPDX-License-Identifier: MIT
#include "snapshot_process.h"

#include <fcntl.h>
#include <pty.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

std::vector<char*> Argv(std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  for (std::string& argument : arguments) {
    argv.push_back(argument.data());
  }
  argv.push_back(nullptr);
  return argv;
}

std::vector<std::string> WithProgram(const std::vector<std::string>& arguments) {
  std::vector<std::string> all{ORBIT_SNAPSHOT};
  all.insert(all.end(), arguments.begin(), arguments.end());
  return all;
}

pid_t Spawn(const std::vector<std::string>& arguments, const std::string& stdoutPath,
            const std::string& stderrPath) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  if (stdoutPath.empty()) {
    posix_spawn_file_actions_addclose(&actions, STDOUT_FILENO);
  } else {
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, stdoutPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
  }
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, stderrPath.c_str(),
                                   O_WRONLY | O_CREAT | O_APPEND, 0600);
  std::vector<std::string> all = WithProgram(arguments);
  std::vector<char*> argv = Argv(all);
  pid_t pid = -1;
  const int error = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) {
    throw std::runtime_error("cannot start " + all[0]);
  }
  return pid;
}

}  // namespace

std::string ReadFile(const std::string& path) {
  // A device such as /dev/full never ends.
  if (!std::filesystem::is_regular_file(path)) {
    return {};
  }
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

int WaitSnapshot(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

Outcome RunSnapshot(const std::vector<std::string>& arguments, const std::string& stdoutPath,
                    const std::string& stderrPath) {
  unlink(stderrPath.c_str());
  Outcome outcome;
  outcome.exitCode = WaitSnapshot(Spawn(arguments, stdoutPath, stderrPath));
  outcome.out = ReadFile(stdoutPath);
  outcome.err = ReadFile(stderrPath);
  return outcome;
}

pid_t StartSnapshot(const std::vector<std::string>& arguments, const std::string& logPath) {
  return Spawn(arguments, logPath, logPath);
}

pid_t StartSnapshotOnTerminal(const std::vector<std::string>& arguments, int& terminal) {
  std::vector<std::string> all = WithProgram(arguments);
  std::vector<char*> argv = Argv(all);
  const pid_t pid = forkpty(&terminal, nullptr, nullptr, nullptr);
  if (pid == 0) {
    execv(argv[0], argv.data());
    _exit(127);
  }
  if (pid < 0) {
    throw std::runtime_error("cannot open a pseudo-terminal");
  }
  return pid;
}
