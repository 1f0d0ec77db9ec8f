#include "generator/engine/modern/modern_page_text.h"

#include "common/cp1252.h"
#include "common/text_forms.h"
#include "generator/engine/modern/html_text.h"
#include "generator/engine/modern/tag_balance.h"

#include <algorithm>
#include <array>

namespace twk::engine {
namespace {

struct BlockKind {
    std::string_view name;
    std::string_view element; // empty for inline HTML
};
constexpr std::array<BlockKind, 4> blockKinds{{
    {"h1", "h1"},
    {"h2", "h2"},
    {"p", "p"},
    {"il", ""},
}};

// The runs a text may have open, in the order they nest (outermost first).
enum Run { link, underline, italic, bold, runCount };
constexpr std::array<std::string_view, runCount> runTags{"a", "u", "i", "b"};

struct InlineTag {
    std::string_view text;
    Run run;
    bool opens;
};
constexpr std::array<InlineTag, 6> inlineTags{{
    {"<b>", bold, true},
    {"</b>", bold, false},
    {"<i>", italic, true},
    {"</i>", italic, false},
    {"<u>", underline, true},
    {"</u>", underline, false},
}};

constexpr std::array<std::string_view, 3> classMarkers{"__bc__", "__pc__", "__ac__"};
// The class the inline HTML of a page gets for the markers of the other variants.
constexpr std::string_view inlineClass = "tw";

// The quoted value after key in a tag, or nothing.
std::optional<std::string> quotedValue(std::string_view tag, std::string_view key) {
    std::size_t at = tag.find(key);
    if (at == std::string_view::npos) {
        return std::nullopt;
    }
    at += key.size();
    std::size_t end = tag.find('"', at);
    return std::string(tag.substr(at, end == std::string_view::npos ? tag.size() - at : end - at));
}

std::string imageSource(std::string_view name, const ModernTextContext& context) {
    bool asGiven = name.find_first_of("/@") != std::string_view::npos;
    return asGiven ? std::string(name) : context.userFilesPrefix + std::string(name);
}

// Writes one block of text lines, keeping the runs that are open across lines and blocks.
class TextWriter {
  public:
    TextWriter(const ModernTextContext& context, ModernText& out) : context_(context), out_(out) {}

    void block(std::string_view element, std::string_view content, int blockIndex) {
        blockIndex_ = blockIndex;
        for (std::size_t start = 0; start <= content.size();) {
            std::size_t end = content.find('\n', start);
            end = end == std::string_view::npos ? content.size() : end;
            line(element, content.substr(start, end - start));
            start = end + 1;
        }
    }

  private:
    void line(std::string_view element, std::string_view text) {
        line_.clear();
        visible_ = false;
        plain_.clear();
        shown_ = {};
        for (std::size_t at = 0; at < text.size();) {
            at = step(text, at);
        }
        closeAll();
        if (!visible_) {
            return;
        }
        out_.html += "<" + std::string(element) + ">" + line_ + "</" + std::string(element) + ">\n";
        if (element != "p" && out_.firstTitle.empty()) {
            out_.firstTitle = plain_;
        }
    }

    std::size_t step(std::string_view text, std::size_t at) {
        char c = text[at];
        if (c == '\r') {
            return at + 1;
        }
        for (std::string_view marker : classMarkers) {
            if (text.substr(at).starts_with(marker)) {
                return at + marker.size();
            }
        }
        if (c != '<') {
            character(text, at);
            return at + 1;
        }
        std::string_view rest = text.substr(at);
        for (const InlineTag& tag : inlineTags) {
            if (rest.starts_with(tag.text)) {
                wanted_[tag.run] = tag.opens;
                return at + tag.text.size();
            }
        }
        std::size_t close = rest.find('>');
        if (close == std::string_view::npos) {
            character(text, at);
            return at + 1;
        }
        tag(rest.substr(0, close + 1));
        return at + close + 1;
    }

