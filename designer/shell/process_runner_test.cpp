/*
 * Tests findProgram and SpawnProcessRunner with real /bin/sh children and temporary folders. The
 * tests change state of the whole process, namely PATH, environment variables and the current
 * folder, and undo it themselves so that later tests do not see it.
 */
#include "designer/shell/process_runner.h"

#include "common/atomic_file.h"
#include "common/folder_test_support.h"
#include "common/install_layout.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace twk {
namespace {

// Sets PATH for one test.
class ScopedPath {
  public:
    // The old value is copied before setenv runs, since the pointer from getenv may not outlive
    // the change. A PATH that was not set comes back as an empty one.
    explicit ScopedPath(const std::string& value)
        : old_(std::getenv("PATH") ? std::getenv("PATH") : "") {
        ::setenv("PATH", value.c_str(), 1);
    }
    ~ScopedPath() { ::setenv("PATH", old_.c_str(), 1); }

  private:
    std::string old_;
};

// A failed ASSERT leaves only this helper, not the test that called it.
void putExecutable(const std::string& path) {
    ASSERT_TRUE(writeFileAtomically(path, "#!/bin/sh\nexit 0\n"));
    ASSERT_EQ(::chmod(path.c_str(), 0755), 0);
}

TEST(ProcessRunner, RunsWithAnArgumentVectorInTheFolder) {
    TestDir dir;
    SpawnProcessRunner runner;
    // The argument is passed as one word: a shell would have split and expanded it.
    Result<int> code = runner.run("/bin/sh", {"sh", "-c", "pwd > out.txt; exit 3", "x; rm -rf /"},
                                  dir.path().string());
    ASSERT_TRUE(code.ok()) << code.error();
    EXPECT_EQ(code.value(), 3);
    EXPECT_EQ(readPlainFile(dir.file("out.txt")).value(), dir.path().string() + "\n");

    EXPECT_FALSE(runner.run(dir.file("missing"), {"missing"}, dir.path().string()).ok());
    // The shell sends signal 9 to itself, so there is no exit code and the result is a failure.
    EXPECT_FALSE(runner.run("/bin/sh", {"sh", "-c", "kill -9 $$"}, "").ok());
}

TEST(ProcessRunner, SetsTheGivenVariablesOnTopOfTheInheritedOnes) {
    ::setenv("TWK_TEST_KEPT", "kept", 1);
    ::setenv("TWK_TEST_SET", "inherited", 1);
    SpawnProcessRunner runner;
    std::string errors;
    Result<int> code = runner.runReadingErrors(
        "/bin/sh", {"sh", "-c", "echo \"$TWK_TEST_KEPT $TWK_TEST_SET $TWK_TEST_NEW\" >&2"}, "",
        {"TWK_TEST_SET=given", "TWK_TEST_NEW=new"}, errors);
    ::unsetenv("TWK_TEST_KEPT");
    ::unsetenv("TWK_TEST_SET");
    ASSERT_TRUE(code.ok()) << code.error();
    // The middle word shows that "given" replaced the inherited value instead of standing beside
    // it.
    EXPECT_EQ(errors, "kept given new\n");
}

TEST(ProcessRunner, FindsProgramsOnAbsolutePathEntriesOnly) {
    TestDir dir;
    std::filesystem::create_directories(dir.path() / "bin");
    putExecutable(dir.file("bin/twk-test-tool"));
    ASSERT_TRUE(writeFileAtomically(dir.file("bin/not-executable"), "x"));
    {
        // Three entries: a relative one, the folder with the tool, and an empty one after the last
        // colon.
        ScopedPath path("relative:" + dir.file("bin") + ":");
        EXPECT_EQ(findProgram("twk-test-tool"), dir.file("bin/twk-test-tool"));
        EXPECT_EQ(findProgram("not-executable"), std::nullopt);
    }
    // A program in the current folder is never taken, not even through "." or an empty entry.
    std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.file("bin"));
    {
        // Splits into ".", an empty entry and "relative"; none starts with '/', so the tool in the
        // current folder is not found.
        ScopedPath path(".::relative");
        EXPECT_EQ(findProgram("twk-test-tool"), std::nullopt);
    }
    std::filesystem::current_path(previous);
    EXPECT_FALSE(runningProgramFolder().empty());
}

} // namespace
} // namespace twk
