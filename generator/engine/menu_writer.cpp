/*
 * Turns one menu of the tree into HTML and rollover script in the file it is given. A writer made
 * for one menu and one selection first flattens the entries and the open submenu into numbered
 * lines; the script, the links and the image arguments are then written from those lines, so one
 * numbering serves them together. Menus in composite and script modes go through a memo that
 * replays bytes, counter steps and kept states; a menu page of its own is written directly and
 * then written again as a copy for each possible selection. The run's image counter and anchor
 * offset link several menus in one page, so menus must be written in page order.
 */
#include "generator/engine/menu_writer.h"

#include "generator/engine/fragments.h"
#include "generator/engine/frames.h"
#include "generator/engine/link_states.h"
#include "generator/engine/page_names.h"
#include "generator/engine/page_writer.h"
#include "generator/engine/style_sheet.h"
#include "generator/engine/value_syntax.h"

#include <algorithm>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace twk::engine {
namespace {

// Font sizes and line height steps of the menu links, by menu kind.
struct LinkMetrics {
    // Used only where the menu's style leaves the size open, or holds something that does not read
    // as a number.
    int fontSize;
    // Added to the font size to get the line height when the style names none; the step below does
    // the same for sub-entries.
    int anchorLineStep;
    int subAnchorLineStep;
};
// With no sizes in its style a vertical menu gets 10 and line height 16 for entries, 8 and 12 for
// sub-entries. A horizontal one gets 11 and 13, then 9 and 11.
constexpr LinkMetrics verticalMetrics{10, 6, 4};
constexpr LinkMetrics horizontalMetrics{11, 2, 2};
constexpr int subAnchorSizeStep = 2;

// The images of a pair (plain and under the mouse), or nothing.
struct ImagePair {
    const ParsedObj* normal = nullptr;
    const ParsedObj* active = nullptr;
    // Whether they differ, so that the page swaps them.
    bool swaps() const {
        // False when either image is missing, so a true result also promises that both pointers
        // can be followed. Only the first item names are compared, which means two objects naming
        // the same file do not swap.
        return normal && active && firstItemName(normal->value) != firstItemName(active->value);
    }
};

// One written entry or sub-entry of the menu, in writing order.
struct MenuLine {
    // Points into the run's tree, as submenu does; a line owns neither.
    ParsedObj* entry;
    int entryIndex;     // position among the menu's children (a sub-entry: its submenu's)
    int subIndex;       // position in the open submenu, -1 for an entry
    // Doubles as the id that the link passes to the rollover functions and as part of the script
    // variable names, so it must agree with the order in which the anchors stand in the page.
    int running;        // number in writing order
    ParsedObj* submenu; // a sub-entry's submenu
    ImagePair bullets;  // the entry's own BULLET and ACTIVEBULLET
    ImagePair images;   // its IMAGE and ACTIVEIMAGE
};

// The image indexes of one written line, for the rollover arguments.
struct LineImages {
    int menuBullet;
    int ownBullet;
    int label;
};

bool needsScriptEscape(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return c == '\'' || c == '\\'; });
}

// The text with a backslash before every apostrophe and backslash, for a script string.
std::string scriptEscape(std::string_view text) {
    std::string escaped;
    for (char c : text) {
        if (c == '\'' || c == '\\') {
            escaped += '\\';
        }
        escaped += c;
    }
    return escaped;
}

std::string withNumber(std::string_view text, int number) {
    return std::string(text) + std::to_string(number);
}

// The fallback is used when numberOf finds no number in the text, which covers an empty style
// slot.
int numberOr(std::string_view text, int fallback) {
    return numberOf(text).value_or(fallback);
}

bool isMenu(const ParsedObj& object) {
    // Submenus and plain menu items do not count: they have no menu page of their own kind, and
    // the callers treat them as entries that show a target page.
    return object.kind == objectKind::vMenu || object.kind == objectKind::hMenu;
}

// Whether the links of an entry leave a state that a writer reads again: menus read the
// state their own menu entry leaves, divisions their frameset states.
bool readsLinkState(const ParsedObj& entry) {
    return isMenu(entry) || isDivision(&entry);
}

// The entry keeps the list as a state of its own, which its own menu reads. A copy goes into
// the list the state held before, whose texts have room for it.
template <typename List> void keepState(Tarnmill& run, ParsedObj& entry, List&& list) {
    // The state is made on first need and reused later, so a pointer to it stays the same while
    // its language and list are overwritten. A list passed as an rvalue is moved in, a constant
    // one is copied and stays with its holder.
    if (!entry.framesetStates) {
        entry.framesetStates = &run.newFramesetState();
    }
    entry.framesetStates->language = run.currentLanguage();
    entry.framesetStates->assignments = std::forward<List>(list);
}

// Composite pages show the same menus with the same selections again and again: in their
// modes a menu is written once and its bytes are reused (see writeMenu).
bool reusedInMode(OutputMode mode) {
    return mode == OutputMode::composite || mode == OutputMode::script;
}

// The state a menu keeps as an entry of another menu, which its own links read.
const AssignmentList* menuState(const ParsedObj& menu) {
    // A menu that never got a state is asked about with the same empty list as one whose state is
    // empty, so both find the same stored answer. The pointer leads to the live list, which may
    // change; whoever needs it later has to copy it first.
    static const AssignmentList none;
    return menu.framesetStates ? &menu.framesetStates->assignments : &none;
}

// Writes one menu with one selection and is used once: the line list, flags and image count start
// empty and are not reset. The output mode is read at construction and held, so a later change of
// the run's mode does not alter which branches are taken.
class MenuWriter {
  public:
    MenuWriter(Tarnmill& run, ParsedObj& menu, GenFileContext& file, int a, int b)
        : run_(run), menu_(menu), file_(file), out_{run, file}, a_(a), b_(b),
          vertical_(menu.kind == objectKind::vMenu), n_(menu.serial),
          mode_(run.state().outputMode) {}

