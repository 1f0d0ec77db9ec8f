#pragma once

#include "designer/editor/format_lists.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace twk {

// The tags and the shown name of one block kind.
struct BlockKindInfo {
    std::string_view name;
    std::string_view openTag;
    std::string_view closeTag;
    std::string_view displayName;
};
const BlockKindInfo& blockKindInfo(BlockFormat format);

// The empty page: one paragraph holding one line break.
inline constexpr std::string_view emptyPageText = "<_p_>\r\n</_p_>\r\n";

// A page of one block of the format with no text, written as the empty page is: its content is
// one line break (emptyPageOf(BlockFormat::paragraph) is emptyPageText).
std::string emptyPageOf(BlockFormat format);
// The format of the page's one block when input is such an empty page, else nothing.
std::optional<BlockFormat> emptyPageFormat(std::string_view input);

// The placeholder that stands for an image in the shown text.
std::string imagePlaceholder(std::string_view name);

// Page mode (a page file) ends each block's text with a line break; fragment mode (clipboard,
// undo) takes the content as it stands.
enum class ReadMode { page, fragment };
// File mode drops the paragraph mark that ends each block; fragment mode keeps every mark.
enum class WriteMode { file, fragment };

// One block as read: its format and its shown text, lines separated by LF.
struct ParsedBlock {
    BlockFormat format = BlockFormat::paragraph;
    std::string text;
};

// A page text as read: the blocks in order and the runs, with positions over the
// concatenation of the block texts. error: the reading stopped at a malformed block.
struct ParsedPage {
    std::vector<ParsedBlock> blocks;
    RunLists runs;
    bool error = false;
};

ParsedPage readPageText(std::string_view input, ReadMode mode);

// Writes [from, to) of a page as page text. text is the shown text of [from, min(to, N)),
// paragraph marks as CR, without the end-of-text mark.
std::string writePageText(const FormatLists& lists, std::string_view text, std::int32_t from,
                          std::int32_t to, WriteMode mode);

} // namespace twk
