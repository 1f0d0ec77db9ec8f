/*
 * Turns file names picked by the user into gallery names and image names. newImageName and
 * galleryNameFromFile both put the name in lower case first and then pass it to makeLegalName.
 * Image names must also differ in their base names, since imageFileName maps each to base name
 * plus ".jpg" and equal base names would give the same file name.
 */
#include "designer/gallery/gallery_names.h"

#include "common/text_forms.h"
#include "designer/shell/file_utils.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace twk {
namespace {

constexpr std::array<std::string_view, 5> galleryImageExtensions = {".bmp", ".pcd", ".png", ".jpg",
                                                                    ".jpeg"};

char lowerLatin1(char c) {
    auto byte = static_cast<unsigned char>(c);
    // In these ranges a small letter lies 32 above its capital, so 0xC9 becomes 0xE9. 0xD7 is the
    // multiplication sign, not a letter, and must stay as it is.
    bool capital = (byte >= 'A' && byte <= 'Z') || (byte >= 0xC0 && byte <= 0xDE && byte != 0xD7);
    return capital ? static_cast<char>(byte + 32) : c;
}

std::string withCounter(const std::string& base, int counter) {
    char digits[16];
    // Three digits are the minimum, not the limit: 0 gives "000" and 1000 gives "1000".
    std::snprintf(digits, sizeof digits, "%03d", counter);
    return base + digits;
}

// The base must already be in lower case, because only the existing names are converted here.
bool clashes(const std::string& base, const std::vector<std::string>& existingNames) {
    return std::any_of(existingNames.begin(), existingNames.end(), [&](const std::string& name) {
        return lowerCaseLatin1(imageBaseName(name)) == base;
    });
}

} // namespace

std::string nameConvertedText(std::string_view before, std::string_view after) {
    return std::string(before) + " has been converted to " + std::string(after) +
           " to avoid problems due to different host systems";
}

std::string lowerCaseLatin1(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), lowerLatin1);
    return out;
}

bool isGalleryImageExtension(std::string_view extension) {
    std::string lower = lowerCaseLatin1(extension);
    return std::find(galleryImageExtensions.begin(), galleryImageExtensions.end(), lower) !=
           galleryImageExtensions.end();
}

std::string imageBaseName(std::string_view imageName) {
    return lowerCaseLatin1(fileNameParts(imageName).stem);
}

std::string imageFileName(std::string_view imageName) {
    return imageBaseName(imageName) + ".jpg";
}

std::string newImageName(std::string_view sourcePath,
                         const std::vector<std::string>& existingNames) {
    FileNameParts source = fileNameParts(sourcePath);
    std::string legal = lowerCaseLatin1(source.name);
    makeLegalName(legal);
    const std::string legalBase = fileNameParts(legal).stem;
    std::string base = legalBase;
    // Every change is checked against the whole list again, from its start.
    for (int counter = 0; clashes(base, existingNames); ++counter) {
        // The counter is appended to legalBase and not to the previous try: after photo000 comes
        // photo001, not photo000001.
        base = withCounter(legalBase, counter);
    }
    return base == legalBase ? legal : base + lowerCaseLatin1(source.extension);
}

std::string newImageDescription(std::string_view imageName) {
    std::string line = imageFileName(imageName);
    return line + "\r\n" + line;
}

std::optional<std::string> galleryNameFromFile(std::string_view chosenPath, Prompter& prompter) {
    std::string typed = lowerCaseLatin1(fileNameParts(chosenPath).stem);
    // A path such as "/site/galleries/.tig" has an empty stem and ends here, without a message.
    if (typed.empty()) {
        return std::nullopt;
    }
    std::string name = typed;
    // The conversion changes its argument in place, so typed keeps the earlier form for the
    // message.
    if (makeLegalName(name) == LegalNameReport::changed) {
        prompter.message({nameConvertedText(typed, name), std::string(galleryCaption),
                          MessageIcon::information, MessageButtons::ok});
    }
    return name;
}

} // namespace twk
