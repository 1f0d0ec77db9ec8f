// twk describe: parses site descriptions as the generator does and prints the object tree,
// for people who write "kvtw.ini" by hand. Trace messages go to standard error.

#include "common/scrambled_file.h"
#include "generator/engine/file_error.h"
#include "generator/engine/tarnmill.h"
#include "generator/engine/tree_description.h"
#include "tools/twk/subcommands.h"

#include <cerrno>
#include <cstdio>
#include <string>

namespace twk::cli {
namespace {

constexpr const char* descriptionFile = "kvtw_def.ini";
constexpr const char* supplementFile = "kvtw.ini";

void printTrace(const std::string& message) {
    std::fwrite(message.data(), 1, message.size(), stderr);
    std::fputc('\n', stderr);
}

} // namespace

// The first file must be readable. A later one that cannot be opened is reported through
// the trace and left out, as the generator does with "kvtw.ini".
int runDescribe(const Args& args) {
    const Args files = args.empty() ? Args{descriptionFile, supplementFile} : args;
    engine::Tarnmill run(printTrace);
    for (std::size_t i = 0; i < files.size(); ++i) {
        ScrambledFile file;
        if (Status opened = file.open(files[i], ScrambledFile::Mode::read); !opened) {
            int cause = errno;
            if (i == 0) {
                return badInput(opened.error());
            }
            run.trace(engine::traceMessage::fileOpenError, {std::to_string(cause)});
            continue;
        }
        try {
            run.processData(file);
        } catch (const engine::FileError& error) {
            return badInput(error.what());
        }
    }
    std::string tree = engine::describeTree(run);
    std::fwrite(tree.data(), 1, tree.size(), stdout);
    return std::fflush(stdout) == 0 ? exitOk : exitFailed;
}

} // namespace twk::cli
