#pragma once

// Starting other programs: always with an argument vector (never through a shell), in a given
// folder, inheriting the environment (with any variables the caller sets on top). Programs are
// looked up next to the running executable, then along PATH; never in the current folder, which is
// a site folder and holds data only.

#include "common/status.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace twk {

// The full path of an executable file called name: in runningProgramFolder() first, then in each
// absolute folder of PATH (relative and empty PATH entries are skipped). None when not found.
std::optional<std::string> findProgram(std::string_view name);

class ProcessRunner {
  public:
    virtual ~ProcessRunner() = default;
    // Runs program with arguments (arguments[0] is the name the program sees) in folder and
    // waits for it. The result is its exit code; failure when it could not be started or was
    // ended by a signal.
    virtual Result<int> run(const std::string& program, const std::vector<std::string>& arguments,
                            const std::string& folder) = 0;
    // Runs program as run does, with the variables of environment ("NAME=value" each) set on
    // top of the inherited ones, and gives what it wrote to standard error in errorOutput (at
    // most its last errorOutputLimit bytes). Without a way to read it, errorOutput stays empty.
    virtual Result<int> runReadingErrors(const std::string& program,
                                         const std::vector<std::string>& arguments,
                                         const std::string& folder,
                                         const std::vector<std::string>& /*environment*/,
                                         std::string& errorOutput) {
        errorOutput.clear();
        return run(program, arguments, folder);
    }
    static constexpr std::size_t errorOutputLimit = 4096;
    // Starts program the same way and does not wait for it; the ended child is reaped in the
    // background. Fails when it could not be started.
    virtual Status start(const std::string& program, const std::vector<std::string>& arguments,
                         const std::string& folder) = 0;
};

// The ProcessRunner of the system: posix_spawn and waitpid.
class SpawnProcessRunner final : public ProcessRunner {
  public:
    Result<int> run(const std::string& program, const std::vector<std::string>& arguments,
                    const std::string& folder) override;
    Result<int> runReadingErrors(const std::string& program,
                                 const std::vector<std::string>& arguments,
                                 const std::string& folder,
                                 const std::vector<std::string>& environment,
                                 std::string& errorOutput) override;
    Status start(const std::string& program, const std::vector<std::string>& arguments,
                 const std::string& folder) override;
};

} // namespace twk
