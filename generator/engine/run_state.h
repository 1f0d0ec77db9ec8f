#pragma once

// The state that the writers of one run share besides the parsed site: folders, prefixes,
// the output mode and counters, the output files, the run record and the memos.

#include "generator/engine/file_writers.h"
#include "generator/engine/frame_memos.h"
#include "generator/engine/menu_memos.h"
#include "generator/engine/output_files.h"
#include "generator/engine/output_mode.h"
#include "generator/engine/page_memos.h"
#include "generator/engine/page_texts_ahead.h"
#include "generator/engine/run_record.h"
#include "generator/engine/state_index.h"

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace twk::engine {

// The state that the writers of one run share, besides the parsed site.
struct RunState {
    // The folder of the site description with its final "/", or empty for the current folder.
    std::string siteFolder;
    // The variant folder the current pass writes into ("html/_twg/" or "html/_twt/").
    std::string outputFolder;
    // Put before the names of user files in links; the entry page uses "./userfiles/".
    std::string userFilesPrefix = "../userfiles/";
    // Put before style sheet, frame and link addresses; "./_twt/" only for the entry page.
    std::string scriptVariantPrefix;
    // The entry page also leads to the variant for phones and current browsers.
    bool modernEntryPage = false;
    // Which fragments the writers emit.
    OutputMode outputMode = OutputMode::ownPage;
    // Composite page counters: images written so far, anchors of earlier menus.
    int imageCounter = 0;
    int anchorOffset = 0;

    GeneratedFiles generatedFiles;
    // Put the changed output files in place.
    FileWriters fileWriters;
    NamesOnDisk namesOnDisk;
    // What this run read and wrote, for the record of a complete run.
    RunRecord record;
    StateIndex stateIndex;
    FramePathMemo framePaths;
    PageNameMemo pageNames;
    LinkMemo linkResults;
    MenuMemo compositeMenus;
    FrameParameterMemo frameParameters;
    LinkTextMemo menuLinks;
    // The rules of "gen.css" so far, written into both variant folders at the end of the run.
    std::string styleSheet;
    // Selectors already written into the style sheet in this run.
    std::unordered_set<std::string> writtenSelectors;
    // Image tags by the image's serial.
    std::unordered_map<int, ImageTagMemo> imageTags;
    // The page texts read so far, by file name.
    std::unordered_map<std::string, PageTextFile> pageTexts;
    // The texts of the current language read ahead while its passes run (see process_file).
    std::unique_ptr<PageTextsAhead> textsAhead;
    // The two meta texts of the site, read at first use (empty when missing).
    std::optional<std::string> firstMetaText;
    std::optional<std::string> secondMetaText;
    // The visitor meta lines ("meta.twp" or the built-in ones), read at first use.
    std::optional<std::string> visitorLines;
};

} // namespace twk::engine
