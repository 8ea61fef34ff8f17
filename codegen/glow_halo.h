// SPDX-License-Identifier: MIT
#pragma once
// The halo that stands for the glow filter in today's engines: the one place its geometry is
// defined. The preview's glow script draws the old filter from these layers, and the modern form
// of the markup writes the same layers as a static text-shadow, so both show the same halo.

#include <string>
#include <string_view>
#include <vector>

namespace vorlanta::glow {

// The strengths a halo is drawn at; a strength outside is taken as the nearest of them.
inline constexpr int kWeakestHalo = 1;
inline constexpr int kStrongestHalo = 255;

// The text halo at a strength, layer by layer, each as "X Y BLUR" in CSS lengths without its
// colour: a solid rim close to the glyphs that fades out to about `strength` pixels.
std::vector<std::string> TextHaloLayers(int strength);

// The halo of an element with a background, as box-shadow's "X Y BLUR SPREAD" without colour.
std::string BoxHaloGeometry(int strength);

// A whole text-shadow value: every layer of the text halo followed by the colour.
std::string TextShadowValue(int strength, std::string_view colour);

}  // namespace vorlanta::glow
