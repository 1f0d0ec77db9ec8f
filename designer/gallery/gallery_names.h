#pragma once

// How gallery names and the image names inside a gallery are formed.

#include "common/translatable.h"
#include "designer/shell/prompter.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace twk {

// Caption of the gallery's messages.
constexpr std::string_view galleryCaption =
    TWK_TRANSLATABLE("twk::Messages", "TWK - Image Gallery");

// The text shown when the legal-name conversion changed more than blanks.
std::string nameConvertedText(std::string_view before, std::string_view after);

// Letters of the Windows Latin-1 code page in lower case (A-Z and the accented capitals).
std::string lowerCaseLatin1(std::string_view text);

// True for the source extensions a gallery accepts: ".bmp", ".pcd", ".png", ".jpg", ".jpeg"
// (compared in lower case).
bool isGalleryImageExtension(std::string_view extension);

// The base name of an image name: without its extension, in lower case. Thumbnail and
// full-size image are both named base name + ".jpg".
std::string imageBaseName(std::string_view imageName);
std::string imageFileName(std::string_view imageName);

// The image name for a source file added to a gallery that holds existingNames (those added
// earlier in the same step included): the lower-case, legal file name, with "%s%03d" added
// to its base name while it clashes with the base name of an existing image.
std::string newImageName(std::string_view sourcePath,
                         const std::vector<std::string>& existingNames);

// The description a new image starts with: base name + ".jpg", CR LF, the same again.
std::string newImageDescription(std::string_view imageName);

// The gallery name for a file picked or typed in the gallery file dialog: its name without
// extension, in lower case, through the legal-name conversion (with the conversion message
// when more than blanks changed). None for an empty name.
std::optional<std::string> galleryNameFromFile(std::string_view chosenPath, Prompter& prompter);

} // namespace twk
