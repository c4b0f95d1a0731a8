#include "game/play/replay/ReplayXml.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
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

// A key's elements as the document's indented form prints them at the keys' depth, and its 15
// values between them. The skeleton never changes, so each key is written straight into the
// output: a long run's 90,000 values make no node and pass through no printer. The values are
// numbers and truth words, which need no escaping, so the bytes are those pugixml prints for the
// same tree (the golden documents hold both forms to the byte).
template <size_t N>
char* Lit(char* out, const char (&text)[N]) {
  std::memcpy(out, text, N - 1);
  return out + (N - 1);
}

// What one key takes at most: the skeleton plus 15 values of the longest number text.
constexpr size_t kKeySkeletonChars = 512;
constexpr size_t kMaxKeyChars = kKeySkeletonChars + 15 * X::kMaxNumberChars;
// About what a key of a driven run takes.
constexpr size_t kTypicalKeyChars = 560;

char* PutKey(char* o, const ReplayKey_Car& key) {
  o = Lit(o, "    <ReplayKey_Car>\n      <frame>");
  o = X::IntTo(o, key.frame);
  o = Lit(o, "</frame>\n      <position>\n        <x>");
  o = X::FloatTo(o, key.position.x);
  o = Lit(o, "</x>\n        <y>");
  o = X::FloatTo(o, key.position.y);
  o = Lit(o, "</y>\n        <z>");
  o = X::FloatTo(o, key.position.z);
  o = Lit(o, "</z>\n      </position>\n      <rotation>\n        <x>");
  o = X::IntTo(o, key.rotation.x);
  o = Lit(o, "</x>\n        <y>");
  o = X::IntTo(o, key.rotation.y);
  o = Lit(o, "</y>\n        <z>");
  o = X::IntTo(o, key.rotation.z);
  o = Lit(o, "</z>\n      </rotation>\n      <velocity>\n        <x>");
  o = X::FloatTo(o, key.velocity.x);
  o = Lit(o, "</x>\n        <y>");
  o = X::FloatTo(o, key.velocity.y);
  o = Lit(o, "</y>\n        <z>");
  o = X::FloatTo(o, key.velocity.z);
  o = Lit(o, "</z>\n      </velocity>\n      <throttleInput>");
  o = X::IntTo(o, key.throttleInput);
  o = Lit(o, "</throttleInput>\n      <steeringInput>");
  o = X::IntTo(o, key.steeringInput);
  o = Lit(o, "</steeringInput>\n      <brakeInput>");
  o = X::IntTo(o, key.brakeInput);
  o = key.handbrakeInput ? Lit(o, "</brakeInput>\n      <handbrakeInput>true")
                         : Lit(o, "</brakeInput>\n      <handbrakeInput>false");
  o = Lit(o, "</handbrakeInput>\n      <gear>");
  o = X::IntTo(o, key.gear);
  return Lit(o, "</gear>\n    </ReplayKey_Car>\n");
}

// A refusal while reading: the message names the element.
struct Refusal : std::runtime_error {
  using std::runtime_error::runtime_error;
};

bool IsXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsAllSpace(std::string_view text) { return std::all_of(text.begin(), text.end(), IsXmlSpace); }

// The element's text, ended by a NUL as the parser leaves values. The document is parsed with
// the element's first text kept as its value (no node for it, see kParse): most elements have
// only that, read in place. Otherwise its value and its text and CDATA children are joined in
// `scratch`, giving what a parse with a node per text gives: there, white space alone before the
// end tag counts only when the element has nothing before it, so after a first text it is
// dropped here too.
const char* Text(const pugi::xml_node& node, std::string& scratch) {
  const char* value = node.value();
  pugi::xml_node first = node.first_child();
  if (!first) return value;
  if (*value != '\0' && !first.next_sibling() && first.type() == pugi::node_pcdata && IsAllSpace(first.value())) {
    return value;
  }
  scratch = value;
  for (pugi::xml_node child : node.children()) {
    if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) scratch += child.value();
  }
  return scratch.c_str();
}
std::string Text(const pugi::xml_node& node) {
  std::string scratch;
  return std::string(Text(node, scratch));
}

