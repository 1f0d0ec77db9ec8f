#pragma once

// The passes of an engine run over the parsed site, in the order processFile runs them.

#include <string>

namespace twk::engine {

class Tarnmill;

// The output folders of a site folder (which ends with "/" or is empty).
struct SiteFolders {
    std::string html;    // "html/": the entry page
    std::string generic; // "html/_twg/"
    std::string script;  // "html/_twt/"
    std::string modern;  // "html/_twm/"

    static SiteFolders of(const std::string& siteFolder);
};

// Throws FileError unless the folder exists: the engine creates no output folder.
void requireFolder(const std::string& folder);

// Styles read, target pages given their entry as parent, styles and frame attributes
// computed, location styles applied.
void prepareSite(Tarnmill& run);

// The passes of the current language: base states and empty frame pages, the pages of the
// generic variant, the composite pages of the script variant.
void framesetPass(Tarnmill& run, const SiteFolders& folders);
void pagePass(Tarnmill& run, const SiteFolders& folders);
void compositePass(Tarnmill& run, const SiteFolders& folders);

// After every language: the top-level states as frameset files of the generic variant.
void writeFramesetFiles(Tarnmill& run, const SiteFolders& folders);

// The run's style sheet as "gen.css" of both variants, each replaced only when its bytes
// changed. Throws FileError.
void writeStyleSheets(Tarnmill& run, const SiteFolders& folders);

} // namespace twk::engine
