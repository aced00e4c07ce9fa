// SPDX-License-Identifier: MIT
// Files are written without harm to anything else: devices, FIFOs and links
// stay what they are, a stray temporary name is never touched, failures say
// the real reason and leave nothing behind.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <iostream>
#include <string>
#include <thread>

#include "tests/snapshot/snapshot_process.h"
#include "tests/support/png_reader.h"

namespace {

using SafeOutput = SnapshotTest;

const char kPngSignature[] = "\x89PNG\r\n\x1a\n";

void WriteText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

bool IsPng(const std::string& path) {
  PngImage image;
  std::string error;
  return ReadPng(path, image, error) && image.width == 632;
}

// Everything written into a FIFO until its writer closes it.
std::string ReadPipe(const std::string& path) {
  const int descriptor = open(path.c_str(), O_RDONLY);
  std::string bytes;
  char chunk[4096];
  ssize_t got;
  while ((got = read(descriptor, chunk, sizeof chunk)) > 0) {
    bytes.append(chunk, static_cast<std::size_t>(got));
  }
  close(descriptor);
  return bytes;
}

std::string LinkText(const std::string& path) {
  return std::filesystem::read_symlink(path).string();
}

// The same file options, each writing into whatever `path` is.
const char* const kFileOptions[] = {"--output", "--track", "--animation"};

TEST_F(SafeOutput, SymbolicLinkStaysALinkAndItsTargetIsReplaced) {
  for (const char* option : kFileOptions) {
    SCOPED_TRACE(option);
    const std::string target = scratch.Path(std::string("target") + option);
    WriteText(target, "old");
    const std::string link = scratch.Path("link");
    std::filesystem::remove(link);
    // A relative link, resolved against the link's own folder.
    std::filesystem::create_symlink(std::filesystem::path(target).filename(), link);
    const Outcome run = Run({option, link});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(LinkText(link), std::filesystem::path(target).filename());
    EXPECT_NE(ReadFile(target), "old");
  }
  EXPECT_TRUE(IsPng(scratch.Path("target--output")));
}

// A dangling link is written through, as the shell's > does.
TEST_F(SafeOutput, DanglingLinkGetsItsTargetCreated) {
  const std::string link = scratch.Path("link.png");
  std::filesystem::create_symlink(scratch.Path("made.png"), link);
  const Outcome run = Run({"--output", link});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_TRUE(IsPng(scratch.Path("made.png")));
}

TEST_F(SafeOutput, PlantedPartFilesAreLeftAlone) {
  const std::string victim = scratch.Path("victim");
  WriteText(victim, "precious");
  std::filesystem::create_symlink(victim, scratch.Path("picture.png.part"));
  WriteText(scratch.Path("track.csv.part"), "unrelated");
  const Outcome run =
      Run({"--output", scratch.Path("picture.png"), "--track", scratch.Path("track.csv")});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(ReadFile(victim), "precious");
  EXPECT_TRUE(std::filesystem::is_symlink(scratch.Path("picture.png.part")));
  EXPECT_EQ(ReadFile(scratch.Path("track.csv.part")), "unrelated");
  EXPECT_TRUE(IsPng(scratch.Path("picture.png")));
  EXPECT_EQ(scratch.Listing(), "picture.png picture.png.part track.csv track.csv.part victim ");
}

// A character device node made here, with the numbers of /dev/null: written
// in place, it stays the same node.
TEST_F(SafeOutput, CharacterDeviceIsWrittenInPlace) {
  const std::string node = scratch.Path("null");
  if (mknod(node.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
    GTEST_SKIP() << "making a device node needs root";
  }
  for (const char* option : kFileOptions) {
    const Outcome run = Run({option, node});
    ASSERT_EQ(run.exitCode, 0) << option << ": " << run.err;
    struct stat info;
    ASSERT_EQ(lstat(node.c_str(), &info), 0);
    EXPECT_TRUE(S_ISCHR(info.st_mode));
    EXPECT_EQ(info.st_rdev, makedev(1, 3));
  }
  EXPECT_EQ(scratch.Listing(), "null ");
}

TEST_F(SafeOutput, FifoIsWrittenInPlace) {
  const std::string fifo = scratch.Path("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // A second name for the FIFO: should the tool replace the first, the
  // reader waiting on it can still be let go through this one.
  const std::string spare = scratch.Path("fifo.spare");
  ASSERT_EQ(link(fifo.c_str(), spare.c_str()), 0);
  // The reader takes everything, so the writer never blocks for long.
  std::future<std::string> read = std::async(std::launch::async, [&] { return ReadPipe(fifo); });
  const Outcome run = Run({"--output", fifo});
  close(open(spare.c_str(), O_WRONLY | O_NONBLOCK));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(read.get().starts_with(kPngSignature));
  struct stat info;
  ASSERT_EQ(lstat(fifo.c_str(), &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode));
  EXPECT_EQ(scratch.Listing(), "fifo fifo.spare ");
}

TEST_F(SafeOutput, DashIsStandardOutput) {
  for (const char* option : kFileOptions) {
    const Outcome run = Run({option, "-"});
    ASSERT_EQ(run.exitCode, 0) << option << ": " << run.err;
    EXPECT_FALSE(run.out.empty()) << option;
  }
  EXPECT_TRUE(Run({"--output", "-"}).out.starts_with(kPngSignature));
  EXPECT_TRUE(Run({"--track", "-"}).out.starts_with("t,x,y"));
  EXPECT_TRUE(Run({"--animation", "-"}).out.starts_with("GIF89a"));
}

// /dev/stdout is a link to a pipe or a terminal that has no path of its own;
// a link of our own to the same place stands in for it, so that a fault
// could only ever replace the link in the scratch folder.
TEST_F(SafeOutput, LinkToStandardOutputStaysALink) {
  const std::string link = scratch.Path("stdout");
  std::filesystem::create_symlink("/proc/self/fd/1", link);
  const Outcome run = Run({"--output", link});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(run.out.starts_with(kPngSignature));
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(scratch.Listing(), "stdout ");
}

// Standard output is sent to /dev/full by the test itself; a file named on
// the command line is a node of the same device made in the scratch folder,
// so that a fault could never replace the system's own.
TEST_F(SafeOutput, FailuresSayTheRealReasonAndLeaveNothing) {
  std::filesystem::create_directory(scratch.Path("folder"));
  const std::string full = scratch.Path("full");
  const bool haveFull = mknod(full.c_str(), S_IFCHR | 0666, makedev(1, 7)) == 0;
  const struct {
    std::vector<std::string> arguments;
    std::string outputTo;
    std::string message;
    bool needsFull;
  } rows[] = {
      {{"--output", scratch.Path("folder")}, "", "folder': Is a directory", false},
      {{"--track", scratch.Path("none/track.csv")},
       "",
       "track.csv': No such file or directory",
       false},
      {{"--animation", scratch.Path("folder/x/a.gif")}, "", "No such file or directory", false},
      {{"--report"}, "/dev/full", "cannot write standard output: No space left on device", false},
      {{"--output", "-"},
       "/dev/full",
       "cannot write standard output: No space left on device",
       false},
      {{"--track", "-"},
       "/dev/full",
       "cannot write standard output: No space left on device",
       false},
      {{"--help"}, "/dev/full", "cannot write standard output: No space left on device", false},
      {{"--output", std::string(131000, 'j')}, "", "…': File name too long", false},
      {{"--output", full}, "", "full': No space left on device", true},
      {{"--animation", full}, "", "full': No space left on device", true},
      // The run stops as soon as the track cannot take more.
      {{"--track", full, "--duration", "2000"}, "", "full': No space left on device", true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.message);
    if (row.needsFull && !haveFull) {
      continue;
    }
    const Outcome run =
        row.outputTo.empty() ? Run(row.arguments) : RunWithOutputTo(row.arguments, row.outputTo);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(Contains(run.err, row.message)) << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
    EXPECT_LT(run.err.size(), 200u);
    EXPECT_EQ(scratch.Listing(), haveFull ? "folder full " : "folder ");
  }
}

// With standard output closed, the first file opened takes its number: it
// is still a file of its own, renamed into place.
TEST_F(SafeOutput, ClosedStandardOutputIsNoFile) {
  const std::string path = scratch.Path("picture.png");
  const Outcome run = RunWithOutputTo({"--output", path}, "");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(IsPng(path));
  EXPECT_EQ(scratch.Listing(), "picture.png ");
  const Outcome report = RunWithOutputTo({"--report"}, "");
  EXPECT_EQ(report.exitCode, 1);
  EXPECT_TRUE(Contains(report.err, "cannot write standard output: Bad file descriptor"))
      << report.err;
}

// Replacing would get round a file's own protection; root may write anyway.
TEST_F(SafeOutput, ExistingFileKeepsItsMode) {
  const std::string path = scratch.Path("picture.png");
  WriteText(path, "old");
  ASSERT_EQ(chmod(path.c_str(), 0640), 0);
  const Outcome run = Run({"--output", path});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  struct stat info;
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  EXPECT_TRUE(IsPng(path));
}

// Waits until the run has made its temporary files: then it is under way.
void WaitForFiles(const ScratchFolder& folder, std::size_t count) {
  while (std::distance(std::filesystem::directory_iterator(folder.path()),
                       std::filesystem::directory_iterator()) < static_cast<long>(count)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

// Every signal that ends the program unless caught.
TEST_F(SafeOutput, EndingSignalsRemoveTheTemporaryFiles) {
  for (const int signalNumber :
       {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGXFSZ, SIGXCPU, SIGUSR1, SIGUSR2, SIGALRM}) {
    SCOPED_TRACE(signalNumber);
    const pid_t pid =
        StartSnapshot({"--duration", "1e7", "--output", scratch.Path("a.png"), "--track",
                       scratch.Path("t.csv"), "--animation", scratch.Path("a.gif")},
                      logs.Path("log"));
    WaitForFiles(scratch, 3);
    ASSERT_EQ(kill(pid, signalNumber), 0);
    EXPECT_EQ(WaitSnapshot(pid), -signalNumber);
    EXPECT_EQ(scratch.Listing(), "");
  }
}

// The cases of files by other names, other owners and other endings, run by
// the shell as a user types them. Each runs as whoever runs the tests and,
// when that is root, again as an ordinary user (nobody); then as root, the
// user's files can be given to another user. In the scripts $SNAP is
// orbit-snapshot, $RUNNER the user running it and $OTHER another user;
// `check` gets the shell's $STATUS of `run` and its standard error in $ERR.
struct FileCase {
  const char* name;
  const char* setup;  // as root (or whoever runs the tests)
  const char* run;    // as $RUNNER, in a folder of its own
  const char* check;  // true when all is well
};

const FileCase kFileCases[] = {
    {"/dev/stdout appended to by the caller", "",
     "printf 'keep\\n' > f; \"$SNAP\" --track=/dev/stdout >> f",
     "[ $STATUS = 0 ] && [ \"$(head -n 1 f)\" = keep ] && sed -n 2p f | grep -q '^t,x,y'"},
    {"/dev/stderr appended to by the caller", "",
     "printf 'keep\\n' > f; \"$SNAP\" --track=/dev/stderr 2>> f",
     "[ $STATUS = 0 ] && [ \"$(head -n 1 f)\" = keep ] && sed -n 2p f | grep -q '^t,x,y'"},
    {"the report and the picture on one file", "", "\"$SNAP\" --report --output=/dev/stdout > f",
     "[ $STATUS = 2 ] && [ ! -s f ]"},
    {"x and ./x, new", "", "\"$SNAP\" --output=x --track=./x", "[ $STATUS = 2 ] && [ ! -e x ]"},
    {"x and ./x", "", "echo old > x; \"$SNAP\" --output=x --track=./x",
     "[ $STATUS = 2 ] && [ \"$(cat x)\" = old ]"},
    {"x and a link to x", "", "echo old > x; ln -s x l; \"$SNAP\" --output=x --animation=l",
     "[ $STATUS = 2 ] && [ \"$(cat x)\" = old ]"},
    {"x and $PWD/x", "", "\"$SNAP\" --track=x --output=\"$PWD/x\"",
     "[ $STATUS = 2 ] && [ ! -e x ]"},
    {"a hard link and x", "", "echo old > x; ln x h; \"$SNAP\" --output=h --track=x",
     "[ $STATUS = 2 ] && [ \"$(cat x)\" = old ]"},
    {"standard output closed", "", "echo old > f; \"$SNAP\" --output=f --track=- >&-",
     "[ $STATUS = 1 ] && [ \"$(cat f)\" = old ] && grep -q 'standard output' \"$ERR\""},
    {"a name of 250 bytes", "", "\"$SNAP\" --output=$(printf %0250d 0)",
     "[ $STATUS = 0 ] && [ -s $(printf %0250d 0) ] && [ \"$(ls -A)\" = $(printf %0250d 0) ]"},
    {"a new file, as the umask says", "", "umask 027; \"$SNAP\" --output=x",
     "[ $STATUS = 0 ] && [ \"$(stat -c %a x)\" = 640 ]"},
    {"a file size limit", "", "ulimit -f 100; \"$SNAP\" --track=t.csv --duration=100",
     "[ $STATUS = $((128 + 25)) ] && [ -z \"$(ls -A)\" ]"},
    // Ignored, the limit is a failed write: the old file stays as it was.
    {"a file size limit, its signal ignored", "",
     "echo old > t.csv; trap '' XFSZ; ulimit -f 100; \"$SNAP\" --track=t.csv --duration=100",
     "[ $STATUS = 1 ] && [ \"$(cat t.csv)\" = old ] && [ \"$(ls -A)\" = t.csv ] &&"
     " grep -q 'File too large' \"$ERR\""},
    {"a setuid file of the user's own", "printf old > x; chown $RUNNER:$RUNNER x; chmod 4755 x",
     "\"$SNAP\" --output=x", "[ $STATUS = 0 ] && [ \"$(stat -c %u:%a x)\" = $RUNNER:755 ]"},
    // Root gives the file back; anyone else may not take it.
    {"another user's setuid file", "printf old > x; chown $OTHER:$OTHER x; chmod 4666 x",
     "\"$SNAP\" --output=x",
     "if [ $RUNNER = 0 ]; then"
     " [ $STATUS = 0 ] && [ \"$(stat -c %u:%g:%a x)\" = $OTHER:$OTHER:666 ];"
     " else [ $STATUS = 1 ] && [ \"$(cat x)\" = old ] && grep -q 'another user' \"$ERR\"; fi"},
    {"a read-only file in a writable folder",
     "printf old > x; chown $RUNNER:$RUNNER x; chmod 444 x", "\"$SNAP\" --output=x",
     "if [ $RUNNER = 0 ]; then [ $STATUS = 0 ] && [ \"$(stat -c %a x)\" = 444 ];"
     " else [ $STATUS = 1 ] && [ \"$(cat x)\" = old ] && grep -q 'Permission denied' \"$ERR\"; fi"},
    // Where the machine protects such links (fs.protected_symlinks), the
    // kernel refuses to follow it; elsewhere the link is followed.
    {"a link planted by another user in a sticky folder",
     "mkdir s; chmod 1777 s; printf old > victim; chown $RUNNER:$RUNNER victim;"
     " ln -s ../victim s/l; chown -h $OTHER s/l",
     "\"$SNAP\" --output=s/l",
     "if [ \"$(cat /proc/sys/fs/protected_symlinks)\" = 1 ]; then [ $STATUS = 1 ] &&"
     " [ \"$(cat victim)\" = old ] && grep -q 'Permission denied' \"$ERR\";"
     " else [ $STATUS = 0 ]; fi"},
};

int Shell(const std::string& script, const std::string& folder, const std::string& user) {
  setenv("CASE_SCRIPT", script.c_str(), 1);
  setenv("CASE_FOLDER", folder.c_str(), 1);
  const std::string as =
      user.empty() ? "" : "setpriv --reuid=" + user + " --regid=" + user + " --clear-groups ";
  const int status = std::system(
      ("cd \"$CASE_FOLDER\" && " + as + "sh -c \"$CASE_SCRIPT\" >/dev/null 2>>\"$ERR\"").c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST_F(SafeOutput, FilesByAnyNameOfAnyOwnerAndEveryEnding) {
  // Reachable by every user the cases run as.
  ASSERT_EQ(chmod(scratch.path().c_str(), 0755), 0);
  const std::string program = scratch.Path("orbit-snapshot");
  std::filesystem::copy_file(ORBIT_SNAPSHOT, program);
  setenv("SNAP", program.c_str(), 1);
  std::vector<uid_t> runners = {geteuid()};
  if (geteuid() == 0) {
    runners.push_back(65534);
  }
  for (const uid_t runner : runners) {
    const uid_t other = runner == 0 ? 65534 : 65533;
    setenv("RUNNER", std::to_string(runner).c_str(), 1);
    setenv("OTHER", std::to_string(other).c_str(), 1);
    int number = 0;
    for (const FileCase& row : kFileCases) {
      SCOPED_TRACE(std::string(row.name) + " as user " + std::to_string(runner));
      const std::string folder =
          scratch.Path("case" + std::to_string(runner) + "-" + std::to_string(number++));
      const std::string err = folder + ".err";
      std::filesystem::create_directory(folder);
      WriteText(err, "");
      if (runner != geteuid()) {
        ASSERT_EQ(chown(folder.c_str(), runner, runner), 0);
        ASSERT_EQ(chown(err.c_str(), runner, runner), 0);
      }
      setenv("ERR", err.c_str(), 1);
      if (Shell(row.setup, folder, "") != 0) {
        std::cout << "skipped, its set-up needs root: " << row.name << "\n";
        continue;
      }
      const bool asOther = runner != geteuid();
      if (asOther && Shell("[ -w . ] && [ -x \"$SNAP\" ]", folder, std::to_string(runner)) != 0) {
        std::cout << "skipped as user " << runner << ": the scratch folder is out of reach\n";
        break;
      }
      const int status = Shell(row.run, folder, asOther ? std::to_string(runner) : "");
      setenv("STATUS", std::to_string(status).c_str(), 1);
      EXPECT_EQ(Shell(row.check, folder, ""), 0)
          << "status " << status << ", said: " << ReadFile(err);
    }
  }
}

}  // namespace
