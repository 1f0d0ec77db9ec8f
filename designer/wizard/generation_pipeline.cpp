#include "designer/wizard/generation_pipeline.h"

#include "common/translatable.h"

#include "common/temporary_names.h"
#include "designer/editor/editor_window.h"
#include "designer/settings/cfg_container.h"
#include "designer/settings/description_record.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>

namespace twk {
namespace {

constexpr std::string_view generationFailed =
    TWK_TRANSLATABLE("twk::Messages", "Generation failed!");
// The writer's failure names the store it read, as the designer always has.
constexpr std::string_view writerFailedCaption = "PropPage4 calling CCfgContainter";
constexpr std::string_view startFailedCaption = "Error";
constexpr std::string_view runFailedCaption = "TWK";

constexpr std::string_view generatorPrefix = "kvtwg: ";
// The designer's own files in the site folder, whose temporaries it may remove there.
constexpr std::string_view siteFolderFiles[] = {"kvb.cfg", "twed.cfg", "kvtw_def.ini",
                                                descriptionRecordName};
// The folders only the designer writes into.
constexpr const char* designerFolders[] = {"twp", "html/userfiles", "templates", "galleries"};

// The allocator's settings for the generator: its heap in large pages where the system gives
// them on request. A whole run touches some 25 MB of fresh memory, and where each fresh page
// costs a trap into the system (virtual machines) those traps took a fifth of the run. A
// setting of the user's own for large pages stays as it is.
constexpr const char* tunablesName = "GLIBC_TUNABLES";
constexpr std::string_view largePagesName = "glibc.malloc.hugetlb";
constexpr std::string_view largePages = "glibc.malloc.hugetlb=1";

std::string generatorTunables() {
    const char* own = std::getenv(tunablesName);
    std::string tunables = own ? own : "";
    if (tunables.find(largePagesName) == std::string::npos) {
        tunables += tunables.empty() ? "" : ":";
        tunables += largePages;
    }
    return std::string(tunablesName) + "=" + tunables;
}

// The last line of text that is not empty, less the generator's prefix.
std::string lastLine(std::string_view text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
        text.remove_suffix(1);
    }
    std::size_t start = text.rfind('\n');
    std::string_view line = start == std::string_view::npos ? text : text.substr(start + 1);
    if (line.starts_with(generatorPrefix)) {
        line.remove_prefix(generatorPrefix.size());
    }
    return std::string(line);
}

} // namespace

Result<GeneratorEnd> runGenerator(ProcessRunner& runner, const std::string& program,
                                  const std::string& siteFolder, bool wholeRun) {
    std::string errors;
    std::vector<std::string> arguments{std::string(generatorProgramName)};
    if (wholeRun) {
        arguments.emplace_back("--full");
    }
    Result<int> finished =
        runner.runReadingErrors(program, arguments, siteFolder, {generatorTunables()}, errors);
    if (!finished) {
        return Status::failure(finished.error());
    }
    GeneratorEnd end{finished.value(), {}};
    if (end.exitCode != 0) {
        end.cause = lastLine(errors);
    }
    return end;
}

std::string generationFailedText(const std::string& cause) {
    return cause.empty() ? std::string(generationFailed)
                         : std::string(generationFailed) + "\n" + cause;
}

void removeDesignerLeftovers(const std::string& siteFolder) {
    std::filesystem::path site = siteFolder.empty() ? "." : siteFolder;
    removeTemporaryFiles(site.string(), [](std::string_view target) {
        return std::find(std::begin(siteFolderFiles), std::end(siteFolderFiles), target) !=
               std::end(siteFolderFiles);
    });
    for (const char* folder : designerFolders) {
        removeTemporaryFiles((site / folder).string());
    }
    std::error_code error;
    std::filesystem::directory_iterator galleries(site / "galleries", error);
    for (; !error && galleries != std::filesystem::directory_iterator();
         galleries.increment(error)) {
        std::error_code ignored;
        if (galleries->symlink_status(ignored).type() == std::filesystem::file_type::directory) {
            removeTemporaryFiles(galleries->path().string());
        }
    }
}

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
    removeDesignerLeftovers(services_.siteFolder);
    if (Status written = updateSiteDescription(services_.settings, services_.siteFolder);
        !written) {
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
        Result<GeneratorEnd> finished =
            runGenerator(services_.runner, program, services_.siteFolder);
        services_.host.postToUi([this, finished] { generatorEnded(finished); });
    });
}

void GenerationPipeline::generatorEnded(const Result<GeneratorEnd>& finished) {
    worker_.join();
    if (!finished) {
        showMessage({finished.error(), std::string(startFailedCaption), MessageIcon::information,
                     MessageButtons::ok});
    } else if (finished.value().exitCode != 0) {
        // The generator reports a failed run through its exit code and its cause; the
        // follow-up still runs on the files of the last good run, but the user is told why.
        showMessage({generationFailedText(finished.value().cause), std::string(runFailedCaption),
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
