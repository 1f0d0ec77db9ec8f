#pragma once

// The settings container: ordered sections of named text values, kept in scrambled files of
// "section.name=value" CR LF lines. One class serves the settings store ("kvb.cfg"), the editor
// settings store ("twed.cfg") and stand-alone containers for files of the same format
// (framework descriptions, galleries, projects, templates).

#include "common/status.h"
#include "designer/settings/password_protection.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace twk {

struct CfgEntry {
    std::string name;
    std::string value;
};

// One section: a name and its entries, newest first.
class CfgSection {
  public:
    explicit CfgSection(std::string name) : name_(std::move(name)) {}
    CfgSection(const CfgSection&) = delete;
    CfgSection& operator=(const CfgSection&) = delete;
    CfgSection(CfgSection&&) = default;
    CfgSection& operator=(CfgSection&&) = default;

    const std::string& name() const { return name_; }
    const std::list<CfgEntry>& entries() const { return entries_; }
    bool empty() const { return entries_.empty(); }

  private:
    friend class CCfgContainter;
    CfgEntry* find(std::string_view name);
    // Puts a new entry at the front; the name must not exist yet.
    CfgEntry& prepend(std::string_view name, std::string value);
    bool remove(std::string_view name);

    std::string name_;
    std::list<CfgEntry> entries_;
    // Looked up by any string_view: thousands of entries (one per item and page) are read
    // and looked up on every generation.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const {
            return std::hash<std::string_view>{}(name);
        }
    };
    std::unordered_map<std::string, std::list<CfgEntry>::iterator, NameHash, std::equal_to<>>
        index_;
};

// Limits of the file format.
struct CfgLimits {
    // Bytes read from a file: the settings store and stand-alone containers.
    static constexpr std::size_t maxFileBytes = 100000;
    // Bytes read from the editor settings store's file.
    static constexpr std::size_t maxEditorFileBytes = 48000;
    // Longest section or entry name and value kept when a file is read.
    static constexpr std::size_t maxNameBytes = 499;
    static constexpr std::size_t maxValueBytes = 4095;
};

// A colour as 0xRRGGBB (the same form as the Prompter's colour chooser uses).
using CfgColour = std::uint32_t;
using CustomColourTable = std::array<CfgColour, 16>;

class CCfgContainter {
  public:
    enum class Kind {
        settingsStore, // "kvb.cfg"; custom colour table; ftpc.pwd kept protected
        editorStore,   // "twed.cfg"; reads at most 48000 bytes
        standAlone,    // any file its owner names
    };

    static constexpr std::string_view settingsFileName = "kvb.cfg";
    static constexpr std::string_view editorFileName = "twed.cfg";

    // A stand-alone container for the file at path (Load's folder is put before it).
    explicit CCfgContainter(std::string path);
    // The settings store; the FTP password is protected with the key in keyFolder.
    static CCfgContainter settingsStore(std::string keyFolder = defaultKeyFolder());
    static CCfgContainter editorStore();

    CCfgContainter(const CCfgContainter&) = delete;
    CCfgContainter& operator=(const CCfgContainter&) = delete;
    CCfgContainter(CCfgContainter&&) = default;
    CCfgContainter& operator=(CCfgContainter&&) = default;

    // The value, or null when the section or the entry does not exist. The pointer stays valid
    // until the entry is set again or removed, or the container is destroyed.
    const std::string* Get(std::string_view section, std::string_view name) const;
    // The value; a missing entry is created with the default first.
    const std::string& GetOrCreate(std::string_view section, std::string_view name,
                                   std::string_view defaultValue);
    // Stores the value, creating section and entry when needed; CR and LF are removed.
    void Set(std::string_view section, std::string_view name, std::string_view value);
    // The same with the fallback stored when value is none.
    void Set(std::string_view section, std::string_view name, std::optional<std::string_view> value,
             std::string_view fallback);
    // Deletes the entry; true when it existed. An emptied section stays.
    bool Remove(std::string_view section, std::string_view name);
    // Creates the entry when it does not exist; an existing entry keeps its value.
    void Add(std::string_view section, std::string_view name, std::string_view value);
    // The value with title escaping, or none.
    std::optional<std::string> GetTitle(std::string_view section, std::string_view name) const;

    // Reads folder + the container's file (folder may be empty). Entries already held keep
    // their values. Fails only when the file cannot be opened or read.
    Status Load(std::string_view folder = {});
    // Writes the file that the last Load named (or the container's own file). The settings
    // store first writes its custom colour table and protects a clear FTP password.
    Status Save();

    Kind kind() const { return kind_; }
    // The file that Save writes.
    const std::string& path() const { return path_; }
    void setPath(std::string path) { path_ = std::move(path); }

    // Sections in list order (newest first).
    const std::list<CfgSection>& sections() const { return sections_; }
    const CfgSection* section(std::string_view name) const;

    // The custom colour table of the settings store (mirrored in colors.c00 to c15).
    CustomColourTable& customColours() { return customColours_; }
    const CustomColourTable& customColours() const { return customColours_; }

    // The protector of the settings store's FTP password; null for other containers.
    const PasswordProtector* passwordProtector() const {
        return protector_ ? &*protector_ : nullptr;
    }

    // The whole file text as Save writes it (before scrambling).
    std::string fileText() const;
    // Adds the entries of a decoded file text with the rule of Add.
    void addFileText(std::string_view text);

  private:
    CCfgContainter(Kind kind, std::string path);
    CfgSection* findSection(std::string_view name);
    CfgSection& sectionForWriting(std::string_view name);
    void readCustomColours();
    void writeCustomColours();
    Status protectFtpPassword();
    std::string fileTextWithout(const std::string* leftOutValue) const;

    Kind kind_;
    std::string fileName_;
    std::string path_;
    std::list<CfgSection> sections_;
    std::map<std::string, std::list<CfgSection>::iterator, std::less<>> sectionIndex_;
    CustomColourTable customColours_{};
    std::optional<PasswordProtector> protector_;
};

} // namespace twk
