#pragma once

// What the page writers worked out once in a run and look up again: image tags, page texts
// with their translations and page file names.

#include "generator/engine/page_names.h"
#include "generator/engine/page_text_translation.h"
#include "generator/engine/site_files.h"

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

namespace twk::engine {

// The source and size attributes of an image tag, for one prefix and tree version.
struct ImageTagMemo {
    std::uint64_t treeVersion = 0;
    std::string prefix;
    std::string source; // from " src=" to the end of the tag
};

// A page text as read in this run, and its last translation with the styles it used.
struct PageTextFile {
    std::string path;
    InputText input;
    std::optional<TranslationStyles> translatedWith;
    Translation translation;
};

// The page file names worked out so far, by object serial and language, for one tree version
// and user-files prefix.
struct PageNameMemo {
    std::uint64_t treeVersion = 0;
    std::string prefix;
    std::unordered_map<std::uint64_t, PageName> names;
};

} // namespace twk::engine
