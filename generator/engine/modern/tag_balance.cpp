#include "generator/engine/modern/tag_balance.h"

#include "common/text_forms.h"

#include <array>
#include <optional>
#include <vector>

namespace twk::engine {
namespace {

// Element names as space-separated lists.
constexpr std::string_view voidElements =
    "area base br col embed hr img input link meta param source track wbr";
// Their text runs to their own closing tag; tags inside are text.
constexpr std::string_view rawTextElements = "script style textarea title";
// Opened again after an element they stood in is closed, as browsers do.
constexpr std::string_view formattingElements =
    "a b big code em font i nobr s small strike strong tt u";
// Elements an implied end passes over on its way to the element it ends.
constexpr std::string_view phrasingElements =
    "a abbr b bdi bdo big cite code data dfn em font i kbd label mark nobr q s samp small "
    "span strike strong sub sup time tt u var";

// An element that the start of another one ends, as browsers end it.
struct ImpliedEnd {
    std::string_view element;
    std::string_view endedBy;
};
constexpr std::array<ImpliedEnd, 8> impliedEnds{{
    {"p", "address article aside blockquote details div dl fieldset figcaption figure footer "
          "form h1 h2 h3 h4 h5 h6 header hr main menu nav ol p pre section table ul"},
    {"li", "li"},
    {"dt", "dt dd"},
    {"dd", "dt dd"},
    {"option", "option"},
    {"td", "td th tr"},
    {"th", "td th tr"},
    {"tr", "tr"},
}};

bool listed(std::string_view list, std::string_view name) {
    for (std::size_t at = 0; at < list.size();) {
        std::size_t end = list.find(' ', at);
        end = end == std::string_view::npos ? list.size() : end;
        if (list.substr(at, end - at) == name) {
            return true;
        }
        at = end + 1;
    }
    return false;
}

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// One tag at the start of text: "<name ...>" or "</name ...>".
struct Tag {
    std::string name; // lower case
    bool closing = false;
    std::size_t length = 0;
};

// Where the tag that starts text ends (just after its ">"), looking from from on, ">" inside
// quoted attribute values passed over; nothing when the text ends first.
std::optional<std::size_t> tagEnd(std::string_view text, std::size_t from) {
    bool afterEquals = false;
    for (std::size_t at = from; at < text.size(); ++at) {
        char c = text[at];
        if (c == '>') {
            return at + 1;
        }
        if (afterEquals && (c == '"' || c == '\'')) {
            std::size_t close = text.find(c, at + 1);
            if (close == std::string_view::npos) {
                return std::nullopt;
            }
            at = close;
            afterEquals = false;
        } else if (c == '=') {
            afterEquals = true;
        } else if (!isBlank(c)) {
            afterEquals = false;
        }
    }
    return std::nullopt;
}

std::optional<Tag> tagAt(std::string_view text) {
    Tag tag;
    tag.closing = text.starts_with("</");
    std::size_t nameStart = tag.closing ? 2 : 1;
    if (nameStart >= text.size() || !isLetter(text[nameStart])) {
        return std::nullopt;
    }
    std::size_t nameEnd = nameStart;
    while (nameEnd < text.size() && !isBlank(text[nameEnd]) && text[nameEnd] != '/' &&
           text[nameEnd] != '>') {
        ++nameEnd;
    }
    std::optional<std::size_t> end = tagEnd(text, nameEnd);
    if (!end) {
        return std::nullopt;
    }
    tag.name = asciiLowerCase(text.substr(nameStart, nameEnd - nameStart));
    tag.length = *end;
    return tag;
}

class Balancer {
  public:
    explicit Balancer(std::string_view html) : html_(html) {}

    std::string run() {
        for (std::size_t at = 0; at < html_.size();) {
            at = html_[at] == '<' ? markup(at) : text(at);
        }
        while (!open_.empty()) {
            closeInnermost();
        }
        return std::move(out_);
    }

  private:
    struct Open {
        std::string name;
        std::string tag; // as written, to open it again
    };

    std::size_t text(std::size_t at) {
        std::size_t next = html_.find('<', at);
        next = next == std::string_view::npos ? html_.size() : next;
        reopen();
        out_.append(html_.substr(at, next - at));
        return next;
    }

