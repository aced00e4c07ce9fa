// SPDX-License-Identifier: MIT
// The Windows calls behind output files. Names are UTF-8 inside the program
// and UTF-16 at the wide API, so that any name Windows takes is written as
// it is, whatever the code page. Windows has no links to follow in the way
// POSIX has, so the path is the target; a replacement goes in with
// ReplaceFileW, which keeps the replaced file's attributes and security.
#include <windows.h>
// After windows.h, which it needs.
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <shellapi.h>
#include <sys/stat.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "snapshot/system_file.h"
#include "snapshot/system_file_os.h"

namespace snapshot {

namespace {

bool standardOutputClosedAtStart = false;

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGBREAK};

std::wstring Wide(const std::string& text) {
  const int size = static_cast<int>(text.size());
  const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), length);
  return wide;
}

std::string Utf8(const std::wstring& wide) {
  const int size = static_cast<int>(wide.size());
  const int length =
      WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, text.data(), length, nullptr, nullptr);
  return text;
}

// A failed Windows call's error as an error number strerror can say.
int ErrorNumberOf(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return EACCES;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_FILENAME_EXCED_RANGE:
      return ENAMETOOLONG;
    default:
      return EIO;
  }
}

struct FileNumbers {
  std::uint64_t volume = 0;
  std::uint64_t index = 0;
};

// FileIdInfo, unlike GetFileInformationByHandle, needs no access to the
// attributes, which a redirected standard output may not have.
bool NumbersOf(HANDLE handle, FileNumbers& numbers) {
  FILE_ID_INFO information;
  if (GetFileType(handle) != FILE_TYPE_DISK ||
      !GetFileInformationByHandleEx(handle, FileIdInfo, &information, sizeof information)) {
    return false;
  }
  std::uint64_t halves[2];
  static_assert(sizeof halves == sizeof information.FileId.Identifier);
  std::memcpy(halves, information.FileId.Identifier, sizeof halves);
  numbers.volume = information.VolumeSerialNumber;
  numbers.index = halves[0] ^ halves[1];
  return true;
}

// The caller's own file, opened as the caller's redirection says.
bool IsStream(const FileNumbers& numbers, DWORD stream) {
  // Wine knows no volume for a standard output it was given by the shell.
  FileNumbers own;
  return NumbersOf(GetStdHandle(stream), own) &&
         (own.volume == numbers.volume || own.volume == 0) && own.index == numbers.index;
}

bool IsStandardOutput(const FileNumbers& numbers) {
  return !standardOutputClosedAtStart && IsStream(numbers, STD_OUTPUT_HANDLE);
}

int UseStream(SystemFile& file, FILE* stream) {
  file.descriptor = _fileno(stream);
  if ((stream == stdout && standardOutputClosedAtStart) || file.descriptor < 0) {
    file.descriptor = -1;
    return EBADF;
  }
  file.standardStream = true;
  // Pictures are bytes: no line ending may be changed on the way out.
  _setmode(file.descriptor, _O_BINARY);
  return 0;
}

// Any file, folder or device, opened only to be looked at.
HANDLE OpenToLookAt(const std::wstring& path) {
  return CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                     nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

// ReplaceFileW takes only full paths with backslashes.
std::wstring FullPath(const std::wstring& path) {
  const DWORD size = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  std::wstring full(size, L'\0');
  const DWORD length = GetFullPathNameW(path.c_str(), size, full.data(), nullptr);
  if (length == 0 || length >= size) {
    return path;
  }
  full.resize(length);
  return full;
}

// Either slash separates folders on Windows.
std::size_t LastSeparator(const std::string& path) {
  return path.find_last_of("/\\");
}

}  // namespace

namespace os {

int ResolveTarget(const std::string& path, SystemFile& file) {
  if (path == "-") {
    return UseStream(file, stdout);
  }
  file.target = path;
  const int descriptor = _wopen(Wide(path).c_str(), _O_WRONLY | _O_BINARY | _O_NOINHERIT);
  if (descriptor < 0) {
    return errno == ENOENT ? 0 : errno;
  }
  // NUL, CON and pipes are written in place.
  const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));
  FileNumbers numbers;
  if (!NumbersOf(handle, numbers)) {
    file.descriptor = descriptor;
    return 0;
  }
  _close(descriptor);
  if (IsStandardOutput(numbers)) {
    return UseStream(file, stdout);
  }
  if (IsStream(numbers, STD_ERROR_HANDLE)) {
    return UseStream(file, stderr);
  }
  file.kept.replacing = true;
  return 0;
}

int CreateTemporary(SystemFile& file) {
  const std::size_t separator = LastSeparator(file.target);
  const std::string folder =
      separator == std::string::npos ? std::string() : file.target.substr(0, separator + 1);
  const unsigned seed = static_cast<unsigned>(_getpid()) * 2654435761u ^ GetTickCount();
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    char name[16];
    std::snprintf(name, sizeof name, ".os%06x", (seed + attempt * 40503u) & 0xFFFFFFu);
    const std::string candidate = folder + name;
    file.descriptor =
        _wopen(Wide(candidate).c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
               _S_IREAD | _S_IWRITE);
    if (file.descriptor >= 0) {
      file.temporary = candidate;
      return 0;
    }
    if (errno != EEXIST) {
      return errno;
    }
  }
  return EEXIST;
}

