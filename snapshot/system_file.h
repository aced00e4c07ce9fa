// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>

// The operating system's side of writing an output file, and the two other
// things orbit-snapshot asks of it (is standard error a terminal, clean up on
// an interrupt). system_file_posix.cpp implements these, and
// system_file_windows.cpp for the Windows build. Each call returns 0 or the
// error number of the call that failed.

struct SystemFile {
  int descriptor = -1;
  // Standard output is written and left open, whatever its number.
  bool standardOutput = false;
  // Where the bytes finally go: the path as given, or the end of its chain
  // of symbolic links.
  std::string target;
  // Set while the bytes go to a temporary file beside the target.
  std::string temporary;
  int slot = -1;
};

// "-" is standard output. An existing path that is not a regular file (a
// device, a FIFO) is written in place. Anything else gets a new temporary
// file, created exclusively in the target's folder, that CommitSystemFile
// renames over the target.
int OpenSystemFile(const std::string& path, SystemFile& file);
// Writes all bytes, however many calls that takes.
int WriteSystemFile(SystemFile& file, const char* bytes, std::size_t size);
// Syncs, closes and renames a temporary file over its target.
int CommitSystemFile(SystemFile& file);
// Closes, and removes a temporary file.
void DiscardSystemFile(SystemFile& file);

// On SIGINT, SIGTERM, SIGHUP or SIGPIPE, removes every temporary file still
// open and exits with 128 + the signal number (130, 143, 129, 141).
void RemoveTemporaryFilesOnInterrupt();

bool StandardErrorIsTerminal();
