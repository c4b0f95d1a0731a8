#include "engine/core/Log.h"

#include <cstdio>
#include <string>

namespace engine {

const char* LogTypeName(LogType type) {
  switch (type) {
    case LogType::Error: return "error";
    case LogType::Assert: return "assert";
    case LogType::Warning: return "warning";
    case LogType::Log: return "log";
    case LogType::Exception: return "exception";
  }
  return "log";
}

namespace {

struct Sink {
  Log::Handler handler;
  bool enabled = true;
  bool echo = true;
  std::FILE* file = nullptr;
  std::function<void(LogType, std::string_view)> capture;
};

Sink& sink() {
  static Sink s;
  return s;
}

}  // namespace

namespace Log {

void Write(LogType type, std::string_view message, std::string_view context) {
  Sink& s = sink();
  if (!s.enabled) return;
  if (s.handler) {
    s.handler(type, context, message);
  } else {
    Output(type, message);
  }
}

void SetHandler(Handler handler) { sink().handler = std::move(handler); }
void ResetHandler() { sink().handler = nullptr; }
const Handler& CurrentHandler() { return sink().handler; }
void SetEnabled(bool enabled) { sink().enabled = enabled; }
bool Enabled() { return sink().enabled; }

void Output(LogType type, std::string_view line) {
  Sink& s = sink();
  if (s.file) {
    std::fwrite(line.data(), 1, line.size(), s.file);
    std::fputc('\n', s.file);
    std::fflush(s.file);
  }
  if (s.echo && (type == LogType::Error || type == LogType::Exception || type == LogType::Assert ||
                 type == LogType::Warning)) {
    std::fprintf(stderr, "%s: %.*s\n", LogTypeName(type), static_cast<int>(line.size()), line.data());
  }
  if (s.capture) s.capture(type, line);
}

void Engine(std::string_view line) { Output(LogType::Log, line); }
void EngineWarning(std::string_view line) { Output(LogType::Warning, line); }

bool OpenFile(const std::string& path) {
  CloseFile();
  sink().file = std::fopen(path.c_str(), "a");
  return sink().file != nullptr;
}

void CloseFile() {
  if (sink().file) std::fclose(sink().file);
  sink().file = nullptr;
}

void SetEcho(bool echo) { sink().echo = echo; }
void SetCapture(std::function<void(LogType, std::string_view)> capture) { sink().capture = std::move(capture); }

}  // namespace Log
}  // namespace engine
