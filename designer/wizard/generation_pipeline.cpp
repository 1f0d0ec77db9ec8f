#include "designer/wizard/generation_pipeline.h"

#include "designer/editor/editor_window.h"
#include "designer/settings/cfg_container.h"
#include "designer/settings/site_description_writer.h"

#include <cerrno>
#include <cstring>

namespace twk {
namespace {

constexpr std::string_view generationFailed = "Generation failed!";
// The writer's failure names the store it read, as the designer always has.
constexpr std::string_view writerFailedCaption = "PropPage4 calling CCfgContainter";
constexpr std::string_view startFailedCaption = "Error";
constexpr std::string_view runFailedCaption = "TWK";

} // namespace

GenerationPipeline::GenerationPipeline(GenerationServices services)
    : services_(std::move(services)) {}

GenerationPipeline::~GenerationPipeline() {
    if (worker_.joinable()) {
        worker_.join();
    }
}

bool GenerationPipeline::start(FollowUp followUp, bool saveEditor) {
    if (!idle()) {
        return false;
    }
    followUp_ = followUp;
    enter(GenerationState::writing);
    if (Status written = writeSiteDescription(services_.settings, services_.siteFolder); !written) {
        showMessage({std::string(generationFailed), std::string(writerFailedCaption),
                     MessageIcon::none, MessageButtons::ok});
        finish(FollowUp::none);
        return true;
    }
    if (saveEditor && services_.editor.modified()) {
        (void)services_.editor.savePage();
    }
    std::optional<std::string> program = services_.findGenerator();
    if (!program) {
        // The program is missing: the system's text for a file that does not exist.
        showMessage({std::strerror(ENOENT), std::string(startFailedCaption),
                     MessageIcon::information, MessageButtons::ok});
        finish(followUp_);
        return true;
    }
    startGenerator(*program);
    return true;
}

void GenerationPipeline::startGenerator(const std::string& program) {
    enter(GenerationState::waiting);
    worker_ = std::thread([this, program] {
        Result<int> finished = services_.runner.run(program, {std::string(generatorProgramName)},
                                                    services_.siteFolder);
        services_.host.postToUi([this, finished] { generatorEnded(finished); });
    });
}

void GenerationPipeline::generatorEnded(Result<int> finished) {
    worker_.join();
    if (!finished) {
        showMessage({finished.error(), std::string(startFailedCaption), MessageIcon::information,
                     MessageButtons::ok});
    } else if (finished.value() != 0) {
        // The generator reports a failed run through its exit code; the follow-up still runs
        // on the files of the last good run, but the user is told.
        showMessage({std::string(generationFailed), std::string(runFailedCaption),
                     MessageIcon::exclamation, MessageButtons::ok});
    }
    finish(followUp_);
}

void GenerationPipeline::finish(FollowUp followUp) {
    if (followUp != FollowUp::none) {
        enter(GenerationState::followUp);
        services_.host.performFollowUp(followUp);
    }
    followUp_ = FollowUp::none;
    enter(GenerationState::idle);
}

void GenerationPipeline::enter(GenerationState state) {
    state_ = state;
    services_.host.generationStateChanged(state);
}

void GenerationPipeline::showMessage(const MessageRequest& request) {
    services_.prompter.message(request);
}

} // namespace twk
