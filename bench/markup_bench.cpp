// SPDX-License-Identifier: MIT
// The markup build and ReplaceSubtext against two yardsticks on the same bytes: a plain copy, and
// a build that appends one byte or one replacement at a time. Prints the ratios at the end.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "codegen/glow_markup.h"
#include "codegen/glow_templates.h"
#include "core/memory.h"
#include "core/replace_subtext.h"
#include "inputs.h"
#include "table_line.h"

namespace vorlanta::bench {
namespace {

const Text kHead(glow::kHeadTemplate);
const Text kMiddle(glow::kMiddleTemplate);
const Text kTail(glow::kTailTemplate);
const Text kStrength("3");

const std::size_t kSizes[] = {1 << 10, 64 << 10, 1 << 20, 16 << 20};
const InputKind kKinds[] = {InputKind::AsciiProse, InputKind::CjkProse, InputKind::SpaceHeavy};

void PlainCopy(benchmark::State& state, const Text& input) {
  for (auto _ : state) {
    Text copy(input);
    benchmark::DoNotOptimize(copy.data());
  }
}

// The same output, built the slow way.
void ByteAtATime(benchmark::State& state, const Text& input) {
  const std::string_view in = input.view();
  for (auto _ : state) {
    std::string out;
    out.append(kHead.view()).append("255");
    for (const char c : kMiddle.view()) {
      if (c == '1')
        out.append(kStrength.view());
      else
        out.push_back(c);
    }
    for (std::size_t i = 0; i < in.size(); ++i) {
      if (static_cast<unsigned char>(in[i]) >= 0x80 && i + 1 < in.size()) {
        out.push_back(in[i]);
        out.push_back(in[++i]);
      } else if (in[i] == '\r' && i + 1 < in.size() && in[i + 1] == '\n') {
        out.append("</P>");
        ++i;
      } else if (in[i] == ' ') {
        out.append("&nbsp;");
      } else {
        out.push_back(in[i]);
      }
    }
    out.append(kTail.view());
    benchmark::DoNotOptimize(out.data());
  }
}

void Replace(benchmark::State& state, const Text& input) {
  const Text space(" ");
  const Text entity("&nbsp;");
  for (auto _ : state) {
    Text out = ReplaceAll(input, space, entity);
    benchmark::DoNotOptimize(out.data());
  }
}

void WholeBuild(benchmark::State& state, const Text& input) {
  for (auto _ : state) {
    Text out = BuildGlowMarkup({input, kMiddle, kStrength, 255, kHead, kTail});
    benchmark::DoNotOptimize(out.data());
  }
}

void ModernBuild(benchmark::State& state, const Text& input) {
  ModernOpeningCache openings;  // as the code box keeps it
  for (auto _ : state) {
    Text out = BuildGlowMarkup(
        {input, kMiddle, kStrength, 255, kHead, kTail, MarkupForm::kModern, &openings});
    benchmark::DoNotOptimize(out.data());
  }
}

// The build's aim against the copy: at 1 MB, near what one pass over the text can reach (the
// output alone is 1.1 to 4.4 times the input); elsewhere the older, looser one.
double AimOfBuild(const std::string& input) {
  if (input.rfind("1MB-", 0) != 0) return 50;
  return input == "1MB-spaces" ? 15 : 12;
}

// Microseconds, or milliseconds from a thousand of them.
std::string Micros(double us) { return us >= 1000 ? Ms(us / 1000) : Figure(us) + " us"; }

// Collects the times and prints, per input, how the build and ReplaceSubtext compare with the
// copy, beside the byte-at-a-time build.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      // The median of the repetitions (the machine this runs on is seldom quiet), and the
      // fastest and slowest for the spread.
      if (run.run_type != Run::RT_Aggregate) continue;
      const std::string& aggregate = run.aggregate_name;
      if (aggregate != "median" && aggregate != "min" && aggregate != "max") continue;
      const std::string name = run.run_name.function_name;
      const std::size_t slash = name.find('/');
      const std::string input = name.substr(slash + 1);
      if (times_.find(input) == times_.end()) order_.push_back(input);
      auto& times = aggregate == "median" ? times_ : aggregate == "min" ? fastest_ : slowest_;
      times[input][name.substr(0, slash)] = run.GetAdjustedRealTime();
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\n%-16s %12s %14s %14s %16s\n", "input", "copy", "build/copy", "replace/copy",
                "byte-at-a-time/copy");
    for (const std::string& input : order_) {
      const auto& times = times_.at(input);
      const double copy = times.at("copy");
      std::printf("%-16s %10.2fus %13.1fx %13.1fx %15.1fx\n", input.c_str(), copy,
                  times.at("build") / copy, times.at("replace") / copy,
                  times.at("bytewise") / copy);
    }
    // The summary rows: the build against the copy's median, its fastest and slowest
    // repetitions beside the median one.
    for (const std::string& input : order_) {
      const double copy = times_.at(input).at("copy");
      const double build = times_.at(input).at("build");
      const double ratio = build / copy;
      const double aim = AimOfBuild(input);
      PrintTableRow({"Markup build (BuildGlowMarkup) / plain copy", input,
                     Figure(ratio) + "x (" + Micros(build) + ")",
                     Figure(fastest_.at(input).at("build") / copy) + "–" +
                         Figure(slowest_.at(input).at("build") / copy) + "x",
                     "≤ " + Figure(aim) + "x", Verdict(ratio <= aim), "5"});
    }
    // The modern form costs the classic build and a halo of a few hundred bytes, whatever the
    // size of the text.
    for (const std::string& input : order_) {
      const double build = times_.at(input).at("build");
      const double modern = times_.at(input).at("modern");
      const double ratio = modern / build;
      PrintTableRow({"Markup build, modern form / classic form", input,
                     Figure(ratio) + "x (" + Micros(modern) + ")",
                     Figure(fastest_.at(input).at("modern") / build) + "–" +
                         Figure(slowest_.at(input).at("modern") / build) + "x",
                     "≤ 1.5x", Verdict(ratio <= 1.5), "5"});
    }
  }

 private:
  std::map<std::string, std::map<std::string, double>> times_;
  std::map<std::string, std::map<std::string, double>> fastest_;
  std::map<std::string, std::map<std::string, double>> slowest_;
  std::vector<std::string> order_;
};

