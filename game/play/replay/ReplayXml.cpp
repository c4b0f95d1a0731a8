#include "game/play/replay/ReplayXml.h"

#include <limits>
#include <new>
#include <stdexcept>

#include <pugixml.hpp>

#include "engine/platform/XmlText.h"

namespace game::replay {

namespace {

namespace X = engine::XmlText;

class BytesWriter final : public pugi::xml_writer {
 public:
  explicit BytesWriter(std::vector<uint8_t>& out) : out_(out) {}
  void write(const void* data, size_t size) override {
    const auto* bytes = static_cast<const uint8_t*>(data);
    out_.insert(out_.end(), bytes, bytes + size);
  }

 private:
  std::vector<uint8_t>& out_;
};

void Put(pugi::xml_node parent, const char* name, const std::string& text) {
  parent.append_child(name).text().set(text.c_str());
}
void PutInt(pugi::xml_node parent, const char* name, int64_t value) { Put(parent, name, X::Int(value)); }
void PutVector(pugi::xml_node parent, const char* name, const Vector3Serializer& v) {
  pugi::xml_node node = parent.append_child(name);
  Put(node, "x", X::Float(v.x));
  Put(node, "y", X::Float(v.y));
  Put(node, "z", X::Float(v.z));
}

// A refusal while reading: the message names the element.
struct Refusal : std::runtime_error {
  using std::runtime_error::runtime_error;
};

std::string Text(const pugi::xml_node& node) {
  std::string out;
  for (pugi::xml_node child : node.children()) {
    if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) out += child.value();
  }
  return out;
}

bool IsNil(const pugi::xml_node& node) {
  std::string_view nil = node.attribute("xsi:nil").value();
  return nil == "true" || nil == "1";
}

int64_t GetInt(const pugi::xml_node& parent, const char* name, int64_t min, int64_t max, int64_t fallback) {
  pugi::xml_node node = parent.child(name);
  if (!node) return fallback;
  std::optional<int64_t> value = X::ParseInt(Text(node), min, max);
  if (!value) {
    throw Refusal(std::string("<") + name + "> is not a whole number in " + X::Int(min) + ".." + X::Int(max));
  }
  return *value;
}

float GetFloat(const pugi::xml_node& parent, const char* name) {
  pugi::xml_node node = parent.child(name);
  if (!node) return 0.0f;
  std::optional<float> value = X::ParseFloat(Text(node));
  if (!value) throw Refusal(std::string("<") + name + "> is not a float");
  return *value;
}

bool GetBool(const pugi::xml_node& parent, const char* name) {
  pugi::xml_node node = parent.child(name);
  if (!node) return false;
  std::optional<bool> value = X::ParseBool(Text(node));
  if (!value) throw Refusal(std::string("<") + name + "> is not true or false");
  return *value;
}

Vector3Serializer GetVector(const pugi::xml_node& parent, const char* name) {
  pugi::xml_node node = parent.child(name);
  if (!node) return {};
  return {GetFloat(node, "x"), GetFloat(node, "y"), GetFloat(node, "z")};
}

ReplayKey_Car GetKey(const pugi::xml_node& node) {
  constexpr int64_t kI8Min = std::numeric_limits<int8_t>::min(), kI8Max = std::numeric_limits<int8_t>::max();
  ReplayKey_Car key;
  key.frame = static_cast<int32_t>(
      GetInt(node, "frame", std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), 0));
  key.position = GetVector(node, "position");
  if (pugi::xml_node r = node.child("rotation")) {
    key.rotation.x = static_cast<uint8_t>(GetInt(r, "x", 0, 255, 0));
    key.rotation.y = static_cast<uint8_t>(GetInt(r, "y", 0, 255, 0));
    key.rotation.z = static_cast<uint8_t>(GetInt(r, "z", 0, 255, 0));
  }
  key.velocity = GetVector(node, "velocity");
  key.throttleInput = static_cast<int8_t>(GetInt(node, "throttleInput", kI8Min, kI8Max, 0));
  key.steeringInput = static_cast<int8_t>(GetInt(node, "steeringInput", kI8Min, kI8Max, 0));
  key.brakeInput = static_cast<int8_t>(GetInt(node, "brakeInput", kI8Min, kI8Max, 0));
  key.handbrakeInput = GetBool(node, "handbrakeInput");
  key.gear = static_cast<uint8_t>(GetInt(node, "gear", 0, 255, 0));
  return key;
}

