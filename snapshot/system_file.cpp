// SPDX-License-Identifier: MIT
// What every system shares in writing an output file: the list of temporary
// files that a signal's handler removes, the open, the commit and the
// discard. The system's own calls are in snapshot::os.
#include <cerrno>
#include <csignal>
#include <cstring>

#include "snapshot/system_file.h"
#include "snapshot/system_file_os.h"

namespace snapshot {

namespace {

// The handler may only read what is complete: a slot's path is written
// before it is marked used, and both happen with the endings held.
constexpr int kSlots = 8;
constexpr std::size_t kPathCapacity = 4096;
char temporaryPaths[kSlots][kPathCapacity];
volatile std::sig_atomic_t slotUsed[kSlots];

void OnEnding(int signalNumber) {
  for (int i = 0; i < kSlots; ++i) {
    if (slotUsed[i] != 0) {
      os::RemoveFile(temporaryPaths[i]);
    }
  }
  os::EndBySignal(signalNumber);
}

class EndingsHeld {
 public:
  EndingsHeld() { os::HoldEndings(); }
  ~EndingsHeld() { os::ReleaseEndings(); }
  EndingsHeld(const EndingsHeld&) = delete;
  EndingsHeld& operator=(const EndingsHeld&) = delete;
};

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

// Called with the endings held, once the temporary file is gone: removed, or
// renamed to the target.
void ForgetTemporary(SystemFile& file) {
  if (file.slot >= 0) {
    slotUsed[file.slot] = 0;
    file.slot = -1;
  }
  file.temporary.clear();
}

void RemoveTemporary(SystemFile& file) {
  os::RemoveFile(file.temporary.c_str());
  ForgetTemporary(file);
}

}  // namespace

int OpenSystemFile(const std::string& path, SystemFile& file) {
  if (const int error = os::ResolveTarget(path, file); error != 0 || file.descriptor >= 0) {
    return error;
  }
  const EndingsHeld held;
  if (const int error = os::CreateTemporary(file); error != 0) {
    return error;
  }
  file.slot = TakeSlot(file.temporary);
  if (file.slot < 0) {
    os::CloseFile(file.descriptor);
    file.descriptor = -1;
    RemoveTemporary(file);
    return EMFILE;
  }
  return 0;
}

int WriteSystemFile(SystemFile& file, const char* bytes, std::size_t size) {
  while (size > 0) {
    std::size_t written = 0;
    if (const int error = os::WriteSome(file.descriptor, bytes, size, written); error != 0) {
      return error;
    }
    bytes += written;
    size -= written;
  }
  return 0;
}

int CommitSystemFile(SystemFile& file) {
  const int descriptor = file.descriptor;
  file.descriptor = -1;
  if (file.standardStream) {
    return 0;
  }
  if (file.temporary.empty()) {
    return os::CloseFile(descriptor);
  }
  int error = os::SyncFile(descriptor);
  if (const int closed = os::CloseFile(descriptor); error == 0) {
    error = closed;
  }
  const EndingsHeld held;
  if (error == 0) {
    error = os::ReplaceTarget(file.temporary, file.target);
  }
  if (error == 0) {
    ForgetTemporary(file);
  } else {
    RemoveTemporary(file);
  }
  return error;
}

void DiscardSystemFile(SystemFile& file) {
  if (file.descriptor >= 0 && !file.standardStream) {
    os::CloseFile(file.descriptor);
  }
  file.descriptor = -1;
  if (!file.temporary.empty()) {
    const EndingsHeld held;
    RemoveTemporary(file);
  }
}

std::string SystemErrorText(int errorNumber) {
  switch (errorNumber) {
    case os::kOtherOwner:
      return "it belongs to another user, and a replacement could not keep its owner";
    case os::kGroupNotKept:
      return "a replacement could not keep its group";
    default:
      return std::strerror(errorNumber);
  }
}

OutputIdentity IdentifyOutput(const std::string& path) {
  if (path != "-") {
    return os::IdentifyPath(path);
  }
  OutputIdentity identity;
  identity.kind = OutputIdentity::Kind::kStandardOutput;
  return identity;
}

bool SameOutput(const OutputIdentity& a, const OutputIdentity& b) {
  using Kind = OutputIdentity::Kind;
  if (a.kind != b.kind || a.kind == Kind::kUnknown || a.kind == Kind::kDevice) {
    return false;
  }
  return a.volume == b.volume && a.index == b.index && a.name == b.name;
}

void RemoveTemporaryFilesOnInterrupt() {
  os::CatchEndings(OnEnding);
}

}  // namespace snapshot
