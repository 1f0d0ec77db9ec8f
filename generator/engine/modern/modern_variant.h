#pragma once

// The variant for phones and current browsers in "html/_twm/": one page per menu entry with
// a page and per language, named as the frameset files of the generic variant, its style
// sheet, and with a site address the sitemap and robots file of the site.

#include "generator/engine/modern/modern_options.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace twk::engine {

class Tarnmill;
struct SiteFolders;

// The options of the site description at path (read again: they are comment lines).
ModernOptions readModernOptions(const std::string& descriptionPath);

// Writes every page of the variant for every language (html/_twm/ is made when missing),
// "modern.css", and with a site address "sitemap.xml" and "robots.txt" in html/. Throws
// FileError when a file cannot be written.
void writeModernVariant(Tarnmill& run, const SiteFolders& folders, const ModernOptions& options);

// The sitemap of the variant's pages with their modification times, and the robots file
// that names it.
std::string sitemapXml(const std::string& siteAddress, const std::string& modernFolder,
                       const std::vector<std::string>& files);
std::string robotsText(const std::string& siteAddress);
// The files that a sitemap of the variant's pages lists, in its order; nothing when the text
// is not such a sitemap of siteAddress as sitemapXml makes it.
std::optional<std::vector<std::string>> sitemapFiles(std::string_view xml,
                                                     const std::string& siteAddress);

// Removes "sitemap.xml" and "robots.txt" from html/ where they are in the form this variant
// writes them (left from a run with the variant or the site address on); files of another
// making stay.
void removeSearchEngineFiles(Tarnmill& run, const SiteFolders& folders);

// The file whose first bytes give the size of an image with this source in a page of the
// variant; nothing for sources that name no file of the site (addresses, mail).
std::optional<std::string> modernImagePath(const std::string& modernFolder,
                                           const std::string& source);

} // namespace twk::engine
