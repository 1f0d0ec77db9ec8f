/*
 * Turns planned changes into lines of text, one per change in the given order, and closes with a
 * line of totals gathered in the same pass. An empty list still gives the totals line.
 */
#include "designer/publish/planned_changes.h"

#include "designer/publish/sync_rules.h"

namespace twk {
namespace {

struct ActionText {
    PlannedChange::Action action;
    const char* text;
};
// A new action needs a row here, or its line starts with an empty text, and a case in the switch
// of describeChanges, or the totals leave it out.
constexpr ActionText actionTexts[] = {
    {PlannedChange::Action::sendNew, "send (new)"},
    {PlannedChange::Action::sendNewer, "send (newer)"},
    {PlannedChange::Action::skip, "skip"},
    {PlannedChange::Action::remove, "delete"},
};

const char* textOf(PlannedChange::Action action) {
    for (const ActionText& known : actionTexts) {
        if (known.action == action) {
            return known.text;
        }
    }
    return "";
}

// Only a count of exactly one takes the singular: 1 gives "1 file, ", while 0 and 2 give "0 files,
// " and "2 files, ".
std::string countOf(int files, std::int64_t bytes) {
    return std::to_string(files) + (files == 1 ? " file, " : " files, ") + groupedNumber(bytes) +
           " bytes";
}

} // namespace

std::vector<std::string> describeChanges(const std::vector<PlannedChange>& changes) {
    std::vector<std::string> lines;
    int sendFiles = 0, skipFiles = 0, deleteFiles = 0;
    // Sums are 64 bits wide, as many large files together pass the 32-bit range.
    std::int64_t sendBytes = 0, skipBytes = 0, deleteBytes = 0;
    for (const PlannedChange& change : changes) {
        lines.push_back(std::string(textOf(change.action)) + " " + change.path + " " +
                        groupedNumber(change.size));
        switch (change.action) {
        // Both kinds of sending share one total: a new file of 100 bytes and a newer one of 50
        // count as 2 files and 150 bytes.
        case PlannedChange::Action::sendNew:
        case PlannedChange::Action::sendNewer:
            ++sendFiles;
            sendBytes += change.size;
            break;
        case PlannedChange::Action::skip:
            ++skipFiles;
            skipBytes += change.size;
            break;
        case PlannedChange::Action::remove:
            ++deleteFiles;
            deleteBytes += change.size;
            break;
        }
    }
    lines.push_back("Total: send " + countOf(sendFiles, sendBytes) + "; skip " +
                    countOf(skipFiles, skipBytes) + "; delete " +
                    countOf(deleteFiles, deleteBytes));
    return lines;
}

} // namespace twk
