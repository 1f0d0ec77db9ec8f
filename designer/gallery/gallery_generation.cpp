// The generation run of a gallery, step by step in the order the site relies on.

#include "common/atomic_file.h"
#include "common/text_forms.h"
#include "designer/gallery/conversion_queue.h"
#include "designer/gallery/gallery_description.h"
#include "designer/gallery/gallery_names.h"
#include "designer/gallery/gallery_page.h"
#include "designer/gallery/gallery_run.h"
#include "designer/gallery/gallery_script.h"
#include "designer/gallery/gallery_site.h"
#include "designer/imagetool/image_answers.h"
#include "designer/shell/file_utils.h"
#include "designer/shell/site_layout.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace twk {
namespace {

namespace fs = std::filesystem;

// Integers of the run when the dialog's text does not parse.
constexpr int thumbsPerLineFallback = 4;
constexpr int thumbSizeFallback = 120;
constexpr int imageSizeFallback = 800;

constexpr std::string_view conversionCaption = "TWK Image Tool";
constexpr std::string_view deletionCaption = "Korvala Tarnwick";

// Nothing takes the place of a removed line end: "a\r\nb" becomes "ab".
std::string withoutLineEnds(std::string text) {
    text.erase(
        std::remove_if(text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }),
        text.end());
    return text;
}

// What the run converts for one image, as indexes into the conversion list.
struct ImageWork {
    // Empty when the output on disk is kept. The index still fits after the list has moved into
    // the queue, which is asked by the same index.
    std::optional<std::size_t> thumbnail;
    std::optional<std::size_t> fullImage;
};

// One object serves one run, and its stages hand their results on through the members: the copying
// fills newImages_, the listing fills stale_, and the conversion stage shortens stale_ and fills
// texts_ for the page and script. The edit and the description belong to the caller and are
// changed in place. A stage moved out of order would work on members that are not filled yet.
class GalleryGeneration {
  public:
    // The folders come from the stored name, so every stage before the rename works in the old
    // places even when a new name is already chosen.
    GalleryGeneration(GalleryEdit& edit, CCfgContainter& description, const std::string& siteFolder,
                      const GalleryRunServices& services)
        : edit_(edit), description_(description), siteFolder_(siteFolder), site_(siteFolder),
          services_(services), folders_(galleryFolders(edit.storedName)) {}

    GalleryRunResult run() {
        progress(0);
        storeTexts();
        progress(5);
        // Must come before the count and every later stage, because it drops images whose copy
        // failed and so shifts the indexes of those behind them.
        copyNewImages();
        progress(20);
        storeLayout();
        listCopyFolder();
        // Set only now, since storeLayout empties the images section and would take the count with
        // it.
        description_.Set(GalleryKeys::images, GalleryKeys::imageCount,
                         std::to_string(edit_.images.size()));
        createOutputFolders();
        progress(25);
        convertImages();
        // Saved before stale files are deleted, so that a run broken off during the deletion does
        // not leave an old list naming files already gone.
        saveDescription();
        progress(85);
        removeStaleFiles();
        progress(90);
        applyRename();
        writePageAndScript();
        // After a rename description_ stands for the file of the new name, and this save goes
        // there.
        saveDescription();
        // A path left here would make the next run with this edit copy the image again and treat
        // it as new.
        for (GalleryImage& image : edit_.images) {
            image.sourcePath.clear();
        }
        // Only after the rename stage, which finds the old files by the stored name and does
        // nothing when both names are equal.
        edit_.storedName = edit_.newName;
        progress(100);
        return result_;
    }

  private:
    void progress(int position) {
        if (services_.progress) {
            services_.progress(position);
        }
    }

    // Multiplies before dividing to keep the integer steps even: base 25, span 60 and four images
    // give 25, 40, 55 and 70. The list must not be empty; both callers are inside loops over it.
    int imagePosition(int base, int span, std::size_t index) const {
        return base + span * static_cast<int>(index) / static_cast<int>(edit_.images.size());
    }

    void storeTexts() {
        using K = GalleryKeys;
        const std::pair<std::string_view, const std::string*> texts[] = {
            {K::previous, &edit_.previous}, {K::next, &edit_.next}, {K::close, &edit_.close}};
        for (const auto& [key, text] : texts) {
            description_.Set(K::gallery, key, *text);
            // The site settings get the texts on one line, while the gallery's description keeps
            // its line ends. This run only sets them and does not save the site settings.
            services_.siteSettings.Set(K::gallery, key, withoutLineEnds(*text));
        }
        description_.Set(K::global, K::headline, edit_.headline);
    }

