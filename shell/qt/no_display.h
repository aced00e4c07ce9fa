// SPDX-License-Identifier: MIT
#pragma once

// Qt aborts, with a page about reinstalling, when its platform plugin cannot
// start, as when there is no display to connect to. From construction until
// Started(), that failure ends the program with one line saying how to run
// without a display, and exit code 1; what else Qt says meanwhile is held
// back and passed on at Started().
class NoDisplayGuard {
 public:
  NoDisplayGuard();
  ~NoDisplayGuard();
  NoDisplayGuard(const NoDisplayGuard&) = delete;
  NoDisplayGuard& operator=(const NoDisplayGuard&) = delete;

  // The application has started: Qt's messages go where they went before.
  void Started();
};
