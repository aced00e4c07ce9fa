// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The operating system's side of writing an output file, and the other
// things orbit-snapshot asks of it (its arguments, is standard error a
// terminal, clean up when a signal ends it). system_file.cpp holds what every
// system shares: the temporary files, their clean-up and the commit; the
// system's own calls are in system_file_posix.cpp and system_file_windows.cpp.
// Each call returns 0 or the error number of the call that failed (negative
// for the reasons of our own that SystemErrorText words).

namespace snapshot {

// What a replaced file had, for its replacement to keep.
struct KeptAttributes {
  bool replacing = false;
  std::uint64_t owner = 0;
  std::uint64_t group = 0;
  unsigned permissions = 0;
};

struct SystemFile {
  int descriptor = -1;
  // Standard output, or standard error by another name: written and left
  // open, whatever its number.
  bool standardStream = false;
  // Where the bytes finally go, as the system found it by following links.
  std::string target;
  // Set while the bytes go to a temporary file beside the target.
  std::string temporary;
  KeptAttributes kept;
  int slot = -1;
};

// "-", and any other name of the file that is standard output, is standard
// output; another name of standard error's file is standard error. An
// existing path that is not a regular file (a device, a FIFO) is written in
// place. Anything else gets a new temporary file, created exclusively in the
// target's folder, that CommitSystemFile renames over the target.
int OpenSystemFile(const std::string& path, SystemFile& file);
// Writes all bytes, however many calls that takes.
int WriteSystemFile(SystemFile& file, const char* bytes, std::size_t size);
// Syncs, closes and renames a temporary file over its target.
int CommitSystemFile(SystemFile& file);
// Closes, and removes a temporary file.
void DiscardSystemFile(SystemFile& file);

// The reason for an error number, in words.
std::string SystemErrorText(int errorNumber);

// Which file a path names, to tell two names of one file apart from two files.
struct OutputIdentity {
  enum class Kind { kUnknown, kStandardOutput, kDevice, kFile, kNewFile };
  Kind kind = Kind::kUnknown;
  // The file, or for a new file the folder it would be made in.
  std::uint64_t volume = 0;
  std::uint64_t index = 0;
  // A new file's name in that folder.
  std::string name;
};
OutputIdentity IdentifyOutput(const std::string& path);
// Devices (a terminal, /dev/null) take any number of writers; an identity not
// found is for the open to report.
bool SameOutput(const OutputIdentity& a, const OutputIdentity& b);

// Gives descriptors 0 to 2 to /dev/null where they are closed, so that no
// output file takes one; standard output closed at start is then no output.
void MakeStandardDescriptorsValid();
// The command line as UTF-8, whatever the system's own encoding.
std::vector<std::string> ProgramArguments(int argc, char** argv);

// On a signal that ends the program (SIGINT, SIGTERM, SIGHUP, SIGPIPE,
// SIGXFSZ, SIGXCPU, SIGUSR1, SIGUSR2, SIGALRM where the system has them),
// removes every temporary file still open, then ends as the signal ends it.
void RemoveTemporaryFilesOnInterrupt();

bool StandardErrorIsTerminal();

}  // namespace snapshot
