#pragma once

// The image tool's model: it brings one image into the site's user folder "html/userfiles",
// as a copy or converted and resized into a JPG or PNG file. The dialog shows its fields and
// forwards every user action here; all questions go through the Prompter.

#include "common/translatable.h"
#include "designer/imagetool/image_library.h"
#include "designer/imagetool/image_tool_rules.h"
#include "designer/shell/prompter.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace twk {

// What a caller hands to the image tool: an optional preset input and the largest output.
struct ImageToolRequest {
    std::string inputPath;
    int maxWidth = 2000;
    int maxHeight = 2000;
};

// What the image tool hands back after OK.
struct ImageToolResult {
    std::string outputName;
    int width = 0;
    int height = 0;
    bool gif = false;
};

// Caption of every message box of the image tool.
constexpr std::string_view imageToolCaption = TWK_TRANSLATABLE("twk::CImgDialog", "TWK Image Tool");

// The user folder below a site folder.
std::string userFolderOf(const std::string& siteFolder);

// What the dialog's controls show.
struct ImageToolFields {
    std::string inputPath;
    std::string inputName;
    std::string sizeLine;
    std::string widthText;
    std::string heightText;
    std::string outputName;
    bool convert = false;
    bool png = false;
    bool keepAspect = true;
};

class ImageTool {
  public:
    // Opens on the request's input (if any) with userFolder as the place of the output.
    ImageTool(const ImageLibrary& images, Prompter& prompter, std::string userFolder,
              const ImageToolRequest& request);

    const ImageToolFields& fields() const { return fields_; }
    const std::string& userFolder() const { return userFolder_; }

    // Convert/Resize can be switched (neither a GIF nor a compulsory conversion).
    bool convertEnabled() const;
    // Format, width, height, their up-downs and Keep Aspect Ratio.
    bool sizeControlsEnabled() const;
    // OK, Rename and the output field.
    bool outputEnabled() const { return usable_; }

    // Select..: a file-open dialog; a usable file becomes the input and is analysed.
    void select();
    // Rename..: a save dialog whose chosen name becomes the base of the output name.
    void rename();

    void setConvert(bool on);
    void setPng(bool png);
    void setKeepAspect(bool on);

    // A size field's text changed: invalid text puts the previous value back, a valid value
    // goes through the aspect rule. Both fields' texts then show the result.
    void editWidth(std::string_view text);
    void editHeight(std::string_view text);
    // An up-down step: the field's value plus delta, kept in 1..9999, written to the field.
    void stepWidth(int delta);
    void stepHeight(int delta);

    // What OK writes once every question is answered.
    enum class Write { nothing, convert, copy };
    // OK's questions; none when the dialog stays open.
    std::optional<Write> confirm();
    // Writes the output; false (after telling the user) when the dialog stays open.
    bool write(Write what);
    // confirm, then write: true when the dialog closes with OK.
    bool accept();

    ImageToolResult result() const;

    // Called with true before a conversion or copy and with false after it (the dialog shows
    // the wait cursor meanwhile).
    void onBusy(std::function<void(bool)> handler) { busy_ = std::move(handler); }

  private:
    enum class Field { width, height };

    void takeInput(const std::string& path);
    void takeExtension(std::string_view name);
    void analyse();
    void fillSizes();
    void applyValue(Field field, int value);
    void edit(Field field, std::string_view text);
    void step(Field field, int delta);
    void showSizes();
    void computeOutputName();
    std::string outputPath() const;
    bool inputInUserFolder() const;
    bool copyNeeded() const;
    OutputFormat outputFormat() const;
    Answer ask(std::string text, MessageIcon icon, MessageButtons buttons,
               std::string caption) const;
    // A question with the tool's caption.
    Answer question(std::string text, MessageButtons buttons) const;
    // The failure message of writing the output, empty on success.
    std::string writeOutput(Write what) const;
    // The input copied to the output without its metadata; the failure message, if any.
    std::string copyWithoutMetadata() const;
    std::string dropMetadataInPlace() const;

    const ImageLibrary& images_;
    Prompter& prompter_;
    std::string userFolder_;
    ImageToolFields fields_;
    int maxWidth_;
    int maxHeight_;
    int sourceWidth_ = 0;
    int sourceHeight_ = 0;
    int width_ = 0;
    int height_ = 0;
    // The input was measured, or is a GIF: OK and Rename can be used.
    bool usable_ = false;
    bool mustConvert_ = false;
    bool gif_ = false;
    std::string ownName_;
    std::function<void(bool)> busy_;
};

} // namespace twk