    void copyNewImages() {
        (void)siteLayout::makeFolder(siteFolder_, siteLayout::galleries);
        // The folder names end in a slash so that a file name can be appended directly; the slash
        // is taken off where the folder itself is meant.
        makeRealFolder(site_.path(withoutSlash(folders_.copies)));
        std::set<std::size_t> notCopied;
        for (std::size_t i = 0; i < edit_.images.size(); ++i) {
            const GalleryImage& image = edit_.images[i];
            // An empty source path marks an image that is in the gallery already and needs no
            // copy.
            if (image.sourcePath.empty()) {
                continue;
            }
            progress(imagePosition(5, 15, i));
            if (!copyFile(services_.prompter, image.sourcePath,
                          site_.path(folders_.copies + image.name), false)) {
                ++result_.failedCopies;
                notCopied.insert(i);
                continue;
            }
            // Kept by base name because the outputs are named after it, whatever the extension of
            // the copy.
            newImages_.insert(imageBaseName(image.name));
        }
        // Done after the loop, as erasing inside it would shift the images that the collected
        // indexes stand for.
        leaveOut(notCopied);
    }

    // An image whose copy could not be made has nothing the gallery could show or make again
    // later: it is not listed.
    void leaveOut(const std::set<std::size_t>& indexes) {
        std::size_t index = 0;
        // The predicate ignores the image and counts its calls, relying on one call per image from
        // front to back. With index 1 noted among three images, the calls see 0, 1 and 2 and the
        // second image goes. The counter is captured by reference, so copies of the predicate
        // share it.
        std::erase_if(edit_.images, [&](const GalleryImage&) { return indexes.count(index++); });
    }

    void storeLayout() {
        using K = GalleryKeys;
        if (const CfgSection* images = description_.section(K::images)) {
            // The names are gathered first because Remove changes the section being walked.
            // Everything goes, since a gallery cut from three images to two would otherwise keep
            // its old imagename2; convertImages writes the entries again.
            std::vector<std::string> names;
            for (const CfgEntry& entry : images->entries()) {
                names.push_back(entry.name);
            }
            for (const std::string& name : names) {
                description_.Remove(K::images, name);
            }
        }
        description_.Set(K::global, K::headline, edit_.headline);
        description_.Set(K::layout, K::thumbsPerLine, edit_.thumbsPerLine);
        description_.Set(K::layout, K::description, edit_.placement);
        description_.Set(K::layout, K::maxThumbSize, edit_.maxThumbSize);
        description_.Set(K::layout, K::maxImageSize, edit_.maxImageSize);
        // The description stores the text as typed, while the run calculates with numbers: a
        // thumbnail size that does not parse stays in the file, but 120 is used.
        thumbsPerLine_ = numberOr(edit_.thumbsPerLine, thumbsPerLineFallback);
        thumbSize_ = numberOr(edit_.maxThumbSize, thumbSizeFallback);
        imageSize_ = numberOr(edit_.maxImageSize, imageSizeFallback);
        // Only a leading lower-case "b" counts; any other text, an empty one included, means not
        // below.
        placementBelow_ = edit_.placement.starts_with("b");
    }

    // Every file of the copy folder starts as stale; the images of the gallery take theirs off.
    // A link is an entry of its own, whatever it points to.
    void listCopyFolder() {
        // The copies of new images are already in the folder and get listed too, until
        // convertImages takes them off. If the folder cannot be opened the loop has nothing to
        // walk, so nothing becomes stale and nothing is deleted.
        std::error_code error;
        for (const fs::directory_entry& entry :
             fs::directory_iterator(site_.path(folders_.copies), error)) {
            if (entry.symlink_status(error).type() != fs::file_type::directory) {
                stale_.push_back(entry.path().filename().string());
            }
        }
    }

    void createOutputFolders() {
        // From the outside in: the gallery root, the gallery's own folder in it, then the images
        // folder inside that one.
        for (const std::string& folder :
             {std::string(galleryOutputRoot), folders_.thumbnails, folders_.images}) {
            makeRealFolder(site_.path(withoutSlash(folder)));
        }
    }

    // The conversions of images that are new or whose size setting changed; every other
    // image keeps its output files.
    std::vector<ImageWork> planConversions(std::vector<ConvertRequest>& requests) const {
        std::vector<ImageWork> work(edit_.images.size());
        // Each size is judged by itself: going from 120 to 100 for thumbnails makes all thumbnails
        // again and leaves the full images alone.
        const bool thumbSizeChanged = thumbSize_ != edit_.thumbSizeAtOpen;
        const bool imageSizeChanged = imageSize_ != edit_.imageSizeAtOpen;
        for (std::size_t i = 0; i < edit_.images.size(); ++i) {
            const std::string& name = edit_.images[i].name;
            const bool isNew = newImages_.count(imageBaseName(name)) != 0;
            const std::string source = site_.path(folders_.copies + name);
            const std::string output = imageFileName(name);
            const std::string thumbnail = site_.path(folders_.thumbnails + output);
            const std::string fullImage = site_.path(folders_.images + output);
            // An output that an earlier run could not write is made now.
            if (thumbSizeChanged || isNew || missing(thumbnail)) {
                // Taken before the push, the size is the index the new request gets. If the first
                // of two images is complete and the second is new, the second gets 0 and 1 and the
                // first stays empty.
                work[i].thumbnail = requests.size();
                requests.push_back({source, thumbnail, thumbSize_, thumbSize_, false, true});
            }
            if (imageSizeChanged || isNew || missing(fullImage)) {
                work[i].fullImage = requests.size();
                requests.push_back({source, fullImage, imageSize_, imageSize_, false, true});
            }
        }
        return work;
    }

