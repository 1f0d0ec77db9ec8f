#pragma once

// Where the translation of a page text, or a name or title, stands in an output file.

#include "generator/engine/page_text_translation.h"
#include "generator/engine/value_text.h"

#include <cstddef>
#include <string>
#include <vector>

namespace twk::engine {

// The place in an output's bytes where the translation of a page text stands, and what the
// rest of the output took from that translation besides its bytes.
struct TextPiece {
    enum class Form { classic, modern };
    Form form = Form::classic;
    std::string textPath; // the page text as it was found on disk
    std::size_t offset = 0;
    std::size_t length = 0;
    // Classic pages: the styles it was translated with; in a composite page the later content
    // counts its images.
    TranslationStyles styles;
    bool imagesCounted = false;
    int images = 0;
    // Pages for phones and current browsers: the preview image and whether a headline of its
    // own is put before it go into the page too; the sizes of these images were read.
    std::string firstImage;
    bool headlined = false;
    std::vector<std::string> imageSources;

    bool operator==(const TextPiece&) const = default;
};

// Everything an output took from page texts and from the names and titles of the items, by
// where it stands in the output's bytes.
struct OutputPieces {
    std::vector<TextPiece> texts;
    std::vector<ValueSpan> values;
    bool valuesLost = false; // a name or title stands at a place that is not known

    void clear() { *this = OutputPieces(); }
};

} // namespace twk::engine
