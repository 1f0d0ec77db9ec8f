/*
 * Turns the plan of one page into its finished bytes, together with notes of the inputs it read.
 * render calls content for the main part, fills in title, description and headline where they are
 * missing, and hands the result to modernPageHtml. Image sizes come from a cache guarded by a
 * mutex, while notes go to the page that asked. A page made from an ordinary page text also gets a
 * piece that tells where the translated text lies in its bytes.
 */
#include "generator/engine/modern/page_rendering.h"

#include "common/scrambled_file.h"
#include "generator/engine/modern/gallery_grid.h"
#include "generator/engine/modern/html_text.h"
#include "generator/engine/modern/modern_page_text.h"
#include "generator/engine/modern/modern_variant.h"
#include "generator/engine/parsed_obj.h"
#include "generator/engine/value_syntax.h"

namespace twk::engine {

// The note is made whatever the outcome, so a file that could not be read is noted too.
FoundText readNoted(const std::string& folder, const std::string& name, std::size_t limit,
                    InputRole role, InputNotes& notes) {
    FoundText text = readIgnoringCase(folder, name, limit);
    notes.push_back(RunRecord::inputOf(folder, name, limit, text.path, text.input, role));
    return text;
}

// Each file's header is read once, and a header that gives no size is remembered as well. The note
// is added on every call, because each page needs its own. Sources that name no file of the site
// give neither size nor note.
std::optional<ImageSize> ImageSizes::sizeOf(const std::string& source, InputNotes& notes) {
    std::optional<std::string> path = modernImagePath(folder_, source);
    if (!path) {
        return std::nullopt;
    }
    // Held while the file is read: otherwise a second caller could find the new entry before its
    // size and note are filled in.
    std::lock_guard lock(mutex_);
    auto [known, fresh] = known_.try_emplace(*path);
    if (fresh) {
        InputText header = readInputText(*path, imageHeaderLimit);
        known->second = {imageSizeOf(header.text),
                         RunRecord::inputOf({}, *path, imageHeaderLimit, *path, header)};
    }
    notes.push_back(known->second.note);
    return known->second.size;
}

// The page's content; rendered receives the notes of what was read and where the page takes
// from a page text's content.
PageContent PageRenderer::content(const PagePlan& plan, RenderedPage& rendered) const {
    const OutlineEntry& entry = *plan.entry;
    PageContent page;
    page.file = entry.file;
    page.classicLink = plan.classicLink;
    if (!entry.page) {
        return page;
    }
    InputNotes& notes = rendered.notes;
    // One file name, as the classic pages read it: the name cannot reach into another folder.
    std::string textName = singleFileName(languageItem(entry.page->value, outline_.language).text);
    ImageSizeLookup sizes = [&](const std::string& source) {
        return imageSizes_.sizeOf(source, notes);
    };
    // A gallery whose description cannot be read falls through to the page text of the same name;
    // the note of the attempt stays.
    if (std::optional<std::string> gallery = galleryNameOf(textName)) {
        InputText description = readNoted(folders_.galleries, *gallery + ".tig", std::string::npos,
                                          InputRole::global, notes)
                                    .input;
        if (description.outcome == InputText::Outcome::read) {
            std::string text = scrambleText(description.text);
            page.main = ValueText(galleryHtml(galleryFromDescription(*gallery, text), sizes));
            return page;
        }
    }
    // The sitemap page shows the tree: its text reaches the page in other ways.
    bool sitemap = textName == "_sitemap";
    auto [path, text] = readNoted(folders_.pageTexts, textName + ".twp", std::string::npos,
                                  sitemap ? InputRole::global : InputRole::pageText, notes);
    if (text.outcome != InputText::Outcome::read) {
        return page;
    }
    TextPiece noted;
    noted.form = TextPiece::Form::modern;
    noted.textPath = path;
    ModernTextContext context;
    context.imageSize = [&](const std::string& source) {
        // Noted before the lookup, so sources without a size are listed too, and repeated ones
        // again.
        noted.imageSources.push_back(source);
        return sizes(source);
    };
    ModernText translated = translateModernPageText(text.text, context);
    page.firstImage = translated.firstImage;
    if (sitemap) {
        // Keeps the text up to its first headline; the 6 covers the five characters of the closing
        // tag and the line end after it. The page returns without a piece.
        std::size_t headline = translated.html.find("</h1>");
        page.main = (headline == std::string::npos ? std::string()
                                                   : translated.html.substr(0, headline + 6)) +
                    "<div class=\"sitemap\">\n" + sitemapListHtml(outline_) + "</div>\n";
        return page;
    }
    page.main = ValueText(translated.html);
    page.description = ValueText(summaryOf(translated.html));
    noted.length = translated.html.size();
    noted.firstImage = translated.firstImage;
    noted.headlined = translated.html.find("<h1") != std::string::npos;
    rendered.piece = std::move(noted);
    return page;
}

RenderedPage PageRenderer::render(const PagePlan& plan) const {
    const OutlineEntry& entry = *plan.entry;
    RenderedPage rendered;
    rendered.file = entry.file;
    PageContent page = content(plan, rendered);
    // A title already escaped must not be escaped again, or &amp; would show as text. The
    // description and the headline below use this title, so it is set first.
    page.title = plan.titleEscaped ? plan.title : htmlText(plan.title);
    // Search engines and link previews want a description of every page.
    if (!head_.description.empty()) {
        page.description = ValueText(head_.description);
    } else if (page.description.empty()) {
        page.description = withoutTags(page.title);
    }
    // Searched without the closing bracket, so a headline with attributes counts. A page outside
    // the menu, with current below zero, takes its title as headline, others their label.
    if (page.main.text().find("<h1") == std::string::npos) {
        page.main = "<h1>" + htmlText(plan.current < 0 ? withoutTags(page.title) : entry.label) +
                    "</h1>\n" + page.main;
    }
    std::size_t mainAt = 0;
    ValueText html = modernPageHtml(head_, outline_, plan.current, page, &mainAt);
    rendered.bytes = html.text();
    rendered.values = html.spans();
    rendered.valuesLost = html.lostValues();
    // With main at 500, an added "<h1>News</h1>" and line end of 14 bytes and a translation of
    // 200, the offset is 500 + 214 - 200 = 514.
    if (rendered.piece) {
        // The translation ends page.main, after the headline put before it.
        rendered.piece->offset = mainAt + page.main.text().size() - rendered.piece->length;
    }
    return rendered;
}

} // namespace twk::engine
