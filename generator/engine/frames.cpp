/*
 * Writes the tree of divisions as HTML in two forms: nested framesets whose frames load page
 * files, and composite pages where the divisions become nested tables holding the content. Both
 * walk the children of a division and look up by frame path, in a FramesetState, what each one
 * shows. A child that shows another division leads on to a state of that division, so states must
 * be in the run's index before pages are written; makeBaseState adds the base ones. Frame lists
 * and paths are kept in the run until its tree version changes.
 */
#include "generator/engine/frames.h"

#include "generator/engine/entry_page.h"
#include "generator/engine/fragments.h"
#include "generator/engine/menu_writer.h"
#include "generator/engine/page_names.h"
#include "generator/engine/page_writer.h"
#include "generator/engine/style_sheet.h"
#include "generator/engine/value_syntax.h"

#include <algorithm>

namespace twk::engine {
namespace {

// Divisions nest a few levels deep; a state that names its own ancestor ends here.
constexpr int maxNesting = 32;
// Parent and USER chains are followed at most this far.
constexpr int maxSteps = 256;

// Follows an opening table tag that is already begun and closes it, so no attribute can be added
// afterwards.
constexpr std::string_view tableStart =
    " cellspacing=\"0\" cellpadding=\"0\" width=\"100%\" height=\"100%\">";
// Begins with the quote that ends the src value and leaves the tag open for the caller to close.
constexpr std::string_view iframeAttributes =
    "\" width=\"100%\" height=\"100%\" align=\"left\" hspace=\"0\" vspace=\"0\" border=\"0\" "
    "frameborder=\"0\" framespacing=\"0\"";

// The frame content behind USER wrappers.
ParsedObj* unwrapped(ParsedObj* object) {
    // Follows first children and stops at a USER object without any, so the result is null only
    // for a null argument. After 256 steps it returns the object it has reached, which keeps a
    // cycle from looping for ever.
    for (int step = 0; object && step < maxSteps; ++step) {
        if (object->kind != objectKind::user || !object->children) {
            break;
        }
        object = object->children;
    }
    return object;
}

// What a frame child shows in a state: its assignment and the object it names.
struct ShownFrame {
    // Null when the state has no assignment for the child's frame path.
    const FrameAssignment* assignment;
    // Not null: the child itself stands in when there is no assignment or its serial finds no
    // object.
    ParsedObj* shown;
};

ShownFrame shownFrame(Tarnmill& run, ParsedObj& child, const FramesetState& state) {
    const FrameAssignment* assignment = state.assignmentFor(framePath(run, child, state.language));
    ParsedObj* shown = assignment ? run.findBySerial(assignment->shownObject) : nullptr;
    return {assignment, shown ? shown : &child};
}

// The state of a nested division that an assignment names.
const FramesetState* nestedState(const Tarnmill& run, const ParsedObj& division,
                                 const FramesetState& outer, const FrameAssignment* assignment) {
    // Reads stateOrStyle as the id of a state, in the language of the outer one. A base state has
    // its division's serial as id, so 12 here leads to the base state of division 12. On null the
    // division is left out.
    return assignment ? divisionState(run, division, outer.language, assignment->stateOrStyle)
                      : nullptr;
}

// An empty text or one that starts with '*' counts as no size: "120" gives true, "*" false.
bool hasSize(std::string_view parameters) {
    return !parameters.empty() && parameters[0] != '*';
}

// Declared ahead because the two functions call each other, once per level of nesting.
void writeFrames(Tarnmill& run, GenFileContext& file, ParsedObj& division,
                 const FramesetState& state, int depth);

void writeFrame(Tarnmill& run, GenFileContext& file, const FrameChild& frame,
                const FramesetState& state, int depth) {
    Fragments out{run, file};
    auto [assignment, shown] = shownFrame(run, *frame.child, state);
    if (isDivision(shown)) {
        if (const FramesetState* nested = nestedState(run, *shown, state, assignment)) {
            writeFrames(run, file, *shown, *nested, depth + 1);
        }
        return;
    }
    std::string source =
        assignment ? assignment->pageFile : pageFileName(run, *shown, state.language).name;
    // An image is wrapped in a page named after its serial, which is written here on the way and
    // replaces the source chosen above.
    if (shown->kind == objectKind::image) {
        source = serialName(shown->serial) + ".htm";
        GenFileContext imagePage;
        genFileOpen(run, run.state().siteFolder + "html/_twg/" + source, imagePage);
        // Every frameset that shows the image opens its page again; the bytes of a page
        // opened before are dropped, and only a trace compares them with the file.
        if (!imagePage.discarded || run.tracing()) {
            writeImageContent(run, *shown, imagePage);
        }
        tempFileClose(run, imagePage);
    }
    out.put({"<frame src=\"", run.state().scriptVariantPrefix, source, "\""});
    out.put({" name=\"", frameName(run, *shown, state.language), "\""});
    // The attributes belong to the place and not to what it shows: they come from the child, where
    // setFrameAttributes put them.
    out.put({frame.child->style.slot(styleSlot::frameAttributes), ">"});
    out.put(" ");
}

void writeFrames(Tarnmill& run, GenFileContext& file, ParsedObj& division,
                 const FramesetState& state, int depth) {
    // Depth starts at 0, so 33 levels are written before a state that leads back to its own
    // ancestor is cut off.
    if (depth > maxNesting) {
        return;
    }
    Fragments out{run, file};
    const std::vector<FrameChild>& frames = frameChildren(run, division);
    std::string sizes;
    // Comparing addresses finds the first frame, which works because the loop takes references
    // into the same vector. Sizes "100" and "*" give "100,*"; a missing size still gets its comma,
    // so later ones keep their positions.
    for (const FrameChild& frame : frames) {
        sizes += (&frame == &frames.front() ? "" : ",") + field(frame.parameters, 1).value_or("");
    }
    out.put("<frameset ");
    out.put(division.kind == objectKind::rowFrame ? "rows=\"" : "cols=\"");
    out.put(sizes + "\" border=0 framespacing=0 frameborder=0 >");
    out.put(" ");
    // Deeper levels add their divisions to the memo while this loop runs. The list stays valid,
    // because an unordered_map does not move its elements when it grows, but a tree change on the
    // way could let the memo drop it.
    for (const FrameChild& frame : frames) {
        writeFrame(run, file, frame, state, depth);
    }
    out.put("</frameset>");
    out.put(" ");
}

// --- Composite pages

void writeTableLayout(Tarnmill& run, GenFileContext& file, ParsedObj& division,
                      const FramesetState& state, int depth);

void writeCellContent(Tarnmill& run, GenFileContext& file, ParsedObj& shown,
                      const FrameAssignment* assignment, const FramesetState& state, int depth) {
    Fragments out{run, file};
    ParsedObj* content = unwrapped(&shown);
    switch (content->kind) {
    case objectKind::rowFrame:
    case objectKind::colFrame:
        if (const FramesetState* nested = nestedState(run, *content, state, assignment)) {
            writeTableLayout(run, file, *content, *nested, depth + 1);
        }
        break;
    case objectKind::file:
        out.put("<iframe src=\"" + run.state().scriptVariantPrefix +
                    (assignment ? assignment->pageFile : pageFileName(run, *content).name) +
                    std::string(iframeAttributes),
                When::always);
        out.put(">iFrame</iframe>", When::always);
        out.put("&nbsp;", When::always);
        break;
    case objectKind::image:
        writeImageContent(run, *content, file);
        // Raised after the image, so the counter does not yet include it while it is written.
        ++run.state().imageCounter;
        break;
    case objectKind::vMenu:
    case objectKind::hMenu: {
        int entry = assignment ? assignment->selectedEntry : -1;
        int subEntry = assignment ? assignment->selectedSubEntry : -1;
        // A mode other than ownPage applies to this one menu, and the next cell is written under
        // the page's mode again. writeMenuScripts tests the same condition and leaves such menus
        // out.
        if (assignment && assignment->menuMode != OutputMode::ownPage) {
            OutputModeScope caption(run.state().outputMode, assignment->menuMode);
            writeMenu(run, *content, file, entry, subEntry);
        } else {
            writeMenu(run, *content, file, entry, subEntry);
        }
        break;
    }
    case objectKind::genPage:
        writeGenPageContent(run, *content, file);
        break;
    case objectKind::emptyPage:
    case objectKind::none:
        out.put("&nbsp;", When::compositeOnly);
        out.put(" ", When::compositeOnly);
        break;
    default:
        break; // banners and the rest show nothing in a cell
    }
}

// The class attribute of a cell: the style object of the assignment, else the shown object.
std::string cellClass(Tarnmill& run, const FrameAssignment* assignment, const ParsedObj& shown) {
    // Divisions must leave before the lookup below: their stateOrStyle is the id of a state, not
    // the serial of a style object.
    if (shown.kind == objectKind::rowFrame || shown.kind == objectKind::colFrame ||
        shown.kind == objectKind::file) {
        return {};
    }
    const ParsedObj* styleObject =
        assignment ? run.findBySerial(assignment->stateOrStyle) : nullptr;
    return classAttribute(&(styleObject ? *styleObject : shown).style);
}

void writeTableLayout(Tarnmill& run, GenFileContext& file, ParsedObj& division,
                      const FramesetState& state, int depth) {
    if (depth > maxNesting) {
        return;
    }
    Fragments out{run, file};
    out.put("<table", When::compositeOnly);
    out.put(tableStart, When::compositeOnly);
    out.put(" ", When::compositeOnly);
    const std::vector<FrameChild>& frames = frameChildren(run, division);
    if (division.kind == objectKind::rowFrame) {
        for (const FrameChild& frame : frames) {
            auto [assignment, shown] = shownFrame(run, *frame.child, state);
            // Style and content come from the object behind the wrappers, while the assignment
            // remains that of the child's path.
            shown = unwrapped(shown);
            out.put({"<tr><td", cellClass(run, assignment, *shown)}, When::compositeOnly);
            if (hasSize(frame.parameters)) {
                out.put({" height=\"", frame.parameters, "\""}, When::compositeOnly);
            }
            out.put(">", When::compositeOnly);
            out.put(" ", When::compositeOnly);
            writeCellContent(run, file, *shown, assignment, state, depth);
            out.put("</td></tr>", When::compositeOnly);
            out.put(" ", When::compositeOnly);
        }
    } else if (division.kind == objectKind::colFrame) {
        out.put("<tr>", When::compositeOnly);
        out.put(" ", When::compositeOnly);
        for (const FrameChild& frame : frames) {
            auto [assignment, shown] = shownFrame(run, *frame.child, state);
            shown = unwrapped(shown);
            bool sized = hasSize(frame.parameters);
            out.put("<td", When::compositeOnly);
            // A column with a size gets an outer cell with the width and a full-size table inside
            // it, whose cell takes the class. Without a size the class lands on the single cell.
            // The piece after this block ends whichever cell tag was opened last.
            if (sized) {
                out.put({" width=\"", frame.parameters, "\">"}, When::compositeOnly);
                out.put(" ", When::compositeOnly);
                out.put("<table", When::compositeOnly);
                out.put(tableStart, When::compositeOnly);
                out.put(" ", When::compositeOnly);
                out.put("<tr><td", When::compositeOnly);
            }
            out.put({cellClass(run, assignment, *shown), ">"}, When::compositeOnly);
            out.put(" ", When::compositeOnly);
            writeCellContent(run, file, *shown, assignment, state, depth);
            // Closes the inner table opened under the same flag; the two tests must stay equal or
            // the tags no longer pair up.
            if (sized) {
                out.put("</td></tr></table>", When::compositeOnly);
                out.put(" ", When::compositeOnly);
            }
            out.put("</td>", When::compositeOnly);
            out.put(" ", When::compositeOnly);
        }
        out.put("</tr>", When::compositeOnly);
    } else {
        // Only the root can arrive here, since nested calls are made for divisions alone.
        out.put("&nbsp;&nbsp;", When::compositeOnly);
        out.put(" ", When::compositeOnly);
    }
    out.put("</table>", When::compositeOnly);
    out.put(" ", When::compositeOnly);
}

// The script parts of the menus that a state shows.
void writeMenuScripts(Tarnmill& run, GenFileContext& file, ParsedObj& division,
                      const FramesetState& state, int depth) {
    if (depth > maxNesting) {
        return;
    }
    // Makes the same walk as writeTableLayout, with the same lookups and unwrapping, so that
    // scripts are written for the menus and selections that the cells will show.
    for (const FrameChild& frame : frameChildren(run, division)) {
        auto [assignment, shown] = shownFrame(run, *frame.child, state);
        shown = unwrapped(shown);
        if (isDivision(shown)) {
            if (const FramesetState* nested = nestedState(run, *shown, state, assignment)) {
                writeMenuScripts(run, file, *shown, *nested, depth + 1);
            }
        } else if ((shown->kind == objectKind::vMenu || shown->kind == objectKind::hMenu) &&
                   (!assignment || assignment->menuMode == OutputMode::ownPage)) {
            writeMenu(run, *shown, file, assignment ? assignment->selectedEntry : -1,
                      assignment ? assignment->selectedSubEntry : -1);
        }
    }
}

// The script of a composite page that sends every other browser to the generic variant.
std::string leaveForGenericVariant(const FramesetState& state) {
    // browserTests reads sAgent and sets bIsIE432, so its text has to stand after the one and
    // before the test of the other. A state with file name f10001.htm leads to ../_twg/f10001.htm.
    return "var sIInd=document.images.length; var sAgent = navigator.userAgent; " + browserTests() +
           "if (bIsIE432==0) { \twindow.location.replace(\"../_twg/" + state.fileName + "\"); } ";
}

} // namespace

// Accepts null, which gives false; workedOutFramePath relies on that for an object without a
// parent.
bool isDivision(const ParsedObj* object) {
    return object && (object->kind == objectKind::rowFrame || object->kind == objectKind::colFrame);
}

// The frames of a division are worked out once per division while the tree stays as it is:
// every composite page asks for the frames of its divisions.
const std::vector<FrameChild>& frameChildren(Tarnmill& run, const ParsedObj& division) {
    // The version is compared before the lookup, or the list could hold children that the tree no
    // longer has. Clearing ends the references returned earlier, so a caller must not keep one
    // across a tree change.
    FrameParameterMemo& memo = run.state().frameParameters;
    if (memo.treeVersion != run.treeVersion()) {
        memo.byDivision.clear();
        memo.treeVersion = run.treeVersion();
    }
    auto [known, added] = memo.byDivision.try_emplace(division.serial);
    DivisionFrames& frames = known->second;
    if (added) {
        // Items without a name are skipped to keep positions equal: with items A, unnamed and B,
        // the first child gets the parameters of A and the second those of B.
        for (Item& item : items(division.value)) {
            if (!item.name.empty()) {
                frames.parameters.push_back(std::move(item.parameters));
            }
        }
        // The frames view the strings in parameters, so these must all be in place first: a
        // push_back that makes the vector grow moves them and would leave earlier views dangling.
        // Children beyond the last named item get empty parameters.
        std::size_t index = 0;
        for (ParsedObj* child = division.children; child; child = child->next, ++index) {
            frames.frames.push_back({child, index < frames.parameters.size()
                                                ? std::string_view(frames.parameters[index])
                                                : ""});
        }
    }
    return frames.frames;
}

void setFrameAttributes(Tarnmill& run, ParsedObj& division) {
    for (const FrameChild& frame : frameChildren(run, division)) {
        if (frame.parameters.empty()) {
            continue;
        }
        std::optional<std::string> attributes = field(frame.parameters, 2);
        std::string size = field(frame.parameters, 1).value_or("");
        // A second field is taken over behind a space. Without one, a size that starts with '*'
        // gives no attributes and any other fixes the frame: "100" gives noresize and
        // scrolling=no.
        std::string text = attributes                        ? " " + *attributes
                           : !size.empty() && size[0] == '*' ? std::string()
                                                             : " noresize scrolling=no";
        frame.child->style.setSlot(styleSlot::frameAttributes, text);
    }
}

namespace {

std::string workedOutFramePath(Tarnmill& run, const ParsedObj& object, int language) {
    std::vector<std::string> names;
    const ParsedObj* level = &object;
    // Notes a name at each level whose parent is a division. For C in division B, itself inside
    // the top division A, it finds C and B, which are reversed to "B.C."; A has no parent, so its
    // own path is empty. An object behind a USER wrapper adds no name, because its parent is the
    // wrapper, and so shares the wrapper's path.
    for (int step = 0; level && step < maxSteps; ++step, level = level->parent) {
        if (isDivision(level->parent)) {
            names.push_back(frameName(run, *level, language));
        }
    }
    std::string path;
    for (auto name = names.rbegin(); name != names.rend(); ++name) {
        path += *name + ".";
    }
    return path;
}

} // namespace

// The link writers ask for the same few paths for every entry of every menu.
const std::string& framePath(Tarnmill& run, const ParsedObj& object, int language) {
    FramePathMemo& memo = run.state().framePaths;
    if (memo.treeVersion != run.treeVersion()) {
        memo.paths.clear();
        memo.treeVersion = run.treeVersion();
    }
    // The serial takes the upper 32 bits and the language the lower ones: serial 5 and language 2
    // give 0x0000000500000002. The unsigned casts keep a negative language from spreading its sign
    // over the serial.
    std::uint64_t key = static_cast<std::uint64_t>(static_cast<std::uint32_t>(object.serial))
                            << 32 |
                        static_cast<std::uint32_t>(language);
    auto [entry, fresh] = memo.paths.try_emplace(key);
    if (fresh) {
        entry->second = workedOutFramePath(run, object, language);
    }
    return entry->second;
}

// Null when the index has no such state; the writers here then leave the division out.
const FramesetState* divisionState(const Tarnmill& run, const ParsedObj& division, int language,
                                   int id) {
    return run.state().stateIndex.find(division, language, id);
}

// Builds the state in which each frame shows its own content, or the target of that content.
// Content of kind none becomes an empty page on the way, so this call can change the tree and
// write files.
void makeBaseState(Tarnmill& run, ParsedObj& division) {
    FramesetState& state = run.newFramesetState();
    // Assignments made below store the serial of a nested division, and nestedState looks for a
    // state with that id, so the id must be the serial.
    state.id = division.serial;
    state.topLevel = division.parent ? 0 : 1;
    if (state.topLevel) {
        const ParsedObj* siteTitle = run.holder(Holder::siteTitle);
        state.title = ValueText(siteTitle ? firstItemName(siteTitle->value) : "no title");
    }
    state.language = run.currentLanguage();
    state.fileName = pageFileName(run, division).name;

    // A copy: the loop changes the tree, which lets the run forget the frames it kept.
    std::vector<FrameChild> frames = frameChildren(run, division);
    // Only child may be used from the copy: parameters views strings in the memo, which can go
    // once the tree has changed.
    for (const FrameChild& frame : frames) {
        ParsedObj& child = *frame.child;
        // Copied too, since framePath returns a reference into a memo with the same lifetime.
        std::string path = framePath(run, child, state.language);
        ParsedObj* content = child.children ? unwrapped(&child) : &child;
        int shownSerial = content->serial;
        // Kind and value change first, then treeChanged is called, so that whatever is worked out
        // afterwards starts from the new page and not from what was kept before.
        if (content->kind == objectKind::none) {
            content->kind = objectKind::emptyPage;
            content->value = serialName(content->serial) + ".htm";
            run.treeChanged();
            writeEmptyFramePage(run, *content, content->value);
            // Behind a wrapper this is the wrapper's serial; writers that unwrap it still reach
            // the empty page.
            shownSerial = child.serial;
        }
        FrameAssignment assignment{path, pageFileName(run, child).name, shownSerial, shownSerial};
        // A division with a target attribute of its own shows the target in its place. If the
        // target cannot be resolved, the assignment made above stays.
        if (isDivision(content) && content->ownAttribute(attributeCode::target)) {
            if (ParsedObj* target = run.resolveAttribute(*content, attributeCode::target)) {
                assignment = {path, pageFileName(run, *target).name, target->serial,
                              target->serial};
            }
        }
        // Frames beyond maxFrames get no assignment, so shownFrame falls back to the child itself
        // for them.
        if (state.assignments.size() < maxFrames) {
            state.assignments.push_back(std::move(assignment));
        }
    }
    // Registered once the assignments are complete; from here on divisionState can find it.
    run.state().stateIndex.add(division, state);
}

void writeEmptyFramePage(Tarnmill& run, const ParsedObj& object, const std::string& fileName) {
    GenFileContext file;
    genFileOpen(run, run.state().outputFolder + fileName, file);
    writePageHead(run, file, object);
    writeHeadEnd(run, file);
    writeBodyStart(run, file, object, false);
    Fragments out{run, file};
    out.put("&nbsp;");
    out.put(" ");
    writePageEnd(run, file);
    tempFileClose(run, file);
}

// The caller opens and closes the file. With top false only the frameset is written, without head
// or body.
void writeFramesetFile(Tarnmill& run, GenFileContext& file, ParsedObj& division,
                       const FramesetState& state, bool top) {
    Fragments out{run, file};
    if (top) {
        std::optional<ValueText> title;
        // An empty path means that no division lies above; otherwise the title stays unset.
        if (framePath(run, division, state.language).empty()) {
            title = state.title;
        }
        writeHead(run, file, title, state.language, false);
        out.put("</head>");
        out.put(" ");
    }
    writeFrames(run, file, division, state, 0);
    if (top) {
        if (division.parent) {
            out.put("<body>");
            out.put(" ");
            out.put("<p><nobr><b>This page requires FRAMES</b></nobr></p>");
            out.put(" ");
        } else {
            writeBodyStart(run, file, division, true);
        }
        out.put("</body></html>");
        out.put(" ");
    }
}

// The output mode changes from step to step because pieces are tagged for certain modes: ownPage
// for the head and the body start, script for the menu scripts, composite for the tables. An entry
// page gets its own script and body in place of menus and tables.
void writeCompositePage(Tarnmill& run, const std::string& path, const FramesetState& rootState) {
    GenFileContext file;
    genFileOpen(run, path, file);
    // Remembers the largest number of values a page has needed, so that later pages reserve the
    // room at once: after pages with 300 and 200 values it holds 300.
    std::size_t& pageValues = run.state().compositeMenus.pageValues;
    file.pieces.values.reserve(pageValues);
    Fragments out{run, file};
    ParsedObj* root = run.root();
    bool entryPage = !run.state().scriptVariantPrefix.empty();
    run.state().anchorOffset = 0;
    {
        OutputModeScope head(run.state().outputMode, OutputMode::ownPage);
        writeHead(run, file, rootState.title, rootState.language, true);
    }
    OutputModeScope composite(run.state().outputMode, OutputMode::composite);
    const std::string& prefix = run.state().scriptVariantPrefix;
    out.put("<link rel=stylesheet type=\"text/css\" href=\"" + (entryPage ? prefix : "./") +
                "gen.css\">",
            When::always);
    out.put(" <script language=\"JavaScript\"> <!--\r\n", When::always);
    out.put(entryPage ? entryPageScript(defaultLanguage(run), run.state().modernEntryPage)
                      : leaveForGenericVariant(rootState),
            When::always);
    if (!entryPage && root) {
        // The script element is still open here, so the mode has to keep the menus' markup out of
        // it.
        OutputModeScope scripts(run.state().outputMode, OutputMode::script);
        writeMenuScripts(run, file, *root, rootState, 0);
    }
    out.put("//-->", When::always);
    out.put("</script>", When::always);
    out.put(" ", When::always);
    out.put("</head>", When::always);
    out.put(" ", When::always);
    if (entryPage) {
        out.put(entryPageBody(defaultLanguage(run), run.state().modernEntryPage), When::always);
    } else if (root) {
        {
            // This mode has to end before the table layout, whose pieces are compositeOnly and
            // would be dropped under ownPage.
            OutputModeScope body(run.state().outputMode, OutputMode::ownPage);
            writeBodyStart(run, file, *root, false);
        }
        run.state().imageCounter = 0;
        writeTableLayout(run, file, *root, rootState, 0);
    }
    out.put("</body></html>", When::always);
    out.put(" ", When::always);
    pageValues = std::max(pageValues, file.pieces.values.size());
    tempFileClose(run, file);
}

// Script text that expects sAgent to be set and leaves its verdict in bIsIE432. An agent with
// "MSIE 6.0; Windows NT 5.1" passes, since it holds "IE 6" and "Windows NT"; one with "MSIE 7.0"
// fails, and so does one that also names Opera.
std::string browserTests() {
    return "var bIs95NT = sAgent.indexOf(\"Windows 95\") > -1 || sAgent.indexOf(\"Windows NT\")  > "
           "-1 || sAgent.indexOf(\"Win32\")  > -1 || sAgent.indexOf(\"Windows 98\")  > -1 || "
           "sAgent.indexOf(\"Windows 2000\")  > -1; "
           "var bIsIE4 = sAgent.indexOf(\"IE 4\")  > -1 || sAgent.indexOf(\"IE 5\")  > -1 || "
           "sAgent.indexOf(\"IE 6\")  > -1; "
           "var bNOpera = sAgent.indexOf(\"Opera\")  < 0; "
           "var bIsIE432 = bIs95NT && bIsIE4 && bNOpera; ";
}

} // namespace twk::engine
