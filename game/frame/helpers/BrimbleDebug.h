#pragma once
// The game's log handler. Every game line passes through it on its way to the engine's output:
// it keeps a history of the formatted lines and prefixes each with the class and method that
// logged it, as "[BRIMBLE] (PlatformMobile : SaveLocal) message". Game code logs through
// BrimbleDebug::Log / LogWarning / LogError, which note the caller from the call site; lines
// that reach the handler without a caller (written straight to engine::Log) pass on unchanged.
//
// Formatting uses "{0}" placeholders. A format whose placeholders do not match its arguments
// never throws: the line shows the raw format text followed by the arguments.
//
// The handler and its history are the world's (see GameServices): the world's end takes the
// handler out again, like Shutdown, and a new world starts without one.

#include <chrono>
#include <exception>
#include <memory>
#include <source_location>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>
#include <version>

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace game {

#if defined(__cpp_lib_source_location)
using SourceLocation = std::source_location;
#else
// Compilers whose standard library lacks source_location (clang 14 on libstdc++ 12, used for
// the fuzz builds) still name the calling function, without its class.
struct SourceLocation {
  static constexpr SourceLocation current(const char* function = __builtin_FUNCTION()) {
    SourceLocation l;
    l.function_ = function;
    return l;
  }
  constexpr const char* function_name() const { return function_; }

 private:
  const char* function_ = "";
};
#endif

// A log format together with the place that logged it (filled in by the compiler).
struct LogCall {
  template <class S>
    requires std::is_convertible_v<const S&, std::string_view>
  LogCall(const S& text, SourceLocation loc = SourceLocation::current())
      : format(text), where(loc) {}
  std::string_view format;
  SourceLocation where;
};

class BrimbleDebug {
 public:
  struct DebugLogInfo {
    std::string message;           // The formatted message
    std::string callerMemberName;  // Short name of the class that logged; empty when unknown
    std::string callerMethodName;  // Method that logged; empty when unknown
    std::chrono::system_clock::time_point timestamp;
    engine::LogType logType = engine::LogType::Log;
  };

  // Start-up: empties the history, installs the handler (chained to the one installed before
  // the game's) and switches logging on in debug builds only.
  static void Initialize();
  // Takes the handler out again and switches logging back on (the world's end does the same).
  static void Shutdown();
  static BrimbleDebug* instance();
  static const std::vector<DebugLogInfo>& logs();

  // Game-side logging.
  template <class... A>
  static void Log(LogCall format, const A&... args) { Write(engine::LogType::Log, format, args...); }
  template <class... A>
  static void LogWarning(LogCall format, const A&... args) { Write(engine::LogType::Warning, format, args...); }
  template <class... A>
  static void LogError(LogCall format, const A&... args) { Write(engine::LogType::Error, format, args...); }

  // "{0}" formatting that never throws; with no arguments the text is taken as it is.
  template <class... A>
  static std::string Format(std::string_view format, const A&... args);

  // Short class name and method name of a function signature as the compiler writes it
  // ("void a::b::Widget::Refresh()" gives Widget and Refresh).
  static std::pair<std::string, std::string> CallerNames(std::string_view functionName);

  // The handler: a finished line from the engine's sink.
  void LogFormat(engine::LogType type, std::string_view context, std::string_view message);
  void LogException(std::string_view message, std::string_view context);

  BrimbleDebug(engine::Log::Handler previous, std::vector<DebugLogInfo>& history)
      : _defaultLogHandler(std::move(previous)), history_(history) {}
  ~BrimbleDebug();
  BrimbleDebug(const BrimbleDebug&) = delete;
  BrimbleDebug& operator=(const BrimbleDebug&) = delete;

 private:
  template <class... A>
  static void Write(engine::LogType type, const LogCall& call, const A&... args);
  static void WriteFrom(engine::LogType type, const SourceLocation& where, std::string message);
  static std::string FormatFallback(std::string_view format, const std::vector<std::string>& args);
  void PassOn(engine::LogType type, std::string_view context, std::string_view line);

  // The caller of the line being written, handed from Write to the handler.
  struct PendingCaller {
    bool set = false;
    std::string className;
    std::string methodName;
  };

  engine::Log::Handler _defaultLogHandler;
  std::vector<DebugLogInfo>& history_;  // The world's history, kept beside the handler
  PendingCaller pending_;
};

template <class... A>
std::string BrimbleDebug::Format(std::string_view format, const A&... args) {
  if constexpr (sizeof...(A) == 0) {
    return std::string(format);
  } else {
    try {
      return fmt::vformat(format, fmt::make_format_args(args...));
    } catch (const std::exception&) {
      return FormatFallback(format, {fmt::format("{}", args)...});
    }
  }
}

template <class... A>
void BrimbleDebug::Write(engine::LogType type, const LogCall& call, const A&... args) {
  // With logging off nothing is formatted and nothing is kept.
  if (!engine::Log::Enabled()) return;
  WriteFrom(type, call.where, Format(call.format, args...));
}

}  // namespace game
