#pragma once

// One page of the variant for phones and current browsers: the HTML5 frame around the
// content (head with meta and preview tags, header with home button and header image, the
// menu as nested lists behind a menu button on narrow screens, the footer with the link to
// the classic layout).

#include "generator/engine/modern/site_outline.h"

#include <cstddef>
#include <string>

namespace twk::engine {

// What every page of one language shares; all texts UTF-8 and escaped for HTML.
struct SiteHead {
    std::string language = "en";
    std::string author;
    std::string keywords;
    std::string description; // the site's own, or empty
    std::string generator;
    std::string siteName;
    std::string siteAddress;     // without a final "/", or empty
    std::string homeLabel;       // inner HTML of the home button (the logo, or the site name)
    std::string headerImage;     // the header image's HTML, or empty
    std::string icon = "data:,"; // the address of the site's icon ("data:," for none)
    std::string menuCaption = "Menu";
};

struct PageContent {
    std::string file;       // the page's file name in "_twm"
    ValueText title;        // escaped
    ValueText description;  // escaped: the site's description, else the page's own
    ValueText main;         // the inner HTML of <main>
    std::string firstImage; // its source as written in the page, or empty
    std::string classicLink;
};

// Makes the links of the outline's entries, which every page's menu shows, once (on a few
// threads), and notes the entries without a page or an address.
void linkOutline(SiteOutline& outline);

// The current entry is an index into outline.entries, or -1 for the home page. mainAt, when
// given, receives the offset of page.main in the page.
ValueText modernPageHtml(const SiteHead& head, const SiteOutline& outline, int current,
                         const PageContent& page, std::size_t* mainAt = nullptr);

// The menu (of a linked outline): nested lists of the outline's entries; the current entry marked
// with aria-current, its ancestors and their siblings, its children and the levels of entries
// without a page of their own shown.
ValueText navigationHtml(const SiteOutline& outline, int current);

// A nested list of every page of the (linked) outline (the sitemap page).
ValueText sitemapListHtml(const SiteOutline& outline);

// The address of a file of the variant on the site: address + "/_twm/" + file.
std::string pageAddress(const std::string& siteAddress, const std::string& file);

} // namespace twk::engine