    void tag(std::string_view tag) {
        if (tag.starts_with("<_a_")) {
            std::optional<std::string> href = quotedValue(tag, "href=\"");
            wanted_[link] = href.has_value();
            href_ = href.value_or("");
            newWindow_ = tag.find("target=\"_blank\"") != std::string_view::npos;
        } else if (tag == "</_a_>") {
            wanted_[link] = false;
        } else if (tag.starts_with("<_img_") || tag.starts_with("<img")) {
            if (std::optional<std::string> source = quotedValue(tag, "src=\"")) {
                image(*source);
            }
        } else if (tag == "<br>") {
            line_ += "<br>";
        }
        // Other tags of the format ("<_psub_>", "</_img_>", ...) have no meaning here.
    }

    void character(std::string_view text, std::size_t at) {
        sync();
        char c = text[at];
        bool blank = c == ' ' || c == '\t';
        visible_ = visible_ || !blank;
        // "&" stays as it is where it starts an entity of the designer's escaped texts.
        line_ +=
            c == '&' && startsEntity(text, at) ? std::string("&") : htmlText(text.substr(at, 1));
        plain_ += cp1252ToUtf8(text.substr(at, 1));
    }

    void image(const std::string& name) {
        sync();
        std::string source = imageSource(name, context_);
        std::string html =
            "<img src=\"" + htmlText(source) + "\" alt=\"" + htmlText(altTextOf(name)) + "\"";
        if (context_.imageSize) {
            if (std::optional<ImageSize> size = context_.imageSize(source)) {
                html += " width=\"" + std::to_string(size->width) + "\" height=\"" +
                        std::to_string(size->height) + "\"";
            }
        }
        if (blockIndex_ >= context_.eagerBlocks || !out_.firstImage.empty()) {
            html += " loading=\"lazy\"";
        }
        line_ += html + ">";
        visible_ = true;
        if (out_.firstImage.empty()) {
            out_.firstImage = source;
        }
    }

    // Opens and closes tags so that the open runs are the wanted ones, nested in order.
    void sync() {
        std::size_t keep = 0;
        while (keep < runCount && shown_[keep] == wanted_[keep] &&
               !(keep == link && shown_[link] && shownHref_ != href_)) {
            ++keep;
        }
        closeFrom(keep);
        for (std::size_t run = keep; run < runCount; ++run) {
            if (wanted_[run]) {
                open(static_cast<Run>(run));
            }
        }
    }

    void open(Run run) {
        shown_[run] = true;
        if (run != link) {
            line_ += "<" + std::string(runTags[run]) + ">";
            return;
        }
        shownHref_ = href_;
        line_ += "<a href=\"" + htmlText(href_) + "\"";
        line_ += newWindow_ ? " target=\"_blank\" rel=\"noopener\">" : ">";
    }

    void closeFrom(std::size_t first) {
        for (std::size_t run = runCount; run-- > first;) {
            if (shown_[run]) {
                line_ += "</" + std::string(runTags[run]) + ">";
                shown_[run] = false;
            }
        }
    }
    void closeAll() { closeFrom(0); }

