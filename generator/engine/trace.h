#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

namespace twk::engine {

// Receives every report of the engine as one message text. The generator discards them;
// tools and tests show or compare them.
using TraceSink = std::function<void(const std::string& message)>;

// The format with each "%s" or "%d" replaced by the next argument, in order (the caller
// turns numbers into text). Placeholders without an argument stay as they are.
std::string formatTrace(std::string_view format, std::initializer_list<std::string_view> args);

// The reports of the description reader and the object model.
namespace traceMessage {
inline constexpr std::string_view fileOpenError = "Error in FileOpen - ErrNo %d";
inline constexpr std::string_view objectAlreadyDefined =
    "Tarnmill::processData - Object already defined: %s";
inline constexpr std::string_view objectAtRootLevel =
    "Tarnmill::processData - Object inserted at root level: %s";
inline constexpr std::string_view unknownType = "ParsedObj::processValue - Unknown Type: (%s-%s)";
inline constexpr std::string_view unknownAttribute =
    "ParsedObj::processAttr - Unknown style: (%s.%s-%s)";
inline constexpr std::string_view attributeExists =
    "ParsedObj::insertAttribute - already exists: (%s.%s-%s)";

// The reports of the run and its writers.
inline constexpr std::string_view fatalException = "Fatal Exception at ::processFile";
inline constexpr std::string_view nothingChanged =
    "processFile: inputs and outputs as the last complete run left them - nothing to write";
inline constexpr std::string_view textsChanged =
    "processFile: only page texts, names or titles changed - %s pages holding them rewritten";
inline constexpr std::string_view openedTwice = "called genFileOpen 2 or more times for %s";
inline constexpr std::string_view notModified = "tempFileClose: %s not modified";
inline constexpr std::string_view modified = "tempFileClose: %s modified - overwriting...";
inline constexpr std::string_view temporaryIgnored =
    "tempFileClose: TEMP FILE for %s IGNORED (lContext.status)!!";
inline constexpr std::string_view outputOpenError = "File open error on <%s>";
inline constexpr std::string_view removedScriptVariant = "out of date file removed (_twt): %s";
inline constexpr std::string_view removedGenericVariant = "out of date file removed (_twg): %s";
inline constexpr std::string_view removedModernVariant = "out of date file removed (_twm): %s";
inline constexpr std::string_view removedSearchEngineFile = "out of date file removed: %s";
inline constexpr std::string_view noFirstMetaText =
    "Info: file open error on <%s> - no _metaa.twp text will be inserted...";
inline constexpr std::string_view noSecondMetaText =
    "Info: file open error on <%s> - no _metaB.twp text will be inserted...";
inline constexpr std::string_view fatalError = "FATAL ERROR on <%s>";
inline constexpr std::string_view builtInVisitorText =
    "Info: file open error on <%s> - take build-in text...";
// File being written, display name of the kind, serial, object name.
inline constexpr std::string_view pageWritten = "%s;%s;%d;%s;";
} // namespace traceMessage

} // namespace twk::engine