    // The order matters. Lines must exist before the swap flags can be found, and the flags before
    // the script, whose function parameters depend on them. The frames must be located before the
    // default target and the entries, since both follow the path pointers set there.
    void write() {
        prepareLinkBlocks();
        resolveMenuBullets();
        buildLines();
        findSwapping();
        if (mode_ == OutputMode::ownPage) {
            writePageHead(run_, file_, menu_);
        }
        out_.put("<script language=\"JavaScript\">");
        out_.put(" ");
        out_.put("<!--");
        out_.put("\r\n");
        // The script notes how many images the document holds at the moment it runs. The rollover
        // functions add this to the image indexes in the calls, so those indexes count from this
        // point rather than from the start of the page.
        out_.put("var sIInd=document.images.length;");
        out_.put(" ");
        writePreload();
        writeSelectionVariables();
        writeRolloverFunctions();
        // Moved on only after this menu's script has used the old value. A menu of three lines
        // starting at offset 0 leaves 3, and the next menu's functions then add 3 to their ids.
        if (mode_ == OutputMode::script) {
            run_.state().anchorOffset += static_cast<int>(lines_.size());
        }
        locate();
        out_.put("//-->");
        out_.put(" ");
        out_.put("</script>");
        out_.put(" ");
        out_.put("</head>");
        out_.put(" ");
        if (mode_ == OutputMode::ownPage) {
            writeBodyStart(run_, file_, menu_, false);
        }
        if (a_ == -1 && b_ == -1) {
            writeDefaultTarget();
        }
        // Building the entries does more than write text: it works out links, leaves states on
        // entries and counts images. In modes that skip it the image count stays 0 and no kept
        // states are noted.
        if (writesIn(When::pageOrComposite, mode_)) {
            writeEntries();
        }
        out_.put("</body></html>");
        out_.put(" ");
        // Has to wait until the entries are written, because imageIndex adds the run's counter to
        // this menu's own count; raising it earlier would count the same images twice.
        if (mode_ == OutputMode::composite) {
            run_.state().imageCounter += images_;
        }
        writeCaption();
        // The condition also ends the recursion: copies come back through writeMenu with an entry
        // selected, so they write no copies themselves.
        if (mode_ == OutputMode::ownPage && a_ == -1 && b_ == -1) {
            writeCopies();
        }
    }

    // The states that the entries of this menu which are read again kept, in writing order.
    // The states that the entries of this menu which are read again kept, in writing order;
    // noted only where the menu is reused.
    std::vector<KeptState> takeKeptStates() { return std::move(keptStates_); }

  private:
    // --- Preparation

    void prepareLinkBlocks() {
        // Fills the menu's link styles from what is given, then from defaults. For a vertical menu
        // with font size 14 and nothing else, entries get line height 20, sub-entries size 12 and
        // line height 16, and the spacer is 10 high.
        const LinkMetrics& metrics = vertical_ ? verticalMetrics : horizontalMetrics;
        StyleBlock& anchor = ensureSubStyle(menu_, SubStyle::anchor);
        fillEmptySlots(anchor, menu_.style);
        if (anchor.slot(styleSlot::fontSize).empty()) {
            anchor.setSlot(styleSlot::fontSize, std::to_string(metrics.fontSize));
        }
        int size = numberOr(anchor.slot(styleSlot::fontSize), metrics.fontSize);
        StyleBlock& subAnchor = ensureSubStyle(menu_, SubStyle::subAnchor);
        // Set before the open slots are filled from the entry style below; otherwise sub-entries
        // would take over the entries' size instead of one that is two smaller.
        if (subAnchor.slot(styleSlot::fontSize).empty()) {
            subAnchor.setSlot(styleSlot::fontSize, std::to_string(size - subAnchorSizeStep));
        }
        // Runs before the entry line height gets its default. A line height named in the style is
        // thus passed on to sub-entries, while a computed one is not and theirs is worked out from
        // their own smaller size.
        fillEmptySlots(subAnchor, anchor);
        if (anchor.slot(styleSlot::lineHeight).empty()) {
            anchor.setSlot(styleSlot::lineHeight, std::to_string(size + metrics.anchorLineStep));
        }
        if (subAnchor.slot(styleSlot::lineHeight).empty()) {
            int subSize = numberOr(subAnchor.slot(styleSlot::fontSize), size - subAnchorSizeStep);
            subAnchor.setSlot(styleSlot::lineHeight,
                              std::to_string(subSize + metrics.subAnchorLineStep));
        }
        // Half the line height in whole numbers, so 13 gives 6. A line height that is not a number
        // gives 0.
        spacerHeight_ = numberOr(anchor.slot(styleSlot::lineHeight), 0) / 2;
        anchor_ = &anchor;
    }

    // Numbers the lines in the order they are written. Take entries A, B and C with B an open
    // submenu of two: a vertical menu numbers A 0, B 1, the sub-entries 2 and 3, C 4. A horizontal
    // menu puts the sub-entries in a row below, so A, B and C are 0 to 2 and the sub-entries 3 and
    // 4.
    void buildLines() {
        lines_.reserve(lineCount());
        int index = 0;
        int running = 0;
        ParsedObj* open = nullptr;
        for (ParsedObj* entry = menu_.children; entry; entry = entry->next, ++index) {
            addLine({entry, index, -1, running++, nullptr, {}, {}});
            // Without a selection the index is -1 and matches no child, so no submenu opens. A
            // selected entry of another kind adds no lines of its own.
            if (index == a_ && entry->kind == objectKind::subMenu) {
                open = entry;
                if (vertical_) {
                    addSubEntries(*open, index, running);
                }
            }
        }
        // Counts entries without sub-entries; writeCopies needs it to tell a horizontal copy the
        // running number of its selected sub-entry.
        entryCount_ = index;
        if (open && !vertical_) {
            addSubEntries(*open, a_, running);
        }
    }

    // The entries, and the sub-entries of the open submenu.
    std::size_t lineCount() const {
        // Must follow the same rule as buildLines for which submenu is open. A wrong count would
        // only cost a reallocation, as it is used for nothing but the reserve.
        std::size_t count = 0;
        int index = 0;
        for (const ParsedObj* entry = menu_.children; entry; entry = entry->next, ++index) {
            ++count;
            if (index == a_ && entry->kind == objectKind::subMenu) {
                for (const ParsedObj* sub = entry->children; sub; sub = sub->next) {
                    ++count;
                }
            }
        }
        return count;
    }

