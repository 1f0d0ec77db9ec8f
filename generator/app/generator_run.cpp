#include "generator/app/generator_run.h"

#include "generator/engine/tarnmill.h"

#include <cstdio>

namespace twk::generator {

GeneratorRun::GeneratorRun(std::string descriptionName)
    : descriptionName_(std::move(descriptionName)) {}

GeneratorRun::~GeneratorRun() {
    wait();
}

void GeneratorRun::start(std::function<void()> finished) {
    running_.store(true);
    worker_ = std::thread([this, finished = std::move(finished)] {
        runEngine();
        if (finished) {
            finished();
        }
    });
}

int GeneratorRun::runHere() {
    running_.store(true);
    runEngine();
    return result_;
}

void GeneratorRun::runEngine() {
    // The trace sink discards every report: the generator shows none of them.
    engine_ = std::make_unique<engine::Tarnmill>();
    engine::Tarnmill& engine = *engine_;
    engine.setLockWaitNotice([] {
        std::fputs("kvtwg: another generator run is writing this site; waiting for it to "
                   "end\n",
                   stderr);
    });
    if (wholeRun_) {
        engine.requireWholeRun();
    }
    result_ = engine.processFile(descriptionName_);
    // The cause of a failed run goes to standard error in every mode (the window shows
    // nothing), so that the program that started the generator can tell its user why.
    if (result_ != 0) {
        std::fprintf(stderr, "kvtwg: %s\n", engine.failureCause().c_str());
    }
    running_.store(false);
}

int GeneratorRun::wait() {
    if (worker_.joinable()) {
        worker_.join();
    }
    return result_;
}

} // namespace twk::generator
