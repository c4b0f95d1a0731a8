#include "game/frame/helpers/BrimbleDebug.h"

#include "engine/core/Application.h"
#include "game/GameServices.h"

namespace game {

namespace {

// What the world keeps: the history first, so that the handler writing to it ends before it.
struct WorldLog {
  std::vector<BrimbleDebug::DebugLogInfo> logs;
  std::shared_ptr<BrimbleDebug> handler;
};
const WorldLocal<WorldLog> worldLog;

// The game's handler as the engine holds it. It keeps what it chains to, so lines still reach the
// handler before the game's once the game's is gone.
struct Hook {
  std::weak_ptr<BrimbleDebug> handler;
  const BrimbleDebug* owner = nullptr;
  engine::Log::Handler previous;

  void operator()(engine::LogType type, std::string_view context, std::string_view message) const {
    if (std::shared_ptr<BrimbleDebug> h = handler.lock()) {
      if (type == engine::LogType::Exception) {
        h->LogException(message, context);
      } else {
        h->LogFormat(type, context, message);
      }
    } else if (previous) {
      previous(type, context, message);
    } else {
      engine::Log::Output(type, message);
    }
  }
};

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
  // Still the engine's handler: the one before it comes back, and logging is on again.
  const Hook* hook = engine::Log::CurrentHandler().target<Hook>();
  if (hook && hook->owner == this) {
    engine::Log::SetHandler(_defaultLogHandler);
    engine::Log::SetEnabled(true);
  }
}

BrimbleDebug* BrimbleDebug::instance() { return worldLog->handler.get(); }

const std::vector<BrimbleDebug::DebugLogInfo>& BrimbleDebug::logs() { return worldLog->logs; }

void BrimbleDebug::Initialize() {
  WorldLog& log = *worldLog;
  log.logs.clear();
  // Chained to what was there before the game's handler: never to a game handler, this world's
  // from an earlier Initialize or another world's.
  engine::Log::Handler previous = engine::Log::CurrentHandler();
  if (const Hook* hook = previous.target<Hook>()) {
    engine::Log::Handler before = hook->previous;
    previous = std::move(before);
  }
  auto handler = std::make_shared<BrimbleDebug>(previous, log.logs);
  engine::Log::SetHandler(Hook{handler, handler.get(), std::move(previous)});
  // An earlier handler of this world ends here; it is no longer installed, so it leaves the
  // engine's handler alone.
  log.handler = std::move(handler);
  engine::Log::SetEnabled(engine::Application::isDebugBuild());
}

void BrimbleDebug::Shutdown() {
  worldLog->handler.reset();
  engine::Log::SetEnabled(true);
}

void BrimbleDebug::WriteFrom(engine::LogType type, const SourceLocation& where, std::string message) {
  std::shared_ptr<BrimbleDebug> handler = worldLog->handler;
  if (!handler) {
    engine::Log::Write(type, message);
    return;
  }
  auto [className, methodName] = CallerNames(where.function_name());
  PendingCaller& p = handler->pending_;
  PendingCaller saved = std::move(p);
  p.set = true;
  p.className = std::move(className);
  p.methodName = std::move(methodName);
  engine::Log::Write(type, message);
  p = std::move(saved);
}

void BrimbleDebug::LogFormat(engine::LogType type, std::string_view context, std::string_view message) {
  PendingCaller& p = pending_;
  DebugLogInfo info;
  info.message = std::string(message);
  info.timestamp = std::chrono::system_clock::now();
  info.logType = type;
  if (p.set) {
    // Taken once: a line the handler passes on must not reuse this caller.
    p.set = false;
    info.callerMemberName = p.className;
    info.callerMethodName = p.methodName;
    history_.push_back(info);
    PassOn(type, context, fmt::format("[BRIMBLE] ({0} : {1}) {2}", info.callerMemberName, info.callerMethodName,
                                      info.message));
  } else {
    history_.push_back(std::move(info));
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