    std::size_t markup(std::size_t at) {
        std::string_view rest = html_.substr(at);
        if (rest.starts_with("<!--")) {
            std::size_t end = rest.find("-->", 4);
            if (end == std::string_view::npos) {
                out_.append(rest).append(" -->");
                return html_.size();
            }
            out_.append(rest.substr(0, end + 3));
            return at + end + 3;
        }
        std::optional<Tag> tag = tagAt(rest);
        if (!tag && (rest.starts_with("<!") || rest.starts_with("<?"))) {
            if (std::optional<std::size_t> end = tagEnd(rest, 2)) {
                out_.append(rest.substr(0, *end));
                return at + *end;
            }
        }
        if (!tag) {
            reopen();
            out_ += "&lt;";
            return at + 1;
        }
        if (tag->closing) {
            end(tag->name);
            return at + tag->length;
        }
        start(tag->name, rest.substr(0, tag->length));
        if (listed(rawTextElements, tag->name)) {
            return rawText(tag->name, at + tag->length);
        }
        return at + tag->length;
    }

    void start(const std::string& name, std::string_view written) {
        for (const ImpliedEnd& implied : impliedEnds) {
            if (listed(implied.endedBy, name)) {
                endImplied(implied.element);
            }
        }
        bool isVoid = listed(voidElements, name);
        if (isVoid || listed(phrasingElements, name)) {
            reopen();
        }
        out_.append(written);
        if (!isVoid && !listed(rawTextElements, name)) {
            open_.push_back({name, std::string(written)});
        }
    }

    // The text of a raw text element up to and with its closing tag, which is added when the
    // piece ends first.
    std::size_t rawText(const std::string& name, std::size_t at) {
        std::string lower = asciiLowerCase(html_.substr(at));
        std::string closing = "</" + name;
        std::optional<std::size_t> end;
        std::size_t close = lower.find(closing);
        while (close != std::string::npos) {
            std::size_t after = close + closing.size();
            bool named = after == lower.size() || isBlank(lower[after]) || lower[after] == '/' ||
                         lower[after] == '>';
            end = named ? tagEnd(std::string_view(lower).substr(close), closing.size())
                        : std::nullopt;
            if (end) {
                break;
            }
            close = lower.find(closing, close + 1);
        }
        if (!end) {
            out_.append(html_.substr(at)).append(closing + ">");
            return html_.size();
        }
        std::size_t length = close + *end;
        out_.append(html_.substr(at, length));
        return at + length;
    }

    // Ends the open element (through the phrasing elements open inside it) that the start of
    // another one ends.
    void endImplied(std::string_view element) {
        for (std::size_t index = open_.size(); index-- > 0;) {
            if (open_[index].name == element) {
                closeThrough(index);
                return;
            }
            if (!listed(phrasingElements, open_[index].name)) {
                return;
            }
        }
    }

    // A closing tag ends the innermost open element of its name; one of a formatting element
    // that only waits to be opened again takes it back; any other is dropped.
    void end(const std::string& name) {
        for (std::size_t index = open_.size(); index-- > 0;) {
            if (open_[index].name == name) {
                closeThrough(index);
                return;
            }
        }
        for (std::size_t index = pending_.size(); index-- > 0;) {
            if (pending_[index].name == name) {
                pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(index));
                return;
            }
        }
    }

    // Closes the open element at index and every one inside it; the formatting elements
    // among those inside are opened again before the next text or inline element.
    void closeThrough(std::size_t index) {
        std::vector<Open> inner(open_.begin() + static_cast<std::ptrdiff_t>(index) + 1,
                                open_.end());
        while (open_.size() > index) {
            closeInnermost();
        }
        for (Open& element : inner) {
            if (listed(formattingElements, element.name)) {
                pending_.push_back(std::move(element));
            }
        }
    }

    void closeInnermost() {
        out_ += "</" + open_.back().name + ">";
        open_.pop_back();
    }

    void reopen() {
        for (Open& element : pending_) {
            out_ += element.tag;
            open_.push_back(std::move(element));
        }
        pending_.clear();
    }

    std::string_view html_;
    std::string out_;
    std::vector<Open> open_;
    std::vector<Open> pending_; // formatting elements closed early, opened again when needed
};

} // namespace

std::string balancedHtml(std::string_view html) {
    return Balancer(html).run();
}

} // namespace twk::engine
