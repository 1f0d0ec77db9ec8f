/*
 * Builds whole pages of the variant by appending HTML from top to bottom. linkOutline has to run
 * first: it stores two finished links in each outline entry and lists the entries without a
 * target, and the menu and the sitemap only copy those links, so an outline that was not linked
 * gives empty items. The head and page texts go in as they are and must be escaped already, while
 * the labels, descriptions and addresses of outline entries are escaped here.
 */
#include "generator/engine/modern/modern_page.h"

#include "common/ordered_work.h"
#include "generator/engine/modern/html_text.h"

#include <unordered_set>
#include <vector>

namespace twk::engine {
namespace {

constexpr std::size_t maxLinkThreads = 8;
constexpr std::size_t linksPerBatch = 64;

// Empty content gives no tag at all, so callers can pass optional texts without testing them. The
// content lands inside a quoted attribute unescaped.
ValueText metaTag(std::string_view name, const ValueText& content) {
    return content.empty()
               ? ValueText()
               : "<meta name=\"" + std::string(name) + "\" content=\"" + content + "\">\n";
}
ValueText metaTag(std::string_view name, const std::string& content) {
    return metaTag(name, ValueText(content));
}
ValueText propertyTag(std::string_view property, const ValueText& content) {
    return content.empty()
               ? ValueText()
               : "<meta property=\"" + std::string(property) + "\" content=\"" + content + "\">\n";
}
ValueText propertyTag(std::string_view property, const std::string& content) {
    return propertyTag(property, ValueText(content));
}

// An address of the page as seen from the site's root folder, for previews.
std::string absoluteSource(const std::string& siteAddress, const std::string& source) {
    if (source.find("://") != std::string::npos) {
        return source;
    }
    std::string path = source;
    while (path.starts_with("../")) {
        path.erase(0, 3);
        return siteAddress + "/" + path;
    }
    // Pages lie in "_twm", so a source without "../" is relative to that folder: "a.jpg" becomes
    // the site address plus "/_twm/a.jpg".
    return siteAddress + "/_twm/" + path;
}

ValueText previewTags(const SiteHead& head, const PageContent& page) {
    // The canonical link and the preview addresses have to be absolute, so without a site address
    // the whole group is left out, titles included.
    if (head.siteAddress.empty()) {
        return {};
    }
    std::string address = pageAddress(head.siteAddress, page.file);
    ValueText tags("<link rel=\"canonical\" href=\"" + address + "\">\n");
    tags += propertyTag("og:type", "website");
    tags += propertyTag("og:url", address);
    tags += propertyTag("og:title", page.title);
    tags += propertyTag("og:description", page.description);
    tags += propertyTag("og:site_name", head.siteName);
    std::string image =
        page.firstImage.empty() ? std::string() : absoluteSource(head.siteAddress, page.firstImage);
    tags += propertyTag("og:image", image);
    // The large card needs a picture; a page without one gets the plain summary, and its empty
    // image tags are dropped by the tag helpers.
    tags += metaTag("twitter:card", image.empty() ? "summary" : "summary_large_image");
    tags += metaTag("twitter:title", page.title);
    tags += metaTag("twitter:description", page.description);
    tags += metaTag("twitter:image", image);
    return tags;
}

// A file of the variant wins over an outside address. With neither, the entry becomes a plain
// label, and current then makes no difference because only a link can carry aria-current.
ValueText entryLink(const OutlineEntry& entry, bool current) {
    std::string title = entry.description.empty()
                            ? std::string()
                            : " title=\"" + htmlText(entry.description) + "\"";
    ValueText label = htmlText(entry.label);
    if (!entry.file.empty() || !entry.href.empty()) {
        std::string href = entry.file.empty() ? entry.href : entry.file;
        return "<a href=\"" + htmlText(href) + "\"" + title +
               (current ? " aria-current=\"page\"" : "") + ">" + label + "</a>";
    }
    return "<span class=\"menu-label\"" + title + ">" + label + "</span>";
}

// The entries whose children the menu lists: the current one, its ancestors, and every
// entry without a page of its own (its children are reached through nothing else).
std::unordered_set<int> openEntries(const SiteOutline& outline, int current) {
    std::unordered_set<int> open;
    // Climbs from the current entry to the top, where the parent is negative. The insert fails for
    // an entry met before, so a ring of parents cannot loop for ever. For the home page (-1)
    // nothing is climbed and only the entries without a page stay open.
    for (int level = current; level >= 0 && open.insert(level).second;) {
        level = outline.entries[static_cast<std::size_t>(level)].parent;
    }
    open.insert(outline.pageless.begin(), outline.pageless.end());
    return open;
}

// Writes nested lists without recursion: each pending item is an entry to write or the end
// of a list.
void writeLists(ValueText& html, const SiteOutline& outline, int current,
                const std::unordered_set<int>* open) {
    struct Pending {
        int entry; // -1 closes a list and its item
        bool last;
    };
    std::vector<Pending> pending;
    // The stack gives back the last item first, so the end marker goes in first and the entries in
    // reverse. The list 4, 7 is stacked as -1, 7, 4 and comes off as 4, 7, -1. Children of 4 are
    // pushed on top of 7 and so are written before it.
    auto pushList = [&](const std::vector<int>& list) {
        pending.push_back({-1, false});
        for (std::size_t at = list.size(); at-- > 0;) {
            pending.push_back({list[at], at + 1 == list.size()});
        }
    };
    html += "<ul>\n";
    pushList(outline.topLevel);
    // The end marker also closes a list item, and the outermost list stands in none.
    pending.erase(pending.begin()); // the outer list is closed below
    while (!pending.empty()) {
        Pending item = pending.back();
        pending.pop_back();
        if (item.entry < 0) {
            html += "</ul></li>\n";
            continue;
        }
        const OutlineEntry& entry = outline.entries[static_cast<std::size_t>(item.entry)];
        // Without a set of open entries every list is written out. An entry that is not open keeps
        // its "has-children" class but shows no list.
        bool listed = !entry.children.empty() && (!open || open->count(item.entry));
        html += entry.children.empty() ? "<li>" : "<li class=\"has-children\">";
        html += item.entry == current ? entry.currentLink : entry.link;
        if (listed) {
            // The item stays open around its nested list; the end marker that pushList adds closes
            // both.
            html += "\n<ul>\n";
            pushList(entry.children);
        } else {
            html += "</li>\n";
        }
    }
    html += "</ul>\n";
}

} // namespace

void linkOutline(SiteOutline& outline) {
    // Linking an outline again must not list its entries twice.
    outline.pageless.clear();
    for (std::size_t index = 0; index < outline.entries.size(); ++index) {
        const OutlineEntry& entry = outline.entries[index];
        // The same test as in entryLink: these are the entries that become labels, and openEntries
        // keeps their children in view.
        if (entry.file.empty() && entry.href.empty()) {
            outline.pageless.push_back(static_cast<int>(index));
        }
    }
    // The first function only reads the outline and returns both forms of an entry's link; the
    // second moves them into the entry with the same index. Keep writes to the outline out of the
    // first one, since it is the part meant for the worker threads.
    makeInOrderInBatches<std::pair<ValueText, ValueText>>(
        outline.entries.size(), linksPerBatch, workerThreads(maxLinkThreads),
        [&](std::size_t index) {
            const OutlineEntry& entry = outline.entries[index];
            return std::pair(entryLink(entry, false), entryLink(entry, true));
        },
        [&](std::size_t index, std::pair<ValueText, ValueText>& links) {
            outline.entries[index].link = std::move(links.first);
            outline.entries[index].currentLink = std::move(links.second);
        });
}

std::string pageAddress(const std::string& siteAddress, const std::string& file) {
    return siteAddress + "/_twm/" + file;
}

ValueText navigationHtml(const SiteOutline& outline, int current) {
    std::unordered_set<int> open = openEntries(outline, current);
    ValueText html;
    writeLists(html, outline, current, &open);
    return html;
}

ValueText sitemapListHtml(const SiteOutline& outline) {
    // The home page is not among the outline's entries, so it gets a list of its own ahead of
    // them.
    ValueText html = "<ul>\n<li><a href=\"" + outline.home.file + "\">" +
                     htmlText(outline.home.label) + "</a></li>\n</ul>\n";
    // -2 matches no entry index, so no link is marked as current, and the null set opens every
    // level.
    writeLists(html, outline, -2, nullptr);
    return html;
}

ValueText modernPageHtml(const SiteHead& head, const SiteOutline& outline, int current,
                         const PageContent& page, std::size_t* mainAt) {
    ValueText html("<!DOCTYPE html>\n<html lang=\"" + head.language + "\">\n<head>\n");
    html += "<meta charset=\"utf-8\">\n";
    html += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
    html += "<title>" + page.title + "</title>\n";
    html += metaTag("author", head.author);
    html += metaTag("keywords", head.keywords);
    html += metaTag("description", page.description);
    html += metaTag("generator", head.generator);
    html += previewTags(head, page);
    // An icon named here keeps browsers from asking the server for one it does not have.
    html += "<link rel=\"icon\" href=\"" + head.icon + "\">\n";
    html += "<link rel=\"stylesheet\" href=\"modern.css\">\n</head>\n<body>\n";
    html += "<a class=\"skip-link\" href=\"#content\">Skip to content</a>\n<div class=\"page\">\n";
    html += "<header class=\"site-header\">\n<a class=\"home-button\" href=\"" + outline.home.file +
            "\"" + (current == -1 ? " aria-current=\"page\"" : "") + ">" + head.homeLabel +
            "</a>\n" + head.headerImage + "</header>\n";
    html += "<nav class=\"site-menu\" aria-label=\"" + head.menuCaption + "\">\n<details>\n";
    html += "<summary>" + head.menuCaption + "</summary>\n";
    html += navigationHtml(outline, current);
    html += "</details>\n</nav>\n<main id=\"content\">\n";
    // Measured directly before page.main is appended; markup added between the two would make the
    // offset wrong.
    if (mainAt) {
        *mainAt = html.text().size();
    }
    html += page.main + "</main>\n";
    html += "<footer class=\"site-footer\">\n<p><a href=\"" + page.classicLink +
            "\">classic layout</a></p>\n</footer>\n</div>\n</body>\n</html>\n";
    return html;
}

} // namespace twk::engine
