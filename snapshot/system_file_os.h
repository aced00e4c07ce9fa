// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>

#include "snapshot/system_file.h"

// What each operating system supplies to system_file.cpp: its own calls and
// nothing of the flow around them. Error returns are as in system_file.h.
namespace snapshot::os {

// Our own reasons, below every error number.
inline constexpr int kOtherOwner = -1;
inline constexpr int kGroupNotKept = -2;

// Decides where `path` is written: standard output, in place (descriptor
// set), or through a temporary file beside `file.target`, with what the
// replaced file had in `file.kept`.
int ResolveTarget(const std::string& path, SystemFile& file);
// Creates the temporary file beside the target, with a short name so that
// any name the target may have still fits, and gives it the kept attributes.
int CreateTemporary(SystemFile& file);
// Writes some of the bytes; `written` says how many.
int WriteSome(int descriptor, const char* bytes, std::size_t size, std::size_t& written);
int SyncFile(int descriptor);
int CloseFile(int descriptor);
// Puts the temporary file in the target's place, for good.
int ReplaceTarget(const std::string& temporary, const std::string& target);
// Safe in a signal handler.
void RemoveFile(const char* path);

// What IdentifyOutput says of any path but "-".
OutputIdentity IdentifyPath(const std::string& path);

// While held, the signals that end the program wait, so that the list of
// temporary files is never seen half-changed.
void HoldEndings();
void ReleaseEndings();
void CatchEndings(void (*handler)(int));
// Ends the program as `signalNumber` ends it; safe in a signal handler.
[[noreturn]] void EndBySignal(int signalNumber);

}  // namespace snapshot::os
