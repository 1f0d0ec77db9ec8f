#pragma once

// The site tree as operations on the settings store. A node's identity is its position: its
// id names its entries item.<id>, page.<id>, page.<id>_0/_1/_3, its page text twp/<id>.twp
// and its generated page, so every structural change moves the entries, page files and the
// links in other page texts of each node whose position changes.

#include "designer/settings/cfg_container.h"
#include "designer/settings/node_id.h"
#include "designer/shell/prompter.h"
#include "designer/shell/text_entry.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace twk {

constexpr std::string_view defaultRootName = "Welcome to your site";
constexpr std::string_view defaultItemName = "new item";
constexpr std::string_view newPageRecord = "1;0";
constexpr std::string_view defaultLocalFile = "ownfile.htm";
constexpr std::string_view defaultWebLink = "http://www.example.com/";
constexpr std::string_view defaultSitemapTitle = "Sitemap of this Site";
constexpr std::size_t maxItemNameLength = 20;
constexpr std::size_t maxRootNameLength = 127;
// Suffixes of a node's content entries in section "page" (Local File, Web Link, Gallery).
constexpr std::string_view contentEntrySuffixes[] = {"_0", "_1", "_3"};

struct SiteNode {
    std::string id;
    std::string name;
    std::vector<SiteNode> children;
};

// Reads the tree from the store: the root (item.root, created with its default name when
// missing) and below it, for each node, the children at positions 1, 2, ... up to the first
// missing one, down to layer 4.
SiteNode readSiteTree(CCfgContainter& store);

// Saves the page open in the page editor when it was modified; called before every
// structural change.
class PageSaver {
  public:
    virtual ~PageSaver() = default;
    virtual void savePageIfModified() = 0;
};

// Removes every file of one image gallery of the site in siteFolder (empty for the current
// folder); the gallery layer provides it. The site tree asks the user first.
class GalleryFilesRemover {
  public:
    virtual ~GalleryFilesRemover() = default;
    virtual void removeFilesOf(const std::string& siteFolder, const std::string& gallery) = 0;
};

class SiteTree {
  public:
    // siteFolder holds "twp" and "galleries" (empty for the current folder).
    SiteTree(CCfgContainter& store, Prompter& prompter, TextEntry& textEntry,
             GalleryFilesRemover& galleryRemover, std::string siteFolder = {},
             PageSaver* pageSaver = nullptr);

    // Whether a command is offered for the node at all.
    static bool canAddChild(std::string_view id) { return depthOf(id) < maxTreeDepth; }
    static bool canAddSibling(std::string_view id) { return id != rootId; }
    static bool canDelete(std::string_view id) { return id != rootId; }

    // Each operation works on the selected node and returns the node to select afterwards, or
    // none when it was refused (its message was shown), cancelled or is not offered.
    std::optional<std::string> addChild(const std::string& selected);
    std::optional<std::string> addSibling(const std::string& selected);
    std::optional<std::string> rename(const std::string& selected);
    std::optional<std::string> moveForward(const std::string& selected);
    std::optional<std::string> moveBack(const std::string& selected);
    std::optional<std::string> moveToParentLayer(const std::string& selected);
    std::optional<std::string> moveIntoSibling(const std::string& selected);
    std::optional<std::string> deleteNode(const std::string& selected);

    // The label edited in the tree control: an empty text is refused; a name longer than 20
    // characters (127 for the root) is cut. True when a name was stored.
    bool renameByLabel(const std::string& id, std::string_view text);

    // Moves the node at from, with its subtree, to the free id to: the links in all page
    // texts, the settings entries and the page files follow.
    void reassignId(const std::string& from, const std::string& to);

    bool exists(std::string_view id) const;
    int childCount(std::string_view id) const;

  private:
    bool refuse(std::string text);
    bool confirm(std::string text, MessageIcon icon);
    std::optional<std::string> askName(const std::string& current, std::size_t limit);
    std::string nameOf(std::string_view id) const;
    std::string pageFile(std::string_view id) const;
    int deepestDepth(const std::string& id) const;
    void moveEntry(const std::string& from, const std::string& to, std::string_view section);
    void shiftUp(const std::string& parent, int fromPosition);
    void shiftDown(const std::string& parent, int fromPosition);
    void exchange(const std::string& a, const std::string& b);
    void deleteSubtree(const std::string& id);
    void deleteOneNode(const std::string& id);
    bool galleryStillReferenced(const std::string& gallery) const;
    void savePage();

    CCfgContainter& store_;
    Prompter& prompter_;
    TextEntry& textEntry_;
    GalleryFilesRemover& galleryRemover_;
    std::string siteFolder_;
    PageSaver* pageSaver_;
};

} // namespace twk
