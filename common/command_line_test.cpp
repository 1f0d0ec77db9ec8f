#include "common/command_line.h"

#include <gtest/gtest.h>

namespace twk {
namespace {

struct LineCase {
    std::vector<std::string> args;
    bool help;
    bool version;
    std::vector<std::string> operands;
    std::string error;
};

// The syntax of "publish [--yes] [--trust FINGERPRINT] [DIR]", at most one folder.
const CommandSyntax publishLike{{{"--yes", false}, {"--trust", true}}, 1};

TEST(CommandLine, OptionsOperandsAndErrors) {
    const LineCase cases[] = {
        {{}, false, false, {}, ""},
        {{"site"}, false, false, {"site"}, ""},
        {{"--help"}, true, false, {}, ""},
        {{"-h"}, true, false, {}, ""},
        {{"--version"}, false, true, {}, ""},
        {{"site", "--help"}, true, false, {"site"}, ""},
        // An option nobody knows is never taken as a folder name.
        {{"--bogus"}, false, false, {}, "unknown option '--bogus'"},
        {{"-x", "site"}, false, false, {}, "unknown option '-x'"},
        {{"--help=1"}, false, false, {}, "unknown option '--help=1'"},
        // After "--" every word is an operand, and "-" alone always is one.
        {{"--", "--help"}, false, false, {"--help"}, ""},
        {{"-"}, false, false, {"-"}, ""},
        {{"--yes", "--trust", "ab:cd", "site"}, false, false, {"site"}, ""},
        // The value of an option is taken as it stands, even when it looks like an option.
        {{"--trust", "--help"}, false, false, {}, ""},
        {{"--trust"}, false, false, {}, "option '--trust' needs a value"},
        {{"one", "two"}, false, false, {"one", "two"}, "unexpected argument 'two'"},
    };
    for (const LineCase& c : cases) {
        CommandLine line = readCommandLine(c.args, publishLike);
        const std::string shown = ::testing::PrintToString(c.args);
        EXPECT_EQ(line.help, c.help) << shown;
        EXPECT_EQ(line.version, c.version) << shown;
        EXPECT_EQ(line.error, c.error) << shown;
        if (c.error.empty()) {
            EXPECT_EQ(line.operands, c.operands) << shown;
        }
    }
}

TEST(CommandLine, NoOperandsAllowed) {
    EXPECT_EQ(readCommandLine({"x"}, {{}, 0}).error, "unexpected argument 'x'");
    EXPECT_TRUE(readCommandLine({"--version"}, {{}, 0}).ok());
}

TEST(CommandLine, OptionsOfUsageLines) {
    std::vector<CommandOption> options =
        optionsOfUsage("publish [--yes] [--dry-run] [--trust FINGERPRINT] [DIR]");
    ASSERT_EQ(options.size(), 3u);
    EXPECT_EQ(options[0].name, "--yes");
    EXPECT_FALSE(options[0].takesValue);
    EXPECT_EQ(options[1].name, "--dry-run");
    EXPECT_FALSE(options[1].takesValue);
    EXPECT_EQ(options[2].name, "--trust");
    EXPECT_TRUE(options[2].takesValue);
    EXPECT_TRUE(optionsOfUsage("new-site DIR").empty());
    EXPECT_TRUE(optionsOfUsage("scramble IN OUT").empty());
}

} // namespace
} // namespace twk
