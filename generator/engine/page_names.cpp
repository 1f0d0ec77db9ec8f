#include "generator/engine/page_names.h"

#include "generator/engine/tarnmill.h"
#include "generator/engine/value_syntax.h"

#include <cstdio>

namespace twk::engine {
namespace {

// USER and OBJECT references are followed at most this far (a reference may form a circle).
constexpr int maxReferenceSteps = 64;

// The language of the object's pages: its inherited LANGUAGE attribute, else the given one.
int languageFor(Tarnmill& run, const ParsedObj& object, int language) {
    if (const ParsedObj* attribute = run.inheritedAttribute(object, attributeCode::language)) {
        language = numberOf(firstItemName(attribute->value)).value_or(0);
        run.raiseHighestLanguage(language);
    }
    return language;
}

bool holdsPath(const std::string& name) {
    return name.find_first_of("/\\") != std::string::npos;
}

} // namespace

std::string languageSerialName(int language, int serial) {
    char text[32];
    std::snprintf(text, sizeof text, "f%d%04d", language, serial);
    return text;
}

std::string serialName(int serial) {
    char text[32];
    std::snprintf(text, sizeof text, "f%04d", serial);
    return text;
}

PageName pageFileName(Tarnmill& run, const ParsedObj& object, int language) {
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

PageName pageFileName(Tarnmill& run, const ParsedObj& object) {
    return pageFileName(run, object, run.currentLanguage());
}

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