    // The running number is taken by reference so that, in a vertical menu, the entries after the
    // submenu go on counting where its last sub-entry stopped.
    void addSubEntries(ParsedObj& submenu, int index, int& running) {
        int subIndex = 0;
        for (ParsedObj* sub = submenu.children; sub; sub = sub->next, ++subIndex) {
            addLine({sub, index, subIndex, running++, &submenu, {}, {}});
        }
    }

    // The images of every line are resolved once: the tree does not change while the menu is
    // written.
    void addLine(MenuLine line) {
        line.bullets = pair(*line.entry, attributeCode::bullet, attributeCode::activeBullet);
        line.images = pair(*line.entry, attributeCode::image, attributeCode::activeImage);
        lines_.push_back(line);
    }

    // Either half may be null when the attribute does not resolve; the callers test for that or go
    // through swaps.
    ImagePair pair(const ParsedObj& object, KindCode normal, KindCode active) const {
        return {run_.resolveAttribute(object, normal), run_.resolveAttribute(object, active)};
    }

    // The menu's own bullets, the same for all its lines.
    void resolveMenuBullets() {
        menuBullets_ = pair(menu_, attributeCode::menuBullet, attributeCode::activeMenuBullet);
        itemBullets_ =
            pair(menu_, attributeCode::menuItemBullet, attributeCode::activeMenuItemBullet);
        selectedMenuBullet_ = run_.resolveAttribute(menu_, attributeCode::selectedMenuBullet);
        selectedItemBullet_ = run_.resolveAttribute(menu_, attributeCode::selectedMenuItemBullet);
    }

    void findSwapping() {
        // One differing pair on a single line is enough to set a flag. Both rollover functions
        // have one signature for the whole menu, so the parameter then appears in them and the
        // matching arguments in the calls of all lines.
        for (const MenuLine& line : lines_) {
            bulletSwap_ = bulletSwap_ || line.bullets.swaps();
            imageSwap_ = imageSwap_ || line.images.swaps();
        }
        menuBulletSwap_ = menuBullets_.swaps() || itemBullets_.swaps();
    }

    // --- Script part

    void preload(const std::string& variable, const ImagePair& images) {
        // Needs a pair for which swaps is true, since both images are followed without a test. For
        // variable b7_2 it creates b7_2_0 with the plain image and b7_2_1 with the active one; the
        // calls in the links pick between them by that last digit.
        for (auto [suffix, image] : {std::pair{"_0", images.normal}, {"_1", images.active}}) {
            out_.put({variable, suffix, " =  new Image();"}, When::script);
            out_.put(" ", When::script);
            out_.put({variable, suffix, ".src = \"", run_.state().userFilesPrefix,
                      firstItemName(image->value), "\";"},
                     When::script);
            out_.put(" ", When::script);
        }
    }

    std::string lineVariable(char kind, int running) const {
        return std::string(1, kind) + std::to_string(n_) + "_" + std::to_string(running);
    }

    void writePreload() {
        for (const MenuLine& line : lines_) {
            if (line.bullets.swaps()) {
                preload(lineVariable('b', line.running), line.bullets);
            }
        }
        // The suffix _0 stands for the bullets of an open submenu and _1 for those of other
        // entries. swapArguments builds the same names, so the two must be changed together.
        if (menuBullets_.swaps()) {
            preload(withNumber("m", n_) + "_0", menuBullets_);
        }
        if (itemBullets_.swaps()) {
            preload(withNumber("m", n_) + "_1", itemBullets_);
        }
        for (const MenuLine& line : lines_) {
            if (line.images.swaps()) {
                preload(lineVariable('i', line.running), line.images);
            }
        }
    }

    void writeSelectionVariables() {
        // Ids in the script are the running number plus the anchor offset, and both variables are
        // in that scale. In a vertical menu at offset 0 with entry 1 and its first sub-entry
        // selected, the sum is 1 + 0 + 0 + 1 = 2, the running number of that sub-entry. With entry
        // 1 alone it is 1 + 0 - 1 + 1 = 1.
        int offset = run_.state().anchorOffset;
        out_.put({"var aAnchor_", Decimal(n_), "=", Decimal(a_ + offset + b_ + 1), ";"},
                 When::script);
        out_.put(" ", When::script);
        // A vertical menu gets a value one below its first id, which none of its lines can have. A
        // horizontal menu names its selected entry here, so that entry stays exempt from the
        // rollover as well.
        int sub = vertical_ ? offset - 1 : a_ + offset;
        out_.put({"var aSub_", Decimal(n_), "=", Decimal(sub), ";"}, When::script);
        out_.put(" ", When::script);
    }

    // The order of bullet, menu bullet and label image must match swapArguments, as script
    // arguments are bound by position. If only the label images swap, mOver_ takes id, stat, iImg
    // and iId.
    std::string swapParameters() const {
        return std::string(bulletSwap_ ? ", bImg, bId" : "") +
               (menuBulletSwap_ ? ", mImg, mId" : "") + (imageSwap_ ? ", iImg, iId" : "");
    }

    void writeSwapLines() {
        struct Swap {
            bool on;
            std::string_view line;
        };
        for (const Swap& swap :
             {Swap{bulletSwap_, "window.document.images[bImg+sIInd].src=bId.src;"},
              Swap{menuBulletSwap_, "window.document.images[mImg+sIInd].src=mId.src;"},
              Swap{imageSwap_, "window.document.images[iImg+sIInd].src=iId.src;"}}) {
            if (swap.on) {
                out_.put(swap.line, When::script);
                out_.put(" ", When::script);
            }
        }
    }

    // Both functions decide by the same comparison of active and plain colours, whichever colour
    // they are given to set. So a colour that mOver_ changes is also put back by mOut_, and one
    // that does not differ is left out of both.
    void writeColourLines(std::string_view background, std::string_view colour) {
        std::string_view bg = menu_.style.slot(styleSlot::bg);
        std::string_view fg = menu_.style.slot(styleSlot::fg);
        if (menu_.style.slot(styleSlot::actBg) != bg) {
            out_.put({"     document.anchors[id].style.backgroundColor='", background, "';"},
                     When::script);
            out_.put(" ", When::script);
        }
        if (menu_.style.slot(styleSlot::actFg) != fg) {
            out_.put({"     document.anchors[id].style.color='", colour, "';"}, When::script);
            out_.put(" ", When::script);
        }
    }

