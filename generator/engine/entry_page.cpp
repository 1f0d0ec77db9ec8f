/*
 * Produces the page that sends a visitor on to the right variant in the default language, by
 * script or, without scripts, by links. Script and body build their targets through the same
 * helper, so both lead to the same pages. The writer switches the run to the default language and
 * composite output, writes the page, then copies the finished file under the other names.
 */
#include "generator/engine/entry_page.h"

#include "common/atomic_file.h"
#include "generator/engine/file_error.h"
#include "generator/engine/frames.h"
#include "generator/engine/output_files.h"
#include "generator/engine/tarnmill.h"
#include "generator/engine/value_syntax.h"

#include <array>

namespace twk::engine {
namespace {

constexpr std::array<const char*, 3> entryCopies{"default.html", "index.htm", "index.html"};

// Language 1 in "_twm" gives "./_twm/f10000.htm".
std::string rootPage(std::string_view variant, int language) {
    return "./" + std::string(variant) + "/f" + std::to_string(language) + "0000.htm";
}

} // namespace

int defaultLanguage(const Tarnmill& run) {
    const ParsedObj* holder = run.holder(Holder::defaultLanguage);
    // The 1 also stands in when the holder exists but its first item is not a number.
    return holder ? numberOf(firstItemName(holder->value)).value_or(1) : 1;
}

std::string entryPageScript(int language, bool modern) {
    return "var sIInd=document.images.length; var sAgent = navigator.userAgent; " + browserTests() +
           "if (bIsIE432==0) { \twindow.location.replace(\"" +
           rootPage(modern ? "_twm" : "_twg", language) +
           "\"); } else { \twindow.location.replace(\"" + rootPage("_twt", language) + "\"); } ";
}

std::string entryPageBody(int language, bool modern) {
    std::string modernLink = modern ? "<a href=\"" + rootPage("_twm", language) +
                                          "\" target=\"_top\">Phones and current browsers</a>"
                                          "<br>or<br>\r\n"
                                    : std::string();
    return "<body>\r\n<p align=\"center\"><font size=1><br>You have deactivated JavaScript. "
           "Please follow link:<br>\r\n" +
           modernLink + "<a href=\"" + rootPage("_twt", language) +
           "\" target=\"_top\">Internet Explorer (IE)</a><br>or<br>\r\n<a href=\"" +
           rootPage("_twg", language) +
           "\" target=\"_top\">Other Browsers</a><br>\r\n</font></p>\r\n ";
}

void writeEntryPage(Tarnmill& run, const std::string& htmlFolder, bool modern) {
    RunState& state = run.state();
    int remembered = run.currentLanguage();
    int language = defaultLanguage(run);
    OutputModeScope composite(state.outputMode, OutputMode::composite);
    run.setCurrentLanguage(language);
    // Without a root or a state for this language no file is written, yet the language and the two
    // counters below are still reset.
    const FramesetState* rootState =
        run.root() ? divisionState(run, *run.root(), language, 0) : nullptr;
    if (rootState) {
        // The paths start at the html folder, where the entry page lies, not inside a variant's
        // folder. These three settings are not put back at the end.
        state.scriptVariantPrefix = "./_twt/";
        state.userFilesPrefix = "./userfiles/";
        state.modernEntryPage = modern;
        // The entry page only once every page it leads to is in place; its copies are made
        // from the file as it stands.
        finishOutputFiles(run);
        writeCompositePage(run, htmlFolder + entryPageName, *rootState);
        // Finished a second time so that the new page is on disk before it is read back for the
        // copies.
        finishOutputFiles(run);
        // A failed copy is ignored, but the run is then not recorded as whole, so that the
        // next run makes the copy again.
        Result<std::string> page = readPlainFile(htmlFolder + entryPageName);
        // Each copy has its own try block, so one that fails does not stop the rest. If the page
        // could not be read, a missed output is noted for each name.
        for (const char* copy : entryCopies) {
            try {
                if (page) {
                    writeWhenChanged(run, htmlFolder + copy, page.value());
                } else {
                    state.record.noteMissedOutput();
                }
            } catch (const FileError&) {
                state.record.noteMissedOutput();
            }
        }
    }
    run.setCurrentLanguage(remembered);
    state.imageCounter = 0;
    state.anchorOffset = 0;
}

} // namespace twk::engine
