// SPDX-License-Identifier: MIT
// The POSIX calls behind output files: mkstemp, fsync, rename, the interrupt
// handler that removes temporary files, isatty.
#include "system_file.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// The handler may only read what is complete: a slot's path is written
// before it is marked used, and both happen with the signals blocked.
constexpr int kSlots = 8;
char temporaryPaths[kSlots][PATH_MAX];
volatile sig_atomic_t slotUsed[kSlots];

void OnInterrupt(int signalNumber) {
  for (int i = 0; i < kSlots; ++i) {
    if (slotUsed[i] != 0) {
      unlink(temporaryPaths[i]);
    }
  }
  _exit(128 + signalNumber);
}

// A closed terminal and a reader gone from a pipe end the program as an
// interrupt does, and leave no temporary file either.
constexpr int kCleanedUpSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};

class InterruptsBlocked {
 public:
  InterruptsBlocked() {
    sigset_t blocked;
    sigemptyset(&blocked);
    for (const int signalNumber : kCleanedUpSignals) {
      sigaddset(&blocked, signalNumber);
    }
    sigprocmask(SIG_BLOCK, &blocked, &previous_);
  }
  ~InterruptsBlocked() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }

 private:
  sigset_t previous_;
};

int TakeSlot(const std::string& path) {
  if (path.size() >= PATH_MAX) {
    return -1;
  }
  for (int i = 0; i < kSlots; ++i) {
    if (slotUsed[i] == 0) {
      std::memcpy(temporaryPaths[i], path.c_str(), path.size() + 1);
      slotUsed[i] = 1;
      return i;
    }
  }
  return -1;
}

void FreeSlot(SystemFile& file) {
  if (file.slot >= 0) {
    slotUsed[file.slot] = 0;
    file.slot = -1;
  }
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) {
    return ".";
  }
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Follows a chain of symbolic links to the path it ends at, which need not
// exist yet (a dangling link is written through, as the shell's > does).
int FinalTarget(const std::string& path, std::string& target) {
  target = path;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat info;
    if (lstat(target.c_str(), &info) != 0) {
      return errno == ENOENT ? 0 : errno;
    }
    if (!S_ISLNK(info.st_mode)) {
      return 0;
    }
    char link[PATH_MAX];
    const ssize_t length = readlink(target.c_str(), link, sizeof link);
    if (length < 0) {
      return errno;
    }
    if (static_cast<std::size_t>(length) == sizeof link) {
      return ENAMETOOLONG;
    }
    const std::string next(link, static_cast<std::size_t>(length));
    target = next.starts_with('/') ? next : FolderOf(target) + "/" + next;
  }
  return ELOOP;
}

// The rename is kept through a crash only once the folder is synced too. The
// file is whole either way, so a folder that cannot be synced is no failure.
void SyncFolder(const std::string& folder) {
  const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor >= 0) {
    fsync(descriptor);
    close(descriptor);
  }
}

// The new file gets the mode of the file it replaces, or what a new file
// would get under the umask.
mode_t ModeFor(const struct stat* replaced) {
  if (replaced != nullptr) {
    return replaced->st_mode & 07777;
  }
  const mode_t mask = umask(022);
  umask(mask);
  return 0666 & ~mask;
}

int OpenTemporary(SystemFile& file, const struct stat* replaced) {
  const std::string folder = FolderOf(file.target);
  const std::size_t slash = file.target.rfind('/');
  const std::string name = slash == std::string::npos ? file.target : file.target.substr(slash + 1);
  std::string pattern = folder + "/." + name + ".XXXXXX";
  const InterruptsBlocked blocked;
  file.descriptor = mkstemp(pattern.data());
  if (file.descriptor < 0) {
    return errno;
  }
  file.temporary = pattern;
  file.slot = TakeSlot(pattern);
  if (file.slot < 0 || fchmod(file.descriptor, ModeFor(replaced)) != 0) {
    const int error = file.slot < 0 ? EMFILE : errno;
    DiscardSystemFile(file);
    return error;
  }
  return 0;
}

}  // namespace

int OpenSystemFile(const std::string& path, SystemFile& file) {
  if (path == "-") {
    file.standardOutput = true;
    file.descriptor = STDOUT_FILENO;
    file.target = path;
    return 0;
  }
  // Through every link at once: /dev/stdout ends in a pipe or a terminal that
  // has no path of its own to follow to.
  struct stat info;
  if (stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
    file.target = path;
    file.descriptor = open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    return file.descriptor < 0 ? errno : 0;
  }
  if (const int error = FinalTarget(path, file.target); error != 0) {
    return error;
  }
  if (stat(file.target.c_str(), &info) == 0) {
    // Replacing would get round a file the user may not write.
    if (access(file.target.c_str(), W_OK) != 0) {
      return errno;
    }
    return OpenTemporary(file, &info);
  }
  if (errno != ENOENT) {
    return errno;
  }
  return OpenTemporary(file, nullptr);
}

int WriteSystemFile(SystemFile& file, const char* bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t written = write(file.descriptor, bytes, size);
    if (written < 0) {
      if (errno == EINTR) {
        continue;
      }
      return errno;
    }
    if (written == 0) {
      return EIO;
    }
    bytes += written;
    size -= static_cast<std::size_t>(written);
  }
  return 0;
}

int CommitSystemFile(SystemFile& file) {
  if (file.standardOutput) {
    file.descriptor = -1;
    return 0;
  }
  if (file.temporary.empty()) {
    const int closed = close(file.descriptor);
    file.descriptor = -1;
    return closed != 0 ? errno : 0;
  }
  int error = fsync(file.descriptor) != 0 ? errno : 0;
  if (close(file.descriptor) != 0 && error == 0) {
    error = errno;
  }
  file.descriptor = -1;
  const InterruptsBlocked blocked;
  if (error == 0 && rename(file.temporary.c_str(), file.target.c_str()) != 0) {
    error = errno;
  }
  if (error != 0) {
    unlink(file.temporary.c_str());
  } else {
    SyncFolder(FolderOf(file.target));
  }
  FreeSlot(file);
  file.temporary.clear();
  return error;
}

void DiscardSystemFile(SystemFile& file) {
  if (file.descriptor >= 0 && !file.standardOutput) {
    close(file.descriptor);
  }
  file.descriptor = -1;
  if (!file.temporary.empty()) {
    const InterruptsBlocked blocked;
    unlink(file.temporary.c_str());
    FreeSlot(file);
    file.temporary.clear();
  }
}

void RemoveTemporaryFilesOnInterrupt() {
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  for (const int signalNumber : kCleanedUpSignals) {
    sigaddset(&action.sa_mask, signalNumber);
  }
  for (const int signalNumber : kCleanedUpSignals) {
    sigaction(signalNumber, &action, nullptr);
  }
}

bool StandardErrorIsTerminal() {
  return isatty(STDERR_FILENO) != 0;
}
