// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "snapshot/system_file.h"

// Every file orbit-snapshot writes, standard output included, goes through
// one of these. Writes are buffered; the first failure is kept and reported
// by Finish. A file not finished is discarded: the target keeps what it had.
class OutputFile {
 public:
  OutputFile() = default;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile();

  // "-" is standard output. On failure says why in `error`.
  bool Open(const std::string& path, std::string& error);
  void Write(std::string_view bytes);
  // False once a write has failed; the rest of the output is dropped.
  bool ok() const { return errorNumber_ == 0; }
  // Writes what is buffered and puts the file in place.
  bool Finish(std::string& error);

 private:
  void Flush();
  std::string Message(int errorNumber) const;

  snapshot::SystemFile file_;
  std::string path_;
  std::string buffer_;
  int errorNumber_ = 0;
  bool open_ = false;
};
