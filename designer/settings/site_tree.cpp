/*
 * Edits the site's menu tree directly in the settings store, where a node is nothing but an id
 * built from its position under its parent. Structural operations first have the open page saved,
 * then check limits and ask the user, and only then change entries. Moving is built on reassignId,
 * which carries one subtree to another id; shiftUp opens a gap among siblings, shiftDown closes
 * one and exchange swaps two. Children must stay numbered from 1 without gaps, because counting
 * and reading stop at the first missing one. No tree is held in memory, so readSiteTree yields a
 * copy that later operations leave behind.
 */
#include "designer/settings/site_tree.h"

#include "designer/settings/page_files.h"
#include "designer/shell/file_utils.h"

#include <algorithm>
#include <filesystem>
#include <unistd.h>

namespace twk {
namespace {

constexpr std::string_view caption = "TWK";
constexpr std::string_view itemSection = "item";
constexpr std::string_view pageSection = "page";

namespace text {
constexpr const char* itemLimit =
    "Can not insert more than %d items.\n\nDelete or move another item first.";
constexpr const char* rootNotMovable = "The root item can not be moved.";
constexpr const char* atFirst = "This item already is at first position.";
constexpr const char* atLast = "This item already is at last position.";
constexpr const char* atMainLayer = "This item already is at the main menu layer.";
constexpr const char* parentLayerFull = "Parent menu layer already contains maximum of %d "
                                        "items.\n\nDelete or move another item first.";
constexpr const char* atTopLayer = "This item already is at the top most layer (layer %d).";
constexpr const char* needsSibling =
    "Item must have at least one sibling to perform this operation.";
constexpr const char* tooManyLayers =
    "Item has to many child layers to perform this operation.\nMoving this item with all its "
    "child items would exceed the maximum number of %d layers.\n\nDelete some child items first.";
// Takes three values in this order: the target's name, the same name again, then the limit. format
// fills places purely by order, so rewording that swaps places needs the calls changed as well.
constexpr const char* targetFull =
    "Item can not be moved to '%s' because\nitem '%s' already contains the maximum of %d "
    "items.\n\nDelete or move another item first.";
constexpr const char* lastMainItem = "At least one item has to exist at the main menu "
                                     "layer.\n\nCreate or move another item first.";
constexpr const char* confirmDelete = "Delete node '%s'?";
constexpr const char* confirmChildren =
    "Node '%s' contains child items.\n\nDelete node and all subnodes?";
constexpr const char* confirmGallery =
    "Node '%s' references image gallery '%s'\n\nDelete all files of image gallery '%s', too?";
constexpr const char* renameCaption = "TWK - Rename menu item";
constexpr const char* renameLabel = "Name of Item:";
constexpr const char* noName =
    "No name entered.\n\nPlease enter an item's name with at least one character.";
constexpr const char* nameTruncated =
    "Name exceeded maximal length of %d characters.\n\nString has been truncated.";
constexpr const char* labelTooLongCaption = "Text too long";
// The limit is written out here and not filled in, so it has to be kept equal to maxItemNameLength
// by hand.
constexpr const char* labelTruncated =
    "text length maximum exceeded. text cut down to 20 characters.";
} // namespace text

// Fills the "%s" and "%d" places of a message text, in order, with the given texts.
std::string format(std::string_view pattern, std::initializer_list<std::string> values) {
    // Only the pattern is scanned, never the inserted values, so a node named "%s" appears
    // literally. With "Delete node '%s'?" and "Home" the result is "Delete node 'Home'?". Places
    // left over when the values run out stay in the text as they are, and surplus values are
    // dropped.
    std::string out;
    auto value = values.begin();
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        bool place = pattern[i] == '%' && i + 1 < pattern.size() &&
                     (pattern[i + 1] == 's' || pattern[i + 1] == 'd');
        if (place && value != values.end()) {
            out += *value++;
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

// An id that no node uses: the first character replaced by "x".
std::string temporaryIdOf(const std::string& id) {
    // The id must not be empty, since substr(1) would throw. Length and remaining characters are
    // kept, so the id of a child can still be built by position under the temporary one.
    return "x" + id.substr(1);
}

bool equalIgnoringCase(std::string_view a, std::string_view b) {
    // The four-iterator form of std::equal yields false for different lengths instead of reading
    // past the shorter text. Only A to Z are folded, independent of the locale; other characters
    // have to match exactly.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
        return lower(x) == lower(y);
    });
}

void readChildren(CCfgContainter& store, SiteNode& node) {
    if (depthOf(node.id) >= maxTreeDepth) {
        return;
    }
    for (int position = 1; position <= maxTreeChildren; ++position) {
        std::string id = childId(node.id, position);
        const std::string* name = store.Get(itemSection, id);
        if (name == nullptr) {
            break;
        }
        // The recursion gets a reference into this vector. It stays valid because the deeper call
        // appends only to the child's own list, and the next push_back here happens after it has
        // returned.
        node.children.push_back({id, *name, {}});
        readChildren(store, node.children.back());
    }
}

} // namespace

SiteNode readSiteTree(CCfgContainter& store) {
    SiteNode root{std::string(rootId), store.GetOrCreate(itemSection, rootId, defaultRootName), {}};
    readChildren(store, root);
    return root;
}

// The store, prompter, text entry and gallery remover are kept as references and the page saver as
// a plain pointer, so they must outlive this object.
SiteTree::SiteTree(CCfgContainter& store, Prompter& prompter, TextEntry& textEntry,
                   GalleryFilesRemover& galleryRemover, std::string siteFolder,
                   PageSaver* pageSaver)
    : store_(store), prompter_(prompter), textEntry_(textEntry), galleryRemover_(galleryRemover),
      siteFolder_(std::move(siteFolder)), pageSaver_(pageSaver) {}

// The result is the same constant false whatever the user does with the box; callers here ignore
// it and return their own empty result.
bool SiteTree::refuse(std::string message) {
    prompter_.message(
        {std::move(message), std::string(caption), MessageIcon::exclamation, MessageButtons::ok});
    return false;
}

bool SiteTree::confirm(std::string message, MessageIcon icon) {
    // Any answer other than yes counts as no, so closing the question in some other way does not
    // start a deletion.
    return prompter_.message({std::move(message), std::string(caption), icon,
                              MessageButtons::yesNo}) == Answer::yes;
}

void SiteTree::savePage() {
    // A null saver is allowed and means there is no open page to save. Saving has to come before
    // ids change, because afterwards the page's file may carry a different name and its links may
    // have been rewritten.
    if (pageSaver_ != nullptr) {
        pageSaver_->savePageIfModified();
    }
}

std::string SiteTree::pageFile(std::string_view id) const {
    return inFolder(siteFolder_, "twp/" + std::string(id) + ".twp");
}

bool SiteTree::exists(std::string_view id) const {
    // The item entry alone decides whether a node exists; a leftover page entry or page file does
    // not make one.
    return store_.Get(itemSection, id) != nullptr;
}

int SiteTree::childCount(std::string_view id) const {
    if (depthOf(id) >= maxTreeDepth) {
        return 0;
    }
    int count = 0;
    // The count ends at the first gap. With children at 1, 2 and 4 it is 2, which is why a removed
    // position has to be closed before siblings are counted again.
    while (count < maxTreeChildren && exists(childId(id, count + 1))) {
        ++count;
    }
    return count;
}

std::string SiteTree::nameOf(std::string_view id) const {
    const std::string* name = store_.Get(itemSection, id);
    return name ? *name : std::string();
}

// The result is an absolute layer, not a height below the node: a childless node at layer 3 gives
// 3, and so does a layer 2 node whose children have none of their own.
int SiteTree::deepestDepth(const std::string& id) const {
    int deepest = depthOf(id);
    int children = childCount(id);
    for (int position = 1; position <= children; ++position) {
        deepest = std::max(deepest, deepestDepth(childId(id, position)));
    }
    return deepest;
}

// Cancelling and an empty name both give no value, so callers can stop without telling them apart;
// only the empty name shows a message. A name that is too long is still accepted after cutting:
// with limit 20, a 25-character entry keeps its first 20.
std::optional<std::string> SiteTree::askName(const std::string& current, std::size_t limit) {
    std::optional<std::string> name =
        textEntry_.enterText({text::renameCaption, text::renameLabel, current});
    if (!name) {
        return std::nullopt;
    }
    if (name->empty()) {
        prompter_.message({text::noName, std::string(caption), MessageIcon::error});
        return std::nullopt;
    }
    if (name->size() > limit) {
        name->resize(limit);
        prompter_.message({format(text::nameTruncated, {std::to_string(limit)}),
                           std::string(caption), MessageIcon::information});
    }
    return name;
}

void SiteTree::moveEntry(const std::string& from, const std::string& to, std::string_view section) {
    if (const std::string* value = store_.Get(section, from)) {
        store_.Set(section, to, *value);
        store_.Remove(section, from);
    } else {
        // A missing source also clears the target, so the moved node can't inherit a leftover
        // content entry from whatever used that id before.
        store_.Remove(section, to);
    }
}

void SiteTree::reassignId(const std::string& from, const std::string& to) {
    // Links are matched by id, so the order of moves matters for them too. If 3 became 4 before 4
    // became 5, links to both pages would end up at 5. This runs once for every node of the
    // subtree, over the whole twp folder.
    replaceInAllPageFiles(inFolder(siteFolder_, "twp"), quotedPageLink(to), quotedPageLink(from));
    moveEntry(from, to, itemSection);
    moveEntry(from, to, pageSection);
    for (std::string_view suffix : contentEntrySuffixes) {
        moveEntry(from + std::string(suffix), to + std::string(suffix), pageSection);
    }
    std::error_code ignored;
    // The target is removed first, so that a node without a page file does not take over a stale
    // one. Errors are ignored because either file may legitimately be missing.
    std::filesystem::remove(pageFile(to), ignored);
    std::filesystem::rename(pageFile(from), pageFile(to), ignored);
    // The children keep their positions under the new id (ids are rebuilt for the new depth).
    for (int position = 1; position <= maxTreeChildren && depthOf(from) < maxTreeDepth;
         ++position) {
        std::string child = childId(from, position);
        if (!exists(child)) {
            break;
        }
        // The child lookup under the old id still works although the parent's own entries have
        // already moved, since each child is found by its own item entry.
        reassignId(child, childId(to, position));
    }
}

// Frees fromPosition by moving it and everything after it one place on. The parent must have room
// for one more child, which callers check beforehand. When nothing is at fromPosition, last stays
// below it and nothing moves.
void SiteTree::shiftUp(const std::string& parent, int fromPosition) {
    int last = fromPosition - 1;
    while (last < maxTreeChildren && exists(childId(parent, last + 1))) {
        ++last;
    }
    // Runs from the end so that each target is free. With fromPosition 2 and children up to 4, the
    // moves are 4 to 5, 3 to 4, 2 to 3; the other direction would overwrite 3 with 2.
    for (int position = last; position >= fromPosition; --position) {
        reassignId(childId(parent, position), childId(parent, position + 1));
    }
}

// Closes the gap at fromPosition - 1, which must already be empty. It runs forwards, so each move
// frees the target of the next: with a gap at 2 and children at 3 and 4, 3 goes to 2, then 4 to 3.
void SiteTree::shiftDown(const std::string& parent, int fromPosition) {
    for (int position = fromPosition;
         position <= maxTreeChildren && exists(childId(parent, position)); ++position) {
        reassignId(childId(parent, position), childId(parent, position - 1));
    }
}

void SiteTree::exchange(const std::string& a, const std::string& b) {
    // Two nodes can't trade ids directly, because the first move would overwrite the other node's
    // entries and page file and merge the links to both. Parking one subtree under the temporary
    // id keeps every target free.
    std::string temporary = temporaryIdOf(a);
    reassignId(a, temporary);
    reassignId(b, a);
    reassignId(temporary, b);
}

std::optional<std::string> SiteTree::addChild(const std::string& selected) {
    if (!canAddChild(selected)) {
        return std::nullopt;
    }
    savePage();
    int count = childCount(selected);
    if (count >= maxTreeChildren) {
        refuse(format(text::itemLimit, {std::to_string(maxTreeChildren)}));
        return std::nullopt;
    }
    // The name is asked for before anything is stored, so cancelling leaves the tree as it was.
    std::optional<std::string> name = askName(std::string(defaultItemName), maxItemNameLength);
    if (!name) {
        return std::nullopt;
    }
    std::string id = childId(selected, count + 1);
    store_.Set(itemSection, id, *name);
    store_.Set(pageSection, id, newPageRecord);
    return id;
}

std::optional<std::string> SiteTree::addSibling(const std::string& selected) {
    if (!canAddSibling(selected)) {
        return std::nullopt;
    }
    savePage();
    std::string parent = parentIdOf(selected);
    if (childCount(parent) >= maxTreeChildren) {
        refuse(format(text::itemLimit, {std::to_string(maxTreeChildren)}));
        return std::nullopt;
    }
    std::optional<std::string> name = askName(std::string(defaultItemName), maxItemNameLength);
    if (!name) {
        return std::nullopt;
    }
    // The new node goes directly behind the selected one. With 2 selected among 4 siblings, 4
    // moves to 5, 3 to 4, and the new node gets 3. Shifting before the name was confirmed would
    // leave a gap on cancel.
    int position = positionOf(selected) + 1;
    shiftUp(parent, position);
    std::string id = childId(parent, position);
    store_.Set(itemSection, id, *name);
    store_.Set(pageSection, id, newPageRecord);
    return id;
}

std::optional<std::string> SiteTree::rename(const std::string& selected) {
    std::size_t limit = selected == rootId ? maxRootNameLength : maxItemNameLength;
    std::optional<std::string> name = askName(nameOf(selected), limit);
    if (!name) {
        return std::nullopt;
    }
    // Only the text changes and the id stays, so no links, files or page entries need to follow.
    store_.Set(itemSection, selected, *name);
    return selected;
}

bool SiteTree::renameByLabel(const std::string& id, std::string_view label) {
    std::string name(label);
    if (name.empty()) {
        prompter_.message({text::noName, std::string(caption), MessageIcon::error});
        return false;
    }
    if (id != rootId && name.size() > maxItemNameLength) {
        name.resize(maxItemNameLength);
        prompter_.message(
            {text::labelTruncated, text::labelTooLongCaption, MessageIcon::information});
    }
    // Only the root can still be too long here, as other names were cut above. Unlike those, it is
    // shortened without a message.
    if (name.size() > maxRootNameLength) {
        name.resize(maxRootNameLength);
    }
    store_.Set(itemSection, id, name);
    return true;
}

std::optional<std::string> SiteTree::moveForward(const std::string& selected) {
    savePage();
    if (selected == rootId) {
        refuse(text::rootNotMovable);
        return std::nullopt;
    }
    if (positionOf(selected) == 1) {
        refuse(text::atFirst);
        return std::nullopt;
    }
    std::string previous = childId(parentIdOf(selected), positionOf(selected) - 1);
    // Whole subtrees swap places, so the selected node is afterwards found under the id its
    // neighbour had, and that id is returned.
    exchange(selected, previous);
    return previous;
}

std::optional<std::string> SiteTree::moveBack(const std::string& selected) {
    savePage();
    if (selected == rootId) {
        refuse(text::rootNotMovable);
        return std::nullopt;
    }
    std::string next = childId(parentIdOf(selected), positionOf(selected) + 1);
    // The range test comes first, so no id past the last permitted position is looked up.
    if (positionOf(selected) >= maxTreeChildren || !exists(next)) {
        refuse(text::atLast);
        return std::nullopt;
    }
    exchange(selected, next);
    return next;
}

std::optional<std::string> SiteTree::moveToParentLayer(const std::string& selected) {
    savePage();
    if (selected == rootId) {
        refuse(text::rootNotMovable);
        return std::nullopt;
    }
    // Children of the root are at layer 2 and have no higher menu layer to go to. Passing this
    // test also guarantees that the parent is not the root, so a grandparent exists.
    if (depthOf(selected) == 2) {
        refuse(text::atMainLayer);
        return std::nullopt;
    }
    std::string parent = parentIdOf(selected);
    std::string grandparent = parentIdOf(parent);
    if (childCount(grandparent) >= maxTreeChildren) {
        refuse(format(text::parentLayerFull, {std::to_string(maxTreeChildren)}));
        return std::nullopt;
    }
    int newPosition = positionOf(parent) + 1;
    // Only nodes behind the parent shift, so the ids of parent and selected stay valid for the
    // next steps. With the parent at 2 of 4 and the selected node its first of 3 children, 4 goes
    // to 5, 3 to 4, the node becomes 3, and the old siblings 2 and 3 become 1 and 2.
    shiftUp(grandparent, newPosition);
    std::string moved = childId(grandparent, newPosition);
    reassignId(selected, moved);
    shiftDown(parent, positionOf(selected) + 1);
    return moved;
}

std::optional<std::string> SiteTree::moveIntoSibling(const std::string& selected) {
    savePage();
    if (selected == rootId) {
        refuse(text::rootNotMovable);
        return std::nullopt;
    }
    if (depthOf(selected) >= maxTreeDepth) {
        refuse(format(text::atTopLayer, {std::to_string(maxTreeDepth)}));
        return std::nullopt;
    }
    std::string parent = parentIdOf(selected);
    if (childCount(parent) < 2) {
        refuse(text::needsSibling);
        return std::nullopt;
    }
    // The whole subtree sinks by one layer, so its deepest node needs a free layer below. With a
    // maximum of 4, a layer 2 node with children at 3 may move, but one with grandchildren at 4
    // may not.
    if (deepestDepth(selected) >= maxTreeDepth) {
        refuse(format(text::tooManyLayers, {std::to_string(maxTreeDepth)}));
        return std::nullopt;
    }
    int position = positionOf(selected);
    // The previous sibling is preferred; only a first child goes into the next one, which the
    // sibling check above guarantees to exist.
    bool intoPrevious = position > 1;
    std::string target = childId(parent, intoPrevious ? position - 1 : position + 1);
    int targetChildren = childCount(target);
    if (targetChildren >= maxTreeChildren) {
        std::string targetName = nameOf(target);
        refuse(format(text::targetFull, {targetName, targetName, std::to_string(maxTreeChildren)}));
        return std::nullopt;
    }
    // The node is appended behind the target's children before the gap is closed, while the
    // target's id is still the one computed above. If the target is the next sibling, shiftDown
    // then carries it along with the node already inside.
    reassignId(selected, childId(target, targetChildren + 1));
    shiftDown(parent, position + 1);
    // A next sibling as target has moved down into the selected node's old place.
    std::string finalTarget = intoPrevious ? target : childId(parent, position);
    return childId(finalTarget, targetChildren + 1);
}

bool SiteTree::galleryStillReferenced(const std::string& gallery) const {
    const CfgSection* pages = store_.section(pageSection);
    if (pages == nullptr) {
        return false;
    }
    for (const CfgEntry& entry : pages->entries()) {
        std::string_view name = entry.name;
        // The entry's value alone is not enough. The node must also exist and have exactly "0;3"
        // as its page record, so an entry kept by a node with a different record does not hold on
        // to the gallery.
        if (!name.ends_with("_3") || !equalIgnoringCase(entry.value, gallery)) {
            continue;
        }
        std::string id(name.substr(0, name.size() - 2));
        const std::string* record = store_.Get(pageSection, id);
        if (exists(id) && record != nullptr && *record == "0;3") {
            return true;
        }
    }
    return false;
}

void SiteTree::deleteOneNode(const std::string& id) {
    // Name and gallery are copied before the entries go, as the later question still needs them.
    std::string name = nameOf(id);
    const std::string* galleryEntry = store_.Get(pageSection, id + "_3");
    std::string gallery = galleryEntry ? *galleryEntry : std::string();
    store_.Remove(itemSection, id);
    store_.Remove(pageSection, id);
    for (std::string_view suffix : contentEntrySuffixes) {
        store_.Remove(pageSection, id + std::string(suffix));
    }
    std::error_code ignored;
    std::filesystem::remove(pageFile(id), ignored);

    std::string galleryFile = singleFileName(gallery);
    // The question comes only after this node's entries are gone, otherwise the node would count
    // as a user of its own gallery. When several nodes of a deleted subtree share a gallery, the
    // ones not yet deleted still count, so it is asked at the last of them. Answering no keeps the
    // files; the node is deleted either way.
    if (galleryFile.empty() ||
        !std::filesystem::exists(inFolder(siteFolder_, "galleries/" + galleryFile + ".tig"),
                                 ignored) ||
        galleryStillReferenced(gallery)) {
        return;
    }
    if (confirm(format(text::confirmGallery, {name, gallery, gallery}), MessageIcon::question)) {
        galleryRemover_.removeFilesOf(siteFolder_, gallery);
    }
}

// Children go before their parent, and no siblings are shifted in between, so the ids computed
// from the count stay right until the end. Closing the gap at the top is left to the caller.
void SiteTree::deleteSubtree(const std::string& id) {
    // Counted first: each deletion leaves a gap that would end a fresh count.
    int children = childCount(id);
    for (int position = 1; position <= children; ++position) {
        deleteSubtree(childId(id, position));
    }
    deleteOneNode(id);
}

std::optional<std::string> SiteTree::deleteNode(const std::string& selected) {
    if (!canDelete(selected)) {
        return std::nullopt;
    }
    savePage();
    // The main menu must not become empty, so its last item is refused before any question is
    // asked.
    if (depthOf(selected) == 2 && childCount(rootId) <= 1) {
        refuse(text::lastMainItem);
        return std::nullopt;
    }
    std::string name = nameOf(selected);
    if (!confirm(format(text::confirmDelete, {name}), MessageIcon::question)) {
        return std::nullopt;
    }
    // A node with children needs a second yes, because its whole subtree goes with it.
    if (childCount(selected) > 0 &&
        !confirm(format(text::confirmChildren, {name}), MessageIcon::exclamation)) {
        return std::nullopt;
    }
    deleteSubtree(selected);
    std::string parent = parentIdOf(selected);
    int position = positionOf(selected);
    shiftDown(parent, position + 1);
    // Deleting 3 of 4 moves 4 to 3 and selects 2, whose id the shift did not touch. After deleting
    // position 1 the parent is selected, even when another sibling has moved into its place.
    return position > 1 ? childId(parent, position - 1) : parent;
}

} // namespace twk
