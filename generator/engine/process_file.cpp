// The engine run: the description parsed into the tree, the preparation passes, the pages of
// both variants for every language, the frameset files, the entry page, the style sheet copy
// and the sweep of stale pages; nothing at all when the record of the last complete run
// still holds, and only the pages that hold them when page texts alone changed.

#include "common/scrambled_file.h"
#include "generator/engine/description_values.h"
#include "generator/engine/entry_page.h"
#include "generator/engine/file_error.h"
#include "generator/engine/modern/modern_options.h"
#include "generator/engine/modern/modern_variant.h"
#include "generator/engine/output_files.h"
#include "generator/engine/page_texts_ahead.h"
#include "generator/engine/run_passes.h"
#include "generator/engine/site_lock.h"
#include "generator/engine/tarnmill.h"
#include "generator/engine/text_changes.h"

#include <cerrno>
#include <future>
#include <sys/stat.h>

namespace twk::engine {
namespace {

constexpr std::size_t errorTextLimit = 255;

std::string folderOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

void openDescription(ScrambledFile& file, const std::string& path) {
    if (Status opened = file.open(path, ScrambledFile::Mode::read); !opened) {
        throw FileError(opened.error());
    }
}

void writeLanguage(Tarnmill& run, const SiteFolders& folders) {
    run.state().textsAhead = std::make_unique<PageTextsAhead>(run);
    framesetPass(run, folders);
    pagePass(run, folders);
    compositePass(run, folders);
    run.state().textsAhead.reset();
}

} // namespace

int Tarnmill::processFile(const std::string& descriptionName) {
    failureCause_.clear();
    try {
        ScrambledFile description;
        openDescription(description, descriptionName);
        state_.siteFolder = folderOf(descriptionName);
        SiteLock lock(state_.siteFolder, lockWaitNotice_);
        // The leftovers go, and the output folders are listed, while the last record is read.
        std::shared_future<OutputListing> listing =
            std::async(std::launch::async, removeLeftovers, state_.siteFolder).share();
        SiteFolders folders = SiteFolders::of(state_.siteFolder);
        if (!wholeRun_) {
            RunRecord last;
            last.useStat(state_.record.statFunction());
            RunRecord::Check check = last.checkLast(state_.siteFolder, descriptionName, listing);
            if (check.outcome == RunRecord::Check::Outcome::nothing) {
                trace(traceMessage::nothingChanged);
                return 0;
            }
            if (check.outcome == RunRecord::Check::Outcome::texts &&
                applyTextChanges(*this, last, check, descriptionName)) {
                return 0;
            }
        }
        listing.get(); // nothing is written before the leftovers are gone
        RunRecord::forget(state_.siteFolder);
        // Noted before they are parsed: a change while the run reads them shows next time.
        state_.record.noteFile(descriptionName);
        state_.record.noteFile(state_.siteFolder + "kvtw.ini");
        ScrambledFile supplement;
        if (!supplement.open(state_.siteFolder + "kvtw.ini", ScrambledFile::Mode::read)) {
            trace(traceMessage::fileOpenError, {std::to_string(errno)});
        }
        requireFolder(folders.generic);
        state_.generatedFiles.clear();
        // The tree of a run stays until the engine's next run or its end: the generator's
        // process ends sooner than the thousands of records are freed one by one.
        freeSite();

        Result<std::string> text = description.readAll();
        if (!text) {
            throw FileError(text.error());
        }
        processData(std::string_view(text.value()));
        bool supplemented = supplement.isOpen();
        if (supplemented) {
            processData(supplement);
        }
        description.close();
        supplement.close();
        // The outputs refer to the names and titles of the description by their index. The
        // supplement's are not among them.
        state_.record.noteDescriptionValues(DescriptionValues::of(text.value()), objectNames());
        if (supplemented) {
            state_.record.loseValues();
        }

        prepareSite(*this);
        setCurrentLanguage(1);
        writeLanguage(*this, folders);
        for (int language = 2; language <= highestLanguage(); ++language) {
            setCurrentLanguage(language);
            writeLanguage(*this, folders);
        }
        writeFramesetFiles(*this, folders);
        // The options stand in comment lines of the description read above.
        ModernOptions modern = modernOptionsOf(text.value());
        if (modern.enabled) {
            writeModernVariant(*this, folders, modern);
        } else {
            removeSearchEngineFiles(*this, folders);
        }
        writeEntryPage(*this, folders.html, modern.enabled);
        writeStyleSheets(*this, folders);
        finishOutputFiles(*this);
        if (valuesLost()) {
            state_.record.loseValues();
        }
        sweepStaleFiles(*this, folders.html);
        state_.record.save(state_.siteFolder, descriptionName);
        return 0;
    } catch (const FileError& error) {
        failureCause_ = error.what();
        trace(failureCause_.substr(0, errorTextLimit));
    } catch (...) {
        failureCause_ = traceMessage::fatalException;
        trace(traceMessage::fatalException);
    }
    // The pages written so far stay; the style sheets keep their last complete version.
    state_.fileWriters.settle();
    return 1;
}

} // namespace twk::engine
