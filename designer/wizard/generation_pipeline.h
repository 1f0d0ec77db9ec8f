#pragma once

// The generation run behind the designer's Generate, View and Upload commands: writes the site
// description (unless its record shows it current), saves the open editor page when asked to, runs
// the generator in the site folder and waits for it on a worker thread, then hands the end to the
// user-interface thread and performs the follow-up action (opening the browser or the file transfer
// dialog).

#include "common/status.h"
#include "designer/shell/process_runner.h"
#include "designer/shell/prompter.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace twk {

class CCfgContainter;
class EditorWindow;

// The generator program, looked up next to the designer, then on PATH.
constexpr std::string_view generatorProgramName = "kvtwg";

// How a generator run ended: its exit code and, after a failed run, the cause it gave.
struct GeneratorEnd {
    int exitCode = 0;
    std::string cause;
};

// Runs the generator in siteFolder and waits for it. The cause is the last line the generator
// wrote to standard error, less its "kvtwg: " prefix; failure when it could not be run. With
// wholeRun the generator does everything, whatever the record of its last run says.
Result<GeneratorEnd> runGenerator(ProcessRunner& runner, const std::string& program,
                                  const std::string& siteFolder, bool wholeRun = false);

// The message of a failed run: "Generation failed!", and the cause on a line of its own.
std::string generationFailedText(const std::string& cause);

// Removes the temporary files that a killed designer or twk left in the site folder (those of
// its own files there), in twp, html/userfiles, templates, galleries and every gallery's
// folder. The generator's temporaries are left to the generator.
void removeDesignerLeftovers(const std::string& siteFolder);

enum class GenerationState { idle, writing, waiting, followUp };
enum class FollowUp { none, view, upload };

// What the pipeline asks of the window around it. Every call comes on the user-interface
// thread except postToUi, which the worker calls once, when the generator has ended.
class GenerationHost {
  public:
    virtual ~GenerationHost() = default;
    // The run entered a state; the host disables its generation buttons while not idle.
    virtual void generationStateChanged(GenerationState state) = 0;
    virtual void performFollowUp(FollowUp action) = 0;
    // Runs task later on the user-interface thread (from any thread).
    virtual void postToUi(std::function<void()> task) = 0;
};

struct GenerationServices {
    CCfgContainter& settings;
    EditorWindow& editor;
    Prompter& prompter;
    ProcessRunner& runner;
    GenerationHost& host;
    // The site folder (the designer's current folder), where the generator runs.
    std::string siteFolder;
    // The generator's full path, none when it cannot be found.
    std::function<std::optional<std::string>()> findGenerator = [] {
        return findProgram(generatorProgramName);
    };
};

class GenerationPipeline {
  public:
    explicit GenerationPipeline(GenerationServices services);
    GenerationPipeline(const GenerationPipeline&) = delete;
    GenerationPipeline& operator=(const GenerationPipeline&) = delete;
    // Waits for a generator still running (its end is then dropped).
    ~GenerationPipeline();

    // Starts a run; false when one is already under way. saveEditor: save the editor page first
    // when it is modified.
    bool start(FollowUp followUp, bool saveEditor);

    GenerationState state() const { return state_; }
    bool idle() const { return state_ == GenerationState::idle; }

  private:
    void enter(GenerationState state);
    void startGenerator(const std::string& program);
    // On the user-interface thread, after the worker reported the generator's end.
    void generatorEnded(const Result<GeneratorEnd>& finished);
    void finish(FollowUp followUp);
    void showMessage(const MessageRequest& request);

    GenerationServices services_;
    GenerationState state_ = GenerationState::idle;
    FollowUp followUp_ = FollowUp::none;
    std::thread worker_;
};

} // namespace twk