    // The two rollover functions: mOver_ shows the active colours and the status text, mOut_
    // the plain colours and the default status.
    struct RolloverFunction {
        std::string_view name;
        std::string_view parameters;
        std::string_view openingBrace;
        std::size_t backgroundSlot;
        std::size_t colourSlot;
        // Only refers to the pieces; the arrays behind it are static and so outlive the table.
        std::span<const std::string_view> closing;
    };

    // The colour lines are guarded by the DOM test every current browser passes
    // (document.all is false in them), and the status is read through window, where a
    // property a browser no longer has is undefined instead of an error.
    void writeRolloverFunctions() {
        // The braces here close what writeRolloverFunction opened: first the DOM test, then the id
        // test, whose else branch gives a selected line the default status, and at last the
        // function. Changing an opening there means changing both lists of closings.
        static constexpr std::string_view overClosing[] = {
            " }", "status=stat;", " ", "   } else {", " ", "status=window.defaultStatus;",
            " ",  " }",           " ", " }",          " "};
        static constexpr std::string_view outClosing[] = {
            "} }", " ", "status=window.defaultStatus;", " ", " }", " "};
        static constexpr RolloverFunction functions[] = {
            {"function mOver_", "(id, stat", "{", styleSlot::actBg, styleSlot::actFg, overClosing},
            {"function mOut_", "(id", " {", styleSlot::bg, styleSlot::fg, outClosing},
        };
        for (const RolloverFunction& function : functions) {
            writeRolloverFunction(function);
        }
    }

    void writeRolloverFunction(const RolloverFunction& function) {
        out_.put({function.name, Decimal(n_), function.parameters, swapParameters(), ")"},
                 When::script);
        for (std::string_view part :
             {std::string_view(" "), function.openingBrace, std::string_view(" ")}) {
            out_.put(part, When::script);
        }
        out_.put({"   id=id+", Decimal(run_.state().anchorOffset), ";"}, When::script);
        // The selected line is left out so that it keeps the selection colours and its image while
        // the mouse passes over it.
        out_.put({"   if (id!=aAnchor_", Decimal(n_), " && id!=aSub_", Decimal(n_), ") {"},
                 When::script);
        out_.put(" ", When::script);
        writeSwapLines();
        out_.put("if (document.getElementById) {", When::script);
        writeColourLines(menu_.style.slot(function.backgroundSlot),
                         menu_.style.slot(function.colourSlot));
        for (std::string_view part : function.closing) {
            out_.put(part, When::script);
        }
    }

    // --- Locations and links

    void locate() {
        // The menu itself is the fallback, both without a TARGETLOC and when the name is not
        // found, so the pointer is never null afterwards. A name that begins with an underscore,
        // such as _top, is not looked up but leads to the root.
        targetLocation_ = &menu_;
        if (const ParsedObj* attribute = run_.inheritedAttribute(menu_, attributeCode::targetLoc)) {
            std::string name = firstItemName(attribute->value);
            ParsedObj* named = !name.empty() && name[0] == '_'
                                   ? run_.root()
                                   : run_.findByName(asciiUpperCase(name));
            targetLocation_ = named ? named : &menu_;
        }
        // The frame in which this menu is shown is the one its parent sends entries to; a menu
        // without a parent, or whose parent names no location, counts as its own.
        ParsedObj* parentLocation =
            menu_.parent ? run_.resolveAttribute(*menu_.parent, attributeCode::targetLoc) : nullptr;
        menuLocation_ = parentLocation ? parentLocation : &menu_;
        defaultLocation_ = run_.resolveAttribute(menu_, attributeCode::defaultTargetLoc);
        titleLocation_ = run_.ownReference(menu_, attributeCode::titleLoc);
        int language = run_.currentLanguage();
        targetPath_ = &framePath(run_, *targetLocation_, language);
        menuPath_ = &framePath(run_, *menuLocation_, language);
    }

    // The empty page of a frame, written once per run and variant.
    std::string emptyPageOf(const ParsedObj& frame) {
        // The name is returned in any case, but a page is written only in own page mode, for a
        // frame other than the menu itself, and if the file is not yet among those generated for
        // the variant of this path.
        std::string name = serialName(frame.serial) + ".htm";
        std::string path = run_.state().outputFolder + name;
        if (mode_ == OutputMode::ownPage && &frame != &menu_ &&
            !run_.state().generatedFiles.contains(variantOfPath(path), name)) {
            writeEmptyFramePage(run_, frame, name);
        }
        return name;
    }

    void writeDefaultTarget() {
        // A menu path that begins with the target path means the menu stands in the target frame
        // or below it. An empty page there is not wanted, as it would take the place of the menu.
        bool insideTarget =
            framePath(run_, menu_, run_.currentLanguage()).starts_with(*targetPath_);
        if (!insideTarget && targetLocation_ != &menu_ && !isDivision(targetLocation_) &&
            targetLocation_->kind == objectKind::none) {
            // Only the writing counts here; the returned name is dropped.
            emptyPageOf(*targetLocation_);
        }
    }

    struct ShownPage {
        std::string file;
        int serial;
    };

    // Finds the page a link opens, from the most direct source to the last resort: the entry's own
    // page, its target, the first child of a menu item if that has a kind, and finally the empty
    // page of the target frame.
    ShownPage shownPage(ParsedObj& entry) {
        switch (entry.kind) {
        case objectKind::object: {
            // The file name comes from the entry, but the serial from the object it refers to if
            // that is found, so the assignment records the object really shown.
            ParsedObj* referenced = run_.findByName(asciiUpperCase(firstItemName(entry.value)));
            return {pageFileName(run_, entry).name, referenced ? referenced->serial : entry.serial};
        }
        case objectKind::vMenu:
        case objectKind::hMenu:
        case objectKind::genPage:
        case objectKind::file:
            return {pageFileName(run_, entry).name, entry.serial};
        default:
            break;
        }
        if (ParsedObj* target = run_.resolveAttribute(entry, attributeCode::target)) {
            return {pageFileName(run_, *target).name, target->serial};
        }
        ParsedObj* page = entry.children;
        if (entry.kind == objectKind::menuItem && page && page->kind != objectKind::none) {
            return {pageFileName(run_, *page).name, page->serial};
        }
        return {emptyPageOf(*targetLocation_), targetLocation_->serial};
    }