    const ModernTextContext& context_;
    ModernText& out_;
    int blockIndex_ = 0;
    std::string line_;
    std::string plain_;
    bool visible_ = false;
    std::array<bool, runCount> wanted_{};
    std::array<bool, runCount> shown_{};
    std::string href_;
    std::string shownHref_;
    bool newWindow_ = false;
};

// Tags of the page text format inside inline HTML: the element each becomes (empty: the tag
// goes, it has no meaning in these pages). A browser would show them as text otherwise.
struct FormatTag {
    std::string_view name;
    std::string_view element;
};
constexpr std::array<FormatTag, 8> formatTags{{
    {"_a_", "a"},
    {"_asub_", "a"},
    {"_p_", "p"},
    {"_h1_", "h1"},
    {"_h2_", "h2"},
    {"_psub_", ""},
    {"_il_", ""},
    {"_img_", ""}, // only its closing tag reaches here
}};

// The length of the format tag at the start of rest and what it becomes, or 0.
std::size_t formatTagAt(std::string_view rest, std::string& replacement) {
    bool closing = rest.starts_with("</");
    std::string_view name = rest.substr(closing ? 2 : 1);
    for (const FormatTag& tag : formatTags) {
        if (!name.starts_with(tag.name)) {
            continue;
        }
        std::size_t close = rest.find('>');
        if (close == std::string_view::npos) {
            return 0;
        }
        std::size_t nameEnd = (closing ? 2 : 1) + tag.name.size();
        replacement.clear();
        if (!tag.element.empty()) {
            replacement = (closing ? "</" : "<") + std::string(tag.element) +
                          cp1252ToUtf8(closing ? std::string_view(">")
                                               : rest.substr(nameEnd, close + 1 - nameEnd));
        }
        return close + 1;
    }
    return 0;
}

// Inline HTML as it stands, in UTF-8, with the class markers, image sources and tags of the
// page text format resolved, balanced so that it leaves the page around it whole.
std::string inlineHtml(std::string_view content, const ModernTextContext& context) {
    std::string html;
    for (std::size_t at = 0; at < content.size();) {
        std::string_view rest = content.substr(at);
        bool marker = false;
        for (std::string_view name : classMarkers) {
            marker = marker || rest.starts_with(name);
        }
        std::string replacement;
        std::size_t formatTag =
            rest.starts_with("<_") || rest.starts_with("</_") ? formatTagAt(rest, replacement) : 0;
        if (marker) {
            html += inlineClass;
            at += 6;
        } else if (formatTag > 0 && !rest.starts_with("<_img_")) {
            html += replacement;
            at += formatTag;
        } else if (rest.starts_with("<_img_") || rest.starts_with("<img")) {
            std::size_t close = rest.find('>');
            std::string_view tag =
                rest.substr(0, close == std::string_view::npos ? rest.size() : close + 1);
            std::size_t opening = rest.starts_with("<img") ? 4 : 6;
            std::size_t src = tag.find("src=\"");
            std::optional<std::string> name = quotedValue(tag, "src=\"");
            if (src == std::string_view::npos || !name) {
                html += cp1252ToUtf8(tag);
            } else {
                std::size_t after = std::min(tag.size(), src + 5 + name->size());
                // An image of inline HTML without a text for those who cannot see it gets
                // the text the page's own images get: its file name.
                std::string alt = asciiLowerCase(tag).find(" alt=") == std::string::npos
                                      ? "alt=\"" + htmlText(altTextOf(*name)) + "\" "
                                      : std::string();
                html += "<img" + cp1252ToUtf8(tag.substr(opening, src - opening)) + alt + "src=\"" +
                        cp1252ToUtf8(imageSource(*name, context)) + cp1252ToUtf8(tag.substr(after));
            }
            at += tag.size();
        } else {
            html += cp1252ToUtf8(rest.substr(0, 1));
            ++at;
        }
    }
    return balancedHtml(html) + "\n";
}

const BlockKind* blockKindAt(std::string_view text, std::size_t at, std::size_t& contentStart) {
    std::string_view rest = text.substr(at);
    if (!rest.starts_with("<_")) {
        return nullptr;
    }
    std::string_view name = rest.substr(2);
    for (const BlockKind& kind : blockKinds) {
        if (name.starts_with(kind.name) && name.substr(kind.name.size()).starts_with("_>")) {
            contentStart = at + 2 + kind.name.size() + 2;
            return &kind;
        }
    }
    return nullptr;
}

std::string collapsedBlanks(std::string_view text) {
    std::string collapsed;
    for (char c : text) {
        bool blank = c == ' ' || c == '\t' || c == '\n' || c == '\r';
        if (!blank) {
            collapsed += c;
        } else if (!collapsed.empty() && collapsed.back() != ' ') {
            collapsed += ' ';
        }
    }
    if (!collapsed.empty() && collapsed.back() == ' ') {
        collapsed.pop_back();
    }
    return collapsed;
}

// The text cut at the last blank before limit, or before limit where it has none, never
// inside a UTF-8 sequence or an entity.
std::string cutAt(const std::string& text, std::size_t limit) {
    if (text.size() <= limit) {
        return text;
    }
    std::size_t cut = text.rfind(' ', limit);
    if (cut == std::string::npos || cut == 0) {
        cut = limit;
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xc0) == 0x80) {
            --cut;
        }
        std::size_t entity = text.rfind('&', cut);
        if (entity != std::string::npos && text.find(';', entity) >= cut) {
            cut = entity;
        }
    }
    return text.substr(0, cut) + "\xe2\x80\xa6";
}

} // namespace

