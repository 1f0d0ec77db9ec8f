#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace twk {

// The editor settings store as the page editor reads it: section.name=value lines in the
// scrambled settings format, handed over by the wizard in "twed.cfg".
class EditorSettings {
  public:
    static constexpr const char* fileName = "twed.cfg";
    // Bytes of the file that are read; the rest is ignored.
    static constexpr std::size_t maxFileBytes = 48000;

    // Reads a settings file; a file that cannot be read gives no entries.
    static EditorSettings load(const std::string& path);
    // Reads the decoded text of a settings file; the first line of a section and name wins.
    static EditorSettings parse(std::string_view text);

    std::optional<std::string> get(std::string_view section, std::string_view name) const;

  private:
    std::map<std::pair<std::string, std::string>, std::string, std::less<>> entries_;
};

} // namespace twk
