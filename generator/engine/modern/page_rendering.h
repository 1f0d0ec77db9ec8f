#pragma once

// The pages of the variant for phones and current browsers, made apart from the run so that
// several are made at once: a page reads its page text (or gallery description) and the
// sizes of the images it shows, and keeps the notes of what it read, which the run takes
// for its record in page order, as it would have noted them itself.

#include "generator/engine/modern/image_size.h"
#include "generator/engine/modern/modern_page.h"
#include "generator/engine/run_record.h"
#include "generator/engine/text_piece.h"

#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace twk::engine {

using InputNotes = std::vector<RunRecord::Input>;

// The sizes of the variant's images, each read from the first bytes of its file once per
// run, for any thread. Every lookup notes the read for the record.
class ImageSizes {
  public:
    explicit ImageSizes(std::string modernFolder) : folder_(std::move(modernFolder)) {}

    // The size of an image by its source in a page of the variant; nothing for a web address
    // or an image that cannot be read.
    std::optional<ImageSize> sizeOf(const std::string& source, InputNotes& notes);

  private:
    struct Known {
        std::optional<ImageSize> size;
        RunRecord::Input note;
    };

    std::string folder_;
    std::mutex mutex_;
    std::unordered_map<std::string, Known> known_;
};

// What the run settles for a page before it is made: the entry it shows (current: its index
// in the outline, -1 for the home page), its title (as the classic pages show it, unless
// escaped already) and the page of the classic layout its footer links to.
struct PagePlan {
    int current = -1;
    const OutlineEntry* entry = nullptr;
    ValueText title;
    bool titleEscaped = false;
    std::string classicLink;
};

// A page as the run writes it: its bytes with the places of names and titles in them, so
// that the run takes them over as they are.
struct RenderedPage {
    std::string file;
    std::string bytes;
    std::vector<ValueSpan> values;
    bool valuesLost = false;
    std::optional<TextPiece> piece; // where the page text's translation stands in bytes
    InputNotes notes;               // what was read, in reading order
};

// Makes the pages of one language. The site head, the outline and the tree it points into
// must not change while pages are made.
class PageRenderer {
  public:
    struct Folders {
        std::string pageTexts; // "twp/" of the site folder
        std::string galleries; // "galleries/" of the site folder
    };

    PageRenderer(const SiteHead& head, const SiteOutline& outline, Folders folders,
                 ImageSizes& imageSizes)
        : head_(head), outline_(outline), folders_(std::move(folders)), imageSizes_(imageSizes) {}

    RenderedPage render(const PagePlan& plan) const;

  private:
    PageContent content(const PagePlan& plan, RenderedPage& rendered) const;

    const SiteHead& head_;
    const SiteOutline& outline_;
    Folders folders_;
    ImageSizes& imageSizes_;
};

// Reads a text of folder, looked up ignoring letter case, and notes the read.
FoundText readNoted(const std::string& folder, const std::string& name, std::size_t limit,
                    InputRole role, InputNotes& notes);

} // namespace twk::engine
