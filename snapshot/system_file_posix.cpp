// SPDX-License-Identifier: MIT
// The POSIX calls behind output files. Links are followed by the kernel, so
// that its protections (fs.protected_symlinks) apply; the file it reached is
// named by the open descriptor. Replacements are made with mkostemp beside
// the target and given its owner, group and permissions.
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "snapshot/system_file.h"
#include "snapshot/system_file_os.h"

namespace snapshot {

namespace {

bool standardOutputClosedAtStart = false;

constexpr int kEndingSignals[] = {SIGINT,  SIGTERM, SIGHUP,  SIGPIPE, SIGXFSZ,
                                  SIGXCPU, SIGUSR1, SIGUSR2, SIGALRM};
sigset_t maskBeforeHold;

sigset_t EndingSignals() {
  sigset_t signals;
  sigemptyset(&signals);
  for (const int signalNumber : kEndingSignals) {
    sigaddset(&signals, signalNumber);
  }
  return signals;
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) {
    return ".";
  }
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The caller's own file, opened as the caller's redirection says (>>
// appends). A device takes any number of writers, so only other files count.
bool IsStream(const struct stat& info, int descriptor) {
  struct stat stream;
  return !S_ISCHR(info.st_mode) && fstat(descriptor, &stream) == 0 &&
         stream.st_dev == info.st_dev && stream.st_ino == info.st_ino;
}

bool IsStandardOutput(const struct stat& info) {
  return !standardOutputClosedAtStart && IsStream(info, STDOUT_FILENO);
}

void UseStream(SystemFile& file, int descriptor) {
  file.standardStream = true;
  file.descriptor = descriptor;
}

// The path of the file the kernel opened, at the end of every link.
int PathOf(int descriptor, const struct stat& info, const std::string& path, std::string& target) {
  char link[PATH_MAX];
  const std::string self = "/proc/self/fd/" + std::to_string(descriptor);
  const ssize_t length = readlink(self.c_str(), link, sizeof link);
  if (length > 0 && static_cast<std::size_t>(length) < sizeof link) {
    target.assign(link, static_cast<std::size_t>(length));
  } else {
    // Without /proc, only a path that is no link names the file itself.
    struct stat own;
    if (lstat(path.c_str(), &own) != 0 || S_ISLNK(own.st_mode)) {
      return EOPNOTSUPP;
    }
    target = path;
  }
  struct stat reached;
  if (stat(target.c_str(), &reached) != 0 || reached.st_dev != info.st_dev ||
      reached.st_ino != info.st_ino) {
    return EAGAIN;  // moved or removed meanwhile
  }
  return 0;
}

// Nothing at `path`, or a link to nothing.
int ResolveNewTarget(const std::string& path, SystemFile& file) {
  struct stat own;
  if (lstat(path.c_str(), &own) != 0) {
    if (errno != ENOENT) {
      return errno;
    }
    file.target = path;
    return 0;
  }
  if (!S_ISLNK(own.st_mode)) {
    return EAGAIN;  // made meanwhile
  }
  // The link's target is made as the shell's > makes it, by the kernel, which
  // may refuse to follow the link; the empty file only shows where it goes.
  const int descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_NOCTTY | O_CLOEXEC, 0600);
  if (descriptor < 0) {
    return errno;
  }
  struct stat info;
  int error = fstat(descriptor, &info) != 0 ? errno : PathOf(descriptor, info, path, file.target);
  close(descriptor);
  if (error == 0 && S_ISREG(info.st_mode) && info.st_size == 0 && info.st_uid == geteuid()) {
    unlink(file.target.c_str());
  } else if (error == 0) {
    error = EAGAIN;
  }
  return error;
}

// Root gives the replacement the replaced file's owner and group; anyone else
// can keep only a group they belong to. The permissions come after the owner
// (fchown clears setuid), and never with setuid, setgid or sticky.
int GiveAttributes(int descriptor, const KeptAttributes& kept) {
  if (!kept.replacing) {
    const mode_t mask = umask(022);
    umask(mask);
    return fchmod(descriptor, 0666 & ~mask) != 0 ? errno : 0;
  }
  struct stat made;
  if (fstat(descriptor, &made) != 0) {
    return errno;
  }
  const bool otherOwner = made.st_uid != kept.owner;
  if ((otherOwner || made.st_gid != kept.group) &&
      fchown(descriptor, otherOwner ? static_cast<uid_t>(kept.owner) : static_cast<uid_t>(-1),
             static_cast<gid_t>(kept.group)) != 0) {
    if (errno != EPERM) {
      return errno;
    }
    return otherOwner ? os::kOtherOwner : os::kGroupNotKept;
  }
  return fchmod(descriptor, static_cast<mode_t>(kept.permissions)) != 0 ? errno : 0;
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

}  // namespace

namespace os {

int ResolveTarget(const std::string& path, SystemFile& file) {
  if (path == "-") {
    if (standardOutputClosedAtStart) {
      return EBADF;
    }
    UseStream(file, STDOUT_FILENO);
    return 0;
  }
  // Known by its numbers before any open: a socket cannot be opened by name.
  struct stat info;
  if (stat(path.c_str(), &info) == 0 && (IsStandardOutput(info) || IsStream(info, STDERR_FILENO))) {
    UseStream(file, IsStandardOutput(info) ? STDOUT_FILENO : STDERR_FILENO);
    return 0;
  }
  // Without O_TRUNC the open changes nothing; it asks the kernel whether we
  // may write the file, and where its links end.
  const int descriptor = open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (descriptor < 0) {
    return errno == ENOENT ? ResolveNewTarget(path, file) : errno;
  }
  if (fstat(descriptor, &info) != 0) {
    const int error = errno;
    close(descriptor);
    return error;
  }
  if (!S_ISREG(info.st_mode)) {
    file.descriptor = descriptor;
    file.target = path;
    return 0;
  }
  const int error = PathOf(descriptor, info, path, file.target);
  close(descriptor);
  if (error != 0) {
    return error;
  }
  // Only root can give a file away: another user's file, replaced, would
  // become ours.
  if (geteuid() != 0 && info.st_uid != geteuid()) {
    return kOtherOwner;
  }
  file.kept = {.replacing = true,
               .owner = info.st_uid,
               .group = info.st_gid,
               .permissions = static_cast<unsigned>(info.st_mode & 0777)};
  return 0;
}

int CreateTemporary(SystemFile& file) {
  std::string pattern = FolderOf(file.target) + "/.osXXXXXX";
  file.descriptor = mkostemp(pattern.data(), O_CLOEXEC);
  if (file.descriptor < 0) {
    return errno;
  }
  if (const int error = GiveAttributes(file.descriptor, file.kept); error != 0) {
    close(file.descriptor);
    file.descriptor = -1;
    unlink(pattern.c_str());
    return error;
  }
  file.temporary = pattern;
  return 0;
}

int WriteSome(int descriptor, const char* bytes, std::size_t size, std::size_t& written) {
  for (;;) {
    const ssize_t count = write(descriptor, bytes, size);
    if (count > 0) {
      written = static_cast<std::size_t>(count);
      return 0;
    }
    if (count == 0) {
      return EIO;
    }
    if (errno != EINTR) {
      return errno;
    }
  }
}

int SyncFile(int descriptor) {
  return fsync(descriptor) != 0 ? errno : 0;
}

int CloseFile(int descriptor) {
  // Linux closes the descriptor even when interrupted.
  return close(descriptor) != 0 && errno != EINTR ? errno : 0;
}

int ReplaceTarget(const std::string& temporary, const std::string& target) {
  if (rename(temporary.c_str(), target.c_str()) != 0) {
    return errno;
  }
  SyncFolder(FolderOf(target));
  return 0;
}

void RemoveFile(const char* path) {
  unlink(path);
}

void HoldEndings() {
  const sigset_t endings = EndingSignals();
  sigprocmask(SIG_BLOCK, &endings, &maskBeforeHold);
}

void ReleaseEndings() {
  sigprocmask(SIG_SETMASK, &maskBeforeHold, nullptr);
}

// A signal the caller ignores (SIGHUP under nohup) stays ignored.
void CatchEndings(void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_mask = EndingSignals();
  for (const int signalNumber : kEndingSignals) {
    struct sigaction before {};
    if (sigaction(signalNumber, nullptr, &before) == 0 && before.sa_handler != SIG_IGN) {
      sigaction(signalNumber, &action, nullptr);
    }
  }
}

void EndBySignal(int signalNumber) {
  // SIGXFSZ and SIGXCPU would leave a core file behind.
  const struct rlimit noCore {};
  setrlimit(RLIMIT_CORE, &noCore);
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  sigemptyset(&standard.sa_mask);
  sigaction(signalNumber, &standard, nullptr);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signalNumber);
  raise(signalNumber);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  _exit(128 + signalNumber);
}

OutputIdentity IdentifyPath(const std::string& path) {
  using Kind = OutputIdentity::Kind;
  OutputIdentity identity;
  struct stat info;
  if (stat(path.c_str(), &info) == 0) {
    identity.kind = S_ISCHR(info.st_mode)    ? Kind::kDevice
                    : IsStandardOutput(info) ? Kind::kStandardOutput
                                             : Kind::kFile;
    identity.volume = info.st_dev;
    identity.index = info.st_ino;
    return identity;
  }
  if (errno != ENOENT) {
    return identity;
  }
  // A new file, perhaps at the end of links to nothing: its folder and name.
  // Only read here; the open lets the kernel follow them.
  std::string target = path;
  for (int hops = 0; hops < 40; ++hops) {
    char link[PATH_MAX];
    const ssize_t length = readlink(target.c_str(), link, sizeof link);
    if (length <= 0 || static_cast<std::size_t>(length) == sizeof link) {
      break;
    }
    const std::string next(link, static_cast<std::size_t>(length));
    target = next.starts_with('/') ? next : FolderOf(target) + "/" + next;
  }
  if (stat(FolderOf(target).c_str(), &info) == 0) {
    identity.kind = Kind::kNewFile;
    identity.volume = info.st_dev;
    identity.index = info.st_ino;
    identity.name = NameOf(target);
  }
  return identity;
}

}  // namespace os

void MakeStandardDescriptorsValid() {
  for (int descriptor = 0; descriptor <= 2; ++descriptor) {
    if (fcntl(descriptor, F_GETFD) != -1 || errno != EBADF) {
      continue;
    }
    // The lowest free number, which is this one.
    if (open("/dev/null", descriptor == 0 ? O_RDONLY : O_WRONLY) != descriptor) {
      _exit(1);  // an output file could take its place; nowhere to say so
    }
    standardOutputClosedAtStart = standardOutputClosedAtStart || descriptor == STDOUT_FILENO;
  }
}

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  return {argv, argv + argc};
}

bool StandardErrorIsTerminal() {
  return isatty(STDERR_FILENO) != 0;
}

}  // namespace snapshot