    // The selected sub-entry of the copy that a line's link shows.
    int copySubSelection(const MenuLine& line) const {
        // Gives the selection in the form that writeCopies passes and writeSubEntry compares. With
        // three entries in a horizontal menu, the second sub-entry is 4, in a vertical menu it is
        // 1.
        if (line.subIndex < 0) {
            return -1;
        }
        return vertical_ ? line.subIndex : line.running;
    }

    // Has to give the same names as writeCopies, or links would lead to files that are not
    // written. A sub-entry counts within its submenu's frame name, a submenu uses its own page,
    // and other entries count within the menu's frame name.
    std::string copyFile(const MenuLine& line) {
        if (line.submenu) {
            return frameName(run_, *line.submenu) + "c" + std::to_string(line.subIndex) + ".htm";
        }
        if (line.entry->kind == objectKind::subMenu) {
            return pageFileName(run_, *line.entry).name;
        }
        return frameName(run_, menu_) + "c" + std::to_string(line.entryIndex) + ".htm";
    }

    std::string captionFile(int running) {
        return frameName(run_, menu_) + "t" + std::to_string(running) + ".htm";
    }

    AssignmentList assignmentsOf(const MenuLine& line, const ShownPage& shown) {
        ParsedObj& entry = *line.entry;
        AssignmentList list;
        // The link also puts a copy of this menu, with the clicked line selected, into the menu's
        // own frame. This is left out when the menu lies within the target frame, since the new
        // page replaces that whole frame.
        if (!menuPath_->starts_with(*targetPath_)) {
            list.push_back(
                {*menuPath_, copyFile(line), n_, n_, line.entryIndex, copySubSelection(line)});
        }
        // The default location takes the place of the target frame only for plain items and
        // submenus; entries that are menus or other objects still go to the target frame.
        bool plainEntry = entry.kind == objectKind::menuItem || entry.kind == objectKind::subMenu;
        const std::string& targetPath =
            defaultLocation_ && plainEntry
                ? framePath(run_, *defaultLocation_, run_.currentLanguage())
                : *targetPath_;
        addOrReplaceAssignment(list, {targetPath, shown.file, shown.serial, shown.serial});
        if (titleLocation_ && isMenu(entry)) {
            addOrReplaceAssignment(list,
                                   {framePath(run_, *titleLocation_, run_.currentLanguage()),
                                    captionFile(line.running), n_, titleLocation_->serial,
                                    line.entryIndex, copySubSelection(line), OutputMode::caption});
        }
        addTargetLocationAssignment(run_, entry, list);
        addDefaultLocationAssignment(run_, entry, list);
        // The menu's own state comes last and is added only where the list holds nothing yet, so
        // what the clicked entry sets takes precedence. This read is why the menu's state is part
        // of the memo questions.
        if (const FramesetState* own = menu_.framesetStates) {
            for (const FrameAssignment& assignment : own->assignments) {
                appendUnlessHeld(list, assignment);
            }
        }
        return list;
    }

    // The text of href: the address, its closing quote and the target frame. The copies and
    // the composite pages of a menu ask for the same links again, so each link is worked out
    // once; an entry that is read again keeps its state as it would have.
    const std::string& link(const MenuLine& line) {
        // Links are good for one tree version; after a change they are dropped as a whole before
        // the lookup.
        LinkTextMemo& memo = run_.state().menuLinks;
        if (memo.treeVersion != run_.treeVersion()) {
            memo.links.clear();
            memo.treeVersion = run_.treeVersion();
        }
        const RunState& state = run_.state();
        AskedQuestion<LinkTextNumbers> question{{n_, line.entry->serial, line.entryIndex,
                                                 line.subIndex, line.running, mode_,
                                                 run_.currentLanguage()},
                                                state.userFilesPrefix,
                                                state.scriptVariantPrefix,
                                                state.outputFolder,
                                                menuState(menu_)};
        auto known = memo.links.find(question);
        if (known == memo.links.end()) {
            // Stored as asked: working the link out may change the menu's state.
            LinkTextQuestion stored = storedQuestion(question);
            known = memo.links.emplace(std::move(stored), workedOutLink(line)).first;
        } else if (known->second.kept) {
            keepState(run_, *line.entry, *known->second.kept);
        }
        // Done for new and known links alike, because a menu stored in the menu memo must later
        // leave the same states without coming through here.
        if (known->second.kept && reusedInMode(mode_)) {
            keptStates_.push_back({line.entry, *known->second.kept});
        }
        // An unordered map does not move its elements when it grows, so the reference holds until
        // the links are cleared.
        return known->second.text;
    }

    LinkText workedOutLink(const MenuLine& line) {
        ParsedObj& entry = *line.entry;
        ShownPage shown = shownPage(entry);
        const std::string& prefix = run_.state().scriptVariantPrefix;
        // A target with an empty path fills the whole window. There are then no frames to combine,
        // so no state is looked up and the entry keeps none. The text closes the quote that
        // writeAnchor opened for the address.
        if (targetPath_->empty()) {
            return {prefix + shown.file + "\" target=\"_top\"", std::nullopt};
        }
        AssignmentList list = assignmentsOf(line, shown);
        std::optional<std::string> full = run_.attributeText(entry, attributeCode::full);
        LinkResult result =
            findState(run_, *menuLocation_, list, nullptr, true, run_.pageTitle(entry),
                      full ? *full : asciiLowerCase(entry.name));
        std::optional<AssignmentList> kept;
        // The copy has to be taken before the list is moved into the entry's state below. Entries
        // whose state is not read again return no copy, and a later memo hit leaves them
        // untouched.
        if (readsLinkState(entry)) {
            kept = list;
        }
        keepState(run_, entry, std::move(list));
        // The last character of the path is cut off to get the frame's name. An empty path has
        // none to cut and means the whole window.
        std::string target = result.framePath.empty()
                                 ? "_top"
                                 : result.framePath.substr(0, result.framePath.size() - 1);
        return {prefix + result.fileName + "\" target=\"" + target + "\"", std::move(kept)};
    }