bool IsNil(const pugi::xml_node& node) {
  std::string_view nil = node.attribute("xsi:nil").value();
  return nil == "true" || nil == "1";
}

// An element's value; a missing element keeps the new record's value.
int64_t IntOf(const pugi::xml_node& node, const char* name, int64_t min, int64_t max) {
  std::string scratch;
  std::optional<int64_t> value = X::ParseInt(Text(node, scratch), min, max);
  if (!value) {
    throw Refusal(std::string("<") + name + "> is not a whole number in " + X::Int(min) + ".." + X::Int(max));
  }
  return *value;
}

int64_t GetInt(const pugi::xml_node& parent, const char* name, int64_t min, int64_t max, int64_t fallback) {
  pugi::xml_node node = parent.child(name);
  return node ? IntOf(node, name, min, max) : fallback;
}

float FloatOf(const pugi::xml_node& node, const char* name) {
  std::string scratch;
  std::optional<float> value = X::ParseFloat(Text(node, scratch));
  if (!value) throw Refusal(std::string("<") + name + "> is not a float");
  return *value;
}

bool BoolOf(const pugi::xml_node& node, const char* name) {
  std::string scratch;
  std::optional<bool> value = X::ParseBool(Text(node, scratch));
  if (!value) throw Refusal(std::string("<") + name + "> is not true or false");
  return *value;
}

// Whether a name is the wanted one (never empty): most names differ in their first letter, and
// the one-letter names of vector parts need no further look.
bool IsName(const char* name, const char* wanted) {
  return name[0] == wanted[0] && (wanted[1] == '\0' ? name[1] == '\0' : std::strcmp(name + 1, wanted + 1) == 0);
}

// The children of one element, each read once, in one pass: a key holds many, and a replay
// many keys. The first of two same-named children counts, as a lookup by name finds it. Only
// elements have names here (text and CDATA have none, and kParse keeps no processing
// instructions), so a wanted name is an element's.
template <class Read>
void EachChild(const pugi::xml_node& parent, const char* const* names, int count, Read read) {
  uint32_t seen = 0;
  for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling()) {
    const char* name = child.name();
    for (int i = 0; i < count; ++i) {
      if ((seen & (1u << i)) == 0 && IsName(name, names[i])) {
        seen |= 1u << i;
        read(i, child);
        break;
      }
    }
  }
}

constexpr const char* kXyz[] = {"x", "y", "z"};

Vector3Serializer VectorOf(const pugi::xml_node& node) {
  Vector3Serializer v;
  float* parts[] = {&v.x, &v.y, &v.z};
  EachChild(node, kXyz, 3, [&](int i, const pugi::xml_node& c) { *parts[i] = FloatOf(c, kXyz[i]); });
  return v;
}

RotationApproximate RotationOf(const pugi::xml_node& node) {
  RotationApproximate r;
  uint8_t* parts[] = {&r.x, &r.y, &r.z};
  EachChild(node, kXyz, 3, [&](int i, const pugi::xml_node& c) { *parts[i] = static_cast<uint8_t>(IntOf(c, kXyz[i], 0, 255)); });
  return r;
}

constexpr const char* kKeyFields[] = {"frame",         "position",      "rotation",   "velocity",       "throttleInput",
                                      "steeringInput", "brakeInput",    "handbrakeInput", "gear"};

