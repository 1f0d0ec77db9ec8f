// twk config get|set KEY [VALUE]: reads or changes one setting of the site in the current
// folder ("kvb.cfg", scrambled, so not to be edited by hand). KEY is SECTION.NAME as the file
// has it ("ftpc.server"). The FTP password (ftpc.pwd) is never taken from an argument and never
// printed: set reads it from TWK_FTP_PASSWORD or on the terminal without echo and stores only
// its protected form; get says whether one is stored.

#include "designer/publish/connection_kind.h"
#include "designer/settings/cfg_container.h"
#include "designer/settings/password_protection.h"
#include "designer/shell/terminal_secret.h"
#include "tools/twk/subcommands.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>

namespace twk::cli {
namespace {

constexpr const char* usage = "usage: twk config get|set KEY [VALUE]";

bool isFlag(std::string_view value) {
    return value == "0" || value == "1";
}
bool isConnectionKind(std::string_view value) {
    return !value.empty() && connectionKindFromKey(value).has_value();
}
bool isConnectionCount(std::string_view value) {
    int count = 0;
    auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), count);
    return error == std::errc() && end == value.data() + value.size() && count >= 1 &&
           count <= maxConnections;
}

// The settings people change from the command line, with what each accepts; these can be set
// also where an older site's file does not hold them yet. Other keys can be changed only when
// the file holds them, so a mistyped key is not stored where nothing reads it.
struct KnownKey {
    std::string_view key;
    bool (*accepts)(std::string_view value); // null: any text
    std::string_view accepted;
};
constexpr KnownKey knownKeys[] = {
    {"ftpc.server", nullptr, ""},
    {"ftpc.user", nullptr, ""},
    {"ftpc.root", nullptr, ""},
    {"ftpc.protocol", isConnectionKind, "ftp, ftps or sftp"},
    {"ftpc.passiveMode", isFlag, "0 or 1"},
    {"ftpc.onlynewer", isFlag, "0 or 1"},
    {"ftpc.connections", isConnectionCount, "a number from 1 to 8"},
    {"generator.saveeditor", isFlag, "0 or 1"},
    {"generator.genbrowser", isFlag, "0 or 1"},
    {"generator.genupload", isFlag, "0 or 1"},
    {"meta.author", nullptr, ""},
    {"meta.language", nullptr, ""},
    {"meta.keywords", nullptr, ""},
    {"meta.description", nullptr, ""},
};

const KnownKey* knownKey(std::string_view key) {
    for (const KnownKey& known : knownKeys) {
        if (known.key == key) {
            return &known;
        }
    }
    return nullptr;
}

struct SettingKey {
    std::string section;
    std::string name;
    bool isPassword() const { return section == passwordSection && name == passwordEntry; }
};

// SECTION.NAME: the section ends at the first "." (the entry name may hold more), as a line of
// the file is read.
std::optional<SettingKey> parseKey(std::string_view key) {
    const std::size_t dot = key.find('.');
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == key.size() ||
        key.find_first_of("=\r\n") != std::string_view::npos) {
        return std::nullopt;
    }
    return SettingKey{std::string(key.substr(0, dot)), std::string(key.substr(dot + 1))};
}

int getSetting(const CCfgContainter& store, const SettingKey& key, const std::string& shown) {
    const std::string* value = store.Get(key.section, key.name);
    if (key.isPassword()) {
        std::printf("%s\n", value == nullptr || value->empty() ? "(not set)"
                            : PasswordProtector::isProtected(*value)
                                ? "(set, stored protected)"
                                : "(set, in clear until it is next saved)");
        return exitOk;
    }
    if (value == nullptr) {
        std::fprintf(stderr, "twk: %s is not set in kvb.cfg\n", shown.c_str());
        return exitFailed;
    }
    std::printf("%s\n", value->c_str());
    return exitOk;
}

// The password to store: TWK_FTP_PASSWORD when set, else typed twice on the terminal.
Result<std::string> passwordToStore() {
    if (const char* given = std::getenv(ftpPasswordVariable.data())) {
        return std::string(given);
    }
    std::optional<std::string> typed = readSecretFromTerminal("FTP password: ");
    if (!typed) {
        return Status::failure("no terminal to read the FTP password from; set " +
                               std::string(ftpPasswordVariable) + " to give it");
    }
    std::optional<std::string> again = readSecretFromTerminal("FTP password again: ");
    if (!again || *again != *typed) {
        return Status::failure("the two passwords differ; nothing changed");
    }
    return *typed;
}

int setPassword(CCfgContainter& store) {
    Result<std::string> password = passwordToStore();
    if (!password) {
        return badInput(password.error());
    }
    if (Status stored = storeFtpPassword(store, password.value()); !stored) {
        std::fprintf(stderr, "twk: %s\n", stored.error().c_str());
        return exitFailed;
    }
    return exitOk;
}

int setSetting(CCfgContainter& store, const SettingKey& key, const std::string& shown,
               const std::optional<std::string>& value) {
    if (key.isPassword()) {
        if (value) {
            return badInput("the FTP password is never given as an argument (others could read "
                            "it in the process list and the shell history); leave it out to "
                            "type it, or set " +
                            std::string(ftpPasswordVariable));
        }
        return setPassword(store);
    }
    if (!value) {
        return badInput(usage);
    }
    const KnownKey* known = knownKey(shown);
    if (known == nullptr && store.Get(key.section, key.name) == nullptr) {
        return badInput("kvb.cfg has no setting " + shown);
    }
    if (known != nullptr && known->accepts != nullptr && !known->accepts(*value)) {
        return badInput(shown + " takes " + std::string(known->accepted) + ", not '" + *value +
                        "'");
    }
    if (value->find_first_of("\r\n") != std::string::npos) {
        return badInput("a setting holds one line; the value has a line break");
    }
    store.Set(key.section, key.name, *value);
    return exitOk;
}

} // namespace

int runConfig(const Args& args) {
    const bool get = !args.empty() && args[0] == "get" && args.size() == 2;
    const bool set = !args.empty() && args[0] == "set" && (args.size() == 2 || args.size() == 3);
    if (!get && !set) {
        return badInput(usage);
    }
    std::optional<SettingKey> key = parseKey(args[1]);
    if (!key) {
        return badInput("'" + args[1] + "' is no key: keys are SECTION.NAME, as ftpc.server");
    }
    std::error_code error;
    if (!std::filesystem::is_regular_file(CCfgContainter::settingsFileName, error)) {
        return badInput("no kvb.cfg here: run twk config in a site folder");
    }
    CCfgContainter store = CCfgContainter::settingsStore();
    if (Status loaded = store.Load(); !loaded) {
        return badInput(loaded.error());
    }
    if (get) {
        return getSetting(store, *key, args[1]);
    }
    std::optional<std::string> value;
    if (args.size() == 3) {
        value = args[2];
    }
    if (int result = setSetting(store, *key, args[1], value); result != exitOk) {
        return result;
    }
    if (Status saved = store.Save(); !saved) {
        std::fprintf(stderr, "twk: %s\n", saved.error().c_str());
        return exitFailed;
    }
    return exitOk;
}

} // namespace twk::cli
