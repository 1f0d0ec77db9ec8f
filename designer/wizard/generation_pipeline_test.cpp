// The pipeline's states and messages with a runner and a host of the test's own.

#include "designer/editor/editor_window_test_support.h"
#include "designer/wizard/generation_pipeline.h"

#include "common/file_stamp.h"
#include "common/folder_test_support.h"
#include "common/scrambled_file.h"
#include "designer/editor/editor_window.h"
#include "designer/publish/test_site_test_support.h"
#include "designer/settings/cfg_container.h"
#include "designer/settings/description_record.h"
#include "designer/settings/site_description_writer.h"
#include "designer/shell/prompter_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <mutex>

namespace twk {
namespace {

// Starts no process: it returns one fixed answer, an exit code or a failure, and records what it
// was asked to run. The pipeline calls it on its worker thread, so a test reads the records only
// after the run has ended, when generatorEnded() has joined that thread.
class AnswerRunner : public ProcessRunner {
  public:
    explicit AnswerRunner(Result<int> answer, std::string errorOutput = {})
        : answer_(std::move(answer)), errorOutput_(std::move(errorOutput)) {}
    Result<int> run(const std::string& program, const std::vector<std::string>& arguments,
                    const std::string& folder) override {
        // The first argument is the name the program is started under, so a run reads "/opt/kvtwg
        // kvtwg in /site". at() throws if the argument list is empty.
        started = program + " " + arguments.at(0) + " in " + folder;
        return answer_;
    }
    Result<int> runReadingErrors(const std::string& program,
                                 const std::vector<std::string>& arguments,
                                 const std::string& folder,
                                 const std::vector<std::string>& environment,
                                 std::string& errorOutput) override {
        // The error text is handed over whatever the answer is, so a test can pair it with a
        // successful run too.
        errorOutput = errorOutput_;
        this->environment = environment;
        return run(program, arguments, folder);
    }
    // The generator is always waited for.
    Status start(const std::string&, const std::vector<std::string>&, const std::string&) override {
        // ADD_FAILURE marks the test as failed but does not leave the function, hence the failure
        // returned after it.
        ADD_FAILURE() << "the generator was started without waiting";
        return Status::failure("not waited for");
    }
    std::string started;
    std::vector<std::string> environment;

  private:
    Result<int> answer_;
    std::string errorOutput_;
};

// Keeps the posted end until the test hands it over, as the event loop would.
class RecordingHost : public GenerationHost {
  public:
    // States and follow-ups arrive on the test's own thread, from start() or from a task run by
    // runPosted(), so these two lists need no lock.
    void generationStateChanged(GenerationState state) override { states.push_back(state); }
    void performFollowUp(FollowUp action) override { followUps.push_back(action); }
    // This call comes from the pipeline's worker thread while the test may be polling runPosted(),
    // so the queue is guarded by the mutex.
    void postToUi(std::function<void()> task) override {
        std::lock_guard lock(mutex_);
        posted_.push_back(std::move(task));
    }
    // Runs the oldest posted task, or returns false when none is waiting. The task is moved out
    // under the lock but called after its release, so a task that posts again would not block on a
    // mutex its own thread holds.
    bool runPosted() {
        std::function<void()> task;
        {
            std::lock_guard lock(mutex_);
            if (posted_.empty()) {
                return false;
            }
            task = std::move(posted_.front());
            posted_.pop_front();
        }
        task();
        return true;
    }

    std::vector<GenerationState> states;
    std::vector<FollowUp> followUps;

  private:
    std::mutex mutex_;
    std::deque<std::function<void()>> posted_;
};

class GenerationPipelineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(copySiteSkeleton(dir_.path()));
        ASSERT_TRUE(settings_.Load(dir_.path().string()).ok());
    }
    // Plays the event loop: the pipeline becomes idle only inside the posted task, so this thread
    // has to keep running tasks and yields while the worker has not posted yet. A run that already
    // ended within start() returns at once.
    void runToEnd(GenerationPipeline& pipeline) {
        while (!pipeline.idle()) {
            if (!host_.runPosted()) {
                std::this_thread::yield();
            }
        }
    }
    // The values follow the field order of GenerationServices. The last one replaces the search
    // for the generator; its path need not exist because AnswerRunner starts nothing.
    GenerationServices services(ProcessRunner& runner) {
        return {settings_, editor_, prompter_, runner, host_, dir_.path().string(), [] {
                    return std::optional<std::string>("/opt/kvtwg");
                }};
    }

    // dir_ must stay declared before settings_, whose initialiser already uses it.
    TestDir dir_;
    CCfgContainter settings_ = CCfgContainter::settingsStore(dir_.file("keys"));
    RecordingEditorWindow editor_;
    ScriptedPrompter prompter_;
    RecordingHost host_;
};

