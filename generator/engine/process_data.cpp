// The parser loop: every object and attribute line of a description applied to the tree.

#include "common/scrambled_file.h"
#include "generator/engine/description_line.h"
#include "generator/engine/file_error.h"
#include "generator/engine/tarnmill.h"
#include "generator/engine/value_syntax.h"

namespace twk::engine {

ParsedObj* Tarnmill::processData(ScrambledFile& file) {
    Result<std::uint64_t> length = file.length();
    if (!length) {
        throw FileError(length.error());
    }
    std::string text(length.value(), '\0');
    std::size_t done = 0;
    while (done < text.size()) {
        Result<std::size_t> got = file.read(text.data() + done, text.size() - done);
        if (!got) {
            throw FileError(got.error());
        }
        if (got.value() == 0) {
            break;
        }
        done += got.value();
    }
    text.resize(done);
    return processData(std::string_view(text));
}

ParsedObj* Tarnmill::processData(std::string_view text) {
    std::size_t pos = 0;
    while (std::optional<DescriptionLine> line = nextDescriptionLine(text, pos)) {
        applyLine(line->namePart, line->value);
        ++treeVersion_; // the line may have changed the tree
    }
    return root();
}

void Tarnmill::applyLine(std::string_view namePart, std::string_view value) {
    std::string upper = asciiUpperCase(namePart.substr(0, ParsedObj::nameLimit));
    std::size_t dot = upper.find('.');
    bool isAttribute = dot != std::string::npos;
    std::string objectName = upper.substr(0, dot);
    value = value.substr(0, ParsedObj::valueLimit);

    ParsedObj* object = findForDefinition(objectName);
    bool createdAtRootLevel = false;
    if (!object) {
        createdAtRootLevel = root() != nullptr; // the first object is the root, not reported
        object = &newRootLevelObject(objectName);
    } else if (object->kind != objectKind::none && !isAttribute) {
        trace(traceMessage::objectAlreadyDefined, {objectName});
    }

    if (isAttribute) {
        std::string_view attributeName = std::string_view(upper).substr(dot + 1);
        object->processAttr(*this, attributeName.substr(0, ParsedObj::attributeNameLimit), value);
    } else {
        object->value = value;
        object->processValue(*this);
    }
    if (createdAtRootLevel && isReportedAtRootLevel(object->kind)) {
        trace(traceMessage::objectAtRootLevel, {objectName});
    }
}

// The tree first; then the lists, so that a STYLE, COLOR, FONT or INTEGER defined again (in
// the same file or the supplement) reaches the record filed the first time.
ParsedObj* Tarnmill::findForDefinition(std::string_view name) const {
    if (ParsedObj* inTree = findByName(name)) {
        return inTree;
    }
    for (EngineList which :
         {EngineList::styles, EngineList::colors, EngineList::fonts, EngineList::integers}) {
        if (ParsedObj* member = findInList(which, name)) {
            return member;
        }
    }
    return nullptr;
}

} // namespace twk::engine
