// SPDX-License-Identifier: MIT
#include "glow_halo.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace vorlanta::glow {
namespace {

// The rim's layers stand around the glyph in eight directions, 45 degrees apart, from the right
// and turning downwards: the cosine and sine of each.
constexpr double kHalfRoot2 = 0.70710678118654752;
constexpr double kRimDirections[][2] = {
    {1, 0},  {kHalfRoot2, kHalfRoot2},   {0, 1},  {-kHalfRoot2, kHalfRoot2},
    {-1, 0}, {-kHalfRoot2, -kHalfRoot2}, {0, -1}, {kHalfRoot2, -kHalfRoot2}};

int Clamped(int strength) { return std::clamp(strength, kWeakestHalo, kStrongestHalo); }

// A length to two decimals, without trailing zeros: "0.53px", "1.2px", "3px", and "0" for none.
void AppendLength(std::string& out, double pixels) {
  const long long hundredths = std::llround(pixels * 100.0);
  if (hundredths == 0) {
    out += '0';
    return;
  }
  if (hundredths < 0) out += '-';
  const long long size = std::llabs(hundredths);
  char digits[24];
  const auto whole = std::to_chars(digits, digits + sizeof digits, size / 100);
  out.append(digits, whole.ptr);
  if (const long long fraction = size % 100; fraction != 0) {
    out += '.';
    out += static_cast<char>('0' + fraction / 10);
    if (fraction % 10 != 0) out += static_cast<char>('0' + fraction % 10);
  }
  out += "px";
}

void AppendLayer(std::string& out, double x, double y, double blur) {
  AppendLength(out, x);
  out += ' ';
  AppendLength(out, y);
  out += ' ';
  AppendLength(out, blur);
}

// Each layer of the text halo at the strength, in order, as its offsets and blur in pixels.
template <typename Visit>
void ForEachLayer(int strength, Visit visit) {
  const double s = Clamped(strength);
  const double reach = std::max(0.75, s * 0.4);
  const double blur = std::max(1.0, s * 0.6);
  for (const auto& [cosine, sine] : kRimDirections) visit(cosine * reach, sine * reach, blur);
  // Wide halos fade fast: the centred layers keep them visible out to their reach.
  visit(0, 0, s / 2);
  visit(0, 0, s);
  visit(0, 0, s);
}

}  // namespace

std::vector<std::string> TextHaloLayers(int strength) {
  std::vector<std::string> layers;
  ForEachLayer(strength, [&layers](double x, double y, double blur) {
    AppendLayer(layers.emplace_back(), x, y, blur);
  });
  return layers;
}

std::string BoxHaloGeometry(int strength) {
  const double s = Clamped(strength);
  std::string geometry = "0 0 ";
  AppendLength(geometry, std::max(1.0, s * 0.6));
  geometry += ' ';
  AppendLength(geometry, std::max(1.0, s * 0.4));
  return geometry;
}

std::string TextShadowValue(int strength, std::string_view colour) {
  std::string value;
  value.reserve(320);
  ForEachLayer(strength, [&](double x, double y, double blur) {
    if (!value.empty()) value += ", ";
    AppendLayer(value, x, y, blur);
    value += ' ';
    value += colour;
  });
  return value;
}

}  // namespace vorlanta::glow
