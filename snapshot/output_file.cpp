// SPDX-License-Identifier: MIT
#include "snapshot/output_file.h"

#include "snapshot/message_text.h"

namespace {

// Large enough that a track row or a GIF block costs no system call of its
// own.
constexpr std::size_t kBufferSize = 1 << 16;

}  // namespace

// A file opened but never finished is discarded, so the target keeps what it had.
OutputFile::~OutputFile() {
  if (open_) {
    snapshot::DiscardSystemFile(file_);
  }
}

bool OutputFile::Open(const std::string& path, std::string& error) {
  path_ = path;
  if (const int errorNumber = snapshot::OpenSystemFile(path, file_); errorNumber != 0) {
    error = Message(errorNumber);
    return false;
  }
  open_ = true;
  buffer_.reserve(kBufferSize);
  return true;
}

void OutputFile::Write(std::string_view bytes) {
  if (errorNumber_ != 0) {
    return;
  }
  // A write that would overflow the buffer flushes it first; one at least as large as the buffer
  // then goes straight to the system, for example 70000 bytes past a 65536-byte buffer.
  if (buffer_.size() + bytes.size() > kBufferSize) {
    Flush();
    if (bytes.size() >= kBufferSize) {
      if (errorNumber_ == 0) {
        errorNumber_ = snapshot::WriteSystemFile(file_, bytes.data(), bytes.size());
      }
      return;
    }
  }
  buffer_.append(bytes);
}

void OutputFile::Flush() {
  if (errorNumber_ == 0 && !buffer_.empty()) {
    errorNumber_ = snapshot::WriteSystemFile(file_, buffer_.data(), buffer_.size());
  }
  // The buffer empties even after a failure, since a failed file takes no more output.
  buffer_.clear();
}

bool OutputFile::Finish(std::string& error) {
  Flush();
  if (errorNumber_ == 0) {
    // Only a file with no failed write is committed; any other is discarded, so a partial file
    // never replaces the target.
    errorNumber_ = snapshot::CommitSystemFile(file_);
  } else {
    snapshot::DiscardSystemFile(file_);
  }
  open_ = false;
  if (errorNumber_ != 0) {
    error = Message(errorNumber_);
    return false;
  }
  return true;
}

std::string OutputFile::Message(int errorNumber) const {
  return "cannot write " + snapshot::FileName(path_) + ": " +
         snapshot::SystemErrorText(errorNumber);
}
