// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "snapshot/snapshot_options.h"

// One run with everything the options ask for: the files are opened first,
// written during and after the run, and put in place at the end. `report`
// receives the JSON report when asked for. On failure says why in `error`;
// files not yet finished are discarded.
bool RunSnapshot(const snapshot::Options& options, std::string& report, std::string& error);