    // --- Entries

    int imageIndex() const {
        // In a composite page the images of earlier menus come first: if those wrote one image,
        // this menu's first image has index 1. In other modes counting starts at 0.
        return (mode_ == OutputMode::composite ? run_.state().imageCounter : 0) + images_;
    }

    // A missing image writes nothing and is not counted. The count must rise once for each image
    // tag, or later rollovers would swap the wrong image.
    void writeImage(const ParsedObj* image, const std::optional<std::string>& name = std::nullopt) {
        if (image) {
            writeImageTag(run_, file_, *image, name);
            ++images_;
        }
    }

    void writeSpacer(int hspace) {
        out_.put({"<img src=\"", run_.state().userFilesPrefix,
                  "void.gif\" width=1 height=1 vspace=", Decimal(spacerHeight_),
                  " hspace=", Decimal(hspace), ">"},
                 When::pageOrComposite);
        // The spacer is invisible but still an entry in document.images, so it is counted like the
        // bullets.
        ++images_;
    }

    // The title of an entry's link; one that the run does not keep is held in own.
    const ValueText& titleText(const ParsedObj& entry, ValueText& own) const {
        // Tries DESCRIPTION, then NAME, then the object's own name. The result may refer to own,
        // so the caller must keep that alive for as long as it uses the title.
        if (std::optional<std::string> text =
                run_.attributeText(entry, attributeCode::description)) {
            own = ValueText(std::move(*text));
            return own;
        }
        if (const ValueText* name = run_.keptValueText(entry, attributeCode::name)) {
            return *name;
        }
        own = ValueText(entry.name);
        return own;
    }

    std::string swapArguments(const MenuLine& line, const LineImages& images, bool openSubmenu,
                              const char* state) const {
        // The state is 1 for the active image and 0 for the plain one. If only the menu bullets
        // swap, a closed entry of menu 7 whose bullet has index 5 adds 5 and m7_1_1 to its mOver_
        // call, and 5 and m7_1_0 to mOut_.
        std::string arguments;
        if (bulletSwap_) {
            arguments += ", " + std::to_string(images.ownBullet) + ", " +
                         lineVariable('b', line.running) + "_" + state;
        }
        if (menuBulletSwap_) {
            arguments += ", " + std::to_string(images.menuBullet) + ", " + withNumber("m", n_) +
                         (openSubmenu ? "_0_" : "_1_") + state;
        }
        if (imageSwap_) {
            arguments += ", " + std::to_string(images.label) + ", " +
                         lineVariable('i', line.running) + "_" + state;
        }
        return arguments;
    }

    // The link of one line: anchor, rollover calls, label.
    void writeAnchor(const MenuLine& line, const LineImages& images, bool selected,
                     bool openSubmenu, std::string_view classPrefix) {
        const StyleBlock& style = menu_.style;
        ValueText ownTitle;
        const ValueText& title = titleText(*line.entry, ownTitle);
        // Working out the link may also leave a state on the entry, so this call is needed for
        // more than its text.
        const std::string& href = link(line);
        Decimal menu(n_);
        Decimal running(line.running);
        out_.put({"<a", classAttribute(anchor_, classPrefix), " name=\"", line.entry->name,
                  "\" href=\"", href, "  title=\""},
                 When::pageOrComposite);
        out_.put(title, When::pageOrComposite);
        out_.put({"\" style=\"background-color:",
                  style.slot(selected ? styleSlot::selBg : styleSlot::bg),
                  ";color:", style.slot(selected ? styleSlot::selFg : styleSlot::fg), ";\" "},
                 When::pageOrComposite);
        out_.put({"onMouseOver=\"mOver_", menu, "(", running, ", '"}, When::pageOrComposite);
        if (needsScriptEscape(title.text())) {
            out_.put(title.encoded(scriptEscape), When::pageOrComposite);
        } else {
            out_.put(title, When::pageOrComposite); // what the escape would give back
        }
        out_.put({"'", swapArguments(line, images, openSubmenu, "1"),
                  "); return true;\" onMouseOut=\"mOut_", menu, "(", running,
                  swapArguments(line, images, openSubmenu, "0"), "); return true;\" >"},
                 When::pageOrComposite);
        writeLabel(run_, file_, *line.entry);
        // writeLabel puts the label image into the file itself, past writeImage, so it is counted
        // here. Its index was taken in writeBullets before the label was written.
        if (line.images.normal) {
            ++images_;
        }
        out_.put("</a>", When::pageOrComposite);
    }

    // The bullets before a line and the image indexes of the line.
    LineImages writeBullets(const MenuLine& line, const ParsedObj* bullet,
                            const std::optional<std::string>& ownBulletName) {
        // Each index is read just before its image is written. Starting at 4, two bullets give 4,
        // 5 and 6 for the label; without a menu bullet the own bullet also has 4 and the label 5.
        LineImages images{imageIndex(), 0, 0};
        writeImage(bullet);
        images.ownBullet = imageIndex();
        writeImage(line.bullets.normal, ownBulletName);
        images.label = imageIndex();
        return images;
    }