ReplayKey_Car GetKey(const pugi::xml_node& node) {
  constexpr int64_t kI8Min = std::numeric_limits<int8_t>::min(), kI8Max = std::numeric_limits<int8_t>::max();
  constexpr int64_t kI32Min = std::numeric_limits<int32_t>::min(), kI32Max = std::numeric_limits<int32_t>::max();
  ReplayKey_Car key;
  EachChild(node, kKeyFields, 9, [&](int i, const pugi::xml_node& c) {
    const char* name = kKeyFields[i];
    switch (i) {
      case 0: key.frame = static_cast<int32_t>(IntOf(c, name, kI32Min, kI32Max)); break;
      case 1: key.position = VectorOf(c); break;
      case 2: key.rotation = RotationOf(c); break;
      case 3: key.velocity = VectorOf(c); break;
      case 4: key.throttleInput = static_cast<int8_t>(IntOf(c, name, kI8Min, kI8Max)); break;
      case 5: key.steeringInput = static_cast<int8_t>(IntOf(c, name, kI8Min, kI8Max)); break;
      case 6: key.brakeInput = static_cast<int8_t>(IntOf(c, name, kI8Min, kI8Max)); break;
      case 7: key.handbrakeInput = BoolOf(c, name); break;
      default: key.gear = static_cast<uint8_t>(IntOf(c, name, 0, 255)); break;
    }
  });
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
    size_t count = 0;
    for (pugi::xml_node key = keys.child("ReplayKey_Car"); key && count <= kMaxKeys; key = key.next_sibling("ReplayKey_Car")) {
      ++count;
    }
    data.keys.reserve(std::min(count, kMaxKeys));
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
  // The keys are written below, in place of the empty element.
  root.append_child("keys");
  PutInt(root, "FPS", data.FPS);
  std::vector<uint8_t> out;
  BytesWriter writer(out);
  doc.save(writer, "  ", pugi::format_indent, pugi::encoding_utf8);
  if (data.keys.empty()) return out;
  constexpr std::string_view kEmptyKeys = "  <keys />\n", kOpen = "  <keys>\n", kClose = "  </keys>\n";
  const std::string_view text(reinterpret_cast<const char*>(out.data()), out.size());
  const size_t at = text.rfind(kEmptyKeys);
  const std::string tail(text.substr(at + kEmptyKeys.size()));
  out.resize(at);
  out.reserve(at + kOpen.size() + data.keys.size() * kTypicalKeyChars + kClose.size() + tail.size());
  out.insert(out.end(), kOpen.begin(), kOpen.end());
  // Each key is made in a buffer of the longest key's size and copied on: the output grows only
  // by what is written.
  char buffer[kMaxKeyChars];
  for (const ReplayKey_Car& key : data.keys) out.insert(out.end(), buffer, PutKey(buffer, key));
  out.insert(out.end(), kClose.begin(), kClose.end());
  out.insert(out.end(), tail.begin(), tail.end());
  return out;
}

namespace {

ReadResult Read(size_t size, pugi::xml_parse_result (*parse)(pugi::xml_document&, void*), void* context) {
  ReadResult result;
  if (size == 0) {
    result.status = ReadResult::Status::Empty;
    return result;
  }
  if (size > kMaxReplayBytes) {
    result.error = "the replay is larger than " + std::to_string(kMaxReplayBytes >> 20) + " MiB";
    return result;
  }
  pugi::xml_document doc;
  pugi::xml_parse_result parsed = parse(doc, context);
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

// A value made only of white space is kept, so a name of spaces reads back as it was written.
// An element's first text is kept as the element's value: a long replay's 90,000 numbers need
// no node each.
constexpr unsigned kParse = pugi::parse_default | pugi::parse_ws_pcdata_single | pugi::parse_embed_pcdata;

}  // namespace

ReadResult ReadXml(std::string_view bytes) {
  return Read(bytes.size(), [](pugi::xml_document& doc, void* context) {
    auto* b = static_cast<std::string_view*>(context);
    return doc.load_buffer(b->data(), b->size(), kParse, pugi::encoding_auto);
  }, &bytes);
}

ReadResult ReadXml(std::vector<uint8_t>&& bytes) {
  return Read(bytes.size(), [](pugi::xml_document& doc, void* context) {
    auto* b = static_cast<std::vector<uint8_t>*>(context);
    return doc.load_buffer_inplace(b->data(), b->size(), kParse, pugi::encoding_auto);
  }, &bytes);
}

}  // namespace game::replay
