/*
 * Writes the pages for phones and current browsers, their style sheet, and the sitemap and robots
 * files that lead search engines to them. For each language VariantWriter builds an outline, a
 * head and one plan per page, has the pages rendered on worker threads and writes them in plan
 * order. The collected file names then go to sitemapXml, which reads modification times from disk
 * and so must run after finishOutputFiles. Without a site address, search engine files recognised
 * as the generator's own are removed instead. That recognition depends on the exact text the
 * writing functions produce.
 */
#include "generator/engine/modern/modern_variant.h"

#include "common/cp1252.h"
#include "common/ordered_work.h"
#include "common/scrambled_file.h"
#include "common/text_forms.h"
#include "generator/engine/file_error.h"
#include "generator/engine/modern/gallery_grid.h"
#include "generator/engine/modern/html_text.h"
#include "generator/engine/modern/modern_page.h"
#include "generator/engine/modern/modern_page_text.h"
#include "generator/engine/modern/modern_style.h"
#include "generator/engine/modern/page_rendering.h"
#include "generator/engine/output_files.h"
#include "generator/engine/page_names.h"
#include "generator/engine/page_writer.h"
#include "generator/engine/run_passes.h"
#include "generator/engine/site_files.h"
#include "generator/engine/tarnmill.h"
#include "generator/engine/value_syntax.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <sys/stat.h>
#include <unordered_map>

namespace twk::engine {
namespace {

constexpr std::size_t metaTextLimit = 8096;
constexpr std::size_t maxRenderThreads = 8;
constexpr std::size_t pagesPerBatch = 8;

// The content="..." of the meta line whose name (any letter case) is the given one.
std::string metaContent(std::string_view lines, std::string_view name) {
    // The search runs on a lower-case copy and the result is cut from the original, so the content
    // keeps its capitals. The name passed in must be lower case itself.
    std::string lower = asciiLowerCase(lines);
    std::string key = "name=\"" + std::string(name) + "\"";
    std::size_t at = lower.find(key);
    if (at == std::string::npos) {
        key = "http-equiv=\"" + std::string(name) + "\"";
        at = lower.find(key);
    }
    std::size_t content = at == std::string::npos ? at : lower.find("content=\"", at);
    std::size_t lineEnd = at == std::string::npos ? at : lower.find('>', at);
    // The content has to follow the name and start before the next ">", or it would belong to
    // another line.
    if (content == std::string::npos || content > lineEnd) {
        return {};
    }
    // Skips the nine bytes of content=". In <meta name="keywords" content="tea"> the attribute
    // starts at 22, the value at 31 and its closing quote is at 34, which gives "tea". Without a
    // closing quote the rest of the text is taken.
    content += 9;
    std::size_t end = lines.find('"', content);
    return std::string(lines.substr(content, end == std::string::npos ? end : end - content));
}

// Keeps the leading letters and hyphens: "de_AT" gives "de" and "de-AT, en" gives "de-AT". The
// first other byte is stored as a zero byte, which marks where to cut. A code with nothing left
// becomes "en".
std::string languageCode(std::string code) {
    std::string clean;
    for (char c : code) {
        bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
        clean += letter ? c : '\0';
        if (!letter) {
            break;
        }
    }
    clean.erase(clean.find('\0') == std::string::npos ? clean.size() : clean.find('\0'));
    return clean.empty() ? "en" : clean;
}

// Made for a single write(): files_ is not cleared, so a second call would list the pages twice.
// The run and the options are held by reference and must outlive the object.
class VariantWriter {
  public:
    VariantWriter(Tarnmill& run, const SiteFolders& folders, const ModernOptions& options)
        : run_(run), options_(options), folder_(folders.modern), imageSizes_(folders.modern) {}

