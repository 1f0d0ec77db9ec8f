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
} // namespace traceMessage

} // namespace twk::engine
