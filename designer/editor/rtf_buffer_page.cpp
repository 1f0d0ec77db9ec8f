// Opening and saving the page file.

#include "designer/editor/rtf_buffer.h"

#include "common/atomic_file.h"

namespace twk {
namespace {

std::string fileNamePart(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A file too short for the empty page holds no page unless the reader finds a block in it;
// such a file is replaced by the empty page.
bool needsEmptyPage(const Result<std::string>& content) {
    if (!content) {
        return true;
    }
    return content.value().size() < emptyPageText.size() &&
           readPageText(content.value(), ReadMode::page).blocks.empty();
}

} // namespace

void CRTFBuffer::resetToEmptyPage() {
    control_.setSelection(0, endOfText());
    control_.replaceSelection("");
    lists_ = FormatLists({Block{0, 1, BlockFormat::paragraph}}, {});
}

void CRTFBuffer::openPage(const std::string& path) {
    beginBatch();
    pasteEnabled_ = true;
    lists_.clear();
    loadDisplayFormats();
    path_ = path;
    const std::string* name = settings_.Get("file", "name");
    title_ = name ? *name + " (" + fileNamePart(path) + ")" : path;

    Result<std::string> content = readPlainFile(path);
    if (needsEmptyPage(content)) {
        // A page that cannot be created shows as an empty page and reports below.
        (void)writeFileAtomically(path, emptyPageText);
        content = readPlainFile(path);
    }
    resetToEmptyPage();
    if (!content) {
        control_.setSelection(0, 0);
        endBatch();
        showMessage(EditorMessage::openError);
        return;
    }

    InsertResult inserted;
    if (const std::optional<BlockFormat> empty = emptyPageFormat(content.value())) {
        // The empty page shows as one empty paragraph: its line break is no line of text.
        lists_ = FormatLists({Block{0, 1, *empty}}, {});
    } else {
        lists_.clear();
        inserted = insertPageText(content.value(), 0, false, ReadMode::page);
        if (lists_.blocks().empty()) {
            lists_ = FormatLists({Block{0, 1, BlockFormat::paragraph}}, {});
        } else {
            lists_.extendBlock(lists_.blocks().size() - 1, lists_.blocks().back().end + 1);
        }
    }
    applyFormats(0, endOfText() + 1);
    normalizeBlocks();
    control_.setSelection(0, 0);
    endBatch();
    if (inserted.readingError) {
        showMessage(EditorMessage::readError);
    }
}

void CRTFBuffer::closePage() {
    beginBatch();
    resetToEmptyPage();
    applyFormats(0, endOfText() + 1);
    control_.setSelection(0, 0);
    path_.clear();
    title_.clear();
    modified_ = false;
    undo_ = UndoRecord{};
    endBatch();
}

Status CRTFBuffer::savePage() {
    if (path_.empty()) {
        return Status::failure("no page is open");
    }
    beginBatch();
    const Selection saved = control_.selection();
    // A page without text is written as the empty page, so it reads back as one.
    const std::string text = endOfText() == 0 ? emptyPageOf(formatAt(0))
                                              : writeRange(0, endOfText() + 1, WriteMode::file);
    control_.setSelection(saved.start, saved.end);
    endBatch();
    Status written = writeFileAtomically(path_, text);
    if (!written) {
        MessageRequest request = editorMessage(EditorMessage::writeError);
        request.text += "\n" + path_;
        showMessage(request);
        return written;
    }
    modified_ = false;
    return written;
}

Status CRTFBuffer::savePageIfModified() {
    return modified_ ? savePage() : Status::success();
}

} // namespace twk
