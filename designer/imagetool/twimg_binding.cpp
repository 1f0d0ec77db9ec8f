#include "designer/imagetool/twimg_binding.h"

#include "designer/imagetool/image_answers.h"

#include <array>
#include <cstring>
#include <dlfcn.h>

namespace twk {
namespace {

constexpr const char* dllErrorCaption = "TWK - DLL ERROR";
constexpr const char* loadFailedText = "FATAL: LoadLib (twimg.dll) failed!";
constexpr const char* lookupFailedText = "FATAL: GetProcAddress (twimg.dll) failed!";

// The argument vector of one call: up to ten strings of at most 4095 bytes, each in a
// buffer of its own, ended by a null pointer. The first buffer receives the answer.
class ArgumentVector {
  public:
    static constexpr std::size_t bufferCount = 10;

    // False when there are too many arguments or one does not fit its buffer.
    bool fill(const std::vector<std::string>& arguments) {
        if (arguments.size() >= bufferCount) {
            return false;
        }
        for (std::size_t n = 0; n < arguments.size(); ++n) {
            if (arguments[n].size() >= twimgBufferSize) {
                return false;
            }
            std::memcpy(buffers_[n].data(), arguments[n].c_str(), arguments[n].size() + 1);
            pointers_[n] = buffers_[n].data();
        }
        pointers_[arguments.size()] = nullptr;
        return true;
    }
    char** vector() { return pointers_.data(); }
    std::string answer() const {
        return std::string(buffers_[0].data(), strnlen(buffers_[0].data(), twimgBufferSize));
    }

  private:
    std::array<std::array<char, twimgBufferSize>, bufferCount> buffers_{};
    std::array<char*, bufferCount + 1> pointers_{};
};

void* openLibrary(const std::filesystem::path& firstFolder) {
    if (!firstFolder.empty()) {
        std::string beside = (firstFolder / TwimgBinding::libraryName).string();
        if (void* handle = ::dlopen(beside.c_str(), RTLD_NOW | RTLD_LOCAL)) {
            return handle;
        }
    }
    return ::dlopen(TwimgBinding::libraryName, RTLD_NOW | RTLD_LOCAL);
}

TwimgEntryPoint entryPoint(void* handle, const char* name) {
    return reinterpret_cast<TwimgEntryPoint>(::dlsym(handle, name));
}

void tellFatal(Prompter& prompter, const char* text) {
    prompter.message({text, dllErrorCaption, MessageIcon::error, MessageButtons::ok});
}

} // namespace

std::unique_ptr<TwimgBinding> TwimgBinding::load(Prompter& prompter,
                                                 const std::filesystem::path& firstFolder) {
    void* handle = openLibrary(firstFolder);
    if (!handle) {
        tellFatal(prompter, loadFailedText);
        return nullptr;
    }
    TwimgEntryPoint convert = entryPoint(handle, "c");
    TwimgEntryPoint identify = entryPoint(handle, "i");
    // "m" is never called, but a library without it is not ours.
    if (!convert || !identify || !entryPoint(handle, "m")) {
        ::dlclose(handle);
        tellFatal(prompter, lookupFailedText);
        return nullptr;
    }
    return std::unique_ptr<TwimgBinding>(new TwimgBinding(handle, convert, identify));
}

TwimgBinding::TwimgBinding(void* handle, TwimgEntryPoint convert, TwimgEntryPoint identify)
    : handle_(handle), convert_(convert), identify_(identify) {}

TwimgBinding::~TwimgBinding() {
    ::dlclose(handle_);
}

std::string TwimgBinding::call(TwimgEntryPoint entry,
                               const std::vector<std::string>& arguments) const {
    auto vector = std::make_unique<ArgumentVector>();
    if (!vector->fill(arguments)) {
        return "IERR-Fatal: argument too long";
    }
    entry(vector->vector());
    return vector->answer();
}

IdentifyAnswer TwimgBinding::identify(const std::string& file) const {
    return readIdentifyText(call(identify_, {"i", "-verbose", file}));
}

ImageAnswer TwimgBinding::convert(const ConvertRequest& request) const {
    std::string geometry =
        geometryArgument(request.width, request.height, request.exact, request.shrinkOnly);
    std::vector<std::string> arguments{"c", request.source};
    if (request.bestQuality) {
        arguments.insert(arguments.end(), {"-quality", "100"});
    }
    arguments.insert(arguments.end(), {"-geometry", geometry, request.target});
    return readConvertText(call(convert_, arguments));
}

} // namespace twk