std::string summaryOf(std::string_view html) {
    for (std::size_t at = html.find("<p"); at != std::string_view::npos;
         at = html.find("<p", at + 2)) {
        if (at + 2 >= html.size() || (html[at + 2] != '>' && html[at + 2] != ' ')) {
            continue;
        }
        std::size_t start = html.find('>', at);
        std::size_t end = start == std::string_view::npos ? start : html.find("</p>", start);
        if (end == std::string_view::npos) {
            break;
        }
        std::string text = collapsedBlanks(withoutTags(html.substr(start + 1, end - start - 1)));
        if (!text.empty()) {
            // Inline HTML may hold quotes that would end the attribute the text goes into.
            return cutAt(escapeUtf8(text), summaryLimit - 3);
        }
    }
    return {};
}

std::string altTextOf(std::string_view source) {
    std::size_t slash = source.find_last_of("/\\");
    std::string_view name = slash == std::string_view::npos ? source : source.substr(slash + 1);
    name = name.substr(0, name.rfind('.'));
    std::string alt(name);
    for (char& c : alt) {
        c = c == '_' || c == '-' ? ' ' : c;
    }
    return alt;
}

// Where the next block of the text opens, from at on. Only the tags from at to there are
// looked at, so a text is read once however many blocks it has.
std::size_t nextBlockAt(std::string_view text, std::size_t at) {
    std::size_t contentStart = 0;
    for (std::size_t open = text.find("<_", at); open != std::string_view::npos;
         open = text.find("<_", open + 2)) {
        if (blockKindAt(text, open, contentStart)) {
            return open;
        }
    }
    return std::string_view::npos;
}

// Where a text block that opened before at ends: at the first closing tag of a text block,
// as the other variants end it.
std::size_t textBlockEnd(std::string_view text, std::size_t at) {
    for (std::size_t close = text.find("</_", at); close != std::string_view::npos;
         close = text.find("</_", close + 3)) {
        std::string_view rest = text.substr(close);
        for (std::string_view closing : {"</_p_>", "</_h1_>", "</_h2_>"}) {
            if (rest.starts_with(closing)) {
                return close;
            }
        }
    }
    return std::string_view::npos;
}

ModernText translateModernPageText(std::string_view text, const ModernTextContext& context) {
    ModernText out;
    TextWriter writer(context, out);
    int blockIndex = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && (text[at] == '\r' || text[at] == '\n')) {
            ++at;
        }
        std::size_t contentStart = 0;
        const BlockKind* kind = at < text.size() ? blockKindAt(text, at, contentStart) : nullptr;
        if (at < text.size() && !kind) {
            // Text outside a block: the other variants show it as it stands, here it is a
            // paragraph of its own up to the next block.
            std::size_t next = nextBlockAt(text, at);
            std::size_t end = next == std::string_view::npos ? text.size() : next;
            writer.block("p", text.substr(at, end - at), blockIndex++);
            at = end;
            continue;
        }
        if (!kind) {
            break;
        }
        std::size_t end = kind->element.empty() ? text.find("</_il_>", contentStart)
                                                : textBlockEnd(text, contentStart);
        std::string_view content =
            text.substr(contentStart, end == std::string_view::npos ? std::string_view::npos
                                                                    : end - contentStart);
        if (kind->element.empty()) {
            out.html += inlineHtml(content, context);
        } else {
            writer.block(kind->element, content, blockIndex);
        }
        ++blockIndex;
        if (end == std::string_view::npos) {
            break;
        }
        std::size_t close = text.find('>', end);
        at = close == std::string_view::npos ? text.size() : close + 1;
    }
    return out;
}

} // namespace twk::engine