    // The folder comes first because everything else is written into it. The current language is
    // state of the run that the lookups below rely on, so it is set for each pass and put back
    // before the style sheet is made. The sheet is not added to files_ and so stays out of the
    // sitemap.
    std::vector<std::string> write() {
        makeFolder();
        std::string metaA = readText("_metaa.twp");
        std::string metaB = readText("_metaB.twp");
        int remembered = run_.currentLanguage();
        for (int language = 1; language <= run_.highestLanguage(); ++language) {
            run_.setCurrentLanguage(language);
            writeLanguage(metaA, metaB);
        }
        run_.setCurrentLanguage(remembered);
        writeWhenChanged(run_, folder_ + modernStyleSheetName, modernStyleSheet(run_));
        return files_;
    }

  private:
    std::string readText(const std::string& name) {
        InputNotes notes;
        std::string text =
            readNoted(pageTextFolder(run_), name, metaTextLimit, InputRole::global, notes)
                .input.text;
        noteAll(notes);
        return text;
    }

    // Moves the notes into the run's record; the caller's object is used up afterwards.
    void noteAll(InputNotes& notes) { run_.state().record.noteInputs(std::move(notes)); }

    void makeFolder() {
        // EEXIST only says that the name is taken, hence the requireFolder call after it. mkdir
        // makes one level, so a missing parent folder ends in the FileError.
        if (::mkdir(folder_.c_str(), 0777) != 0 && errno != EEXIST) {
            throw FileError("cannot make '" + folder_ + "': " + std::strerror(errno));
        }
        requireFolder(folder_);
    }

    // Texts are turned into HTML here, so users of the head must not escape them again. The site's
    // own entry for the current language wins over the meta line, and languageCode supplies "en"
    // when both are empty.
    SiteHead siteHead(const std::string& metaA, const std::string& metaB) {
        SiteHead head;
        int language = run_.currentLanguage();
        std::string code;
        if (const ParsedObj* site = run_.holder(Holder::siteLanguage)) {
            code = languageItem(site->value, language).text;
        }
        head.language = languageCode(code.empty() ? metaContent(metaA, "content-language") : code);
        head.author = htmlText(metaContent(metaA, "author"));
        head.keywords = htmlText(metaContent(metaB, "keywords"));
        head.description = htmlText(metaContent(metaB, "description"));
        const ParsedObj* generator = run_.holder(Holder::metaGenerator);
        head.generator = htmlText(generator ? firstItemName(generator->value)
                                            : std::string(defaultGeneratorText));
        const ParsedObj* title = run_.holder(Holder::siteTitle);
        head.siteName = htmlText(title ? firstItemName(title->value) : std::string());
        head.siteAddress = options_.siteAddress;
        // Needs siteName already set and escaped, as homeLabel puts it into the markup unchanged.
        head.homeLabel = homeLabel(head.siteName);
        head.headerImage = headerImage();
        if (const ParsedObj* logo = logoImage()) {
            head.icon = htmlText(pageFileName(run_, *logo).name);
        }
        return head;
    }

    // The size the description gives an image (its first two parameters), as the other
    // variants show it, else the size of its file; an image with more pixels than it is
    // shown with stays sharp on screens of more than one pixel per point.
    std::optional<ImageSize> shownSize(const ParsedObj& image, const std::string& source) {
        std::vector<Item> all = items(image.value);
        std::string parameters = all.empty() ? std::string() : all.front().parameters;
        std::optional<int> width = numberOf(field(parameters, 1).value_or(""));
        std::optional<int> height = numberOf(field(parameters, 2).value_or(""));
        // Both numbers must be above zero. A width of 200 with a height of 0 is ignored as a
        // whole, and the size of the file is used instead.
        if (width && height && *width > 0 && *height > 0) {
            return ImageSize{*width, *height};
        }
        return imageSize(source);
    }

    // alt must arrive as HTML, whereas the source is escaped here, after its plain form has served
    // to find the size. With no known size both attributes are left out.
    std::string imageTag(const ParsedObj& image, const std::string& alt) {
        std::string source = pageFileName(run_, image).name;
        std::string size;
        if (std::optional<ImageSize> known = shownSize(image, source)) {
            size = " width=\"" + std::to_string(known->width) + "\" height=\"" +
                   std::to_string(known->height) + "\"";
        }
        return "<img src=\"" + htmlText(source) + "\" alt=\"" + alt + "\"" + size + ">";
    }

