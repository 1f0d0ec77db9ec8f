/*
 * Works out the file names of pages and the names of frames from the objects of the parsed tree.
 * pageFileName answers from a memo in the run's state and on a miss follows the object's
 * references to the page that they end at. frameName walks user references only and uses no memo.
 * On the way, each object's inherited language attribute may replace the language asked for.
 */
#include "generator/engine/page_names.h"

#include "generator/engine/tarnmill.h"
#include "generator/engine/value_syntax.h"

#include <charconv>

namespace twk::engine {
namespace {

// USER and OBJECT references are followed at most this far (a reference may form a circle).
constexpr int maxReferenceSteps = 64;

// The language of the object's pages: its inherited LANGUAGE attribute, else the given one.
int languageFor(Tarnmill& run, const ParsedObj& object, int language) {
    if (const ParsedObj* attribute = run.inheritedAttribute(object, attributeCode::language)) {
        // An attribute whose first item is not a number gives language 0, not the language passed
        // in.
        language = numberOf(firstItemName(attribute->value)).value_or(0);
        run.raiseHighestLanguage(language);
    }
    return language;
}

// Appends value as "%0*d" with the given width does: the sign, then zeros up to the width.
void appendDecimal(std::string& text, int value, int width) {
    char digits[16];
    auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
    std::string_view number(digits, static_cast<std::size_t>(end - digits));
    // The sign counts towards the width: -7 with width 4 gives "-007", and 42 gives "0042". A
    // longer number such as 12345 is not cut.
    if (!number.empty() && number[0] == '-') {
        text += '-';
        number.remove_prefix(1);
        --width;
    }
    if (static_cast<int>(number.size()) < width) {
        text.append(static_cast<std::size_t>(width) - number.size(), '0');
    }
    text += number;
}

bool holdsPath(const std::string& name) {
    return name.find_first_of("/\\") != std::string::npos;
}

} // namespace

// The language is not padded, the serial has at least four digits: language 1 and serial 1 give
// "f10001".
std::string languageSerialName(int language, int serial) {
    std::string name = "f";
    appendDecimal(name, language, 0);
    appendDecimal(name, serial, 4);
    return name;
}

std::string serialName(int serial) {
    std::string name = "f";
    appendDecimal(name, serial, 4);
    return name;
}

namespace {

// The language carries over from step to step, so an attribute met on the way also holds for the
// objects after it. A user object without children, a name that is not found or a circle longer
// than the step limit ends in an empty PageName, as styles and colours do.
PageName workedOutPageFileName(Tarnmill& run, const ParsedObj& object, int language) {
    const ParsedObj* current = &object;
    for (int step = 0; current && step < maxReferenceSteps; ++step) {
        language = languageFor(run, *current, language);
        switch (current->kind) {
        case objectKind::none:
            return {run.state().userFilesPrefix + "b0000.htm", true};
        case objectKind::user:
            current = current->children;
            break;
        case objectKind::emptyPage:
            return {firstItemName(current->value), false};
        case objectKind::style:
        case objectKind::color:
            return {};
        case objectKind::image:
        case objectKind::file: {
            std::string name = languageItem(current->value, language).text;
            // A name with a slash or backslash is taken as it stands; a bare one such as
            // "logo.gif" gets the user-files prefix.
            return {holdsPath(name) ? name : run.state().userFilesPrefix + name, false};
        }
        case objectKind::object:
            current = run.findByName(asciiUpperCase(firstItemName(current->value)));
            break;
        default:
            return {languageSerialName(language, current->serial) + ".htm", true};
        }
    }
    return {};
}

} // namespace

// Every link and frame asks for the names of the same few pages again and again; they are
// worked out once per tree version and user-files prefix.
PageName pageFileName(Tarnmill& run, const ParsedObj& object, int language) {
    PageNameMemo& memo = run.state().pageNames;
    if (memo.treeVersion != run.treeVersion() || memo.prefix != run.state().userFilesPrefix) {
        memo.names.clear();
        memo.treeVersion = run.treeVersion();
        memo.prefix = run.state().userFilesPrefix;
    }
    // The serial fills the upper 32 bits and the language the lower: serial 5 and language 2 give
    // 0x0000000500000002. The casts to 32 bits keep a negative language from spreading its sign
    // into the serial's half.
    std::uint64_t key = static_cast<std::uint64_t>(static_cast<std::uint32_t>(object.serial))
                            << 32 |
                        static_cast<std::uint32_t>(language);
    auto [known, fresh] = memo.names.try_emplace(key);
    if (fresh) {
        known->second = workedOutPageFileName(run, object, language);
    }
    return known->second;
}

PageName pageFileName(Tarnmill& run, const ParsedObj& object) {
    return pageFileName(run, object, run.currentLanguage());
}

// Unlike pageFileName, this stops at an OBJECT reference and uses that object's own serial; a user
// object without children likewise names itself.
std::string frameName(Tarnmill& run, const ParsedObj& object, int language) {
    const ParsedObj* current = &object;
    for (int step = 0; step < maxReferenceSteps; ++step) {
        language = languageFor(run, *current, language);
        if (current->kind != objectKind::user || !current->children) {
            break;
        }
        current = current->children;
    }
    return languageSerialName(language, current->serial);
}

std::string frameName(Tarnmill& run, const ParsedObj& object) {
    return frameName(run, object, run.currentLanguage());
}

} // namespace twk::engine
