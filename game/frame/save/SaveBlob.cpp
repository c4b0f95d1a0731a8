// The save blob: the save dictionary as one XML text.
//
//   <BOM><?xml version="1.0" encoding="utf-8"?>
//   <ArrayOfKeyValuePairSerializeable xmlns:xsi="..." xmlns:xsd="...">
//     <KeyValuePairSerializeable>
//       <key>GAME_MODE</key>
//       <value xsi:type="xsd:int">1</value>
//     </KeyValuePairSerializeable>
//   </ArrayOfKeyValuePairSerializeable><NUL>...
//
// The blob comes back from the cloud copy and the per-key store, so it is outside input: no DTD
// or entity is ever expanded (pugixml knows only the five XML escapes and character references;
// a document with a document type declaration is refused),
// a value's type must be one of the three the game writes, and numbers are read strictly.

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include <pugixml.hpp>

#include "game/frame/helpers/BrimbleDebug.h"
#include "game/frame/save/SaveGame.h"

namespace game {

namespace {

constexpr const char* kRoot = "ArrayOfKeyValuePairSerializeable";
constexpr const char* kRecord = "KeyValuePairSerializeable";
constexpr const char* kTypeAttribute = "xsi:type";

class StringWriter final : public pugi::xml_writer {
 public:
  explicit StringWriter(std::string& out) : out_(out) {}
  void write(const void* data, size_t size) override { out_.append(static_cast<const char*>(data), size); }