    // The image of the "LOGO" entry, or nothing.
    const ParsedObj* logoImage() {
        const ParsedObj* logo = run_.findByName("LOGO");
        const ParsedObj* image =
            logo ? run_.resolveAttribute(*logo, attributeCode::image) : nullptr;
        // The attribute may lead to an object of another kind, which counts as no logo.
        return image && image->kind == objectKind::image ? image : nullptr;
    }

    // The logo of the home button, or the site's name.
    std::string homeLabel(const std::string& siteName) {
        const ParsedObj* logo = run_.findByName("LOGO");
        std::string text = logo ? run_.attributeText(*logo, attributeCode::description).value_or("")
                                : std::string();
        // The logo's description comes first, then the site name, then "Home". Only the
        // description is escaped here, since siteName already is. Without an image this text
        // itself becomes the label.
        std::string alt =
            text.empty() ? (siteName.empty() ? std::string("Home") : siteName) : htmlText(text);
        const ParsedObj* image = logoImage();
        return image ? imageTag(*image, alt) : alt;
    }

    std::string headerImage() {
        const ParsedObj* image = run_.findByName("MAIN_HEADER_IMAGE");
        if (!image || image->kind != objectKind::image) {
            return {};
        }
        // The empty alt marks the image as decoration, which screen readers pass over.
        return "<div class=\"header-image\">" + imageTag(*image, "") + "</div>\n";
    }

    std::optional<ImageSize> imageSize(const std::string& source) {
        InputNotes notes;
        std::optional<ImageSize> size = imageSizes_.sizeOf(source, notes);
        noteAll(notes);
        return size;
    }

    // Links to the page of the same name if list 0 of the generated files holds it, otherwise to
    // the start page of the language: for language 2 that is "../_twg/f20000.htm".
    std::string classicLink(const std::string& file, int language) {
        bool framed = run_.state().generatedFiles.contains(0, file);
        return "../_twg/" + (framed ? file : "f" + std::to_string(language) + "0000.htm");
    }

    // The pages are made on a few threads, a batch at a time, and written in their order here.
    void writeLanguage(const std::string& metaA, const std::string& metaB) {
        SiteOutline outline = siteOutline(run_);
        linkOutline(outline);
        SiteHead head = siteHead(metaA, metaB);
        // The plans point into outline, which must neither change nor go away until all pages are
        // rendered. The home page is first, with index -1; entries without a file get no page.
        std::vector<PagePlan> plans{plan(head, outline, -1, outline.home)};
        for (std::size_t index = 0; index < outline.entries.size(); ++index) {
            if (!outline.entries[index].file.empty()) {
                plans.push_back(
                    plan(head, outline, static_cast<int>(index), outline.entries[index]));
            }
        }
        PageRenderer renderer(head, outline,
                              {pageTextFolder(run_), run_.state().siteFolder + "galleries/"},
                              imageSizes_);
        // Rendering goes through the shared renderer and image sizes and must not write to the
        // run. Notes and files reach the run in writePage, one page after another.
        makeInOrderInBatches<RenderedPage>(
            plans.size(), pagesPerBatch, workerThreads(maxRenderThreads),
            [&](std::size_t index) { return renderer.render(plans[index]); },
            [&](std::size_t, RenderedPage& page) { writePage(page); });
    }

    // The home page, or an entry without an object, takes the site name as its title if there is
    // one. The flag is true in just that case, where the title is already HTML; page titles and
    // labels are passed on with false.
    PagePlan plan(const SiteHead& head, const SiteOutline& outline, int current,
                  const OutlineEntry& entry) {
        const ParsedObj* titled = current < 0 ? nullptr : entry.entry;
        if (titled || head.siteName.empty()) {
            return {current, &entry, titled ? run_.pageTitle(*titled) : entry.label, false,
                    classicLink(entry.file, outline.language)};
        }
        return {current, &entry, ValueText(head.siteName), true,
                classicLink(entry.file, outline.language)};
    }

