#include "glow_halo.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace vorlanta::glow {
namespace {

// The rim's layers stand around the glyph at these many angles, evenly apart.
constexpr int kRimDirections = 8;

int Clamped(int strength) { return std::clamp(strength, kWeakestHalo, kStrongestHalo); }

// A length to two decimals, without trailing zeros: "0.53px", "1.2px", "3px", and "0" for none.
std::string Length(double pixels) {
  const long long hundredths = std::llround(pixels * 100.0);
  if (hundredths == 0) return "0";
  char digits[32];
  std::snprintf(digits, sizeof digits, "%s%lld.%02lld", hundredths < 0 ? "-" : "",
                std::llabs(hundredths) / 100, std::llabs(hundredths) % 100);
  std::string length(digits);
  while (length.back() == '0') length.pop_back();
  if (length.back() == '.') length.pop_back();
  return length + "px";
}

std::string Layer(double x, double y, double blur) {
  return Length(x) + " " + Length(y) + " " + Length(blur);
}

}  // namespace

std::vector<std::string> TextHaloLayers(int strength) {
  const double s = Clamped(strength);
  const double reach = std::max(0.75, s * 0.4);
  const double blur = std::max(1.0, s * 0.6);
  std::vector<std::string> layers;
  for (int step = 0; step < kRimDirections; ++step) {
    const double angle = 2.0 * std::numbers::pi * step / kRimDirections;
    layers.push_back(Layer(std::cos(angle) * reach, std::sin(angle) * reach, blur));
  }
  // Wide halos fade fast: the centred layers keep them visible out to their reach.
  layers.push_back(Layer(0, 0, s / 2));
  layers.push_back(Layer(0, 0, s));
  layers.push_back(Layer(0, 0, s));
  return layers;
}

std::string BoxHaloGeometry(int strength) {
  const double s = Clamped(strength);
  return "0 0 " + Length(std::max(1.0, s * 0.6)) + " " + Length(std::max(1.0, s * 0.4));
}

std::string TextShadowValue(int strength, std::string_view colour) {
  std::string value;
  for (const std::string& layer : TextHaloLayers(strength)) {
    if (!value.empty()) value += ", ";
    value += layer;
    value += ' ';
    value += colour;
  }
  return value;
}

}  // namespace vorlanta::glow
