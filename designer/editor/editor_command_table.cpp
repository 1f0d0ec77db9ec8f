#include "designer/editor/editor_command_table.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace twk {
namespace {

constexpr std::array<EditorCommand, 19> commands = {{
    {idUndo, "Undo", "Undo", "", "Ctrl+Z; Ctrl+Shift+Z"},
    {idCut, "&Cut\tCtrl+X", "Cut", "Cut to clipboard.\nCut", "Ctrl+X; Shift+Del"},
    {idCopy, "C&opy\tCtrl+C", "Copy", "Copy to clipboard.\nCopy", "Ctrl+C; Ctrl+Ins"},
    {idPaste, "&Paste\tCtrl+V", "Paste", "Paste from clipboard.\nPaste", "Ctrl+V; Shift+Ins"},
    {idPasteSpecial, "Paste Special", "Paste Special",
     "Paste unformated text from Clipboard\nPaste Plain Text", ""},
    {idHeadline1, "Headline &1", "Format H1", "Set format to Headline 1.\nHeadline 1", ""},
    {idHeadline2, "Headline &2", "Format H2", "Set format to Headline 2.\nHeadline 2", ""},
    {idParagraph, "&Paragraph", "Format P", "Set format to Paragraph.\nParagraph", ""},
    {idInline, "&Inline", "Format Inline", "Set format to Inline (html code).\nInline (html code)",
     ""},
    {idBold, "Bold           Ctrl+B", "Bold", "Makes the selection bold (toggle).\nBold",
     "Ctrl+B; Ctrl+Shift+B"},
    {idItalic, "Italic          Ctrl+I", "Italic", "Makes the selection italic (toggle)\nItalic",
     "Ctrl+I; Ctrl+Shift+I"},
    {idUnderline, "Underline   Ctrl+U", "Underline",
     "Formats the selection with a continuous underline (toggle)\nUnderline",
     "Ctrl+U; Ctrl+Shift+U"},
    {idLink, "Link", "Insert/Edit Link", "Insert or Edit Link\nLink", ""},
    {idImage, "Image", "Insert/Edit Image", "Insert or edit an Image\nImage", ""},
    {idSavePage, "", "", "", ""},
    {idSaveDocument, "", "", "", "Ctrl+S"},
    {idHelp, "&Help", "", "Display Help", "F1; Help"},
    {idViewToolbar, "&Toolbar", "", "Shows or Hides the Toolbar.\nShows or Hides the Toolbar", ""},
    {idViewStatusBar, "&Status Bar", "",
     "Shows or Hides the Status Bar.\nShows or Hides the Status Bar", ""},
}};

constexpr std::array<int, 6> editMenu = {idUndo, 0, idCut, idCopy, idPaste, idPasteSpecial};
constexpr std::array<int, 11> formatMenu = {idHeadline1, idHeadline2, idParagraph, idInline,
                                            0,           idBold,      idItalic,    idUnderline,
                                            0,           idLink,      idImage};
constexpr std::array<int, 2> viewMenu = {idViewToolbar, idViewStatusBar};
constexpr std::array<int, 1> helpMenu = {idHelp};

const std::array<EditorMenu, 4> menus = {{
    {"&Edit", editMenu},
    {"Format", formatMenu},
    {"&View", viewMenu},
    {"&?", helpMenu},
}};

constexpr std::array<int, 16> toolbar = {
    idCut,    idCopy, idPaste, 0,        idHeadline1, idHeadline2, idParagraph, 0,
    idInline, 0,      idBold,  idItalic, idUnderline, 0,           idLink,      idImage};

constexpr std::array<int, 18> contextItems = {
    idUndo,      0,        idCut, idCopy, idPaste,  idPasteSpecial, 0, idHeadline1, idHeadline2,
    idParagraph, idInline, 0,     idBold, idItalic, idUnderline,    0, idLink,      idImage};

} // namespace

std::span<const EditorCommand> editorCommands() {
    return commands;
}

const EditorCommand& editorCommand(int id) {
    const auto it =
        std::find_if(commands.begin(), commands.end(), [id](const auto& c) { return c.id == id; });
    if (it == commands.end()) {
        throw std::out_of_range("unknown editor command");
    }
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

std::string_view statusText(const EditorCommand& command) {
    return command.prompt.substr(0, command.prompt.find('\n'));
}

std::string_view toolTipText(const EditorCommand& command) {
    const std::size_t lf = command.prompt.find('\n');
    return lf == std::string_view::npos ? std::string_view() : command.prompt.substr(lf + 1);
}

} // namespace twk
