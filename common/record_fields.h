#pragma once

// The fields of the records that let runs skip work (the generator's run record, the
// designer's description record), each ended by a line break: numbers in decimal, texts as
// their length, ":" and their bytes (so that any byte may stand in a name).

#include "common/file_stamp.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace twk {

class FieldWriter {
  public:
    void number(std::uint64_t value);
    void text(std::string_view value);
    void stamp(const FileStamp& file);
    // Room for this many bytes more, for a writer that knows about how much it will write.
    void reserve(std::size_t bytes) { text_.reserve(text_.size() + bytes); }
    std::string take() { return std::move(text_); }
    const std::string& result() const { return text_; }

  private:
    void digits(std::uint64_t value);

    std::string text_;
};

// Reads the fields back; after the first malformed field every further one reads as failed.
class FieldReader {
  public:
    explicit FieldReader(std::string_view record) : rest_(record) {}

    bool good() const { return good_; }
    void fail() { good_ = false; }
    bool atEnd() const { return good_ && rest_.empty(); }
    std::string_view rest() const { return rest_; }

    std::uint64_t number();
    // A number of entries that follow: each takes at least two bytes.
    std::uint64_t count();
    std::string text() { return std::string(textView()); }
    // The text as a part of the record's bytes.
    std::string_view textView();
    FileStamp stamp();

  private:
    std::size_t digits(std::uint64_t& value);
    bool advance(std::size_t count);

    std::string_view rest_;
    bool good_ = true;
};

} // namespace twk
