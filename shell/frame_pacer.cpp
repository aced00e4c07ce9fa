// SPDX-License-Identifier: MIT
#include "shell/frame_pacer.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "view/number_text/number_text.h"

namespace {

constexpr double kNanosecondsPerSecond = 1e9;
// Far enough that a wait this long is a wait without end.
constexpr double kFarFuture = 4e18;
// Faster than any run can be drawn, and 64 times it still finite.
constexpr double kFastestPace = 1e300;

}  // namespace

bool ParsePace(const std::string& text, double& pace) {
  const char* end = nullptr;
  const double value = ParseNumber(text.c_str(), &end);
  if (end == text.c_str() || *end != '\0' || !std::isfinite(value) || value < 0) {
    return false;
  }
  pace = value;
  return true;
}

void FramePacer::Begin(double pace, double duration, std::int64_t now) {
  running_ = true;
  pace_ = std::isfinite(pace) && pace > 0 ? std::min(pace, kFastestPace) : 0;
  if (pace_ > 0 && duration / pace_ > kLongestPacedRun) {
    pace_ = duration / kLongestPacedRun;
  }
  doublings_ = 0;
  paused_ = false;
  finishing_ = false;
  stopped_ = false;
  pendingCount_ = 0;
  framed_ = false;
  lastLook_ = now;
  nextLook_ = Instant() ? INFINITY : 0;
  Anchor(now, 0);
}

void FramePacer::Control(RunControl control) {
  if (running_ && pendingCount_ < static_cast<int>(std::size(pending_))) {
    pending_[pendingCount_++] = control;
  }
}

double FramePacer::Rate() const {
  return std::ldexp(pace_, doublings_) / kNanosecondsPerSecond;
}

double FramePacer::AllowedAt(std::int64_t now) const {
  return anchorSim_ + static_cast<double>(now - anchorReal_) * Rate();
}

std::int64_t FramePacer::RealTimeOf(double t) const {
  const double after = (t - anchorSim_) / Rate();
  if (!(after < kFarFuture)) {
    return kNever;
  }
  return anchorReal_ + std::max<std::int64_t>(0, std::llround(std::ceil(after)));
}

void FramePacer::Anchor(std::int64_t now, double t) {
  anchorReal_ = now;
  anchorSim_ = t;
}

void FramePacer::Apply(double t, std::int64_t now) {
  for (int i = 0; i < pendingCount_; ++i) {
    switch (pending_[i]) {
      case RunControl::PauseOrResume:
        paused_ = !paused_;
        if (!paused_) {
          // The pause's time counts for nothing: the pace goes on from here.
          Anchor(now, t);
        }
        break;
      case RunControl::Slower:
      case RunControl::Faster:
        if (!Instant()) {
          const int step = pending_[i] == RunControl::Faster ? 1 : -1;
          const double here = paused_ ? t : std::min(t, AllowedAt(now));
          doublings_ = std::clamp(doublings_ + step, -kMostDoublings, kMostDoublings);
          Anchor(now, here);
        }
        break;
      case RunControl::Finish:
        finishing_ = true;
        paused_ = false;
        break;
      case RunControl::Stop:
        stopped_ = true;
        break;
    }
  }
  pendingCount_ = 0;
}

void FramePacer::Looked(std::int64_t now) {
  framed_ = true;
  lastLook_ = now;
  nextLook_ = Instant() ? INFINITY : AllowedAt(now + kFrameInterval);
}

PacerStep FramePacer::Next(double t, std::int64_t now) {
  Apply(t, now);
  if (stopped_) {
    return {.stop = true};
  }
  if (paused_) {
    nextLook_ = -INFINITY;
    return {.listen = true, .until = kNever};
  }
  if (!Instant()) {
    const std::int64_t dueAt = RealTimeOf(t);
    if (dueAt > now) {
      nextLook_ = t;
      return {.listen = true, .until = dueAt};
    }
    // More than two frames late, the machine cannot keep up: the run goes as
    // fast as it can, and the pace goes on from where it has got to rather
    // than racing to catch up later.
    if (now - dueAt > 2 * kFrameInterval) {
      Anchor(now, t);
    }
  }
  if (framed_ && now - lastLook_ < kFrameInterval) {
    nextLook_ = Instant() ? INFINITY : AllowedAt(lastLook_ + kFrameInterval);
    return {};
  }
  // Inside a long batch the picture shows the last point again, and the
  // input is heard.
  Looked(now);
  return {.present = true, .listen = true, .until = now};
}
