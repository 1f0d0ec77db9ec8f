#pragma once

// One engine run of the generator, on a worker thread while a window shows its progress or on
// the calling thread without one. The generator counts as running from start() until the
// engine has ended its run. The engine object, with the site it built, lives as long as this
// object: a program that ends right after the run leaves taking it apart to the system.

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace twk::engine {
class Tarnmill;
}

namespace twk::generator {

class GeneratorRun {
  public:
    // The site description to generate from; the generator itself always uses the default.
    explicit GeneratorRun(std::string descriptionName = "kvtw_def.ini");
    GeneratorRun(const GeneratorRun&) = delete;
    GeneratorRun& operator=(const GeneratorRun&) = delete;
    ~GeneratorRun();

    // The run does everything, whatever the record of the last run says.
    void requireWholeRun() { wholeRun_ = true; }
    // Starts the worker; finished is called on the worker thread once the run has ended.
    void start(std::function<void()> finished);
    // Runs the engine on the calling thread; the run's result as wait() gives it.
    int runHere();
    bool running() const { return running_.load(); }
    // Waits for the worker; the run's result: 0 after a complete run, 1 after a failed one.
    int wait();

  private:
    void runEngine();

    std::string descriptionName_;
    bool wholeRun_ = false;
    std::thread worker_;
    std::atomic<bool> running_{false};
    int result_ = 1;
    std::unique_ptr<engine::Tarnmill> engine_;
};

} // namespace twk::generator