int WriteSome(int descriptor, const char* bytes, std::size_t size, std::size_t& written) {
  constexpr std::size_t kLargestWrite = 1 << 30;
  const int count =
      _write(descriptor, bytes, static_cast<unsigned>(size < kLargestWrite ? size : kLargestWrite));
  if (count < 0) {
    return errno;
  }
  if (count == 0) {
    return EIO;
  }
  written = static_cast<std::size_t>(count);
  return 0;
}

int SyncFile(int descriptor) {
  return _commit(descriptor) != 0 ? errno : 0;
}

int CloseFile(int descriptor) {
  return _close(descriptor) != 0 ? errno : 0;
}

int ReplaceTarget(const std::string& temporary, const std::string& target) {
  const std::wstring from = FullPath(Wide(temporary));
  const std::wstring to = FullPath(Wide(target));
  if (GetFileAttributesW(to.c_str()) != INVALID_FILE_ATTRIBUTES) {
    if (ReplaceFileW(to.c_str(), from.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr,
                     nullptr)) {
      return 0;
    }
  } else if (MoveFileExW(from.c_str(), to.c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return 0;
  }
  return ErrorNumberOf(GetLastError());
}

// No allocation: this runs in the handler too.
void RemoveFile(const char* path) {
  wchar_t wide[4096];
  if (MultiByteToWideChar(CP_UTF8, 0, path, -1, wide, 4096) > 0) {
    DeleteFileW(wide);
  }
}

// The handler runs on a thread of its own; the list's order of writes keeps
// it consistent without holding anything.
void HoldEndings() {}
void ReleaseEndings() {}

void CatchEndings(void (*handler)(int)) {
  for (const int signalNumber : kEndingSignals) {
    std::signal(signalNumber, handler);
  }
}

void EndBySignal(int signalNumber) {
  _exit(128 + signalNumber);
}

OutputIdentity IdentifyPath(const std::string& path) {
  using Kind = OutputIdentity::Kind;
  OutputIdentity identity;
  const std::wstring wide = Wide(path);
  FileNumbers numbers;
  if (const HANDLE handle = OpenToLookAt(wide); handle != INVALID_HANDLE_VALUE) {
    const bool file = NumbersOf(handle, numbers);
    CloseHandle(handle);
    identity.kind = !file                       ? Kind::kDevice
                    : IsStandardOutput(numbers) ? Kind::kStandardOutput
                                                : Kind::kFile;
    identity.volume = numbers.volume;
    identity.index = numbers.index;
    return identity;
  }
  if (GetLastError() != ERROR_FILE_NOT_FOUND) {
    return identity;
  }
  // A new file: its folder and its name, in capitals as the file system
  // compares them.
  wchar_t full[MAX_PATH * 4];
  wchar_t* name = nullptr;
  const DWORD length = GetFullPathNameW(wide.c_str(), MAX_PATH * 4, full, &name);
  if (length == 0 || length >= MAX_PATH * 4 || name == nullptr) {
    return identity;
  }
  std::wstring upper = name;
  CharUpperBuffW(upper.data(), static_cast<DWORD>(upper.size()));
  *name = L'\0';
  if (const HANDLE folder = OpenToLookAt(full); folder != INVALID_HANDLE_VALUE) {
    if (NumbersOf(folder, numbers)) {
      identity.kind = Kind::kNewFile;
      identity.volume = numbers.volume;
      identity.index = numbers.index;
      identity.name = Utf8(upper);
    }
    CloseHandle(folder);
  }
  return identity;
}

}  // namespace os

void MakeStandardDescriptorsValid() {
  for (int descriptor = 0; descriptor <= 2; ++descriptor) {
    // -2: a descriptor with no handle, as in a program started without a
    // console.
    if (const intptr_t handle = _get_osfhandle(descriptor); handle != -1 && handle != -2) {
      continue;
    }
    const int opened = _open("NUL", descriptor == 0 ? _O_RDONLY : _O_WRONLY);
    if (opened >= 0 && opened != descriptor) {
      _dup2(opened, descriptor);
      _close(opened);
    }
    standardOutputClosedAtStart = standardOutputClosedAtStart || descriptor == 1;
  }
}

// The arguments as typed, from the wide command line: the narrow one has
// already lost what the code page cannot say.
std::vector<std::string> ProgramArguments(int argc, char** argv) {
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr) {
    return {argv, argv + argc};
  }
  std::vector<std::string> arguments;
  for (int i = 0; i < count; ++i) {
    arguments.push_back(Utf8(wide[i]));
  }
  LocalFree(wide);
  return arguments;
}

bool StandardErrorIsTerminal() {
  return _isatty(_fileno(stderr)) != 0;
}

}  // namespace snapshot