ReplayData GetRecord(const pugi::xml_node& root) {
  constexpr int64_t kI32Min = std::numeric_limits<int32_t>::min(), kI32Max = std::numeric_limits<int32_t>::max();
  ReplayData data;
  data.replayVersion = static_cast<uint8_t>(GetInt(root, "replayVersion", 0, 255, data.replayVersion));
  // The car, colour and livery pick the car's prefab and paints.
  data.carIndex = static_cast<int32_t>(GetInt(root, "carIndex", 0, kCarCount - 1, 0));
  data.carColor = static_cast<int32_t>(GetInt(root, "carColor", 0, kColorCount - 1, 0));
  data.carLivery = static_cast<int32_t>(GetInt(root, "carLivery", 0, kLiveryCount - 1, 0));
  if (pugi::xml_node name = root.child("levelName"); name && !IsNil(name)) data.levelName = Text(name);
  data.levelIndex = static_cast<int32_t>(GetInt(root, "levelIndex", kI32Min, kI32Max, data.levelIndex));
  if (pugi::xml_node keys = root.child("keys")) {
    for (pugi::xml_node key : keys.children("ReplayKey_Car")) {
      if (data.keys.size() == kMaxKeys) throw Refusal("more than " + std::to_string(kMaxKeys) + " keys");
      data.keys.push_back(GetKey(key));
    }
  }
  data.FPS = static_cast<int32_t>(GetInt(root, "FPS", kI32Min, kI32Max, 0));
  return data;
}

}  // namespace

std::vector<uint8_t> WriteXml(const ReplayData& data) {
  pugi::xml_document doc;
  pugi::xml_node declaration = doc.append_child(pugi::node_declaration);
  declaration.append_attribute("version") = "1.0";
  declaration.append_attribute("encoding") = "utf-8";
  pugi::xml_node root = doc.append_child("ReplayData");
  root.append_attribute("xmlns:xsi") = "http://www.w3.org/2001/XMLSchema-instance";
  root.append_attribute("xmlns:xsd") = "http://www.w3.org/2001/XMLSchema";
  PutInt(root, "replayVersion", data.replayVersion);
  PutInt(root, "carIndex", data.carIndex);
  PutInt(root, "carColor", data.carColor);
  PutInt(root, "carLivery", data.carLivery);
  if (data.levelName) Put(root, "levelName", *data.levelName);
  PutInt(root, "levelIndex", data.levelIndex);
  pugi::xml_node keys = root.append_child("keys");
  for (const ReplayKey_Car& key : data.keys) {
    pugi::xml_node k = keys.append_child("ReplayKey_Car");
    PutInt(k, "frame", key.frame);
    PutVector(k, "position", key.position);
    pugi::xml_node r = k.append_child("rotation");
    PutInt(r, "x", key.rotation.x);
    PutInt(r, "y", key.rotation.y);
    PutInt(r, "z", key.rotation.z);
    PutVector(k, "velocity", key.velocity);
    PutInt(k, "throttleInput", key.throttleInput);
    PutInt(k, "steeringInput", key.steeringInput);
    PutInt(k, "brakeInput", key.brakeInput);
    Put(k, "handbrakeInput", X::Bool(key.handbrakeInput));
    PutInt(k, "gear", key.gear);
  }
  PutInt(root, "FPS", data.FPS);
  std::vector<uint8_t> out;
  BytesWriter writer(out);
  doc.save(writer, "  ", pugi::format_indent, pugi::encoding_utf8);
  return out;
}

ReadResult ReadXml(std::string_view bytes) {
  ReadResult result;
  if (bytes.empty()) {
    result.status = ReadResult::Status::Empty;
    return result;
  }
  if (bytes.size() > kMaxReplayBytes) {
    result.error = "the replay is larger than " + std::to_string(kMaxReplayBytes >> 20) + " MiB";
    return result;
  }
  pugi::xml_document doc;
  // A value made only of white space is kept, so a name of spaces reads back as it was written.
  pugi::xml_parse_result parsed = doc.load_buffer(bytes.data(), bytes.size(),
                                                  pugi::parse_default | pugi::parse_ws_pcdata_single,
                                                  pugi::encoding_auto);
  if (!parsed) {
    result.error = std::string(parsed.description()) + " at offset " + std::to_string(parsed.offset);
    return result;
  }
  pugi::xml_node root = doc.document_element();
  if (std::string_view(root.name()) != "ReplayData") {
    result.error = "the document is <" + std::string(root.name()) + ">, not <ReplayData>";
    return result;
  }
  if (IsNil(root)) {
    result.status = ReadResult::Status::Null;
    return result;
  }
  try {
    result.data = GetRecord(root);
    result.status = ReadResult::Status::Ok;
  } catch (const Refusal& refusal) {
    result.error = refusal.what();
  } catch (const std::bad_alloc&) {
    result.error = "out of memory";
  }
  return result;
}

}  // namespace game::replay
