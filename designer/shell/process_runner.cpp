/*
 * Finds programs and runs them as child processes through posix_spawn. The methods run,
 * runReadingErrors and start share spawnChild, which prepares the argument vector, the environment
 * and the child's folder, and reports a failed start as a Status text. The two methods that wait
 * pass the wait status from waitForChild to exitCodeOf, while start leaves the waiting to a
 * detached thread. Only runReadingErrors opens a pipe, and it has to drain that pipe before it
 * waits.
 */
#include "designer/shell/process_runner.h"

#include "common/install_layout.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace twk {
namespace {

bool isExecutableFile(const std::string& path) {
    struct stat info {};
    // stat follows links, so a link to a program counts. The regular file check is needed because
    // a folder that may be entered also passes X_OK.
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
}

// Closes the file actions however the start ends.
struct FileActions {
    posix_spawn_file_actions_t actions;
    FileActions() { posix_spawn_file_actions_init(&actions); }
    ~FileActions() { posix_spawn_file_actions_destroy(&actions); }
    // A copy would destroy the same file actions a second time.
    FileActions(const FileActions&) = delete;
    FileActions& operator=(const FileActions&) = delete;
};

} // namespace

std::optional<std::string> findProgram(std::string_view name) {
    std::vector<std::string> folders;
    // The program's own folder goes first, so a tool beside the executable wins over one of the
    // same name on PATH. An empty folder is left out because it would turn the candidate into
    // "/name".
    if (std::string own = runningProgramFolder(); !own.empty()) {
        folders.push_back(own);
    }
    const char* path = std::getenv("PATH");
    std::string_view rest = path ? path : "";
    while (!rest.empty()) {
        // With "relative:/usr/bin:" the first round skips "relative", the second keeps "/usr/bin",
        // and the empty rest ends the loop.
        std::size_t colon = rest.find(':');
        std::string_view folder = rest.substr(0, colon);
        if (folder.starts_with('/')) {
            folders.emplace_back(folder);
        }
        // After the last entry colon is npos, and npos + 1 wraps to 0; without this check the loop
        // would take the same entry forever.
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    }
    for (const std::string& folder : folders) {
        std::string candidate = folder + "/" + std::string(name);
        if (isExecutableFile(candidate)) {
            return candidate;
        }
    }
    return std::nullopt;
}

namespace {

// The inherited variables without those that settings ("NAME=value" each) set, then settings.
std::vector<char*> childEnvironment(const std::vector<std::string>& settings) {
    auto setsName = [&](std::string_view variable) {
        std::size_t equals = variable.find('=');
        // The name keeps its '=', so for "PATH=/bin" it is "PATH=" and a setting "PATHS=x" does
        // not match. A variable without '=' gives an empty name, which would match any setting,
        // hence the npos test before the search.
        std::string_view name = variable.substr(0, equals + 1);
        return equals != std::string_view::npos &&
               std::any_of(settings.begin(), settings.end(),
                           [&](const std::string& setting) { return setting.starts_with(name); });
    };
    // The pointers borrow from environ and from settings, so both must stay unchanged until
    // posix_spawn has returned.
    std::vector<char*> variables;
    for (char** variable = environ; *variable; ++variable) {
        if (!setsName(*variable)) {
            variables.push_back(*variable);
        }
    }
    for (const std::string& setting : settings) {
        variables.push_back(const_cast<char*>(setting.c_str()));
    }
    variables.push_back(nullptr);
    return variables;
}

// errorFd, when not -1, becomes the child's standard error; settings are set in its environment.
Result<pid_t> spawnChild(const std::string& program, const std::vector<std::string>& arguments,
                         const std::string& folder, int errorFd = -1,
                         const std::vector<std::string>& settings = {}) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    FileActions files;
    // The folder changes in the child alone; the current folder of this process, which all its
    // threads share, stays as it is. An empty folder means the child starts in that one.
    if (!folder.empty() && posix_spawn_file_actions_addchdir_np(&files.actions, folder.c_str())) {
        return Status::failure("cannot prepare to start '" + program + "'");
    }
    // The duplicate at descriptor 2 does not carry the close-on-exec flag, so it survives the exec
    // while the pipe's own descriptors close.
    if (errorFd >= 0 && posix_spawn_file_actions_adddup2(&files.actions, errorFd, 2)) {
        return Status::failure("cannot prepare to start '" + program + "'");
    }
    pid_t child = 0;
    std::vector<char*> environment = childEnvironment(settings);
    int started = posix_spawn(&child, program.c_str(), &files.actions, nullptr, argv.data(),
                              environment.data());
    // posix_spawn returns its error number and need not set errno, so the text is made from
    // started.
    if (started != 0) {
        return Status::failure("cannot start '" + program + "': " + std::strerror(started));
    }
    return child;
}

