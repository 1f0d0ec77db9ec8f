#pragma once

// The page editor's commands: their ids, texts, accelerators and where they appear. The frame
// builds its menus, toolbar, context menu and accelerators from these tables.

#include <span>
#include <string_view>

namespace twk {

enum EditorCommandId : int {
    idUndo = 57643,
    idCut = 57635,
    idCopy = 57634,
    idPaste = 57637,
    idPasteSpecial = 32779,
    idHeadline1 = 32774,
    idHeadline2 = 32772,
    idParagraph = 32773,
    idInline = 32776,
    idBold = 61204,
    idItalic = 61205,
    idUnderline = 61206,
    idLink = 32777,
    idImage = 32778,
    idSavePage = 32775,
    idSaveDocument = 57603,
    idHelp = 57670,
    idViewToolbar = 59392,
    idViewStatusBar = 59393,
};

struct EditorCommand {
    int id;
    // The menu bar's text ("" for commands without a menu entry).
    std::string_view menuText;
    // The context menu's text ("" when the command is not in it).
    std::string_view contextText;
    // Status bar text and tooltip, separated by a line break ("" for none).
    std::string_view prompt;
    // Accelerators in QKeySequence's portable form, separated by "; ".
    std::string_view accelerators;
};

std::span<const EditorCommand> editorCommands();
const EditorCommand& editorCommand(int id);

// One menu of the menu bar: its title and its command ids, 0 standing for a separator.
struct EditorMenu {
    std::string_view title;
    std::span<const int> items;
};

std::span<const EditorMenu> editorMenus();
// The toolbar's and the context menu's command ids in order, 0 for a separator.
std::span<const int> editorToolbar();
std::span<const int> editorContextMenu();

} // namespace twk
