// SPDX-License-Identifier: MIT
#include "palette_colours.h"

#include <array>

namespace vorlanta {
namespace {

constexpr std::array<NamedColour, 32> kColours{{
    {0x000000, "\xBA\xDA\xC9\xAB"},                  // 黑色
    {0x000080, "\xC9\xEE\xBA\xEC"},                  // 深红
    {0x008000, "\xC9\xEE\xC2\xCC"},                  // 深绿
    {0x008080, "\xC9\xEE\xBB\xC6"},                  // 深黄
    {0x800000, "\xC9\xEE\xC0\xB6"},                  // 深蓝
    {0x800080, "\xD7\xCF\xC9\xAB"},                  // 紫色
    {0x808000, "\xC9\xEE\xC7\xE0"},                  // 深青
    {0x808080, "\xBB\xD2\xC9\xAB"},                  // 灰色
    {0xC0C0C0, "\xD2\xF8\xC9\xAB"},                  // 银色
    {0x0000FF, "\xBA\xEC\xC9\xAB"},                  // 红色
    {0x00FF00, "\xC2\xCC\xC9\xAB"},                  // 绿色
    {0x00FFFF, "\xBB\xC6\xC9\xAB"},                  // 黄色
    {0xFF0000, "\xC0\xB6\xC9\xAB"},                  // 蓝色
    {0xFF00FF, "\xD1\xF3\xBA\xEC"},                  // 洋红
    {0xFFFF00, "\xC7\xE0\xC9\xAB"},                  // 青色
    {0xFFFFFF, "\xB0\xD7\xC9\xAB"},                  // 白色
    {0x0080FF, "\xB3\xC8\xC9\xAB"},                  // 橙色 #FF8000
    {0x00D7FF, "\xBD\xF0\xC9\xAB"},                  // 金色 #FFD700
    {0x0045FF, "\xB3\xC8\xBA\xEC"},                  // 橙红 #FF4500
    {0x507FFF, "\xC9\xBA\xBA\xF7\xC9\xAB"},          // 珊瑚色 #FF7F50
    {0xCBC0FF, "\xB7\xDB\xBA\xEC"},                  // 粉红 #FFC0CB
    {0x9314FF, "\xC9\xEE\xB7\xDB\xBA\xEC"},          // 深粉红 #FF1493
    {0xEE82EE, "\xD7\xCF\xC2\xDE\xC0\xBC"},          // 紫罗兰 #EE82EE
    {0x82004B, "\xB5\xE5\xC7\xE0"},                  // 靛青 #4B0082
    {0xE16941, "\xB1\xA6\xC0\xB6"},                  // 宝蓝 #4169E1
    {0xFFBF00, "\xC9\xEE\xCC\xEC\xC0\xB6"},          // 深天蓝 #00BFFF
    {0xEBCE87, "\xCC\xEC\xC0\xB6"},                  // 天蓝 #87CEEB
    {0xD0E040, "\xC2\xCC\xCB\xC9\xCA\xAF"},          // 绿松石 #40E0D0
    {0x7FFF00, "\xB4\xBA\xC2\xCC"},                  // 春绿 #00FF7F
    {0x00FC7C, "\xB2\xDD\xC2\xCC"},                  // 草绿 #7CFC00
    {0x32CD9A, "\xBB\xC6\xC2\xCC"},                  // 黄绿 #9ACD32
    {0x1E69D2, "\xC7\xC9\xBF\xCB\xC1\xA6\xC9\xAB"},  // 巧克力色 #D2691E
}};

}  // namespace

std::span<const NamedColour> PaletteColours() { return kColours; }

}  // namespace vorlanta
