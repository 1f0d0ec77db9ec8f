/*
 * Holds the state behind a dialog that picks an image, measures it, fits its size to the limits
 * and writes it out. A new input passes through takeExtension, takeInput and analyse, in that
 * order, because analyse relies on the flags and the path the other two set. Size changes run
 * through applyValue and end in showSizes, while changes of name or format end in
 * computeOutputName. On OK, confirm asks the questions and only decides what to do; write then
 * does it and reports a failure. All steps share fields_, which is also what the dialog shows.
 */
#include "designer/imagetool/image_tool.h"

#include "common/atomic_file.h"
#include "common/text_forms.h"
#include "designer/imagetool/image_answers.h"
#include "designer/imagetool/image_metadata.h"
#include "designer/shell/file_utils.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>

namespace twk {
namespace {

namespace fs = std::filesystem;

constexpr const char* selectTitle =
    TWK_TRANSLATABLE("twk::Messages", "TWK Image Tool - Select File");
constexpr const char* selectFilter =
    TWK_TRANSLATABLE("twk::Messages", "Image Files (*.bmp;*.jpg;*.png;*.pcd;*.gif)|*.bmp; *.jpeg; "
                                      "*.jpg; *.png; *.pcd; *.gif||");
constexpr const char* badSelection =
    TWK_TRANSLATABLE("twk::Messages", "Make sure the file exists and has a legal extension");
constexpr const char* selectionCaption = TWK_TRANSLATABLE("twk::Messages", "Image Selection");
constexpr const char* gifLine = TWK_TRANSLATABLE("twk::CImgDialog", "GIF: not convert/resizeable!");
constexpr const char* unknownLine =
    TWK_TRANSLATABLE("twk::CImgDialog", "unkown dimension/file format error");
constexpr const char* saveTitle =
    TWK_TRANSLATABLE("twk::Messages", "TWK Image Tool - Save File As");
constexpr const char* nonAsciiQuestion =
    "The output file name contains the character '%s'.\nThis is not ASCII7 Standard and will "
    "most probably result in display errors\n(depending of host system and browser in "
    "use).\nStill proceed?";
constexpr const char* storeInFolderQuestion =
    "The file '%s' will be stored to\nthe user directory '%s'\nas file '%s'";
constexpr const char* storeAsQuestion = "The file '%s' will be stored as file '%s'";
constexpr const char* overwriteInputQuestion = "File '%s' will be overwritten. Proceed?";
constexpr const char* overwriteOutputQuestion = "File '%s' already exists. Overwrite?";
constexpr const char* convertFailed =
    "An error occured while converting file\nimage file may be corrupt";
constexpr const char* cannotRead = "File '%s' can not be read.";
constexpr const char* cannotWrite = "File '%s' can not be written to.";

// What an input's extension means for the conversion.
struct ExtensionRule {
    // Compared as exact text, dot included, with the extension that fileNameParts returns.
    const char* extension;
    bool gif;
    // Set for formats that are accepted as input but cannot stay as they are, whatever their size.
    bool mustConvert;
};

constexpr std::array<ExtensionRule, 6> extensionRules{{
    {".jpg", false, false},
    {".jpeg", false, false},
    {".png", false, false},
    {".gif", true, false},
    {".bmp", false, true},
    {".pcd", false, true},
}};

// The result points into the constant table, so it stays valid; null means that the extension is
// not supported.
const ExtensionRule* ruleFor(std::string_view path) {
    std::string extension = fileNameParts(path).extension;
    auto found = std::find_if(extensionRules.begin(), extensionRules.end(),
                              [&](const ExtensionRule& r) { return extension == r.extension; });
    return found == extensionRules.end() ? nullptr : &*found;
}

// printf-style filling of a message with text arguments only.
template <class... Texts> std::string fill(const char* format, const Texts&... texts) {
    // The first pass only measures. The buffer gets one character more for the terminating null
    // that snprintf writes, and pop_back removes it again. The format needs exactly one %s for
    // each text, in the same order.
    int size = std::snprintf(nullptr, 0, format, texts.c_str()...);
    std::string text(static_cast<std::size_t>(size) + 1, '\0');
    std::snprintf(text.data(), text.size(), format, texts.c_str()...);
    text.pop_back();
    return text;
}

// Two paths name the same place on this file system: the same text once normalised, or the
// same existing file or folder. Letter case counts, as it does here.
bool samePath(const std::string& a, const std::string& b) {
    std::error_code ignored;
    // Comparing normalised text also works for an output that does not exist yet:
    // "/s/html/../a.jpg" and "/s/a.jpg" match without touching a file.
    if (fs::absolute(a, ignored).lexically_normal() ==
        fs::absolute(b, ignored).lexically_normal()) {
        return true;
    }
    // Catches different spellings of one existing file, such as a path through a symbolic link. An
    // error, for instance because neither path exists, counts as different.
    return fs::equivalent(a, b, ignored);
}

bool exists(const std::string& path) {
    std::error_code ignored;
    // symlink_status does not follow links, so a link whose target is gone still counts as
    // existing and leads to the overwrite question.
    return fs::exists(fs::symlink_status(path, ignored));
}

std::string fileName(const std::string& path) {
    return fs::path(path).filename().string();
}

} // namespace

std::string userFolderOf(const std::string& siteFolder) {
    return (fs::path(siteFolder) / "html" / "userfiles").string();
}

ImageTool::ImageTool(const ImageLibrary& images, Prompter& prompter, std::string userFolder,
                     const ImageToolRequest& request)
    : images_(images), prompter_(prompter), userFolder_(std::move(userFolder)),
      maxWidth_(request.maxWidth), maxHeight_(request.maxHeight) {
    // A preset input is not checked against the extension table as in select(); one with an
    // unknown extension gets no special flags, and analyse decides by measuring it.
    if (!request.inputPath.empty()) {
        takeExtension(request.inputPath);
        takeInput(request.inputPath);
    }
    analyse();
}

bool ImageTool::convertEnabled() const {
    return usable_ && !gif_ && !mustConvert_;
}

bool ImageTool::sizeControlsEnabled() const {
    return usable_ && !gif_ && fields_.convert;
}

void ImageTool::select() {
    FileDialogAnswer chosen = prompter_.fileDialog(
        {FileDialogRequest::Kind::open, selectTitle, userFolder_, selectFilter, "", false});
    if (!chosen.accepted || chosen.paths.empty()) {
        return;
    }
    // A name given in rename() belongs to the former input. Without this, the next
    // computeOutputName would use it for the new image.
    ownName_.clear();
    const std::string& path = chosen.paths.front();
    // Checked before any input field changes, so a refused file leaves the former input and its
    // sizes in place.
    if (ruleFor(path) == nullptr || !isReadableFile(path)) {
        ask(badSelection, MessageIcon::exclamation, MessageButtons::ok, selectionCaption);
        return;
    }
    takeExtension(path);
    takeInput(path);
    analyse();
}

void ImageTool::rename() {
    // Indexed by the numeric value of OutputFormat, so the order here has to follow that
    // enumeration.
    static constexpr const char* filters[] = {
        "JPG Files (*.jpg)|*.jpg;||", "PNG Files (*.png)|*.png;||", "GIF Files (*.gif)|*.gif;||"};
    FileDialogAnswer chosen = prompter_.fileDialog(
        {FileDialogRequest::Kind::save, saveTitle, userFolder_,
         filters[static_cast<int>(outputFormat())], fields_.outputName, false});
    if (!chosen.accepted || chosen.paths.empty()) {
        return;
    }
    // Only the file name is kept. A folder chosen in the save dialog has no effect, because
    // outputPath() builds on userFolder_.
    ownName_ = fileName(chosen.paths.front());
    computeOutputName();
}

void ImageTool::setConvert(bool on) {
    fields_.convert = on;
}

void ImageTool::setPng(bool png) {
    // The output name depends on the format, so it has to be computed again after each switch.
    fields_.png = png;
    computeOutputName();
}

void ImageTool::setKeepAspect(bool on) {
    fields_.keepAspect = on;
    // Sending the unchanged width through the size rule makes the height follow it when the ratio
    // is switched on. The argument is a view into widthText, which showSizes later overwrites;
    // this works because edit turns the text into a number first.
    edit(Field::width, fields_.widthText);
}

void ImageTool::editWidth(std::string_view text) {
    edit(Field::width, text);
}

void ImageTool::editHeight(std::string_view text) {
    edit(Field::height, text);
}

void ImageTool::stepWidth(int delta) {
    step(Field::width, delta);
}

void ImageTool::stepHeight(int delta) {
    step(Field::height, delta);
}

// Resets all three flags, also for an unknown extension, so nothing carries over from the former
// input, including a conversion forced by its size.
void ImageTool::takeExtension(std::string_view name) {
    const ExtensionRule* rule = ruleFor(name);
    gif_ = rule != nullptr && rule->gif;
    mustConvert_ = rule != nullptr && rule->mustConvert;
    fields_.convert = mustConvert_;
}

void ImageTool::takeInput(const std::string& path) {
    fields_.inputPath = path;
    fields_.inputName = fileName(path);
    // A PNG input keeps its format by default; the others start as JPG, and for a GIF
    // outputFormat() ignores this flag.
    fields_.png = hasExtension(fields_.inputName, ".png");
}

// Everything measured is reset first, so an early return cannot leave sizes of the former input
// behind.
void ImageTool::analyse() {
    usable_ = false;
    sourceWidth_ = sourceHeight_ = 0;
    width_ = height_ = 0;
    showSizes();
    bool noInput = fields_.inputPath.empty();
    // A GIF is usable without being measured: its sides stay 0 and its size texts empty.
    if (gif_ && !noInput) {
        fields_.sizeLine = gifLine;
        usable_ = true;
        computeOutputName();
        return;
    }
    IdentifyAnswer measured = noInput ? IdentifyAnswer{} : images_.identify(fields_.inputPath);
    auto inRange = [](int side) { return side >= 1 && side <= largestSide; };
    if (!measured.ok || !inRange(measured.width) || !inRange(measured.height)) {
        fields_.sizeLine = noInput ? "" : unknownLine;
        fields_.outputName.clear();
        return;
    }
    fields_.sizeLine =
        "width=" + std::to_string(measured.width) + ", height=" + std::to_string(measured.height);
    sourceWidth_ = measured.width;
    sourceHeight_ = measured.height;
    // An image beyond either limit has to be converted, and convertEnabled() then keeps the user
    // from switching that off.
    if (sourceWidth_ > maxWidth_ || sourceHeight_ > maxHeight_) {
        mustConvert_ = true;
        fields_.convert = true;
    }
    // Each side is capped by itself here, which may distort the ratio; fillSizes restores it when
    // the ratio is to be kept.
    width_ = std::min(sourceWidth_, maxWidth_);
    height_ = std::min(sourceHeight_, maxHeight_);
    fillSizes();
    usable_ = true;
    computeOutputName();
}

// The side that was cut more leads, and the other follows from it. For a 1000 x 3000 source and
// limits of 2000, the capped sides are 1000 and 2000; 2000 * 1000 is less than 1000 * 3000, so the
// height leads. Letting the width lead would ask for a height of 3000, beyond the limit.
void ImageTool::fillSizes() {
    if (!fields_.keepAspect) {
        showSizes();
    } else if (static_cast<long long>(height_) * sourceWidth_ <
               static_cast<long long>(width_) * sourceHeight_) {
        applyValue(Field::height, height_);
    } else {
        applyValue(Field::width, width_);
    }
}

// With the ratio kept, the changed side goes to keepAspect first and the other second, so the two
// swap places for a height. The source sides must be measured by then: analyse sets them before
// fillSizes, and edit checks for it.
void ImageTool::applyValue(Field field, int value) {
    ImageSide across{sourceWidth_, maxWidth_};
    ImageSide down{sourceHeight_, maxHeight_};
    bool isWidth = field == Field::width;
    if (!fields_.keepAspect) {
        (isWidth ? width_ : height_) = std::min(value, isWidth ? maxWidth_ : maxHeight_);
    } else if (isWidth) {
        SidePair sides = keepAspect(value, across, down);
        width_ = sides.changed;
        height_ = sides.other;
    } else {
        SidePair sides = keepAspect(value, down, across);
        height_ = sides.changed;
        width_ = sides.other;
    }
    showSizes();
}

void ImageTool::edit(Field field, std::string_view text) {
    std::optional<int> value = sizeFieldValue(text);
    // A source width of 0 means nothing was measured, as with a GIF or no input. Showing the sizes
    // again replaces the rejected text with the stored values.
    if (!value || sourceWidth_ == 0) {
        showSizes();
        return;
    }
    applyValue(field, *value);
}

void ImageTool::step(Field field, int delta) {
    int current = field == Field::width ? width_ : height_;
    // From width 1, a step of -1 stays at 1. The tighter limits of the request are applied later,
    // in applyValue.
    int value = std::clamp(current + delta, 1, largestSide);
    edit(field, std::to_string(value));
}

void ImageTool::showSizes() {
    // A side of 0 stands for unknown and is shown as an empty field.
    auto text = [](int side) { return side > 0 ? std::to_string(side) : std::string(); };
    fields_.widthText = text(width_);
    fields_.heightText = text(height_);
}

void ImageTool::computeOutputName() {
    // A name chosen in rename() takes precedence over the input's name and survives a change of
    // format, since only the base is stored.
    const std::string& base = ownName_.empty() ? fields_.inputName : ownName_;
    if (base.empty()) {
        fields_.outputName.clear();
        return;
    }
    fields_.outputName = outputNameFor(base, outputFormat());
}

OutputFormat ImageTool::outputFormat() const {
    return gif_ ? OutputFormat::gif : fields_.png ? OutputFormat::png : OutputFormat::jpg;
}

std::string ImageTool::outputPath() const {
    return inFolder(userFolder_, fields_.outputName);
}

bool ImageTool::inputInUserFolder() const {
    return samePath(fs::path(fields_.inputPath).parent_path().string(), userFolder_);
}

bool ImageTool::copyNeeded() const {
    // The names compare with letter case ignored; on this file system a name that differs
    // only in letter case is another file, so the paths decide as well.
    return asciiLowerCase(fields_.outputName) != asciiLowerCase(fields_.inputName) ||
           !inputInUserFolder() || !samePath(fields_.inputPath, outputPath());
}

Answer ImageTool::ask(std::string text, MessageIcon icon, MessageButtons buttons,
                      std::string caption) const {
    return prompter_.message({std::move(text), std::move(caption), icon, buttons});
}

Answer ImageTool::question(std::string text, MessageButtons buttons) const {
    return ask(std::move(text), MessageIcon::question, buttons, std::string(imageToolCaption));
}

std::optional<ImageTool::Write> ImageTool::confirm() {
    const std::string& input = fields_.inputName;
    const std::string& output = fields_.outputName;
    // Only the first such character is named, so there is at most one question about it.
    if (std::optional<char> odd = firstNonAscii(output)) {
        if (question(fill(nonAsciiQuestion, std::string(1, *odd)), MessageButtons::yesNo) !=
            Answer::yes) {
            return std::nullopt;
        }
    }
    // A Cancel to the storing question is remembered instead of returning at once, so the
    // overwrite question may still follow. A Yes there does not undo the Cancel.
    bool stopped = false;
    bool copy = copyNeeded();
    if (!inputInUserFolder()) {
        stopped = question(fill(storeInFolderQuestion, input, userFolder_, output),
                           MessageButtons::okCancel) != Answer::ok;
    } else if (copy) {
        stopped =
            question(fill(storeAsQuestion, input, output), MessageButtons::okCancel) != Answer::ok;
    }
    bool converting = fields_.convert;
    // Here the conversion would replace its own source, so the question differs from the one about
    // some other existing file.
    if (converting && samePath(fields_.inputPath, outputPath())) {
        if (question(fill(overwriteInputQuestion, input), MessageButtons::yesNo) != Answer::yes) {
            return std::nullopt;
        }
    } else if ((converting || copy) && exists(outputPath())) {
        if (question(fill(overwriteOutputQuestion, outputPath()), MessageButtons::yesNo) !=
            Answer::yes) {
            stopped = true;
        }
    }
    if (stopped) {
        return std::nullopt;
    }
    // Converting takes precedence over copying. An unconverted photo.jpg that already lies in the
    // user folder and keeps its name gives Write::nothing, for which writeOutput only tries to
    // drop the metadata.
    return converting ? Write::convert : copy ? Write::copy : Write::nothing;
}

bool ImageTool::write(Write what) {
    if (busy_) {
        busy_(true);
    }
    std::string failure = writeOutput(what);
    // Switched off before the failure is reported, so the dialog is no longer marked busy while
    // the message box is open.
    if (busy_) {
        busy_(false);
    }
    if (failure.empty()) {
        return true;
    }
    // Only the buttons depend on the kind of write; the answer is not used, and the dialog stays
    // open either way.
    MessageButtons buttons = what == Write::convert ? MessageButtons::okCancel : MessageButtons::ok;
    ask(failure, MessageIcon::error, buttons, std::string(imageToolCaption));
    return false;
}

std::string ImageTool::writeOutput(Write what) const {
    if (what == Write::convert) {
        ImageAnswer converted =
            images_.convert({fields_.inputPath, outputPath(), width_, height_, true, false});
        return converted.ok ? std::string() : withSystemReason(convertFailed, converted.text);
    }
    if (what == Write::nothing) {
        return dropMetadataInPlace();
    }
    return copyWithoutMetadata();
}

// An input that already lies in the user folder under its output name loses its metadata
// where that is possible without touching its pixels.
std::string ImageTool::dropMetadataInPlace() const {
    Result<std::string> bytes = readPlainFile(fields_.inputPath);
    if (!bytes) {
        return fill(cannotRead, fields_.inputPath);
    }
    std::optional<std::string> clean = withoutMetadata(bytes.value());
    // Unchanged bytes are not written back, so a file without metadata stays untouched and need
    // not be writable. If the structure cannot be rewritten, the file stays as it is and no
    // failure is reported.
    if (clean && *clean != bytes.value() && !writeFileAtomically(fields_.inputPath, *clean)) {
        return fill(cannotWrite, fields_.inputPath);
    }
    return {};
}

// What goes into the site leaves without location and camera data: the file's structure is
// rewritten with its pixels untouched, or, where that cannot be done, the image is converted
// at the highest quality at its own size.
std::string ImageTool::copyWithoutMetadata() const {
    Result<std::string> bytes = readPlainFile(fields_.inputPath);
    if (!bytes) {
        return fill(cannotRead, fields_.inputPath);
    }
    std::optional<std::string> clean = withoutMetadata(bytes.value());
    if (!clean) {
        // The request carries largestImageSide for both sides instead of width_ and height_, so
        // the size fields play no part in this fallback.
        ConvertRequest request{fields_.inputPath, outputPath(), largestImageSide,
                               largestImageSide,  false,        true};
        request.bestQuality = true;
        ImageAnswer converted = images_.convert(request);
        return converted.ok ? std::string() : withSystemReason(convertFailed, converted.text);
    }
    if (!writeFileAtomically(outputPath(), *clean)) {
        return fill(cannotWrite, outputPath());
    }
    return {};
}

bool ImageTool::accept() {
    // An empty answer from confirm ends here with false, so nothing is written unless the
    // questions were passed.
    std::optional<Write> what = confirm();
    return what && write(*what);
}

ImageToolResult ImageTool::result() const {
    // For a GIF both sides are 0, and the gif flag lets the caller tell this case apart.
    return {fields_.outputName, width_, height_, gif_};
}

} // namespace twk
