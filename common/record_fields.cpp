/*
 * Writes numbers, texts and file stamps as fields and parses them back from the front of rest_.
 * Fields carry no name or type, so they must be read in the order they were written. A malformed
 * field clears good_ for the rest of the reading, so a caller may read several fields and check
 * once.
 */
#include "common/record_fields.h"

#include <charconv>

namespace twk {

void FieldWriter::number(std::uint64_t value) {
    digits(value);
    text_ += '\n';
}

void FieldWriter::text(std::string_view value) {
    digits(value.size());
    text_ += ':';
    text_.append(value);
    text_ += '\n';
}

void FieldWriter::stamp(const FileStamp& file) {
    for (std::uint64_t value : {file.device, file.inode, file.size, file.modified, file.changed}) {
        number(value);
    }
}

void FieldWriter::digits(std::uint64_t value) {
    // The largest 64-bit value has 20 digits, so the conversion fits.
    char buffer[24];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    text_.append(buffer, end);
}

std::uint64_t FieldReader::number() {
    std::uint64_t value = 0;
    std::size_t end = digits(value);
    good_ = good_ && end < rest_.size() && rest_[end] == '\n';
    return advance(end + 1) ? value : 0;
}

std::uint64_t FieldReader::count() {
    std::uint64_t value = number();
    // With 10 bytes left, a count of 6 fails, which keeps a damaged count from driving a huge loop
    // or allocation.
    good_ = good_ && value <= rest_.size() / 2;
    return good_ ? value : 0;
}

std::string_view FieldReader::textView() {
    std::uint64_t length = 0;
    std::size_t end = digits(length);
    // The order matters: end is checked first so the subtraction cannot wrap, and the strict
    // comparison leaves room for the line break. For "3:abc" and its break, end is 1, 3 < 4 holds
    // and byte 5 is the break.
    good_ = good_ && end < rest_.size() && rest_[end] == ':' && length < rest_.size() - end - 1 &&
            rest_[end + 1 + length] == '\n';
    if (!good_) {
        return {};
    }
    std::string_view value = rest_.substr(end + 1, length);
    advance(end + 2 + length);
    return value;
}

FileStamp FieldReader::stamp() {
    FileStamp file;
    for (std::uint64_t* value :
         {&file.device, &file.inode, &file.size, &file.modified, &file.changed}) {
        *value = number();
    }
    return file;
}

std::size_t FieldReader::digits(std::uint64_t& value) {
    if (!good_) {
        return 0;
    }
    auto [end, error] = std::from_chars(rest_.data(), rest_.data() + rest_.size(), value);
    good_ = error == std::errc() && end != rest_.data();
    return static_cast<std::size_t>(end - rest_.data());
}

bool FieldReader::advance(std::size_t count) {
    if (good_) {
        rest_.remove_prefix(count);
    }
    return good_;
}

} // namespace twk
