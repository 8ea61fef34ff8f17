// SPDX-License-Identifier: MIT
// Checks the markup builder against its definition on random parts: the input with every CR LF
// replaced and then every space, the middle template with the strength in place of every "1",
// and the five pieces joined; the modern form the same markup inside its frame.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "codegen/glow_markup.h"
#include "codegen/glow_templates.h"
#include "codegen/input_conversion.h"
#include "core/replace_subtext.h"
#include "core/text_operations.h"
#include "random_text.h"

namespace {

// Bytes drawn mostly from those that matter to the conversion, without zero bytes (a text ends at
// its first): spaces, CR, LF, bytes that begin two-byte characters, and bytes that end them.
std::string RandomText(FuzzedDataProvider& data, std::size_t most) {
  static const char kAlphabet[16] = {' ',    '\r',   '\n', 'a', ' ',    '1',  '\x81', '\xCA',
                                     '\xA1', '\x40', '\r', ' ', '\xFE', '\n', '\x80', '\xB0'};
  return vorlanta::fuzzing::RandomText(data, most, kAlphabet, 0xC0);
}

std::string Defined(const vorlanta::GlowMarkupParts& parts) {
  using vorlanta::ReplaceAll;
  using vorlanta::Text;
  const Text paragraphs = ReplaceAll(parts.input, Text("\r\n"), Text("</P>"));
  const Text converted = ReplaceAll(paragraphs, Text(" "), Text("&nbsp;"));
  const Text middle = ReplaceAll(parts.middle_template, Text("1"), parts.strength);
  if (parts.form == vorlanta::MarkupForm::kClassic) {
    return std::string(vorlanta::JoinTexts(parts.head_template, vorlanta::ToText(parts.colour),
                                           middle, converted, parts.tail_template)
                           .view());
  }
  const vorlanta::GlowMarkupFrame frame = vorlanta::BuildGlowMarkupFrame(parts);
  return std::string(vorlanta::JoinTexts(frame.before, converted, frame.after).view());
}

std::string Converted(std::string_view input, vorlanta::glow::Instructions instructions) {
  const auto room = std::make_unique<char[]>(vorlanta::glow::ConvertedRoom(input, instructions));
  const char* const end = vorlanta::glow::WriteConverted(input, room.get(), instructions);
  return std::string(room.get(), static_cast<std::size_t>(end - room.get()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  FuzzedDataProvider data(bytes, size);
  const bool modern = data.ConsumeBool();
  const auto colour = data.ConsumeIntegral<std::int32_t>();
  const vorlanta::Text strength(RandomText(data, 6));
  const bool own_templates = data.ConsumeBool();
  const vorlanta::Text head(own_templates ? RandomText(data, 40)
                                          : std::string(vorlanta::glow::kHeadTemplate));
  const vorlanta::Text middle(own_templates ? RandomText(data, 40)
                                            : std::string(vorlanta::glow::kMiddleTemplate));
  const vorlanta::Text tail(own_templates ? RandomText(data, 40)
                                          : std::string(vorlanta::glow::kTailTemplate));
  const vorlanta::Text input(RandomText(data, 4096));
  const vorlanta::GlowMarkupParts parts{
      input,
      middle,
      strength,
      colour,
      head,
      tail,
      modern ? vorlanta::MarkupForm::kModern : vorlanta::MarkupForm::kClassic};
  const vorlanta::Text built = vorlanta::BuildGlowMarkup(parts);
  if (std::string(built.view()) != Defined(parts)) {
    std::fprintf(stderr, "BuildGlowMarkup differs from its definition (input %zu bytes)\n",
                 input.size());
    std::abort();
  }
  // The input's conversion alone, AVX2 where the processor has it against the portable path, in
  // a block of exactly the room each asks for (a store past it is the address checker's to find).
  if (Converted(input.view(), vorlanta::glow::Instructions::kAvx2) !=
      Converted(input.view(), vorlanta::glow::Instructions::kPortable)) {
    std::fprintf(stderr, "the conversions differ (input %zu bytes)\n", input.size());
    std::abort();
  }
  return 0;
}
