// Feeds arbitrary decoded description text to the reader, then runs every lookup over the
// tree it built, so that bad input is checked for crashes, overruns and undefined behaviour.

#include "generator/engine/tarnmill.h"
#include "generator/engine/tree_description.h"
#include "generator/engine/tree_walk.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

using namespace twk::engine;

constexpr KindCode lookedUpAttributes[] = {
    attributeCode::unknown,   attributeCode::name,       attributeCode::style,
    attributeCode::targetLoc, attributeCode::target,     attributeCode::titleLoc,
    attributeCode::language,  attributeCode::menuBullet, attributeCode::image};

void lookUpEverything(Tarnmill& run, ParsedObj& object) {
    run.findByName(object.name);
    run.findBySerial(object.serial);
    run.locationParent(object);
    run.pageTitle(object);
    for (KindCode code : lookedUpAttributes) {
        run.inheritedAttribute(object, code);
        run.resolveAttribute(object, code);
        run.attributeText(object, code);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    Tarnmill run;
    run.processData(text);
    run.setCurrentLanguage(2);
    walkInPassOrder(run.root(), [&](ParsedObj& object) { lookUpEverything(run, object); });
    // A second pass over the same text reaches every object as a redefinition.
    run.processData(text);
    describeTree(run);
    return 0;
}
