// twk gallery NAME [IMAGE...]: adds images to a gallery of the site in the current folder and
// generates the gallery, as the OK button of the gallery dialog does.

#include "common/install_layout.h"
#include "designer/gallery/gallery_editing.h"
#include "designer/gallery/gallery_names.h"
#include "designer/gallery/gallery_run.h"
#include "designer/imagetool/twimg_binding.h"
#include "designer/shell/console_prompter.h"
#include "tools/twk/subcommands.h"

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <unistd.h>

namespace twk::cli {
namespace {

// Adds the given images to one gallery and generates it, reporting on standard output and errors
// on standard error. runGallery checks the folder and the name, then generate loads the settings,
// opens the gallery, appends the images and hands everything to generateGallery. The same settings
// object serves the whole run and is saved only after it.
constexpr const char* progressText = "Generating Image Gallery...";

// The run's position on one line of a terminal, redrawn as it moves.
void showProgress(int position) {
    if (::isatty(STDOUT_FILENO)) {
        // The carriage return redraws the line in place, and the padded number keeps its width: 5
        // prints as "  5%". With no newline written, the text needs the flush to appear at once.
        std::printf("\r%s %3d%%", progressText, position);
        std::fflush(stdout);
    }
}

int generate(const std::string& name, const std::vector<std::string>& imagePaths,
             Prompter& prompter) {
    CCfgContainter settings = CCfgContainter::settingsStore();
    if (Status loaded = settings.Load(); !loaded) {
        return badInput(loaded.error());
    }
    OpenedGallery gallery = openGalleryFile("", name);
    if (!gallery.loaded) {
        return badInput("cannot open or create galleries/" + name + ".tig");
    }
    GalleryEdit edit = readGalleryForEditing(name, gallery.description, settings);
    const std::size_t before = edit.images.size();
    appendGalleryImages(edit.images, imagePaths, prompter);
    // Counts the paths that did not become images: with 12 images before, 5 paths given and 15
    // images after, 5 - (15 - 12) = 2 were refused.
    const std::size_t refused = imagePaths.size() - (edit.images.size() - before);

    std::unique_ptr<TwimgBinding> library = TwimgBinding::load(prompter, imageLibraryFolder());
    if (!library) {
        // The gallery was opened before the library, so this exit has to undo a newly created one.
        discardNewGallery(gallery);
        return exitFailed;
    }
    GalleryRunResult result = generateGallery(edit, gallery.description, "",
                                              {*library, prompter, settings, showProgress});
    std::printf("%s%s 100%%\n", ::isatty(STDOUT_FILENO) ? "\r" : "", progressText);
    // Saved whatever the generation result; a failure here still lets the summary print and shows
    // up in the exit code.
    Status saved = settings.Save();
    if (!saved) {
        std::fprintf(stderr, "twk: %s\n", saved.error().c_str());
    }
    if (!result.descriptionSaved) {
        std::fprintf(stderr, "twk: cannot write galleries/%s.tig\n", name.c_str());
    }
    std::printf("gallery %s: %zu images, %zu refused, %d conversions failed\n", name.c_str(),
                edit.images.size(), refused, result.failedConversions);
    // One refused image is enough for a failing exit code, even though the gallery was generated
    // with the others.
    return refused == 0 && result.ok() && saved ? exitOk : exitFailed;
}

} // namespace

int runGallery(const Args& args) {
    if (args.empty()) {
        return badInput("usage: twk gallery NAME [IMAGE...]");
    }
    std::error_code error;
    if (!std::filesystem::is_directory("galleries", error)) {
        return badInput("no galleries folder here: run twk gallery in a site folder");
    }
    ConsolePrompter prompter(std::cerr);
    std::optional<std::string> name = galleryNameFromFile(args[0], prompter);
    if (!name) {
        return badInput("the gallery name is empty");
    }
    return generate(*name, Args(args.begin() + 1, args.end()), prompter);
}

} // namespace twk::cli