 private:
  std::string& out_;
};

// XML Schema float text: the shortest text that reads back the same value.
std::string FloatText(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
  char buffer[32];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

std::string_view TrimXmlSpace(std::string_view text) {
  const char* space = " \t\r\n";
  size_t first = text.find_first_not_of(space);
  if (first == std::string_view::npos) return {};
  size_t last = text.find_last_not_of(space);
  return text.substr(first, last - first + 1);
}

// xsd:int: optional sign, decimal digits, 32 bits; nothing else.
int32_t ParseInt(std::string_view raw) {
  std::string_view text = TrimXmlSpace(raw);
  bool plus = !text.empty() && text[0] == '+';
  if (plus) text.remove_prefix(1);
  std::string_view digits = text;
  if (!plus && !digits.empty() && digits[0] == '-') digits.remove_prefix(1);
  if (digits.empty() || !std::isdigit(static_cast<unsigned char>(digits[0]))) {
    throw std::runtime_error("not an int: \"" + std::string(raw) + "\"");
  }
  int32_t value = 0;
  auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec != std::errc() || result.ptr != text.data() + text.size()) {
    throw std::runtime_error("not an int: \"" + std::string(raw) + "\"");
  }
  return value;
}

// xsd:float: decimal or exponent form, or INF, -INF, NaN; out-of-range numbers are refused.
float ParseFloat(std::string_view raw) {
  std::string_view text = TrimXmlSpace(raw);
  if (text == "INF") return std::numeric_limits<float>::infinity();
  if (text == "-INF") return -std::numeric_limits<float>::infinity();
  if (text == "NaN") return std::numeric_limits<float>::quiet_NaN();
  bool plus = !text.empty() && text[0] == '+';
  if (plus) text.remove_prefix(1);
  std::string_view digits = text;
  if (!plus && !digits.empty() && digits[0] == '-') digits.remove_prefix(1);
  // from_chars also takes "inf", "nan" and friends, which are not XML Schema text.
  if (digits.empty() || !(std::isdigit(static_cast<unsigned char>(digits[0])) || digits[0] == '.')) {
    throw std::runtime_error("not a float: \"" + std::string(raw) + "\"");
  }
  float value = 0.0f;
  auto result = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
  if (result.ec != std::errc() || result.ptr != text.data() + text.size()) {
    throw std::runtime_error("not a float: \"" + std::string(raw) + "\"");
  }
  return value;
}

// The element's text: its text and CDATA children, joined.
std::string ElementText(const pugi::xml_node& node) {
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

SaveValue ParseValue(const pugi::xml_node& value) {
  pugi::xml_attribute type = value.attribute(kTypeAttribute);
  std::string_view name = type.value();
  std::string text = ElementText(value);
  if (name == "xsd:int") return ParseInt(text);
  if (name == "xsd:float") return ParseFloat(text);
  if (name == "xsd:string") return text;
  throw std::runtime_error(type ? "unknown value type \"" + std::string(name) + "\"" : "a value has no type");
}

}  // namespace

std::string SaveGame::ConvertDictionaryToByteArray(const SaveDictionary& saveKeys) {
  std::string out = BlobText(saveKeys.entries());
  out.append(BlobPadding(out.size()), '\0');
  return out;
}

size_t SaveGame::BlobPadding(size_t size) {
  // The rest of the buffer the text was written into: its capacity starts at 256 bytes and
  // doubles as it fills. Readers take any number of these NULs.
  size_t capacity = 256;
  while (capacity < size) capacity *= 2;
  return capacity - size;
}

std::string SaveGame::BlobText(const std::vector<std::pair<std::string, SaveValue>>& entries) {
  pugi::xml_document doc;
  pugi::xml_node declaration = doc.append_child(pugi::node_declaration);
  declaration.append_attribute("version") = "1.0";
  declaration.append_attribute("encoding") = "utf-8";
  pugi::xml_node root = doc.append_child(kRoot);
  root.append_attribute("xmlns:xsi") = "http://www.w3.org/2001/XMLSchema-instance";
  root.append_attribute("xmlns:xsd") = "http://www.w3.org/2001/XMLSchema";
  for (const auto& [key, value] : entries) {
    pugi::xml_node record = root.append_child(kRecord);
    pugi::xml_node keyNode = record.append_child("key");
    if (!key.empty()) keyNode.text() = key.c_str();
    pugi::xml_node valueNode = record.append_child("value");
    std::string text;
    if (const int32_t* i = std::get_if<int32_t>(&value)) {
      valueNode.append_attribute(kTypeAttribute) = "xsd:int";
      text = std::to_string(*i);
    } else if (const float* f = std::get_if<float>(&value)) {
      valueNode.append_attribute(kTypeAttribute) = "xsd:float";
      text = FloatText(*f);
    } else {
      valueNode.append_attribute(kTypeAttribute) = "xsd:string";
      text = std::get<std::string>(value);
    }
    // An empty text makes an empty element (<value ... />), as for an empty key.
    if (!text.empty()) valueNode.text() = text.c_str();
  }

  std::string out;
  StringWriter writer(out);
  doc.save(writer, "  ", pugi::format_indent | pugi::format_write_bom, pugi::encoding_utf8);
  // The text ends with the root's end tag; the line break pugixml adds after it is not ours.
  if (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

std::optional<SaveDictionary> SaveGame::ConvertByteArrayToDictionary(std::string_view bytes) {
  if (bytes.empty()) return std::nullopt;
  // Reading stops at the first NUL: the padding after the root element.
  std::string_view text = bytes.substr(0, bytes.find('\0'));

  try {
    pugi::xml_document doc;
    // No parse_eol: a string value keeps its carriage returns. Whitespace-only text that is an
    // element's only child is kept, so a value of spaces stays spaces.
    // Document type declarations are parsed only to be refused: the game never writes one.
    unsigned options =
        (pugi::parse_default & ~pugi::parse_eol) | pugi::parse_ws_pcdata_single | pugi::parse_doctype;
    pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size(), options, pugi::encoding_utf8);
    if (!parsed) throw std::runtime_error(parsed.description());
    for (pugi::xml_node node : doc.children()) {
      if (node.type() == pugi::node_doctype) throw std::runtime_error("a document type declaration is not allowed");
    }
    pugi::xml_node root = doc.document_element();
    if (!root) throw std::runtime_error("there is no root element");
    if (std::string_view(root.name()) != kRoot) {
      throw std::runtime_error("unexpected root element <" + std::string(root.name()) + ">");
    }
    if (IsNil(root)) {
      BrimbleDebug::LogWarning("Failed to convert byte array to dictionary! string: byte[]");
      return std::nullopt;
    }

    SaveDictionary dictionary;
    dictionary.Reserve(200);
    for (pugi::xml_node record : root.children(kRecord)) {
      if (IsNil(record)) continue;  // An empty record adds nothing
      pugi::xml_node key = record.child("key");
      pugi::xml_node value = record.child("value");
      if (!key || IsNil(key)) throw std::runtime_error("a record has no key");
      if (!value) throw std::runtime_error("a record has no value");
      // The game never writes a key twice; if a blob does, the later record wins.
      dictionary.Set(ElementText(key), ParseValue(value));
    }
    return dictionary;
  } catch (const std::exception& e) {
    BrimbleDebug::LogError(std::string("Error loading xml stream from save file...") + e.what());
    return std::nullopt;
  }
}

}  // namespace game
