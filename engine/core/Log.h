#pragma once
// The log sink: every line the program writes passes through here.
//
// Game code logs through Log::Write, which hands the line to the installed handler; the game
// installs its own handler that formats and filters lines before they reach Log::Output. Engine
// messages (scene changes, refused requests) go straight to Log::Output so they are always kept.
// Log::Output writes to the log file given with --log (every line, release builds too) and, for
// warnings and errors, to stderr when echoing is on.

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogType { Error, Assert, Warning, Log, Exception };

const char* LogTypeName(LogType type);

namespace Log {

using Handler = std::function<void(LogType type, std::string_view context, std::string_view message)>;

// Game-side logging: goes through the handler.
void Write(LogType type, std::string_view message, std::string_view context = {});
inline void Info(std::string_view message) { Write(LogType::Log, message); }
inline void Warning(std::string_view message) { Write(LogType::Warning, message); }
inline void Error(std::string_view message) { Write(LogType::Error, message); }

void SetHandler(Handler handler);   // Replaces the handler; an empty one restores the default
void ResetHandler();                // The default handler: straight to Output
const Handler& CurrentHandler();    // Empty while the default handler is in place
void SetEnabled(bool enabled);      // When off, Write drops lines before the handler sees them
bool Enabled();

// Final output, bypassing the handler.
void Output(LogType type, std::string_view line);
void Engine(std::string_view line);                 // An engine line (LogType::Log)
void EngineWarning(std::string_view line);          // An engine warning

// Appends every output line to this file; false with the reason when it cannot be opened.
bool OpenFile(const std::string& path, std::string* why = nullptr);
// Closes the file; false when a line or the close failed since it was opened.
bool CloseFile();
// A line that cannot be written to the file (a full disk, /dev/full) is lost, the later ones are
// tried still, and the handler hears of the first failure only, with its reason.
void SetFileFailureHandler(std::function<void(std::string_view why)> handler);
bool FileFailed();                       // A line was lost since the file was opened
void SetEcho(bool echo);                 // Warnings and errors also to stderr (default on)

// Tests read what reached the output.
void SetCapture(std::function<void(LogType, std::string_view)> capture);

}  // namespace Log
}  // namespace engine