using State = GenerationState;

TEST_F(GenerationPipelineTest, ARunGoesThroughItsStatesAndEndsWithTheFollowUp) {
    AnswerRunner runner(0);
    GenerationPipeline pipeline(services(runner));
    ASSERT_TRUE(pipeline.start(FollowUp::upload, true));
    // This holds even if the worker has already finished, because its end takes effect only when
    // the test runs the posted task.
    EXPECT_EQ(pipeline.state(), State::waiting);
    // The refused call must leave the first run's follow-up alone: only upload is performed below,
    // not view.
    EXPECT_FALSE(pipeline.start(FollowUp::view, true));
    runToEnd(pipeline);
    EXPECT_EQ(runner.started, "/opt/kvtwg kvtwg in " + dir_.path().string());
    EXPECT_EQ(host_.states,
              (std::vector<State>{State::writing, State::waiting, State::followUp, State::idle}));
    EXPECT_EQ(host_.followUps, std::vector<FollowUp>{FollowUp::upload});
}

TEST_F(GenerationPipelineTest, AGeneratorThatCannotStartOrFailsIsReported) {
    // A failure result means the generator could not be run at all: its text is shown as it is,
    // under the caption "Error", and the follow-up is still performed.
    AnswerRunner cannotStart(Status::failure("cannot start '/opt/kvtwg': Permission denied"));
    prompter_.expectMessage({"cannot start '/opt/kvtwg': Permission denied", "Error",
                             MessageIcon::information, MessageButtons::ok},
                            Answer::ok);
    GenerationPipeline first(services(cannotStart));
    first.start(FollowUp::view, false);
    runToEnd(first);
    EXPECT_EQ(host_.followUps, std::vector<FollowUp>{FollowUp::view});

    // Here the program ran and returned exit code 1 without any error text, so the message has no
    // second line.
    AnswerRunner failing(1);
    prompter_.expectMessage(
        {"Generation failed!", "TWK", MessageIcon::exclamation, MessageButtons::ok}, Answer::ok);
    GenerationPipeline second(services(failing));
    second.start(FollowUp::none, false);
    runToEnd(second);
    // Both pipelines report to the same host_, so the list still holds the first run's view;
    // FollowUp::none adds nothing.
    EXPECT_EQ(host_.followUps, std::vector<FollowUp>{FollowUp::view});
    EXPECT_EQ(host_.states.back(), State::idle);
}

TEST_F(GenerationPipelineTest, TheCauseTheGeneratorGivesIsShownWithTheFailure) {
    // Of the two lines only the last is the cause: the final line break is cut, the text after the
    // remaining one is taken, and "kvtwg: " is dropped from its front.
    AnswerRunner failing(1, "kvtwg: another generator run is writing this site; waiting\n"
                            "kvtwg: cannot write 'html/_twg/f10000.htm': No space left on "
                            "device\n");
    prompter_.expectMessage({"Generation failed!\ncannot write 'html/_twg/f10000.htm': No space "
                             "left on device",
                             "TWK", MessageIcon::exclamation, MessageButtons::ok},
                            Answer::ok);
    GenerationPipeline pipeline(services(failing));
    pipeline.start(FollowUp::none, false);
    runToEnd(pipeline);
    EXPECT_EQ(host_.states.back(), State::idle);
}

TEST_F(GenerationPipelineTest, TheDescriptionIsWrittenOnlyWhenTheSettingsOrItsFilesChanged) {
    // A first write creates the entries read with a default: the store as Generate finds it
    // from then on.
    ASSERT_TRUE(writeSiteDescription(settings_, dir_.path().string()));
    AnswerRunner runner(0);
    // Each call uses a new pipeline, so skipping the write can only rest on the files in the site
    // folder, not on anything a pipeline remembers.
    auto generate = [&] {
        GenerationPipeline pipeline(services(runner));
        pipeline.start(FollowUp::none, false);
        runToEnd(pipeline);
    };
    // A write replaces the record, so its stamp shows whether one took place.
    auto recordStamp = [&] {
        struct stat status {};
        ::stat(dir_.file(std::string(descriptionRecordName)).c_str(), &status);
        return stampOf(status);
    };
    generate();
    std::optional<FileStamp> written = recordStamp();
    ASSERT_TRUE(written);
    generate();
    EXPECT_EQ(recordStamp(), written);

    settings_.Set("item", "root", "Renamed");
    generate();
    EXPECT_NE(recordStamp(), written);
    Result<std::string> description = readScrambledFile(dir_.file("kvtw_def.ini"));
    ASSERT_TRUE(description);
    // The line breaks on both sides make the search match the whole line, not a longer one that
    // contains it.
    EXPECT_NE(description.value().find("\r\ntitle=title:Renamed\r\n"), std::string::npos);
    EXPECT_EQ(runner.started, "/opt/kvtwg kvtwg in " + dir_.path().string());
}

