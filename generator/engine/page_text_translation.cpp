#include "generator/engine/page_text_translation.h"

#include "generator/engine/style_sheet.h"
#include "generator/engine/tarnmill.h"

#include <array>

namespace twk::engine {
namespace {

constexpr std::array<std::string_view, 3> classMarkers{"__bc__", "__pc__", "__ac__"};
constexpr std::array<std::string_view, 3> blockEnds{"</_p_>", "</_h1_>", "</_h2_>"};
constexpr std::array<std::string_view, 2> imageOpenings{"<_img_", "<img"};
constexpr std::string_view imageSource = "src=\"";
constexpr std::string_view lineEnd = "\r\n";
constexpr std::string_view hardSpace = "&nbsp;";
// Outside tags every byte but these stands for itself: no marker, tag, line end or space
// rule starts with another one.
constexpr std::string_view specialBytes = "<>_\r ";

// The bold, italic and underline runs, which stay open from one block to the next.
struct Runs {
    bool bold = false;
    bool italic = false;
    bool underline = false;

    // The tags that reopen the runs, outermost first.
    std::string openings() const {
        return std::string(underline ? "<u>" : "") + (italic ? "<i>" : "") + (bold ? "<b>" : "");
    }
    std::string closings() const {
        return std::string(bold ? "</b>" : "") + (italic ? "</i>" : "") + (underline ? "</u>" : "");
    }
    // Sets or clears a flag when text begins with one of the run tags.
    void follow(std::string_view text) {
        struct RunTag {
            std::string_view tag;
            bool Runs::*flag;
            bool value;
        };
        static constexpr std::array<RunTag, 6> tags{{
            {"<b>", &Runs::bold, true},
            {"<i>", &Runs::italic, true},
            {"<u>", &Runs::underline, true},
            {"</b>", &Runs::bold, false},
            {"</i>", &Runs::italic, false},
            {"</u>", &Runs::underline, false},
        }};
        for (const RunTag& tag : tags) {
            if (text.substr(0, tag.tag.size()) == tag.tag) {
                this->*tag.flag = tag.value;
            }
        }
    }
};

class Translator {
  public:
    Translator(std::string_view text, const TranslationStyles& styles)
        : text_(text), styles_(styles) {}

    Translation translate() {
        while (pos_ < text_.size()) {
            step();
        }
        return {std::move(out_), images_};
    }

  private:
    bool at(std::string_view expected) const {
        return text_.substr(pos_, expected.size()) == expected;
    }

    template <std::size_t N>
    std::string_view atOneOf(const std::array<std::string_view, N>& candidates) const {
        for (std::string_view candidate : candidates) {
            if (at(candidate)) {
                return candidate;
            }
        }
        return {};
    }

    void step() {
        if (!inTag_ && copyPlainBytes()) {
            return;
        }
        if (inTag_ && rewriteInsideTag()) {
            return;
        }
        if (std::string_view marker = atOneOf(classMarkers); !marker.empty()) {
            writeText(styles_.mainClass);
            pos_ += marker.size();
        } else if (at("<_il_>")) {
            inlineHtml_ = true;
            spaceRule_ = false;
            pos_ += 6;
        } else if (at("</_il_>")) {
            inlineHtml_ = false;
            pos_ += 7;
        } else if (std::string_view end = atOneOf(blockEnds); !end.empty()) {
            closeLine();
            out_ += "</p>";
            blockOpen_ = false;
            pos_ += end.size();
        } else if (at("</_a_>")) {
            out_ += "</a>";
            pos_ += 6;
        } else if (at("</_img_>")) {
            out_ += "</img>";
            pos_ += 8;
        } else if (std::string_view image = atOneOf(imageOpenings); !image.empty()) {
            out_ += "<img";
            inTag_ = true;
            inImageTag_ = true;
            spaceRule_ = true;
            ++images_;
            pos_ += image.size();
        } else if (blockOpen_ && at(lineEnd)) {
            lineBreak();
        } else {
            copyByte();
        }
    }

    // The tag names of the page text format and image sources, rewritten inside tags. Text
    // inside a quoted attribute value (a link target, an image source) is left alone.
    bool rewriteInsideTag() {
        if (inImageTag_ && !inQuote_ && at(imageSource)) {
            rewriteImageSource();
            return true;
        }
        if (inQuote_) {
            return false;
        }
        if (at("_p_")) {
            openBlock(styles_.paragraphClass, 3);
        } else if (at("_psub_")) {
            out_ += "id=\"" + styles_.smallPrintClass + "\"";
            pos_ += 6;
        } else if (at("_h1_")) {
            openBlock(styles_.headline1Class, 4);
        } else if (at("_h2_")) {
            openBlock(styles_.headline2Class, 4);
        } else if (at("_a_")) {
            out_ += "a" + styles_.anchorClass;
            pos_ += 3;
        } else if (at("_asub_")) {
            out_ += "a" + styles_.subAnchorClass;
            pos_ += 6;
        } else {
            return false;
        }
        return true;
    }

