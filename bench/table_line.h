// SPDX-License-Identifier: MIT
#pragma once
// One row of the summary table that make bench prints at the end, as a line of its own in the
// benchmark's output: "TABLE|section|row|median|spread|aim|verdict|runs". bench/summary.py
// collects these lines from every benchmark's saved output.

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace vorlanta::bench {

struct TableRow {
  std::string section;
  std::string row;
  std::string median;
  std::string spread;   // "min–max" or "p10–p90", with its unit
  std::string aim;      // empty: no aim for this figure
  std::string verdict;  // "met", "missed" or empty
  std::string runs;
};

inline void PrintTableRow(const TableRow& row) {
  std::printf("TABLE|%s|%s|%s|%s|%s|%s|%s\n", row.section.c_str(), row.row.c_str(),
              row.median.c_str(), row.spread.c_str(), row.aim.c_str(), row.verdict.c_str(),
              row.runs.c_str());
  std::fflush(stdout);
}

// A figure with a precision that suits its size.
inline std::string Figure(double value) {
  const int digits = value < 10 ? 2 : value < 100 ? 1 : 0;
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", digits, value);
  return buffer;
}

inline std::string Ms(double ms) {
  return ms >= 10000 ? Figure(ms / 1000) + " s" : Figure(ms) + " ms";
}

inline std::string Verdict(bool met) { return met ? "met" : "missed"; }

// The median, min and max of some samples (the samples sorted in place); none gives zeros.
struct Spread {
  double median = 0;
  double min = 0;
  double max = 0;
};

inline Spread SpreadOf(std::vector<double> samples) {
  if (samples.empty()) return {};
  std::sort(samples.begin(), samples.end());
  const std::size_t n = samples.size();
  const double median = n % 2 == 1 ? samples[n / 2] : (samples[n / 2 - 1] + samples[n / 2]) / 2;
  return {median, samples.front(), samples.back()};
}

inline std::string MsRange(const Spread& spread) {
  if (spread.max >= 10000)
    return Figure(spread.min / 1000) + "–" + Figure(spread.max / 1000) + " s";
  return Figure(spread.min) + "–" + Figure(spread.max) + " ms";
}

}  // namespace vorlanta::bench
