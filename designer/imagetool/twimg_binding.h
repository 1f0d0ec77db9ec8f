#pragma once

#include "designer/imagetool/image_library.h"
#include "designer/shell/prompter.h"
#include "twimg/twimg_abi.h"

#include <filesystem>
#include <memory>
#include <vector>

namespace twk {

// The image library libtwimg.so, loaded by name at run time and driven through argument
// vectors. Each call builds its vector in buffers of its own, so calls may run on several
// threads at once. The library is unloaded when the binding goes.
class TwimgBinding : public ImageLibrary {
  public:
    // The library's file name.
    static constexpr const char* libraryName = "libtwimg.so";

    // Loads the library from firstFolder, else from the usual library path, and looks up
    // its entry points. On failure the user is told through the prompter (the designer
    // then ends) and the result is empty.
    static std::unique_ptr<TwimgBinding> load(Prompter& prompter,
                                              const std::filesystem::path& firstFolder);

    TwimgBinding(const TwimgBinding&) = delete;
    TwimgBinding& operator=(const TwimgBinding&) = delete;
    ~TwimgBinding() override;

    IdentifyAnswer identify(const std::string& file) const override;
    ImageAnswer convert(const ConvertRequest& request) const override;

  private:
    TwimgBinding(void* handle, TwimgEntryPoint convert, TwimgEntryPoint identify);

    // Calls an entry point with the arguments; the result is its answer text.
    std::string call(TwimgEntryPoint entry, const std::vector<std::string>& arguments) const;

    void* handle_;
    TwimgEntryPoint convert_;
    TwimgEntryPoint identify_;
};

} // namespace twk
