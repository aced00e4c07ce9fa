// SPDX-License-Identifier: MIT
// The C runtime's calls behind output files on Windows: an exclusive
// temporary file beside the target, _commit, a rename that replaces, the
// interrupt handler that removes temporary files, _isatty. Windows has no
// links to follow in the way POSIX has, so the path is the target.
#include "system_file.h"

#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <sys/stat.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace {

// The handler may only read what is complete: a slot's path is written
// before it is marked used.
constexpr int kSlots = 8;
constexpr std::size_t kPathCapacity = 1024;
char temporaryPaths[kSlots][kPathCapacity];
volatile std::sig_atomic_t slotUsed[kSlots];

void OnInterrupt(int signalNumber) {
  for (int i = 0; i < kSlots; ++i) {
    if (slotUsed[i] != 0) {
      _unlink(temporaryPaths[i]);
    }
  }
  _exit(128 + signalNumber);
}

constexpr int kCleanedUpSignals[] = {SIGINT, SIGTERM, SIGBREAK};

int TakeSlot(const std::string& path) {
  if (path.size() >= kPathCapacity) {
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

// Either slash separates folders on Windows.
std::size_t LastSeparator(const std::string& path) {
  return path.find_last_of("/\\");
}

int OpenTemporary(SystemFile& file) {
  const std::size_t separator = LastSeparator(file.target);
  const std::string folder =
      separator == std::string::npos ? std::string() : file.target.substr(0, separator + 1);
  const std::string name =
      separator == std::string::npos ? file.target : file.target.substr(separator + 1);
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string candidate = folder + "." + name + "." + std::to_string(_getpid()) + "-" +
                                  std::to_string(attempt) + ".part";
    file.descriptor =
        _open(candidate.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
    if (file.descriptor >= 0) {
      file.temporary = candidate;
      file.slot = TakeSlot(candidate);
      if (file.slot < 0) {
        DiscardSystemFile(file);
        return EMFILE;
      }
      return 0;
    }
    if (errno != EEXIST) {
      return errno;
    }
  }
  return EEXIST;
}

// A rename's error as an error number strerror can say.
int ErrorNumberOf(const std::error_code& error) {
  const std::error_condition condition = error.default_error_condition();
  return condition.category() == std::generic_category() ? condition.value() : EACCES;
}

}  // namespace

int OpenSystemFile(const std::string& path, SystemFile& file) {
  file.target = path;
  if (path == "-") {
    file.standardOutput = true;
    file.descriptor = _fileno(stdout);
    // Pictures are bytes: no line ending may be changed on the way out.
    _setmode(file.descriptor, _O_BINARY);
    return 0;
  }
  std::error_code statusError;
  const std::filesystem::file_status status = std::filesystem::status(path, statusError);
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
    file.descriptor = _open(path.c_str(), _O_WRONLY | _O_BINARY);
    return file.descriptor < 0 ? errno : 0;
  }
  // Replacing would get round a file the user may not write.
  if (std::filesystem::exists(status) && _access(path.c_str(), 2) != 0) {
    return errno;
  }
  return OpenTemporary(file);
}

int WriteSystemFile(SystemFile& file, const char* bytes, std::size_t size) {
  constexpr std::size_t kLargestWrite = 1 << 30;
  while (size > 0) {
    const unsigned int chunk =
        static_cast<unsigned int>(size < kLargestWrite ? size : kLargestWrite);
    const int written = _write(file.descriptor, bytes, chunk);
    if (written < 0) {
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
    const int closed = _close(file.descriptor);
    file.descriptor = -1;
    return closed != 0 ? errno : 0;
  }
  int error = _commit(file.descriptor) != 0 ? errno : 0;
  if (_close(file.descriptor) != 0 && error == 0) {
    error = errno;
  }
  file.descriptor = -1;
  if (error == 0) {
    // Unlike the C runtime's rename, this one replaces an existing target.
    std::error_code renameError;
    std::filesystem::rename(file.temporary, file.target, renameError);
    if (renameError) {
      error = ErrorNumberOf(renameError);
    }
  }
  if (error != 0) {
    _unlink(file.temporary.c_str());
  }
  FreeSlot(file);
  file.temporary.clear();
  return error;
}

void DiscardSystemFile(SystemFile& file) {
  if (file.descriptor >= 0 && !file.standardOutput) {
    _close(file.descriptor);
  }
  file.descriptor = -1;
  if (!file.temporary.empty()) {
    _unlink(file.temporary.c_str());
    FreeSlot(file);
    file.temporary.clear();
  }
}

void RemoveTemporaryFilesOnInterrupt() {
  for (const int signalNumber : kCleanedUpSignals) {
    std::signal(signalNumber, OnInterrupt);
  }
}

bool StandardErrorIsTerminal() {
  return _isatty(_fileno(stderr)) != 0;
}
