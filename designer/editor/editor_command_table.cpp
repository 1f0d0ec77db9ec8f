/*
 * Keeps constant tables for the page editor and hands them out as read-only views. One table
 * describes each command once; the menu, toolbar and context menu tables name commands by id
 * alone, with 0 between groups. A caller can walk such a list and pass each nonzero id to
 * editorCommand for its texts and accelerators. An id placed in a list therefore needs an entry in
 * the command table, or its lookup throws.
 */
#include "designer/editor/editor_command_table.h"

#include "common/translatable.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace twk {
namespace {

// Some menu texts spell out their shortcut, so a changed key must be edited there and in the
// accelerators: Cut shows Ctrl+X after a tab, while Bold fills the gap with spaces. The prompt
// "Cut to clipboard.\nCut" holds the status text and then the tooltip; Help's has no line break,
// so code that splits prompts must accept a single part. The array size must equal the number of
// entries: a larger one would add an entry with id 0, which editorCommand(0) would then find.
constexpr std::array<EditorCommand, 19> commands = {{
    {idUndo, TWK_TRANSLATABLE("twk::CMainFrame", "Undo"),
     TWK_TRANSLATABLE("twk::CMainFrame", "Undo"), "", "Ctrl+Z; Ctrl+Shift+Z"},
    {idCut, TWK_TRANSLATABLE("twk::CMainFrame", "&Cut\tCtrl+X"),
     TWK_TRANSLATABLE("twk::CMainFrame", "Cut"),
     TWK_TRANSLATABLE("twk::CMainFrame", "Cut to clipboard.\nCut"), "Ctrl+X; Shift+Del"},
    {idCopy, TWK_TRANSLATABLE("twk::CMainFrame", "C&opy\tCtrl+C"),
     TWK_TRANSLATABLE("twk::CMainFrame", "Copy"),
     TWK_TRANSLATABLE("twk::CMainFrame", "Copy to clipboard.\nCopy"), "Ctrl+C; Ctrl+Ins"},
    {idPaste, TWK_TRANSLATABLE("twk::CMainFrame", "&Paste\tCtrl+V"),
     TWK_TRANSLATABLE("twk::CMainFrame", "Paste"),
     TWK_TRANSLATABLE("twk::CMainFrame", "Paste from clipboard.\nPaste"), "Ctrl+V; Shift+Ins"},
    {idPasteSpecial, TWK_TRANSLATABLE("twk::CMainFrame", "Paste Special"),
     TWK_TRANSLATABLE("twk::CMainFrame", "Paste Special"),
     TWK_TRANSLATABLE("twk::CMainFrame", "Paste unformated text from Clipboard\nPaste Plain Text"),
     ""},
    {idHeadline1, TWK_TRANSLATABLE("twk::CMainFrame", "Headline &1"),
     TWK_TRANSLATABLE("twk::CMainFrame", "Format H1"),
     TWK_TRANSLATABLE("twk::CMainFrame", "Set format to Headline 1.\nHeadline 1"), ""},
    {idHeadline2, TWK_TRANSLATABLE("twk::CMainFrame", "Headline &2"),
     TWK_TRANSLATABLE("twk::CMainFrame", "Format H2"),
     TWK_TRANSLATABLE("twk::CMainFrame", "Set format to Headline 2.\nHeadline 2"), ""},
    {idParagraph, TWK_TRANSLATABLE("twk::CMainFrame", "&Paragraph"),
     TWK_TRANSLATABLE("twk::CMainFrame", "Format P"),
     TWK_TRANSLATABLE("twk::CMainFrame", "Set format to Paragraph.\nParagraph"), ""},
    {idInline, TWK_TRANSLATABLE("twk::CMainFrame", "&Inline"),
     TWK_TRANSLATABLE("twk::CMainFrame", "Format Inline"),
     TWK_TRANSLATABLE("twk::CMainFrame", "Set format to Inline (html code).\nInline (html code)"),
     ""},
    {idBold, TWK_TRANSLATABLE("twk::CMainFrame", "Bold           Ctrl+B"),
     TWK_TRANSLATABLE("twk::CMainFrame", "Bold"),
     TWK_TRANSLATABLE("twk::CMainFrame", "Makes the selection bold (toggle).\nBold"),
     "Ctrl+B; Ctrl+Shift+B"},
    {idItalic, TWK_TRANSLATABLE("twk::CMainFrame", "Italic          Ctrl+I"),
     TWK_TRANSLATABLE("twk::CMainFrame", "Italic"),
     TWK_TRANSLATABLE("twk::CMainFrame", "Makes the selection italic (toggle)\nItalic"),
     "Ctrl+I; Ctrl+Shift+I"},
    {idUnderline, TWK_TRANSLATABLE("twk::CMainFrame", "Underline   Ctrl+U"),
     TWK_TRANSLATABLE("twk::CMainFrame", "Underline"),
     TWK_TRANSLATABLE("twk::CMainFrame",
                      "Formats the selection with a continuous underline (toggle)\nUnderline"),
     "Ctrl+U; Ctrl+Shift+U"},
    {idLink, TWK_TRANSLATABLE("twk::CMainFrame", "Link"),
     TWK_TRANSLATABLE("twk::CMainFrame", "Insert/Edit Link"),
     TWK_TRANSLATABLE("twk::CMainFrame", "Insert or Edit Link\nLink"), ""},
    {idImage, TWK_TRANSLATABLE("twk::CMainFrame", "Image"),
     TWK_TRANSLATABLE("twk::CMainFrame", "Insert/Edit Image"),
     TWK_TRANSLATABLE("twk::CMainFrame", "Insert or edit an Image\nImage"), ""},
    {idSavePage, "", "", "", ""},
    {idSaveDocument, "", "", "", "Ctrl+S"},
    {idHelp, TWK_TRANSLATABLE("twk::CMainFrame", "&Help"), "",
     TWK_TRANSLATABLE("twk::CMainFrame", "Display Help"), "F1; Help"},
    {idViewToolbar, TWK_TRANSLATABLE("twk::CMainFrame", "&Toolbar"), "",
     TWK_TRANSLATABLE("twk::CMainFrame", "Shows or Hides the Toolbar.\nShows or Hides the Toolbar"),
     ""},
    {idViewStatusBar, TWK_TRANSLATABLE("twk::CMainFrame", "&Status Bar"), "",
     TWK_TRANSLATABLE("twk::CMainFrame",
                      "Shows or Hides the Status Bar.\nShows or Hides the Status Bar"),
     ""},
}};

constexpr std::array<int, 6> editMenu = {idUndo, 0, idCut, idCopy, idPaste, idPasteSpecial};
// The separators divide block formats, character styles and the link and image commands.
constexpr std::array<int, 11> formatMenu = {idHeadline1, idHeadline2, idParagraph, idInline,
                                            0,           idBold,      idItalic,    idUnderline,
                                            0,           idLink,      idImage};
constexpr std::array<int, 2> viewMenu = {idViewToolbar, idViewStatusBar};
constexpr std::array<int, 1> helpMenu = {idHelp};

// Each menu holds a span onto one of the arrays above, not a copy, so those arrays must live as
// long as this one.
const std::array<EditorMenu, 4> menus = {{
    {TWK_TRANSLATABLE("twk::CMainFrame", "&Edit"), editMenu},
    {TWK_TRANSLATABLE("twk::CMainFrame", "Format"), formatMenu},
    {TWK_TRANSLATABLE("twk::CMainFrame", "&View"), viewMenu},
    {TWK_TRANSLATABLE("twk::CMainFrame", "&?"), helpMenu},
}};

// Twelve commands and four separators. Each command here also has an entry in iconSources; an id
// added without one gets an empty icon from editorIcon.
constexpr std::array<int, 16> toolbar = {
    idCut,    idCopy, idPaste, 0,        idHeadline1, idHeadline2, idParagraph, 0,
    idInline, 0,      idBold,  idItalic, idUnderline, 0,           idLink,      idImage};

// Each command listed has a context text; one without it, such as idHelp, would appear here as a
// blank item.
constexpr std::array<int, 18> contextItems = {
    idUndo,      0,        idCut, idCopy, idPaste,  idPasteSpecial, 0, idHeadline1, idHeadline2,
    idParagraph, idInline, 0,     idBold, idItalic, idUnderline,    0, idLink,      idImage};

} // namespace

std::span<const EditorCommand> editorCommands() {
    return commands;
}

const EditorCommand& editorCommand(int id) {
    // The ids are neither consecutive nor sorted, so they can't serve as an index and the table is
    // searched from the front.
    const auto it =
        std::find_if(commands.begin(), commands.end(), [id](const auto& c) { return c.id == id; });
    if (it == commands.end()) {
        // This also happens for 0, so a caller walking a menu or toolbar list must skip the
        // separators before looking ids up.
        throw std::out_of_range("unknown editor command");
    }
    // The reference points into the constant table and stays valid while the program runs.
    return *it;
}

std::span<const EditorMenu> editorMenus() {
    return menus;
}

std::span<const int> editorToolbar() {
    return toolbar;
}

std::span<const int> editorContextMenu() {
    return contextItems;
}

} // namespace twk