    // Empties the rendered page into the output file. Only page.file is left unmoved, because it
    // is still needed for the list, which it joins after the file is closed.
    void writePage(RenderedPage& page) {
        noteAll(page.notes);
        GenFileContext file;
        genFileOpen(run_, folder_ + page.file, file);
        file.bytes = std::move(page.bytes);
        file.pieces.values = std::move(page.values);
        file.pieces.valuesLost = page.valuesLost;
        if (page.piece) {
            file.pieces.texts.push_back(std::move(*page.piece));
        }
        tempFileClose(run_, file);
        files_.push_back(page.file);
    }

    Tarnmill& run_;
    const ModernOptions& options_;
    // File names are appended directly, so the path must end with a slash.
    std::string folder_;
    // Page names in writing order, by language and then by outline; they become the lines of the
    // sitemap.
    std::vector<std::string> files_;
    ImageSizes imageSizes_;
};

// The modification time in UTC, or an empty text when the file cannot be examined. The result
// takes 20 bytes and its end mark, which fits the buffer of 32.
std::string w3cTime(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        return {};
    }
    std::tm utc{};
    ::gmtime_r(&status.st_mtime, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

// Shared by the writing and the recognising side. After a change here, sitemaps already on disk no
// longer count as own and are left in place.
constexpr std::string_view sitemapHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<urlset xmlns=\"http://www.sitemaps.org/schemas/sitemap/0.9\">\n";
constexpr std::string_view sitemapEnd = "</urlset>\n";
constexpr std::string_view robotsSitemapLine = "Sitemap: ";
constexpr std::size_t searchFileLimit = 64 * 1024 * 1024;

// A sitemap of the variant's pages only: the head, one url line per page, the end.
bool isOwnSitemap(std::string_view text) {
    if (!text.starts_with(sitemapHead) || !text.ends_with(sitemapEnd)) {
        return false;
    }
    // Head and end cannot overlap in the text, so the subtraction does not run below zero. A
    // sitemap without any url lines still counts as own.
    text = text.substr(sitemapHead.size(), text.size() - sitemapHead.size() - sitemapEnd.size());
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        std::size_t loc = line.find("</loc>");
        // A last line without a line break must be turned down here: end + 1 would wrap to 0 and
        // the loop would stand still. The folder is looked for before "</loc>", so it has to be
        // part of the address. One foreign line makes the whole file foreign.
        if (end == std::string_view::npos || !line.starts_with("<url><loc>") ||
            line.substr(0, loc).find("/_twm/") == std::string_view::npos ||
            !line.ends_with("</url>")) {
            return false;
        }
        text.remove_prefix(end + 1);
    }
    return true;
}

// Cuts out the address, builds the file anew from it and compares every byte. A single added rule
// or comment therefore makes the file the user's own, and it is kept.
bool isOwnRobotsText(std::string_view text) {
    std::size_t at = text.find(robotsSitemapLine);
    std::string_view sitemap = "/sitemap.xml\n";
    if (at == std::string_view::npos || !text.ends_with(sitemap)) {
        return false;
    }
    std::size_t start = at + robotsSitemapLine.size();
    std::string address(text.substr(start, text.size() - sitemap.size() - start));
    return text == robotsText(address);
}

} // namespace

// A description that cannot be read gives the default options, not an error.
ModernOptions readModernOptions(const std::string& descriptionPath) {
    Result<std::string> text = readScrambledFile(descriptionPath);
    return text ? modernOptionsOf(text.value()) : ModernOptions{};
}

// Each line must keep the form that isOwnSitemap and sitemapFiles expect, with one url per line
// and the address first. A page whose time cannot be read is listed without lastmod.
std::string sitemapXml(const std::string& siteAddress, const std::string& modernFolder,
                       const std::vector<std::string>& files) {
    std::string xml(sitemapHead);
    for (const std::string& file : files) {
        xml += "<url><loc>" + escapeUtf8(pageAddress(siteAddress, file)) + "</loc>";
        if (std::string modified = w3cTime(modernFolder + file); !modified.empty()) {
            xml += "<lastmod>" + modified + "</lastmod>";
        }
        xml += "</url>\n";
    }
    return xml + std::string(sitemapEnd);
}

// Sources with "://" or "@" do not name a file below the site and give nothing. Others are
// relative to the page: "site/_twm/" and "../userfiles/a.jpg" give "site/_twm/../userfiles/a.jpg".
std::optional<std::string> modernImagePath(const std::string& modernFolder,
                                           const std::string& source) {
    if (source.find("://") != std::string::npos || source.find('@') != std::string::npos) {
        return std::nullopt;
    }
    return modernFolder + source;
}

// Reads back the names sitemapXml wrote. Nothing is returned for a foreign sitemap or one made for
// another address, while an own sitemap without pages gives an empty list. The names stay as
// escaped in the XML.
std::optional<std::vector<std::string>> sitemapFiles(std::string_view xml,
                                                     const std::string& siteAddress) {
    if (!isOwnSitemap(xml)) {
        return std::nullopt;
    }
    std::string prefix = "<url><loc>" + escapeUtf8(pageAddress(siteAddress, ""));
    std::vector<std::string> files;
    xml = xml.substr(sitemapHead.size(), xml.size() - sitemapHead.size() - sitemapEnd.size());
    while (!xml.empty()) {
        // isOwnSitemap has already made sure that every line ends with a line break, so end is a
        // valid position.
        std::size_t end = xml.find('\n');
        std::string_view line = xml.substr(0, end);
        std::size_t loc = line.find("</loc>");
        if (!line.starts_with(prefix) || loc == std::string_view::npos) {
            return std::nullopt;
        }
        files.emplace_back(line.substr(prefix.size(), loc - prefix.size()));
        xml.remove_prefix(end + 1);
    }
    return files;
}

// The address must come without a slash at its end. isOwnRobotsText compares with this exact text,
// so after a change files written earlier are no longer recognised.
std::string robotsText(const std::string& siteAddress) {
    return "User-agent: *\nAllow: /\nSitemap: " + siteAddress + "/sitemap.xml\n";
}

void removeSearchEngineFiles(Tarnmill& run, const SiteFolders& folders) {
    struct SearchFile {
        const char* name;
        bool (*isOwn)(std::string_view text);
    };
    for (const SearchFile& file :
         {SearchFile{"sitemap.xml", isOwnSitemap}, SearchFile{"robots.txt", isOwnRobotsText}}) {
        std::string path = folders.html + file.name;
        InputText text = readInputText(path, searchFileLimit);
        std::error_code ignored;
        // The order of the conditions matters: remove runs only once the file has been read and
        // found to be own. If removing fails, the error is dropped and no trace is written.
        if (text.outcome == InputText::Outcome::read && file.isOwn(text.text) &&
            std::filesystem::remove(path, ignored)) {
            run.trace(traceMessage::removedSearchEngineFile, {file.name});
        }
    }
}

void writeModernVariant(Tarnmill& run, const SiteFolders& folders, const ModernOptions& options) {
    std::vector<std::string> files = VariantWriter(run, folders, options).write();
    // Sitemap lines need full addresses, so without a site address neither file can be written,
    // and own ones from an earlier run would be out of date.
    if (options.siteAddress.empty()) {
        removeSearchEngineFiles(run, folders);
        return;
    }
    // The modification times are those of the pages in place.
    finishOutputFiles(run);
    writeWhenChanged(run, folders.html + "sitemap.xml",
                     sitemapXml(options.siteAddress, folders.modern, files));
    writeWhenChanged(run, folders.html + "robots.txt", robotsText(options.siteAddress));
}

} // namespace twk::engine