    // Looks at the entry itself, so a dangling link counts as present. A state that cannot be
    // determined counts as missing, which leads to a conversion attempt.
    static bool missing(const std::string& path) {
        std::error_code error;
        return !fs::exists(fs::symlink_status(path, error));
    }

    void convertImages() {
        std::vector<ConvertRequest> requests;
        const std::vector<ImageWork> work = planConversions(requests);
        ConversionQueue queue(services_.images, std::move(requests), services_.conversionThreads);
        // Answers are fetched in gallery order however many threads convert, so failure messages
        // follow that order too.
        for (std::size_t i = 0; i < edit_.images.size(); ++i) {
            progress(imagePosition(25, 60, i));
            const GalleryImage& image = edit_.images[i];
            const int n = static_cast<int>(i);
            description_.Set(GalleryKeys::images, GalleryKeys::imageName(n), image.name);
            takeOffStaleList(image.name);
            const DescriptionLines lines = splitDescription(image.description);
            storeDescription(description_, n, lines);
            // Added even if the conversion below fails: the image stays listed, texts_ keeps one
            // entry per image in the same order, and the next run makes the missing output.
            texts_.push_back(imageTexts(image, lines));
            for (std::optional<std::size_t> request : {work[i].thumbnail, work[i].fullImage}) {
                if (!request) {
                    continue;
                }
                // Thumbnail and full image are answered separately, so one image can add two to
                // the failed conversions.
                if (ImageAnswer answer = queue.answer(*request); !answer.ok) {
                    reportConversionFailure(image.name, answer.text);
                }
            }
        }
    }

    // The copy of an image is the file of its name, or one the file system takes for it.
    void takeOffStaleList(const std::string& imageName) {
        // An exact match removes that entry alone. The comparison by file is for names that differ
        // in spelling yet reach the same file, as on a file system that ignores case.
        if (auto exact = std::find(stale_.begin(), stale_.end(), imageName);
            exact != stale_.end()) {
            stale_.erase(exact);
            return;
        }
        const std::string copy = site_.path(folders_.copies + imageName);
        std::erase_if(stale_, [&](const std::string& file) {
            return sameFile(site_.path(folders_.copies + file), copy);
        });
    }

    static GalleryImageTexts imageTexts(const GalleryImage& image, const DescriptionLines& lines) {
        std::string pageLines;
        for (std::size_t k = 1; k < lines.lines.size(); ++k) {
            if (k > 1) {
                pageLines += '\n';
            }
            pageLines += braceEscape(lines.lines[k]);
        }
        // The limit is applied after the escaping, so the escape characters count towards it.
        return {withinTextLimit(imageFileName(image.name)), withinTextLimit(lines.lines.front()),
                withinTextLimit(pageLines)};
    }

    // A failure the system caused (a full disk) names its reason: the image is not corrupt.
    void reportConversionFailure(const std::string& imageName, const std::string& failureText) {
        ++result_.failedConversions;
        services_.prompter.message({withSystemReason("An error occured while converting file " +
                                                         imageName + "\nimage file may be corrupt",
                                                     failureText),
                                    std::string(conversionCaption), MessageIcon::error,
                                    MessageButtons::ok});
    }

    void saveDescription() {
        if (!description_.Save()) {
            // Never set back to true, so a later save that works does not hide an earlier failure.
            result_.descriptionSaved = false;
        }
    }

    // Only a refused deletion is reported; a missing file is not. A link is deleted itself;
    // what it points to keeps its permissions.
    void deleteFile(const std::string& folder, const std::string& name) {
        const std::string path = site_.path(folder + name);
        struct stat status {};
        if (::lstat(path.c_str(), &status) != 0) {
            return;
        }
        // chmod follows links, hence the test for a regular file. The mask drops the file type
        // bits and keeps the permissions: 0444 becomes 0644.
        if (S_ISREG(status.st_mode)) {
            ::chmod(path.c_str(), (status.st_mode & 07777) | S_IRUSR | S_IWUSR);
        }
        // errno has to be read directly after unlink, before another call can change it. Errors
        // other than these two pass without a message.
        if (::unlink(path.c_str()) != 0 && (errno == EACCES || errno == EPERM)) {
            services_.prompter.message({"Unable to delete file " + folder + name,
                                        std::string(deletionCaption), MessageIcon::error,
                                        MessageButtons::ok});
        }
    }

