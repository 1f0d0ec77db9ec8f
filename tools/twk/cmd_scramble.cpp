// twk scramble / unscramble: the key stream is its own inverse, so both run the same path.

#include "common/atomic_file.h"
#include "common/scrambled_file.h"
#include "tools/twk/subcommands.h"

#include <cstdio>
#include <iostream>
#include <iterator>
#include <unistd.h>

namespace twk::cli {
namespace {

// Reads the whole input into memory, runs it through scrambleText and writes the result, where "-"
// means standard input or output. Both commands share transform and differ only in the name shown
// in the usage text. Reading ends before writing starts, so IN and OUT may name the same file.
Result<std::string> readInput(const std::string& name) {
    if (name != "-") {
        return readPlainFile(name);
    }
    std::string text((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
    if (std::cin.bad()) {
        return Status::failure("cannot read standard input");
    }
    return text;
}

Status writeOutput(const std::string& name, const std::string& bytes) {
    if (name != "-") {
        return writeFileAtomically(name, bytes);
    }
    std::cout.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Flushed before the stream is tested, since buffered bytes may fail only when they are pushed
    // out.
    std::cout.flush();
    return std::cout ? Status::success() : Status::failure("cannot write standard output");
}

int transform(const char* name, const Args& args) {
    if (args.size() != 2) {
        return badInput(std::string("usage: twk ") + name + " IN OUT");
    }
    Result<std::string> input = readInput(args[0]);
    if (!input) {
        return badInput(input.error());
    }
    // A failed write returns the same exit code as unreadable input.
    if (Status written = writeOutput(args[1], scrambleText(input.value())); !written) {
        return badInput(written.error());
    }
    return exitOk;
}

} // namespace

int runScramble(const Args& args) {
    return transform("scramble", args);
}
int runUnscramble(const Args& args) {
    return transform("unscramble", args);
}

} // namespace twk::cli
