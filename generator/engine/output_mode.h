#pragma once

// The run's output mode, which decides the fragments the writers emit, and the scope that
// sets it for a while and puts the previous one back.

namespace twk::engine {

enum class OutputMode {
    ownPage = 0,   // a page file of its own
    composite = 1, // a composite page
    script = 2,    // the script section of a composite page
    caption = 13,  // the caption cell of a menu in a composite page
};

// Sets mode to during until the end of the scope.
class OutputModeScope {
  public:
    OutputModeScope(OutputMode& mode, OutputMode during) : mode_(mode), previous_(mode) {
        mode = during;
    }
    OutputModeScope(const OutputModeScope&) = delete;
    OutputModeScope& operator=(const OutputModeScope&) = delete;
    ~OutputModeScope() { mode_ = previous_; }

  private:
    OutputMode& mode_;
    OutputMode previous_;
};

} // namespace twk::engine