    void writeEntry(const MenuLine& line, std::vector<MenuLine>::const_iterator next) {
        bool openSubmenu = line.entryIndex == a_ && line.entry->kind == objectKind::subMenu;
        // In a vertical menu a selected sub-entry takes the selection over: its submenu entry is
        // then shown in normal colours and with the normal bullet. In a horizontal menu the entry
        // stays selected beside its sub-entry.
        bool subEntrySelected = vertical_ && b_ != -1;
        const ParsedObj* bullet = nullptr;
        if (openSubmenu) {
            bullet = selectedMenuBullet_ && !subEntrySelected ? selectedMenuBullet_
                                                              : menuBullets_.normal;
        } else {
            bullet = selectedItemBullet_ && line.running == a_ && !subEntrySelected
                         ? selectedItemBullet_
                         : itemBullets_.normal;
        }
        if (vertical_) {
            writeSpacer(0);
        }
        LineImages images = writeBullets(line, bullet, withNumber("b", line.running));
        // Comparing the running number with an entry index works because sub-entries come after
        // the selected entry in the list: up to that entry both numbers are equal, and beyond it
        // the running number is larger.
        bool selected = line.running == a_ && !subEntrySelected;
        writeAnchor(line, images, selected, openSubmenu, "");
        auto following = next;
        if (vertical_) {
            // In a vertical menu the lines of the open submenu stand directly behind their entry,
            // so they are written here until the next entry or the end.
            while (following != lines_.end() && following->subIndex >= 0) {
                writeSubEntry(*following, std::next(following));
                ++following;
            }
        }
        // Looks past sub-entries for a further entry, so that no separator follows the last one.
        // In a horizontal menu the sub-entries at the end of the list would otherwise count as a
        // next line.
        bool anotherEntry = std::any_of(following, lines_.cend(),
                                        [](const MenuLine& other) { return other.subIndex < 0; });
        if (vertical_) {
            out_.put(anotherEntry ? "<br>" : "", When::pageOrComposite);
            out_.put(" ", When::pageOrComposite);
        } else if (anotherEntry) {
            out_.put("&nbsp;&middot;&nbsp;", When::pageOrComposite);
        }
    }

    void writeSubEntry(const MenuLine& line, std::vector<MenuLine>::const_iterator next) {
        // The selected sub-entry is given as its position in the submenu for vertical menus, but
        // as its running number for horizontal ones.
        bool selected = vertical_ ? line.subIndex == b_ : line.running == b_;
        if (vertical_) {
            out_.put("<br>", When::pageOrComposite);
            out_.put(" ", When::pageOrComposite);
            writeSpacer(4);
        }
        LineImages images = writeBullets(
            line, selectedItemBullet_ && selected ? selectedItemBullet_ : itemBullets_.normal,
            std::nullopt);
        writeAnchor(line, images, selected, false, "sub");
        out_.put(" ", When::pageOrComposite);
        if (!vertical_ && next != lines_.end()) {
            out_.put("&nbsp;&middot;&nbsp;", When::pageOrComposite);
        }
    }

    void writeEntries() {
        if (vertical_) {
            out_.put("<nobr>", When::pageOrComposite);
            out_.put(" ", When::pageOrComposite);
        }
        for (auto line = lines_.cbegin(); line != lines_.cend(); ++line) {
            if (line->subIndex >= 0) {
                continue; // written with their submenu entry, or after the row below
            }
            writeEntry(*line, std::next(line));
        }
        if (!vertical_) {
            // A horizontal menu holds its sub-entries behind all entries, so everything from the
            // first one on belongs to the second row. Without an open submenu this is the end, and
            // neither break nor row is written.
            auto firstSub = std::find_if(lines_.cbegin(), lines_.cend(),
                                         [](const MenuLine& line) { return line.subIndex >= 0; });
            if (firstSub != lines_.cend()) {
                out_.put("<br>", When::pageOrComposite);
                out_.put(" ", When::pageOrComposite);
            }
            for (auto line = firstSub; line != lines_.cend(); ++line) {
                writeSubEntry(*line, std::next(line));
            }
        }
        if (vertical_) {
            out_.put("</nobr>", When::pageOrComposite);
            out_.put(" ", When::pageOrComposite);
        }
    }

    // --- Caption and copies

    void writeCaption() {
        // The plain page has no selection and so no caption. In own page mode the copies write
        // captions to files of their own; in caption mode the caption goes into the file being
        // written.
        if (a_ < 0 || (mode_ != OutputMode::ownPage && mode_ != OutputMode::caption)) {
            return;
        }
        auto line = std::find_if(lines_.cbegin(), lines_.cend(), [&](const MenuLine& candidate) {
            return candidate.subIndex < 0 && candidate.entryIndex == a_;
        });
        // Only an entry that is itself a menu has a caption, and only if this menu names a
        // TITLELOC frame; assignmentsOf links to caption files under the same condition.
        if (line == lines_.cend() || !titleLocation_ || !isMenu(*line->entry)) {
            return;
        }
        // TITLE goes before NAME, and the object's own name is used when neither gives a text.
        std::optional<std::string> text = run_.attributeText(*line->entry, attributeCode::title);
        if (!text) {
            text = run_.attributeText(*line->entry, attributeCode::name);
        }
        std::string caption = text ? *text : line->entry->name;
        if (mode_ == OutputMode::caption) {
            // The page is written with the run's mode set to composite, while the writer's own
            // mode_ still says caption.
            OutputModeScope composite(run_.state().outputMode, OutputMode::composite);
            writeCaptionPage(run_, file_, caption, *titleLocation_);
            return;
        }
        GenFileContext page;
        genFileOpen(run_, run_.state().outputFolder + captionFile(line->running), page);
        writeCaptionPage(run_, page, caption, *titleLocation_);
        tempFileClose(run_, page);
    }

    // Goes through writeMenu with a fresh file and a selection. In own page mode that makes a new
    // writer, so nothing of this writer's lines or counts carries over.
    void writeCopy(const std::string& fileName, int a, int b) {
        GenFileContext copy;
        genFileOpen(run_, run_.state().outputFolder + fileName, copy);
        // A copy holds about as many names and titles as the page, more with a submenu open.
        copy.pieces.values.reserve(2 * file_.pieces.values.size());
        writeMenu(run_, menu_, copy, a, b);
        tempFileClose(run_, copy);
        run_.trace(traceMessage::pageWritten,
                   {fileName, kindDisplayName(menu_.kind), std::to_string(n_), menu_.name});
    }

    // Writes one copy for each entry selected and, for submenus, one more for each sub-entry. File
    // names and selections must agree with copyFile and copySubSelection, which the links use.
    void writeCopies() {
        int index = 0;
        for (ParsedObj* entry = menu_.children; entry; entry = entry->next, ++index) {
            bool submenu = entry->kind == objectKind::subMenu;
            writeCopy(submenu ? pageFileName(run_, *entry).name
                              : frameName(run_, menu_) + "c" + std::to_string(index) + ".htm",
                      index, -1);
            if (!submenu) {
                continue;
            }
            int subIndex = 0;
            for (ParsedObj* sub = entry->children; sub; sub = sub->next, ++subIndex) {
                // In a horizontal menu the sub-entries are numbered after the entries, so with
                // three entries the first sub-entry is 3.
                int selection = vertical_ ? subIndex : entryCount_ + subIndex;
                writeCopy(frameName(run_, *entry) + "c" + std::to_string(subIndex) + ".htm", index,
                          selection);
            }
        }
    }

