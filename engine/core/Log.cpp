/*
 * Routes lines to up to three places: the log file, stderr and a capture function. Game lines
 * enter through Write and may pass an installed handler first, while engine lines go directly to
 * Output and so ignore both the handler and the enabled switch. One shared sink holds the
 * switches, the callbacks and the open file.
 */
#include "engine/core/Log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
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
  // Reached only by a value outside the enumeration; with no default case, compilers can warn when
  // a new type lacks a name.
  return "log";
}

namespace {

struct Sink {
  Log::Handler handler;
  bool enabled = true;
  bool echo = true;
  std::FILE* file = nullptr;
  bool fileFailed = false;
  std::function<void(std::string_view)> fileFailure;
  std::function<void(LogType, std::string_view)> capture;
};

Sink& sink() {
  static Sink s;
  return s;
}

// The first line lost since the file was opened is reported; the file stays open for the next.
void FileFailure(const char* why) {
  Sink& s = sink();
  if (s.file) std::clearerr(s.file);
  if (s.fileFailed) return;
  // Set before the callback runs, so a callback that logs, and fails to write again, does not call
  // itself without end.
  s.fileFailed = true;
  if (s.fileFailure) s.fileFailure(why);
}

}  // namespace

namespace Log {

// The handler takes the context before the message, the reverse of the order here, and both have
// the same type, so a swap would compile. A handler should finish in Output, as calling Write
// would lead back to it. Without a handler the context is dropped.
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
    bool ok = std::fwrite(line.data(), 1, line.size(), s.file) == line.size();
    // `ok` stands last so that the newline and the flush are still tried after a failed step.
    // Flushing each line hands it to the system at once, so a crash of the program does not lose
    // it.
    ok = std::fputc('\n', s.file) != EOF && ok;
    ok = std::fflush(s.file) == 0 && ok;
    if (!ok) FileFailure(std::strerror(errno));
  }
  if (s.echo && (type == LogType::Error || type == LogType::Exception || type == LogType::Assert ||
                 type == LogType::Warning)) {
    // The length is passed along because a string_view need not end in a null character.
    std::fprintf(stderr, "%s: %.*s\n", LogTypeName(type), static_cast<int>(line.size()), line.data());
  }
  if (s.capture) s.capture(type, line);
}

void Engine(std::string_view line) { Output(LogType::Log, line); }
void EngineWarning(std::string_view line) { Output(LogType::Warning, line); }

bool OpenFile(const std::string& path, std::string* why) {
  CloseFile();
  Sink& s = sink();
  // Cleared after closing the previous file, which may set it, so the flag speaks only of the new
  // one. A failed open is told through `why` and does not set it.
  s.fileFailed = false;
  s.file = std::fopen(path.c_str(), "a");
  if (!s.file && why) *why = std::strerror(errno);
  return s.file != nullptr;
}

bool CloseFile() {
  Sink& s = sink();
  if (s.file && std::fclose(s.file) != 0) FileFailure(std::strerror(errno));
  s.file = nullptr;
  return !s.fileFailed;
}

void SetFileFailureHandler(std::function<void(std::string_view why)> handler) { sink().fileFailure = std::move(handler); }
bool FileFailed() { return sink().fileFailed; }

void SetEcho(bool echo) { sink().echo = echo; }
void SetCapture(std::function<void(LogType, std::string_view)> capture) { sink().capture = std::move(capture); }

}  // namespace Log
}  // namespace engine