double Fastest(const std::vector<double>& times) {
  return *std::min_element(times.begin(), times.end());
}
double Slowest(const std::vector<double>& times) {
  return *std::max_element(times.begin(), times.end());
}

std::string SizeName(std::size_t bytes) {
  return bytes >= (1 << 20) ? std::to_string(bytes >> 20) + "MB"
                            : std::to_string(bytes >> 10) + "KB";
}

void RegisterAll() {
  static std::vector<Text> inputs;
  inputs.reserve(std::size(kSizes) * std::size(kKinds));
  for (const std::size_t size : kSizes) {
    for (const InputKind kind : kKinds) {
      inputs.emplace_back(MakeInput(kind, size));
      const Text& input = inputs.back();
      const std::string tag = SizeName(size) + "-" + std::string(KindName(kind));
      const auto add = [&](const char* name, void (*run)(benchmark::State&, const Text&)) {
        benchmark::RegisterBenchmark((std::string(name) + "/" + tag).c_str(), run, input)
            ->Unit(benchmark::kMicrosecond)
            ->MinTime(0.1)
            ->Repetitions(5)
            ->ComputeStatistics("min", Fastest)
            ->ComputeStatistics("max", Slowest)
            ->ReportAggregatesOnly(true);
      };
      add("copy", PlainCopy);
      add("bytewise", ByteAtATime);
      add("replace", Replace);
      add("build", WholeBuild);
      add("modern", ModernBuild);
    }
  }
}

}  // namespace
}  // namespace vorlanta::bench

int main(int argc, char** argv) {
  vorlanta::KeepLargeBlocksOnTheHeap();  // as the program does at its start
  benchmark::Initialize(&argc, argv);
  vorlanta::bench::RegisterAll();
  vorlanta::bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
