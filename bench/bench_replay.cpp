// Replay bytes of a 10-minute run (6,000 keys): encoding (the record written as XML, then as the
// Base64 text of the personal-best file) and decoding (Base64 back to bytes, read into a record),
// beside the baseline of pugixml's bare parse of the same XML bytes with nothing read out.

#include <cmath>
#include <utility>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include "engine/math/Math.h"
#include "engine/platform/Base64.h"
#include "game/play/replay/ReplayXml.h"

namespace {

using game::replay::ReplayData;

// A car lapping a 120 m circle at 20 m/s with busy inputs: every float takes its full width.
ReplayData TenMinuteRun() {
  ReplayData data;
  data.carIndex = 2;
  data.carColor = 5;
  data.carLivery = 1;
  data.levelName = "DriftTrack1";
  data.keys.reserve(6000);
  for (int i = 0; i < 6000; ++i) {
    float t = static_cast<float>(i) * 0.1f;
    float a = t * 20.0f / 120.0f;
    game::replay::ReplayKey_Car key;
    key.frame = i;
    key.position = {120.0f * std::cos(a), 0.5f + 0.01f * std::sin(t * 3.0f), 120.0f * std::sin(a)};
    key.rotation = game::replay::RotationApproximate::From(engine::Euler(2.0f * std::sin(t), -a * 57.29578f, 1.5f));
    key.throttleInput = game::replay::NormalizedFloatToSByte(0.8f + 0.2f * std::sin(t));
    key.steeringInput = game::replay::NormalizedFloatToSByte(std::sin(t * 0.7f));
    key.brakeInput = game::replay::NormalizedFloatToSByte(std::fmax(0.0f, std::sin(t * 0.3f)));
    key.handbrakeInput = i % 37 == 0;
    key.gear = static_cast<uint8_t>(2 + i % 4);
    data.keys.push_back(key);
  }
  return data;
}

const ReplayData& Run() {
  static const ReplayData run = TenMinuteRun();
  return run;
}
const std::vector<uint8_t>& Xml() {
  static const std::vector<uint8_t> xml = game::replay::WriteXml(Run());
  return xml;
}
const std::string& Text() {
  static const std::string text = engine::Base64::Encode(Xml());
  return text;
}

void BM_EncodeTenMinuteRun(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<uint8_t> xml = game::replay::WriteXml(Run());
    std::string text = engine::Base64::Encode(xml);
    benchmark::DoNotOptimize(text.data());
  }
  state.counters["xml_bytes"] = static_cast<double>(Xml().size());
}
BENCHMARK(BM_EncodeTenMinuteRun)->Unit(benchmark::kMillisecond);

void BM_DecodeTenMinuteRun(benchmark::State& state) {
  size_t keys = 0;
  for (auto _ : state) {
    std::optional<std::vector<uint8_t>> bytes = engine::Base64::Decode(Text());
    game::replay::ReadResult read = game::replay::ReadXml(std::move(*bytes));
    keys = read.data ? read.data->keys.size() : 0;
    benchmark::DoNotOptimize(keys);
  }
  if (keys != 6000) state.SkipWithError("the run did not read back");
}
BENCHMARK(BM_DecodeTenMinuteRun)->Unit(benchmark::kMillisecond);

// The baseline: the same XML bytes parsed into pugixml's tree, nothing read out of it.
void BM_BarePugixmlParse(benchmark::State& state) {
  const std::vector<uint8_t>& xml = Xml();
  for (auto _ : state) {
    pugi::xml_document doc;
    pugi::xml_parse_result result = doc.load_buffer(xml.data(), xml.size());
    benchmark::DoNotOptimize(result.status);
  }
}
BENCHMARK(BM_BarePugixmlParse)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
