// SPDX-License-Identifier: MIT
#include "snapshot/report.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "model/orbit_figures.h"

namespace {

// The shortest text that reads back as the same double, so 0.3 stays 0.3.
void AddNumber(std::string& json, const char* indent, const char* key, double value) {
  json += indent;
  json += '"';
  json += key;
  json += "\": ";
  if (std::isfinite(value)) {
    char text[32];
    // to_chars with no precision gives the shortest form that reads back exactly, and 32
    // characters hold that form for any double.
    json.append(text, std::to_chars(text, text + sizeof text, value).ptr);
  } else {
    // JSON has no NaN or infinity, so such a value is written as null.
    json += "null";
  }
  json += ",\n";
}

void AddCount(std::string& json, const char* key, std::int64_t value) {
  char text[64];
  // Counts are written only at the top level, so the two-space indent is fixed here.
  std::snprintf(text, sizeof text, "  \"%s\": %lld,\n", key, static_cast<long long>(value));
  json += text;
}

// The last member of an object has no comma.
void EndObject(std::string& json, const char* closing) {
  // Every member ends in ",\n", so erasing the character two from the end removes the last comma
  // and keeps its newline before the closing text is appended.
  json.erase(json.size() - 2, 1);
  json += closing;
}

void AddOrbit(std::string& json, const OrbitState& start, const OrbitState& end) {
  const OrbitFigures figures = OrbitFiguresOf(start);
  const double energyStart = SpecificEnergy(start);
  const double energyEnd = SpecificEnergy(end);
  json += "  \"orbit\": {\n";
  AddNumber(json, "    ", "semi_major_axis_au", figures.semiMajorAxis);
  AddNumber(json, "    ", "eccentricity", figures.eccentricity);
  AddNumber(json, "    ", "period_years", figures.period);
  AddNumber(json, "    ", "energy_start", energyStart);
  AddNumber(json, "    ", "energy_end", energyEnd);
  // The drift is measured against the size of the starting energy; a starting energy of zero gives
  // an infinite or NaN quotient, which AddNumber writes as null.
  AddNumber(json, "    ", "energy_drift_relative",
            (energyEnd - energyStart) / std::fabs(energyStart));
  EndObject(json, "  },\n");
}

// The final state bit for bit, as hexadecimal floating point.
void AddState(std::string& json, const OrbitState& s) {
  const struct {
    const char* name;
    double value;
  } fields[] = {{"x", s.x},   {"y", s.y}, {"vx", s.vx}, {"vy", s.vy}, {"ax", s.ax},
                {"ay", s.ay}, {"r", s.r}, {"t", s.t},   {"dt", s.dt}, {"nextMarker", s.nextMarker}};
  json += "  \"state\": {";
  char text[64];
  for (const auto& field : fields) {
    // %a writes the exact bits as hexadecimal floating point. JSON numbers cannot take that form,
    // so it is quoted as a string; strtod reads it back unchanged.
    std::snprintf(text, sizeof text, "\"%s\": \"%a\", ", field.name, field.value);
    json += text;
  }
  // The state is the report's last member, so it closes with no comma and ReportJson only adds the
  // final brace.
  std::snprintf(text, sizeof text, "\"stepsPerPlot\": %d}\n", s.stepsPerPlot);
  json += text;
}

}  // namespace

// Members are written in a fixed order. The orbit's figures come from the state right after the
// Start, and the energies compare that state with the final one.
std::string ReportJson(const RunFacts& facts) {
  std::string json = "{\n";
  AddNumber(json, "  ", "distance", facts.values.distance);
  AddNumber(json, "  ", "speed", facts.values.speed);
  AddNumber(json, "  ", "duration", facts.values.duration);
  AddNumber(json, "  ", "step", facts.values.timeStep);
  AddNumber(json, "  ", "marker_interval", facts.values.markerInterval);
  AddCount(json, "steps_per_plot", facts.stepsPerPlot);
  AddCount(json, "batches", facts.run.batches);
  AddCount(json, "markers", facts.counts.markers);
  AddCount(json, "plotted_points", facts.counts.points);
  AddOrbit(json, facts.start, facts.end);
  AddState(json, facts.end);
  json += "}\n";
  return json;
}
