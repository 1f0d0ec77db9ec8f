/*
 * Writes the HTML of pages piece by piece: heads, body starts and ends, page texts, images, labels
 * and captions. The output mode of the run decides whether a piece belongs in the file, so the
 * same functions serve pages of their own and composite pages. A page of its own is built in a
 * fixed order: head, head end, body start, content, page end. Meta texts and page texts are loaded
 * on first use and kept in the run's state, where later pages find them.
 */
#include "generator/engine/page_writer.h"

#include "generator/engine/banner_writer.h"
#include "generator/engine/fragments.h"
#include "generator/engine/menu_writer.h"
#include "generator/engine/page_text_translation.h"
#include "generator/engine/site_files.h"
#include "generator/engine/style_sheet.h"
#include "generator/engine/value_syntax.h"

#include <array>

namespace twk::engine {
namespace {

// Holds for the two meta files below; "meta.twp" and the page texts are read without a limit.
constexpr std::size_t metaTextLimit = 8096;
constexpr std::string_view defaultContentType =
    "<meta http-equiv=\"content-type\" content=\"text/html;charset=iso-8859-1\">";
constexpr std::string_view defaultVisitorLines =
    "<meta NAME=\"audience\" content=\"all\">\r\n"
    "<meta name=\"revisit-after\" content=\"7 days\">\r\n";
// Begins and ends with a space, so it can follow a class attribute and be followed directly by the
// colours or the closing ">".
constexpr std::string_view bodyMargins =
    " topmargin=\"0\" leftmargin=\"0\" marginwidth=\"0\" marginheight=\"0\" ";

struct MetaTextFile {
    std::string_view name;
    std::string_view missingMessage;
};
constexpr MetaTextFile firstMetaFile{"_metaa.twp", traceMessage::noFirstMetaText};
constexpr MetaTextFile secondMetaFile{"_metaB.twp", traceMessage::noSecondMetaText};

// The image fields of an item's parameters that are present, as tag attributes.
constexpr std::array<std::string_view, 4> imageFields{
    " width=", " height=", " hspace=", " vspace="};

// A text of the page text folder, looked up ignoring letter case, read, and noted for the
// record of the run.
FoundText readFolderText(Tarnmill& run, const std::string& name,
                         std::size_t limit = std::string::npos,
                         InputRole role = InputRole::global) {
    std::string folder = pageTextFolder(run);
    FoundText text = readIgnoringCase(folder, name, limit);
    // The input is noted whatever its outcome, so the record also knows of files that were
    // missing.
    run.state().record.noteInput(folder, name, limit, text.path, text.input, role);
    return text;
}

// A meta text of the site, read once per run; empty when the file is missing or unreadable.
const std::string& metaText(Tarnmill& run, const MetaTextFile& meta,
                            std::optional<std::string>& cached) {
    // An empty optional means not tried yet, an empty string means tried without a text. A missing
    // file is therefore looked up and traced once, not for every page.
    if (!cached) {
        auto [path, input] = readFolderText(run, std::string(meta.name), metaTextLimit);
        if (input.outcome == InputText::Outcome::missing) {
            run.trace(meta.missingMessage, {path});
        } else if (input.outcome == InputText::Outcome::unreadable) {
            run.trace(traceMessage::fatalError, {path});
        }
        cached = std::move(input.text);
    }
    return *cached;
}

// The visitor meta lines of "meta.twp", or the built-in ones when it cannot be read; read once
// per run, like the meta texts.
const std::string& visitorLines(Tarnmill& run) {
    std::optional<std::string>& cached = run.state().visitorLines;
    if (!cached) {
        auto [path, input] = readFolderText(run, "meta.twp");
        // A file that can be read is used even if it is empty; the built-in lines stand in only
        // for a failed read.
        if (input.outcome == InputText::Outcome::read) {
            cached = std::move(input.text);
        } else {
            run.trace(input.outcome == InputText::Outcome::missing
                          ? traceMessage::builtInVisitorText
                          : traceMessage::fatalError,
                      {path});
            cached = std::string(defaultVisitorLines);
        }
    }
    return *cached;
}

} // namespace

// The site folder must end with a separator, as none is added before "twp/".
std::string pageTextFolder(const Tarnmill& run) {
    return run.state().siteFolder + "twp/";
}

// The name depends on the current language, and it is the key of the run's page texts: objects
// whose values lead to the same name share one entry.
std::string pageTextName(const Tarnmill& run, const ParsedObj& object) {
    return singleFileName(languageItem(object.value, run.currentLanguage()).text) + ".twp";
}

std::string imageFieldAttributes(std::string_view parameters) {
    std::string attributes;
    for (std::size_t index = 0; index < imageFields.size(); ++index) {
        // Fields count from 1, in the order of imageFields. An absent field drops its own
        // attribute and leaves the others in place: with only the first two present as 1 and 2,
        // the result is " width=1 height=2".
        if (std::optional<std::string> value = field(parameters, static_cast<int>(index) + 1)) {
            attributes.append(imageFields[index]).append(*value);
        }
    }
    return attributes;
}

// Leaves the head element open, so that a caller can add a style sheet link and rules before
// writeHeadEnd(). Without a title, the second meta text and the visitor lines are left out too.
void writeHead(Tarnmill& run, GenFileContext& file, const std::optional<ValueText>& title,
               int language, bool robots) {
    Fragments out{run, file};
    out.put("<html>");
    out.put("\r\n");
    out.put("<head>");
    out.put("\r\n");
    // A first meta text replaces both the content type and the content language line, so a site
    // that has one must give them there.
    if (const std::string& first = metaText(run, firstMetaFile, run.state().firstMetaText);
        !first.empty()) {
        out.put(first);
    } else {
        out.put(defaultContentType);
        out.put("\r\n");
        const ParsedObj* siteLanguage = run.holder(Holder::siteLanguage);
        // Uses the language passed in, which need not be the run's current one. An empty code
        // leaves the line out.
        std::string code = siteLanguage ? languageItem(siteLanguage->value, language).text : "";
        if (!code.empty()) {
            out.put({"<meta http-equiv=\"content-language\" content=\"", code, "\">"});
            out.put("\r\n");
        }
    }
    const ParsedObj* metaGenerator = run.holder(Holder::metaGenerator);
    std::string generator =
        metaGenerator ? firstItemName(metaGenerator->value) : std::string(defaultGeneratorText);
    out.put({"<meta name=\"generator\" content=\"", generator, "\">\r\n"});
    out.put("\r\n");
    if (title) {
        out.put("<title>");
        out.put(*title);
        out.put("</title>");
        out.put("\r\n");
        const std::string& second = metaText(run, secondMetaFile, run.state().secondMetaText);
        // "meta.twp" is consulted only when the second meta text is empty.
        out.put(second.empty() ? visitorLines(run) : second);
        out.put("\r\n");
    }
    // A script variant prefix turns indexing on even when robots is false. Pages from
    // writePageHead(), which passes false, are thus indexed only in runs with a prefix.
    bool indexed = robots || !run.state().scriptVariantPrefix.empty();
    out.put(indexed ? "<meta NAME=\"robots\" CONTENT=\"INDEX,FOLLOW\">"
                    : "<meta NAME=\"robots\" CONTENT=\"NOINDEX,NOFOLLOW\">");
    out.put("\r\n");
}

void writePageHead(Tarnmill& run, GenFileContext& file, const ParsedObj& object) {
    writeHead(run, file, std::nullopt, run.currentLanguage(), false);
    // The prefix goes straight before "gen.css" and so has to bring its own separator; an empty
    // one gives "./gen.css".
    const std::string& prefix = run.state().scriptVariantPrefix;
    Fragments{run, file}.put("<link rel=stylesheet type=\"text/css\" href=\"" +
                             (prefix.empty() ? std::string("./") : prefix) + "gen.css\">");
    writeHeadRules(run, object);
}

void writeHeadEnd(Tarnmill& run, GenFileContext& file) {
    Fragments out{run, file};
    out.put("</head>");
    out.put(" ");
}

void writeBodyStart(Tarnmill& run, GenFileContext& file, const ParsedObj& object, bool white) {
    Fragments out{run, file};
    if (white) {
        out.put("<body" + std::string(bodyMargins));
        out.put("fgcolor=#FFFFFF bgcolor=#FFFFFF vlink=#FFFFFF>");
        out.put("\r\n");
    } else {
        out.put("<body" + classAttribute(&object.style) + std::string(bodyMargins));
        out.put(">");
        out.put(" ");
    }
}

void writePageEnd(Tarnmill& run, GenFileContext& file) {
    Fragments out{run, file};
    out.put("</body>");
    out.put(" ");
    out.put("</html>");
    out.put(" ");
}

void writePageContent(Tarnmill& run, ParsedObj& object, GenFileContext& file) {
    switch (object.kind) {
    case objectKind::image:
        writeImageContent(run, object, file);
        break;
    case objectKind::vMenu:
    case objectKind::hMenu:
        writeMenu(run, object, file, -1, -1);
        break;
    case objectKind::banner:
        writeBannerPage(run, object, file);
        break;
    case objectKind::genPage:
        writeGenPageContent(run, object, file);
        break;
    default:
        break; // divisions are written from their frameset states
    }
}

// Returns null when the text could not be read, and traces that on every call, since the failed
// outcome stays in the entry. The pointer leads into the run's state: a later call for the same
// name with other styles replaces the translation behind it, so use the result before asking
// again.
const PageTextFile* translatedPageText(Tarnmill& run, const ParsedObj& object) {
    std::string name = pageTextName(run, object);
    // Read once per run: the pages of both variants show a text many times.
    auto [known, fresh] = run.state().pageTexts.try_emplace(name);
    PageTextFile& text = known->second;
    // The test of fresh comes first because take() gives a text away for good. When it returns
    // nothing, the text is read below.
    if (std::optional<PageTextFile> ahead;
        fresh && run.state().textsAhead && (ahead = run.state().textsAhead->take(name))) {
        text = std::move(*ahead);
        // The reading thread did not note the text, so this is done here, with the same limit and
        // role as in the branch below.
        run.state().record.noteInput(pageTextFolder(run), name, std::string::npos, text.path,
                                     text.input, InputRole::pageText);
    } else if (fresh) {
        FoundText read = readFolderText(run, name, std::string::npos, InputRole::pageText);
        text.path = std::move(read.path);
        text.input = std::move(read.input);
    }
    if (text.input.outcome != InputText::Outcome::read) {
        run.trace(traceMessage::outputOpenError, {text.path});
        return nullptr;
    }
    // Most texts are shown with the same styles in every page that shows them.
    TranslationStyles styles = translationStyles(run, object);
    // A text just read has no styles yet, so it differs and gets translated here; one read ahead
    // with these styles is used as it is. The styles include the user-files prefix, so a changed
    // prefix also leads to a new translation.
    if (text.translatedWith != styles) {
        text.translation = translatePageText(text.input.text, styles);
        text.translatedWith = std::move(styles);
    }
    // Counted per showing, not per translation: a text with 3 images shown twice in composite mode
    // adds 6.
    if (run.state().outputMode == OutputMode::composite) {
        run.state().imageCounter += text.translation.images;
    }
    return &text;
}

// When the text cannot be read nothing is written, not even the page end.
void writeGenPageContent(Tarnmill& run, ParsedObj& object, GenFileContext& file) {
    const PageTextFile* text = translatedPageText(run, object);
    if (!text) {
        return;
    }
    Fragments out{run, file};
    if (writesIn(When::ownPage, run.state().outputMode)) {
        writePageHead(run, file, object);
        writeHeadEnd(run, file);
        writeBodyStart(run, file, object, false);
    }
    // The one place where the content of a page text goes into a classic page: a run after
    // changes of page texts only puts their new translations here (text_changes.h).
    if (writesIn(When::pageOrComposite, run.state().outputMode)) {
        const std::string& html = text->translation.html;
        TextPiece piece;
        piece.textPath = text->path;
        // Must be taken before out.put() below, while the file still ends where the translation
        // will begin. With 1200 bytes written and a translation of 300, the piece covers bytes
        // 1200 to 1499.
        piece.offset = file.bytes.size();
        piece.length = html.size();
        // Set whenever translatedPageText() returns an entry, so it can be dereferenced here.
        piece.styles = *text->translatedWith;
        piece.imagesCounted = run.state().outputMode == OutputMode::composite;
        piece.images = text->translation.images;
        file.pieces.texts.push_back(std::move(piece));
        out.put(html, When::pageOrComposite);
    }
    writePageEnd(run, file);
}

void writeImageContent(Tarnmill& run, const ParsedObj& image, GenFileContext& file) {
    Fragments out{run, file};
    if (writesIn(When::ownPage, run.state().outputMode)) {
        writeHead(run, file, std::nullopt, run.currentLanguage(), false);
        writeHeadEnd(run, file);
        // The body carries the image's own class only in the mode ownPage itself; in the other
        // modes that get here it is white.
        writeBodyStart(run, file, image, run.state().outputMode != OutputMode::ownPage);
    }
    std::string name = nextItem(image.value, 0).text;
    // Only a bare file name gets the prefix: with "../userfiles/", "b.gif" becomes
    // "../userfiles/b.gif", while "a/b.gif" stays. A backslash counts as a path too.
    std::string prefix =
        name.find_first_of("/\\") == std::string::npos ? run.state().userFilesPrefix : "";
    out.put("<img src=\"" + prefix + name + "\"" +
                imageFieldAttributes(itemParameters(image.value, 0).text) + ">",
            When::always);
    out.put(" ", When::always);
    out.put("</body></html>");
    out.put(" ");
}

void writeImageTag(Tarnmill& run, GenFileContext& file, const ParsedObj& image,
                   const std::optional<std::string>& name) {
    // The menus show the same bullets on every line of every page: the attributes of an image
    // are worked out once per user-files prefix.
    ImageTagMemo& memo = run.state().imageTags[image.serial];
    // The source text depends on the tree and the prefix, so a change of either rebuilds it.
    if (memo.treeVersion != run.treeVersion() || memo.prefix != run.state().userFilesPrefix) {
        memo.treeVersion = run.treeVersion();
        memo.prefix = run.state().userFilesPrefix;
        // Starts with a space and closes the tag, so it fits after "<img" as well as after a name
        // attribute.
        memo.source = " src=\"" + memo.prefix + nextItem(image.value, 0).text + "\"" +
                      imageFieldAttributes(itemParameters(image.value, 0).text) + " border=0>";
    }
    // The name is kept out of the memo, as it can differ between calls for the same image.
    if (name) {
        Fragments{run, file}.put({"<img", " name=\"", *name, "\"", memo.source},
                                 When::pageOrComposite);
    } else {
        Fragments{run, file}.put({"<img", memo.source}, When::pageOrComposite);
    }
}

// An image attribute wins over a name attribute, and the object's own name is the last resort, so
// a label is written in each case.
void writeLabel(Tarnmill& run, GenFileContext& file, const ParsedObj& object) {
    if (const ParsedObj* image = run.resolveAttribute(object, attributeCode::image)) {
        writeImageTag(run, file, *image, std::nullopt);
        return;
    }
    if (const ValueText* name = run.keptValueText(object, attributeCode::name)) {
        Fragments{run, file}.put(*name, When::pageOrComposite);
    } else {
        Fragments{run, file}.put(object.name, When::pageOrComposite); // a text without values
    }
}

void writeCaptionPage(Tarnmill& run, GenFileContext& file, std::string_view text,
                      ParsedObj& styleObject) {
    // The new block stays with the object, so later calls find it and skip this step. It is made
    // before the head is written, so that writeHeadRules() gets the object with its paragraph
    // style in place.
    if (!subStyle(styleObject, SubStyle::p)) {
        StyleBlock& paragraph = ensureSubStyle(styleObject, SubStyle::p);
        mergeStyle(paragraph, styleObject.style, styleObject.serial);
        // The body already has the class of the object's style; margins kept here as well would be
        // applied a second time, to the paragraph inside it.
        for (std::size_t slot : {styleSlot::marginLeft, styleSlot::marginTop,
                                 styleSlot::marginRight, styleSlot::marginBottom}) {
            paragraph.setSlot(slot, "");
        }
    }
    Fragments out{run, file};
    if (writesIn(When::ownPage, run.state().outputMode)) {
        writePageHead(run, file, styleObject);
        writeHeadEnd(run, file);
        writeBodyStart(run, file, styleObject, false);
    }
    out.put("<p" + classAttribute(subStyle(styleObject, SubStyle::p)) + ">", When::pageOrComposite);
    out.put(" ", When::pageOrComposite);
    out.put("<nobr>" + std::string(text) + "</nobr>", When::pageOrComposite);
    out.put(" ", When::pageOrComposite);
    out.put("</p>", When::pageOrComposite);
    out.put(" ", When::pageOrComposite);
    writePageEnd(run, file);
}

} // namespace twk::engine
