/*
 * Turns the object tree into output files in separate passes: objects are linked and styled, base
 * states made, then generic pages, composite pages, frameset files and style sheets written. The
 * passes do not call one another; they meet in the run, whose state holds the output folder, the
 * output mode, the counters and the menus kept for reuse. prepareSite has to come first, because
 * it sets the parents and computes the styles the later passes work with. The tree passes hand
 * walkInPassOrder a callback that picks the objects it handles.
 */
#include "generator/engine/run_passes.h"

#include "generator/engine/file_error.h"
#include "generator/engine/frames.h"
#include "generator/engine/output_files.h"
#include "generator/engine/page_names.h"
#include "generator/engine/page_writer.h"
#include "generator/engine/style_sheet.h"
#include "generator/engine/tarnmill.h"
#include "generator/engine/tree_walk.h"

#include <cerrno>
#include <cstring>
#include <malloc.h>
#include <sys/stat.h>
#include <unordered_set>

namespace twk::engine {
namespace {

// Parent chains are followed at most this far (target parents may form circles).
constexpr int maxSteps = 256;

// Climbs from object itself (step 0) through the parent links. With 256 steps the farthest level
// compared is 255 parents up: a candidate beyond that counts as no ancestor, and a circle of
// parents ends the climb instead of looping forever.
bool isAncestorOrSelf(const ParsedObj& candidate, const ParsedObj& object) {
    const ParsedObj* level = &object;
    for (int step = 0; level && step < maxSteps; ++step, level = level->parent) {
        if (level == &candidate) {
            return true;
        }
    }
    return false;
}

bool writesOwnPage(KindCode kind) {
    return kind == objectKind::vMenu || kind == objectKind::hMenu || kind == objectKind::banner ||
           kind == objectKind::genPage;
}

void tracePage(Tarnmill& run, const std::string& fileName, const ParsedObj& object) {
    run.trace(traceMessage::pageWritten,
              {fileName, kindDisplayName(object.kind), std::to_string(object.serial), object.name});
}

void styleAndFrames(Tarnmill& run, ParsedObj& object) {
    computeStyle(run, object);
    if (isDivision(&object)) {
        setFrameAttributes(run, object);
    }
}

} // namespace

// No separator is added: "site/" gives "site/html/_twg/", an empty folder gives the relative
// "html/_twg/", but "site" would give "sitehtml/_twg/".
SiteFolders SiteFolders::of(const std::string& siteFolder) {
    return {siteFolder + "html/", siteFolder + "html/_twg/", siteFolder + "html/_twt/",
            siteFolder + "html/_twm/"};
}

void requireFolder(const std::string& folder) {
    struct stat status {};
    // stat follows links, so a link to a folder passes as a folder.
    if (::stat(folder.c_str(), &status) != 0) {
        throw FileError("cannot write into '" + folder + "': " + std::strerror(errno));
    }
    if (!S_ISDIR(status.st_mode)) {
        throw FileError("cannot write into '" + folder + "': not a folder");
    }
}

void prepareSite(Tarnmill& run) {
    ParsedObj* root = run.root();
    readStyles(run);
    // Pages reachable only from a menu entry get the entry as their parent.
    walkInPassOrder(root, [&](ParsedObj& object) {
        ParsedObj* target = run.resolveAttribute(object, attributeCode::target);
        // Only a target without a parent is adopted, so existing parents stay. The ancestor test
        // keeps the links from closing a circle: if a parentless A is the parent of B and B
        // targets A, making B the parent of A would leave both without a top.
        if (target && !target->parent && target != root && !isAncestorOrSelf(*target, object)) {
            run.setParent(*target, &object);
        }
    });
    walkInPassOrder(root, [&](ParsedObj& object) { styleAndFrames(run, object); });
    // This sweep follows the next links from the root, not the tree walk; an object both reach is
    // computed again here.
    for (ParsedObj* object = root; object; object = object->next) {
        styleAndFrames(run, *object);
    }
    // Location styles come after both sweeps, so no later computeStyle call here runs over them.
    walkInPassOrder(root, [&](ParsedObj& object) { applyLocationStyles(run, object); });
}

void framesetPass(Tarnmill& run, const SiteFolders& folders) {
    walkInPassOrder(run.root(), [&](ParsedObj& object) {
        // Set again for each object, so the name is always asked for with the generic folder in
        // place, whatever an earlier visit left there.
        run.state().outputFolder = folders.generic;
        PageName page = pageFileName(run, object);
        if (isDivision(&object) && page.ownPage) {
            makeBaseState(run, object);
        }
    });
}

void pagePass(Tarnmill& run, const SiteFolders& folders) {
    walkInPassOrder(run.root(), [&](ParsedObj& object) {
        run.state().outputFolder = folders.generic;
        PageName page = pageFileName(run, object);
        // Having its own page is not enough: the kind must also be one of the four in
        // writesOwnPage. Other objects leave with written untouched.
        if (!page.ownPage || !writesOwnPage(object.kind)) {
            return;
        }
        // Set before the content is written, so code running during writePageContent already sees
        // the mark.
        object.written = 1;
        GenFileContext file;
        genFileOpen(run, folders.generic + page.name, file);
        writePageContent(run, object, file);
        tempFileClose(run, file);
        tracePage(run, page.name, object);
    });
}

// Every root state of the current language becomes a composite page, also the ones that the
// menus of these pages make.
void compositePass(Tarnmill& run, const SiteFolders& folders) {
    run.state().outputFolder = folders.script;
    {
        // The braces end this object's life with the page loop, before the counters are reset,
        // also when a writer throws.
        OutputModeScope composite(run.state().outputMode, OutputMode::composite);
        std::unordered_set<const FramesetState*> written;
        // Writing a page may add states to the list being read, so sweeps repeat until one writes
        // nothing. With two states, where the second puts a new one at the front, the sweeps write
        // two, one and none. A null root skips the loop.
        for (bool more = run.root() != nullptr; more;) {
            more = false;
            for (const FramesetState* state = run.root()->framesetStates; state;
                 state = state->next) {
                // The language is tested first, so states of other languages never enter the set.
                // It holds addresses, which must stay valid until the loop ends.
                if (state->language == run.currentLanguage() && written.insert(state).second) {
                    writeCompositePage(run, folders.script + state->fileName, *state);
                    tracePage(run, state->fileName, *run.root());
                    more = true;
                }
            }
        }
    }
    // The pages of the next language count their own anchors and images from 0 again.
    run.state().anchorOffset = 0;
    run.state().imageCounter = 0;
    // The menus kept for reuse are of this language: none is asked for again. Their memory
    // goes back to the system, which keeps the run's peak down while later passes need more.
    run.state().compositeMenus.menus = {};
    ::malloc_trim(0);
}

void writeFramesetFiles(Tarnmill& run, const SiteFolders& folders) {
    run.state().outputFolder = folders.generic;
    walkInPassOrder(run.root(), [&](ParsedObj& object) {
        if (!isDivision(&object)) {
            return;
        }
        // Unlike compositePass, this takes the states of every division, not just the root's, and
        // does not filter by language.
        for (const FramesetState* state = object.framesetStates; state; state = state->next) {
            if (!state->topLevel) {
                continue;
            }
            GenFileContext file;
            genFileOpen(run, folders.generic + state->fileName, file);
            writeFramesetFile(run, file, object, *state, true);
            tempFileClose(run, file);
            tracePage(run, state->fileName, object);
        }
    });
}

void writeStyleSheets(Tarnmill& run, const SiteFolders& folders) {
    // The generic copy goes first; if writing it throws, the script copy is not attempted.
    for (const std::string* folder : {&folders.generic, &folders.script}) {
        writeWhenChanged(run, *folder + "gen.css", run.state().styleSheet);
    }
}

} // namespace twk::engine