    // A source without "/" and "@" names a user file: the prefix goes before it.
    void rewriteImageSource() {
        std::size_t valueStart = pos_ + imageSource.size();
        std::size_t quote = text_.find('"', valueStart);
        std::string_view value = quote == std::string_view::npos
                                     ? std::string_view()
                                     : text_.substr(valueStart, quote - valueStart);
        out_ += imageSource;
        if (quote != std::string_view::npos && value.find_first_of("/@") == std::string::npos) {
            out_ += styles_.userFilesPrefix;
            out_ += value;
            out_ += '"';
            pos_ = quote + 1;
        } else {
            inQuote_ = true;
            pos_ = valueStart;
        }
    }

    void openBlock(const std::string& classAttribute, std::size_t nameLength) {
        out_ += "p" + classAttribute;
        blockOpening_ = "<p" + classAttribute + ">";
        blockOpen_ = true;
        lineEmpty_ = true;
        spaceRule_ = true;
        reopenRunsAtTagEnd_ = true;
        pos_ += nameLength;
    }

    void closeLine() {
        if (!inImageTag_) {
            out_ += runs_.closings();
        }
        if (lineEmpty_) {
            out_ += hardSpace;
        }
    }

    // Each line of a block becomes a paragraph of its own.
    void lineBreak() {
        closeLine();
        pos_ += lineEnd.size();
        if (!inImageTag_) {
            out_ += "</p>";
        }
        out_ += blockOpening_;
        out_ += runs_.openings();
        lineEmpty_ = true;
        if (!inTag_ && !inlineHtml_) {
            spaceRule_ = true;
        }
    }

    // Copies the bytes from pos_ to the next special one, as copyByte would one by one.
    bool copyPlainBytes() {
        std::size_t end = text_.find_first_of(specialBytes, pos_);
        end = end == std::string_view::npos ? text_.size() : end;
        if (end == pos_) {
            return false;
        }
        writeText(text_.substr(pos_, end - pos_));
        if (!inlineHtml_) {
            spaceRule_ = false;
        }
        pos_ = end;
        return true;
    }

    void copyByte() {
        char c = text_[pos_];
        if (inTag_) {
            copyTagByte(c);
        } else if (c == '<') {
            runs_.follow(text_.substr(pos_));
            inTag_ = true;
            out_ += c;
        } else if (c == ' ' && !inlineHtml_) {
            bool hard = spaceRule_ || spacesLeadToImage();
            writeText(hard ? hardSpace : " ");
            spaceRule_ = spaceRule_ || hard;
        } else {
            writeText(std::string_view(&c, 1));
            if (!inlineHtml_ && c != '>') {
                spaceRule_ = false;
            }
        }
        ++pos_;
    }

    void copyTagByte(char c) {
        out_ += c;
        if (c == '"') {
            inQuote_ = !inQuote_;
        } else if (c == '>') {
            inTag_ = false;
            inImageTag_ = false;
            inQuote_ = false;
            if (reopenRunsAtTagEnd_) {
                out_ += runs_.openings();
                reopenRunsAtTagEnd_ = false;
            }
        }
    }

    // Text outside tags marks the line as no longer empty.
    void writeText(std::string_view text) {
        out_ += text;
        if (!inTag_) {
            lineEmpty_ = false;
        }
    }

    // Whether the spaces from pos_ on, with tags between them passed over, lead to an image
    // before any other character, a line end or a block end.
    bool spacesLeadToImage() const {
        std::size_t scan = pos_;
        while (scan < text_.size()) {
            std::string_view rest = text_.substr(scan);
            if (rest[0] == ' ') {
                ++scan;
                continue;
            }
            if (rest[0] != '<') {
                return false;
            }
            auto startsWithOneOf = [&](auto& candidates) {
                for (std::string_view candidate : candidates) {
                    if (rest.substr(0, candidate.size()) == candidate) {
                        return true;
                    }
                }
                return false;
            };
            if (startsWithOneOf(imageOpenings)) {
                return true;
            }
            std::size_t close = rest.find('>');
            if (startsWithOneOf(blockEnds) || close == std::string_view::npos) {
                return false;
            }
            scan += close + 1;
        }
        return false;
    }

    std::string_view text_;
    const TranslationStyles& styles_;
    std::size_t pos_ = 0;
    std::string out_;
    int images_ = 0;

    Runs runs_;
    bool blockOpen_ = false;
    std::string blockOpening_; // the opening tag of the open block, as written
    bool inlineHtml_ = false;
    bool inTag_ = false;
    bool inImageTag_ = false;
    bool inQuote_ = false; // inside a quoted attribute value of a tag
    bool spaceRule_ = false;
    bool lineEmpty_ = true; // nothing but tags written since the block or line began
    bool reopenRunsAtTagEnd_ = false;
};

} // namespace

TranslationStyles translationStyles(const Tarnmill& run, const ParsedObj& object) {
    return {
        className(&object.style),
        classAttribute(subStyle(object, SubStyle::p)),
        classAttribute(subStyle(object, SubStyle::h1), "h1"),
        classAttribute(subStyle(object, SubStyle::h2), "h2"),
        className(subStyle(object, SubStyle::pSmall), "psmall"),
        classAttribute(subStyle(object, SubStyle::anchor)),
        classAttribute(subStyle(object, SubStyle::subAnchor), "sub"),
        run.state().userFilesPrefix,
    };
}

Translation translatePageText(std::string_view text, const TranslationStyles& styles) {
    return Translator(text, styles).translate();
}

} // namespace twk::engine
