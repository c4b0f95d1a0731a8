#pragma once
// The drive-test manoeuvres: each drives the car of a harness and returns its figures in the order
// they are printed.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "DriveHarness.h"

namespace drivetest {

struct Figure {
  std::string name;
  double value;
};
using Figures = std::vector<Figure>;
using Scenario = std::function<Figures(DriveHarness&)>;

// By name: launch (also "accel"), brake, skidpad, corner-loads, tap, drift.
const std::map<std::string, Scenario>& Scenarios();

}  // namespace drivetest
