#pragma once

// The pieces every generated page is made of (head, body start, page end), the content of a
// page by the kind of its object, content pages from page texts, image tags and labels.

#include "generator/engine/page_memos.h"
#include "generator/engine/value_text.h"

#include <optional>
#include <string>
#include <string_view>

namespace twk::engine {

class GenFileContext;
class ParsedObj;
class Tarnmill;

// The generator text of pages whose site names no META_GEN.
inline constexpr std::string_view defaultGeneratorText =
    "KORVALA Tarnwick, https://www.korvala.net/tarnwick";

// "<html>" up to the robots line: meta texts, generator line, title and visitor lines.
void writeHead(Tarnmill& run, GenFileContext& file, const std::optional<ValueText>& title,
               int language, bool robots);
// The head without title, the style sheet link and the object's style rules.
void writePageHead(Tarnmill& run, GenFileContext& file, const ParsedObj& object);
void writeHeadEnd(Tarnmill& run, GenFileContext& file);
// The body tag with the object's class; white: the plain white body of frameset pages.
void writeBodyStart(Tarnmill& run, GenFileContext& file, const ParsedObj& object, bool white);
void writePageEnd(Tarnmill& run, GenFileContext& file);

// The content of the object's page by its kind.
void writePageContent(Tarnmill& run, ParsedObj& object, GenFileContext& file);
// A content page from the object's page text; nothing at all when the text cannot be read.
void writeGenPageContent(Tarnmill& run, ParsedObj& object, GenFileContext& file);
// The page of an IMAGE object.
void writeImageContent(Tarnmill& run, const ParsedObj& image, GenFileContext& file);
// The img tag of an IMAGE object, optionally with a name.
void writeImageTag(Tarnmill& run, GenFileContext& file, const ParsedObj& image,
                   const std::optional<std::string>& name);
// The label of a menu entry: its IMAGE, or its NAME, or its name.
void writeLabel(Tarnmill& run, GenFileContext& file, const ParsedObj& object);
// A small page showing one line of text in the style of the style object.
void writeCaptionPage(Tarnmill& run, GenFileContext& file, std::string_view text,
                      ParsedObj& styleObject);

// The attributes " width=", " height=", " hspace=", " vspace=" for the image parameters
// that are present.
std::string imageFieldAttributes(std::string_view parameters);

// The folder of the site's page texts and meta texts, and the file name there of the
// object's page text in the current language.
std::string pageTextFolder(const Tarnmill& run);
std::string pageTextName(const Tarnmill& run, const ParsedObj& object);

// The page text of a content page, translated with the object's styles; nothing when it could
// not be read.
const PageTextFile* translatedPageText(Tarnmill& run, const ParsedObj& object);

} // namespace twk::engine