    Tarnmill& run_;
    ParsedObj& menu_;
    GenFileContext& file_;
    Fragments out_;
    // Index of the selected entry among the menu's children, or -1 for none.
    int a_;
    // The selected sub-entry, or -1: its position in the submenu in a vertical menu, its running
    // number in a horizontal one.
    int b_;
    bool vertical_;
    int n_;
    OutputMode mode_;

    // Complete after buildLines and not changed again, which keeps the iterators valid that the
    // entry methods pass along.
    std::vector<MenuLine> lines_;
    int entryCount_ = 0;
    const StyleBlock* anchor_ = nullptr;
    int spacerHeight_ = 0;
    ImagePair menuBullets_; // MENUBULLET and ACTIVEMENUBULLET
    ImagePair itemBullets_; // MENUITEMBULLET and ACTIVEMENUITEMBULLET
    const ParsedObj* selectedMenuBullet_ = nullptr;
    const ParsedObj* selectedItemBullet_ = nullptr;
    bool bulletSwap_ = false;
    bool menuBulletSwap_ = false;
    bool imageSwap_ = false;
    int images_ = 0; // images written by this menu
    // Filled by link in the reused modes and handed over by takeKeptStates, which leaves the
    // writer without them.
    std::vector<KeptState> keptStates_;

    ParsedObj* targetLocation_ = nullptr;
    ParsedObj* menuLocation_ = nullptr;
    ParsedObj* defaultLocation_ = nullptr; // the menu's DEFAULTTARGETLOC frame
    ParsedObj* titleLocation_ = nullptr;   // the menu's own TITLELOC frame
    // The frame paths of the target and menu locations, as the run keeps them while the tree
    // stays as it is.
    const std::string* targetPath_ = nullptr;
    const std::string* menuPath_ = nullptr;
};

} // namespace

namespace {

// What the file got from start on (its first new value span is firstSpan), as a text to be
// written again.
ValueText writtenSince(const GenFileContext& file, std::size_t start, std::size_t firstSpan,
                       bool lostBefore) {
    // Copies only the spans added since the mark, and their offsets are then made relative to the
    // cut-out text: with the menu starting at byte 500, a span at 520 becomes 20.
    std::vector<ValueSpan> spans(file.pieces.values.begin() +
                                     static_cast<std::ptrdiff_t>(firstSpan),
                                 file.pieces.values.end());
    for (ValueSpan& span : spans) {
        span.offset -= start;
    }
    // A loss of values counts against this text only if it happened while the menu was written,
    // not if the file had already lost some.
    return ValueText::withSpans(file.bytes.substr(start), std::move(spans),
                                file.pieces.valuesLost && !lostBefore);
}

} // namespace

// Composite pages show the same menus with the same selections again and again; such a menu
// is written once and its bytes are reused, with what it adds to the counters and the states
// its entries keep.
void writeMenu(Tarnmill& run, ParsedObj& menu, GenFileContext& file, int selectedEntry,
               int selectedSubEntry) {
    RunState& state = run.state();
    // A menu page of its own also writes copies, captions and empty frame pages as separate files,
    // so its bytes alone could not stand for the work; such menus are written in full.
    if (!reusedInMode(state.outputMode)) {
        MenuWriter(run, menu, file, selectedEntry, selectedSubEntry).write();
        return;
    }
    MenuMemo& memo = state.compositeMenus;
    // Stored menus hold pointers to entries of the tree as well as bytes made from it, so none may
    // be used after the tree has changed.
    if (memo.treeVersion != run.treeVersion()) {
        memo.menus.clear();
        memo.treeVersion = run.treeVersion();
    }
    // Both counters belong to the question because they are written into the page: the image
    // counter into the rollover arguments, the anchor offset into the script. The same menu after
    // one image is a different text from the one after none.
    AskedQuestion<MenuNumbers> question{{menu.serial, selectedEntry, selectedSubEntry,
                                         state.outputMode, run.currentLanguage(),
                                         state.imageCounter, state.anchorOffset},
                                        state.userFilesPrefix,
                                        state.scriptVariantPrefix,
                                        state.outputFolder,
                                        menuState(menu)};
    // A hit must have every effect that writing would have: the bytes, both counter steps and the
    // kept states. Leaving out a counter would shift the indexes of the menus that follow.
    if (auto known = memo.menus.find(question); known != memo.menus.end()) {
        const WrittenMenu& written = known->second;
        file.write(written.bytes);
        state.imageCounter += written.images;
        state.anchorOffset += written.anchors;
        // Replayed in writing order, so if an entry occurs twice the last state wins as before.
        // The lists are copied, since the memo needs them for the next hit.
        for (const KeptState& kept : written.keptStates) {
            keepState(run, *kept.entry, kept.list);
        }
        return;
    }
    // Stored as asked: writing the menu changes the counters and may change its state.
    MenuQuestion stored = storedQuestion(question);
    // These three marks describe the file before the menu is written and must be taken before the
    // writer runs; they separate this menu's part from what the page already held.
    std::size_t start = file.bytes.size();
    std::size_t firstSpan = file.pieces.values.size();
    bool lostBefore = file.pieces.valuesLost;
    MenuWriter writer(run, menu, file, selectedEntry, selectedSubEntry);
    writer.write();
    // The stored question still has the counters from before, while the state has moved on. A
    // counter that went from 1 to 4 is kept as a step of 3.
    WrittenMenu written{writtenSince(file, start, firstSpan, lostBefore),
                        state.imageCounter - stored.numbers.imageCounter,
                        state.anchorOffset - stored.numbers.anchorOffset, writer.takeKeptStates()};
    memo.menus.emplace(std::move(stored), std::move(written));
}

} // namespace twk::engine