TEST(GeneratorEnd, OnlyAFailedRunHasACause) {
    // With exit code 0 the error output is not searched for a cause, so the note is dropped.
    AnswerRunner complete(0, "kvtwg: a note\n");
    Result<GeneratorEnd> end = runGenerator(complete, "/opt/kvtwg", "/site");
    ASSERT_TRUE(end);
    EXPECT_EQ(end.value().exitCode, 0);
    EXPECT_EQ(end.value().cause, "");
    AnswerRunner silent(1);
    end = runGenerator(silent, "/opt/kvtwg", "/site");
    ASSERT_TRUE(end);
    EXPECT_EQ(end.value().exitCode, 1);
    EXPECT_EQ(generationFailedText(end.value().cause), "Generation failed!");
}

TEST(GeneratorEnd, TheGeneratorAsksForLargePagesAndKeepsTheUsersAllocatorSettings) {
    const char* own = std::getenv("GLIBC_TUNABLES");
    // The value is copied because setenv() may invalidate the pointer from getenv(). Afterwards
    // own is only tested for null, to tell an unset variable from an empty one.
    std::string kept = own ? own : "";
    struct Case {
        const char* users; // nullptr: none set
        const char* given;
    };
    // With nothing set the large page setting stands alone; after another setting it is appended
    // behind a colon; a user's own value for it, even 0, is passed on unchanged.
    const Case cases[] = {
        {nullptr, "GLIBC_TUNABLES=glibc.malloc.hugetlb=1"},
        {"glibc.malloc.arena_max=2",
         "GLIBC_TUNABLES=glibc.malloc.arena_max=2:glibc.malloc.hugetlb=1"},
        {"glibc.malloc.hugetlb=0", "GLIBC_TUNABLES=glibc.malloc.hugetlb=0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.users ? c.users : "none");
        if (c.users) {
            ::setenv("GLIBC_TUNABLES", c.users, 1);
        } else {
            ::unsetenv("GLIBC_TUNABLES");
        }
        AnswerRunner runner(0);
        ASSERT_TRUE(runGenerator(runner, "/opt/kvtwg", "/site"));
        EXPECT_EQ(runner.environment, std::vector<std::string>{c.given});
    }
    // The environment belongs to the whole test process, so the variable is put back for the tests
    // that follow.
    if (own) {
        ::setenv("GLIBC_TUNABLES", kept.c_str(), 1);
    } else {
        ::unsetenv("GLIBC_TUNABLES");
    }
}

TEST(DesignerLeftovers, TemporariesOfTheDesignersFilesAreRemovedAndNothingElse) {
    TestDir dir;
    namespace fs = std::filesystem;
    // A temporary is named with a dot, its target's name, another dot and 16 hexadecimal digits,
    // so two leading dots mean a target that itself starts with one. In the site folder the
    // target's name decides; in the designer's folders any target counts.
    const char* leftovers[] = {
        ".kvtw_def.ini.0123456789abcdef",        ".kvb.cfg.0123456789abcdef",
        "..kvtw_def.record.0123456789abcdef",    "twp/._metaa.twp.0123456789abcdef",
        "galleries/.g.tig.0123456789abcdef",     "galleries/g/.a.jpg.0123456789abcdef",
        "html/userfiles/.a.gif.0123456789abcdef"};
    // The generator's temporaries and files that only look alike stay.
    const char* kept[] = {"..kvtwg.record.0123456789abcdef", "html/_twg/.f1.htm.0123456789abcdef",
                          "twp/.m1.twp.0123", "twp/m1.twp"};
    for (const char* name : leftovers) {
        fs::create_directories((dir.path() / name).parent_path());
        // The stream is a temporary object, so the file is written and closed by the end of this
        // statement, before the removal runs.
        std::ofstream(dir.path() / name) << "half";
    }
    for (const char* name : kept) {
        fs::create_directories((dir.path() / name).parent_path());
        std::ofstream(dir.path() / name) << "kept";
    }
    removeDesignerLeftovers(dir.path().string());
    for (const char* name : leftovers) {
        EXPECT_FALSE(fs::exists(dir.path() / name)) << name;
    }
    // Each name stays for its own reason: a target that is not one of the designer's, a folder it
    // does not clean, a suffix of only four digits, and an ordinary file.
    for (const char* name : kept) {
        EXPECT_TRUE(fs::exists(dir.path() / name)) << name;
    }
}

} // namespace
} // namespace twk