    // The outputs of a stale file share its base name; those of an image still in the
    // gallery (a.jpg while a.png is stale) stay.
    void removeStaleFiles() {
        std::set<std::string> current;
        for (const GalleryImage& image : edit_.images) {
            current.insert(imageBaseName(image.name));
        }
        for (const std::string& name : stale_) {
            deleteFile(folders_.copies, name);
        }
        for (const std::string& folder : {folders_.thumbnails, folders_.images}) {
            std::error_code error;
            // The status of the entry itself is asked, so an output folder that is a link is
            // skipped and nothing is deleted behind it.
            if (fs::symlink_status(site_.path(withoutSlash(folder)), error).type() !=
                fs::file_type::directory) {
                continue;
            }
            for (const std::string& name : stale_) {
                if (current.count(imageBaseName(name)) == 0) {
                    // The stale list holds names of copies, and the output has its own extension:
                    // for old.bmp the file to delete is old.jpg.
                    deleteFile(folder, imageFileName(name));
                }
            }
        }
    }

    // The files and folders take the new name; failures are silent.
    void applyRename() {
        if (edit_.newName == edit_.storedName) {
            return;
        }
        const GalleryFolders before = galleryFolders(edit_.storedName);
        const GalleryFolders after = galleryFolders(edit_.newName);
        renamePath(before.copies, after.copies);
        // Written to the old file before it is moved, because description_ is replaced below by
        // what is read from the new one and unsaved changes would be lost.
        saveDescription();
        const std::string newFile = site_.path(after.descriptionFile);
        std::rename(site_.path(before.descriptionFile).c_str(), newFile.c_str());
        description_ = CCfgContainter(newFile);
        description_.Load();
        // The full images lie in a folder inside this one and move along with it.
        renamePath(before.thumbnails, after.thumbnails);
        // Removed instead of renamed, since their content carries the gallery's name;
        // writePageAndScript makes them again under the new one.
        for (const std::string& file : {before.pageText, before.scripts[0], before.scripts[1]}) {
            ::unlink(site_.path(file).c_str());
        }
    }

    void renamePath(const std::string& from, const std::string& to) const {
        std::rename(site_.path(withoutSlash(from)).c_str(), site_.path(withoutSlash(to)).c_str());
    }

    void writePageAndScript() {
        const std::string& name = edit_.newName;
        // Worked out afresh because folders_ still holds the places of the old name.
        const GalleryFolders folders = galleryFolders(name);
        GalleryPageLayout layout{name, edit_.headline, placementBelow_, thumbsPerLine_,
                                 edit_.maxThumbSize};
        // Without the page the scripts are not written either, and pageWritten stays false.
        if (!writeFileAtomically(site_.path(folders.pageText), galleryIndexPage(layout, texts_))) {
            return;
        }
        result_.pageWritten = true;
        GalleryScriptTexts script{name,
                                  edit_.headline,
                                  withoutLineEnds(edit_.previous),
                                  withoutLineEnds(edit_.next),
                                  withoutLineEnds(edit_.close),
                                  imageSize_};
        const std::string text = galleryScript(script, texts_);
        constexpr std::string_view scriptFolders[] = {siteLayout::scriptVariant,
                                                      siteLayout::genericVariant};
        (void)siteLayout::makeFolders(siteFolder_, scriptFolders);
        // The second script file gets the same text, and only once the first was written.
        if (writeFileAtomically(site_.path(folders.scripts[0]), text)) {
            writeFileAtomically(site_.path(folders.scripts[1]), text);
        }
    }

    GalleryEdit& edit_;
    CCfgContainter& description_;
    std::string siteFolder_;
    SitePaths site_;
    const GalleryRunServices& services_;
    GalleryFolders folders_;
    GalleryRunResult result_;
    // Base names of the images copied in this run; planConversions makes both outputs for them.
    std::set<std::string> newImages_;
    // File names without a folder, as found in the copy folder.
    std::vector<std::string> stale_;
    std::vector<GalleryImageTexts> texts_;
    int thumbsPerLine_ = thumbsPerLineFallback;
    int thumbSize_ = thumbSizeFallback;
    int imageSize_ = imageSizeFallback;
    bool placementBelow_ = true;
};

} // namespace

// No stage ends the run early, so failures show only in the result. The edit is changed in any
// case: images that could not be copied are gone, source paths are cleared and the new name is the
// stored one.
GalleryRunResult generateGallery(GalleryEdit& edit, CCfgContainter& description,
                                 const std::string& siteFolder,
                                 const GalleryRunServices& services) {
    return GalleryGeneration(edit, description, siteFolder, services).run();
}

} // namespace twk
