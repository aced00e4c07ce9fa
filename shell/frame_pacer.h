// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <limits>
#include <string>

// A run in the window is drawn at a pace people can watch: by default one
// simulated year per second, so that an orbit at 1 AU goes round in a second
// and one at 4 AU in eight. A run that would take longer than 20 seconds at
// its pace goes faster, so that it takes 20. Where the machine cannot keep
// up, the run goes as fast as it can and picks up its pace from where it has
// got to. A pace of 0 draws the run at once, as fast as the machine allows.
inline constexpr double kDefaultPace = 1.0;       // simulated years per second
inline constexpr double kLongestPacedRun = 20.0;  // seconds
// The user may double or halve the pace of a run six times either way.
inline constexpr int kMostDoublings = 6;
// Frames during a run: often enough for the track to grow smoothly, seldom
// enough that painting costs the run nothing worth measuring.
inline constexpr std::int64_t kFrameInterval = 16'000'000;  // nanoseconds
// A wait with no end: a paused run waits for the user.
inline constexpr std::int64_t kNever = std::numeric_limits<std::int64_t>::max();

// The pace given as --pace=YEARS or ?pace=YEARS: a number, 0 or more, and
// nothing after it. Returns false, leaving `pace` as it is, for anything else.
bool ParsePace(const std::string& text, double& pace);

// What the user can ask of a run while it is drawn, with the numbers the
// page sends for them.
enum class RunControl : int {
  PauseOrResume = 1,
  Slower = 2,
  Faster = 3,
  Finish = 4,  // draws the rest at once
  Stop = 5,
};

// What a run does next at a point, or inside a long batch.
struct PacerStep {
  // Show the picture drawn so far.
  bool present = false;
  // Stop the run here.
  bool stop = false;
  // Handle the window's input, waiting for it until `until` (kNever while
  // paused); then ask again. Without it the run goes on computing.
  bool listen = false;
  std::int64_t until = 0;
};

// When a run in the window shows a frame, waits, pauses, finishes or stops,
// on a clock it is given in nanoseconds. Simulated time is the time of the
// last plotted point. The run asks Next at every point where Due says so and
// whenever a look at the clock is worth it; the platform hands on the user's
// controls as they come, and they take effect at the next Next.
class FramePacer {
 public:
  // A new run from simulated time 0 to `duration`, at `pace` years per
  // second (0: at once), starting at `now`.
  void Begin(double pace, double duration, std::int64_t now);
  // Controls are heard only between Begin and End.
  void End() { running_ = false; }
  void Control(RunControl control);

  // Whether a point at simulated time t may need a frame or a wait: a point
  // before that can only go on.
  bool Due(double t) const { return t >= nextLook_; }
  PacerStep Next(double t, std::int64_t now);

  bool paused() const { return paused_; }

 private:
  bool Instant() const { return finishing_ || pace_ <= 0; }
  // Simulated years per real nanosecond.
  double Rate() const;
  // Simulated time the pace allows at real time `now`, and the other way.
  double AllowedAt(std::int64_t now) const;
  std::int64_t RealTimeOf(double t) const;
  // The pace goes on from simulated time t at `now`.
  void Anchor(std::int64_t now, double t);
  void Apply(double t, std::int64_t now);
  void Looked(std::int64_t now);

  bool running_ = false;
  double pace_ = 0;  // years per second at doublings_ == 0
  int doublings_ = 0;
  std::int64_t anchorReal_ = 0;
  double anchorSim_ = 0;
  bool framed_ = false;
  // When the last frame was shown.
  std::int64_t lastLook_ = 0;
  double nextLook_ = 0;
  bool paused_ = false;
  bool finishing_ = false;
  bool stopped_ = false;
  // Controls heard since the last Next, in a small ring.
  RunControl pending_[16]{};
  int pendingCount_ = 0;
};
