// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "model/orbit_state.h"
#include "snapshot/output_file.h"

// The track as data: a header line, then one row per plotted point with its
// time and state (years, AU, AU/year, AU/year^2, shortest round-trip
// decimals) and its canvas pixel.
class TrackCsv {
 public:
  // Writes the header.
  explicit TrackCsv(OutputFile& file);
  // `t` is the time the state belongs to.
  void Row(double t, const OrbitState& s, std::int32_t px, std::int32_t py);
  bool ok() const { return file_.ok(); }

 private:
  OutputFile& file_;
};
