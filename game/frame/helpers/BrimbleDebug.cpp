#include "game/frame/helpers/BrimbleDebug.h"

#include "engine/core/Application.h"

namespace game {

BrimbleDebug* BrimbleDebug::_instance = nullptr;
std::vector<BrimbleDebug::DebugLogInfo> BrimbleDebug::_logs;

namespace {

std::unique_ptr<BrimbleDebug>& owner() {
  static std::unique_ptr<BrimbleDebug> handler;
  return handler;
}

// The caller of the line being written, handed from Write to the handler.
struct PendingCaller {
  bool set = false;
  std::string className;
  std::string methodName;
};
PendingCaller& pending() {
  static PendingCaller p;
  return p;
}

// Drops every <...> group, so template arguments do not count as names.
std::string StripTemplateArguments(std::string_view name) {
  std::string out;
  int depth = 0;
  for (char c : name) {
    if (c == '<') {
      ++depth;
    } else if (c == '>') {
      if (depth > 0) --depth;
    } else if (depth == 0) {
      out.push_back(c);
    }
  }
  return out;
}

}  // namespace

BrimbleDebug::~BrimbleDebug() {
  if (_instance == this) _instance = nullptr;
}

void BrimbleDebug::Initialize() {
  _logs.clear();
  engine::Log::Handler previous;
  if (owner()) {
    // Initialised again: chain to what was there before us, not to ourselves.
    previous = owner()->_defaultLogHandler;
  } else {
    previous = engine::Log::CurrentHandler();
  }
  owner() = std::make_unique<BrimbleDebug>(std::move(previous));
  _instance = owner().get();
  engine::Log::SetHandler([](engine::LogType type, std::string_view context, std::string_view message) {
    if (BrimbleDebug* handler = BrimbleDebug::instance()) {
      if (type == engine::LogType::Exception) {
        handler->LogException(message, context);
      } else {
        handler->LogFormat(type, context, message);
      }
    } else {
      engine::Log::Output(type, message);
    }
  });
  engine::Log::SetEnabled(engine::Application::isDebugBuild());
}

void BrimbleDebug::Shutdown() {
  if (owner()) {
    engine::Log::Handler previous = owner()->_defaultLogHandler;
    owner().reset();
    engine::Log::SetHandler(std::move(previous));
  }
  engine::Log::SetEnabled(true);
}

void BrimbleDebug::WriteFrom(engine::LogType type, const SourceLocation& where, std::string message) {
  auto [className, methodName] = CallerNames(where.function_name());
  PendingCaller& p = pending();
  PendingCaller saved = std::move(p);
  p.set = true;
  p.className = std::move(className);
  p.methodName = std::move(methodName);
  engine::Log::Write(type, message);
  p = std::move(saved);
}

void BrimbleDebug::LogFormat(engine::LogType type, std::string_view context, std::string_view message) {
  PendingCaller& p = pending();
  DebugLogInfo info;
  info.message = std::string(message);
  info.timestamp = std::chrono::system_clock::now();
  info.logType = type;
  if (p.set) {
    // Taken once: a line the handler passes on must not reuse this caller.
    p.set = false;
    info.callerMemberName = p.className;
    info.callerMethodName = p.methodName;
    _logs.push_back(info);
    PassOn(type, context, fmt::format("[BRIMBLE] ({0} : {1}) {2}", info.callerMemberName, info.callerMethodName,
                                      info.message));
  } else {
    _logs.push_back(std::move(info));
    PassOn(type, context, message);
  }
}

void BrimbleDebug::LogException(std::string_view message, std::string_view context) {
  PassOn(engine::LogType::Exception, context, message);
}

void BrimbleDebug::PassOn(engine::LogType type, std::string_view context, std::string_view line) {
  if (_defaultLogHandler) {
    _defaultLogHandler(type, context, line);
  } else {
    engine::Log::Output(type, line);
  }
}

std::string BrimbleDebug::FormatFallback(std::string_view format, const std::vector<std::string>& args) {
  std::string out(format);
  out += " [arguments:";
  for (const std::string& a : args) {
    out += " \"";
    out += a;
    out += "\"";
  }
  out += "]";
  return out;
}

std::pair<std::string, std::string> BrimbleDebug::CallerNames(std::string_view functionName) {
  // The parameter list starts at the first '(' outside template brackets; what comes after it
  // (the parameters, a lambda's "::<lambda()>", GCC's "[with T = ...]") is not part of the name.
  int depth = 0;
  size_t end = functionName.size();
  for (size_t i = 0; i < functionName.size(); ++i) {
    char c = functionName[i];
    if (c == '<') ++depth;
    if (c == '>' && depth > 0) --depth;
    if (c == '(' && depth == 0) {
      end = i;
      break;
    }
  }
  std::string qualified = StripTemplateArguments(functionName.substr(0, end));
  // The return type and specifiers come before the last space.
  if (size_t space = qualified.rfind(' '); space != std::string::npos) qualified.erase(0, space + 1);
  while (!qualified.empty() && (qualified.front() == '*' || qualified.front() == '&')) qualified.erase(0, 1);
  size_t last = qualified.rfind("::");
  if (last == std::string::npos) return {std::string(), qualified};
  std::string method = qualified.substr(last + 2);
  std::string scope = qualified.substr(0, last);
  size_t previous = scope.rfind("::");
  std::string className = previous == std::string::npos ? scope : scope.substr(previous + 2);
  return {className, method};
}

}  // namespace game