// The child's wait status; -1 when it cannot be waited for.
int waitForChild(pid_t child) {
    int status = 0;
    // A signal can interrupt the wait while the child still runs; only other errors give up, with
    // errno left for exitCodeOf.
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            return -1;
        }
    }
    return status;
}

// What the child's wait status says: its exit code, or why there is none.
Result<int> exitCodeOf(const std::string& program, int status) {
    // Reads the errno that waitpid left, so call this straight after waitForChild.
    if (status < 0) {
        return Status::failure("cannot wait for '" + program + "': " + std::strerror(errno));
    }
    if (WIFSIGNALED(status)) {
        return Status::failure("'" + program + "' was ended by signal " +
                               std::to_string(WTERMSIG(status)));
    }
    return WEXITSTATUS(status);
}

// Reads fd to its end, keeping the last limit bytes.
std::string readTail(int fd, std::size_t limit) {
    std::string text;
    char chunk[4096];
    for (;;) {
        ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return text;
        }
        text.append(chunk, static_cast<std::size_t>(got));
        // With a limit of 4096, a full text and 100 new bytes make 4196, and the oldest 100 are
        // dropped. Reading goes on past the limit so that the child never blocks on a full pipe.
        if (text.size() > limit) {
            text.erase(0, text.size() - limit);
        }
    }
}

} // namespace

Result<int> SpawnProcessRunner::runReadingErrors(const std::string& program,
                                                 const std::vector<std::string>& arguments,
                                                 const std::string& folder,
                                                 const std::vector<std::string>& environment,
                                                 std::string& errorOutput) {
    errorOutput.clear();
    int ends[2];
    // O_CLOEXEC is set as the pipe is made, so a child that another thread starts at this moment
    // cannot keep the write end open.
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        return Status::failure("cannot start '" + program + "': " + std::strerror(errno));
    }
    // This process closes its write end right after the start, whether or not that worked;
    // otherwise readTail would never see the end of the pipe.
    Result<pid_t> child = spawnChild(program, arguments, folder, ends[1], environment);
    ::close(ends[1]);
    if (!child) {
        ::close(ends[0]);
        return Status::failure(child.error());
    }
    // Reading comes before waiting: a child with more to write than the pipe holds would block,
    // and waitpid would then never return.
    errorOutput = readTail(ends[0], errorOutputLimit);
    ::close(ends[0]);
    return exitCodeOf(program, waitForChild(child.value()));
}

Result<int> SpawnProcessRunner::run(const std::string& program,
                                    const std::vector<std::string>& arguments,
                                    const std::string& folder) {
    Result<pid_t> child = spawnChild(program, arguments, folder);
    if (!child) {
        return Status::failure(child.error());
    }
    return exitCodeOf(program, waitForChild(child.value()));
}

// Success says only that the child was started; its exit status is dropped. The waiting thread
// copies the process id because it can outlive this call.
Status SpawnProcessRunner::start(const std::string& program,
                                 const std::vector<std::string>& arguments,
                                 const std::string& folder) {
    Result<pid_t> child = spawnChild(program, arguments, folder);
    if (!child) {
        return Status::failure(child.error());
    }
    // A small thread of its own waits for the child, so no zombie stays behind.
    std::thread([pid = child.value()] { waitForChild(pid); }).detach();
    return Status::success();
}

} // namespace twk
