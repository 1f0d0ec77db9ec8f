// A gallery run on a full disk: each test mounts a small file system of its own (in a mount
// namespace of this test process) over one of the gallery's folders.

#include "common/atomic_file.h"
#include "common/folder_test_support.h"
#include "designer/gallery/gallery_editing.h"
#include "designer/gallery/gallery_run.h"
#include "designer/imagetool/image_test_support.h"
#include "designer/imagetool/twimg_binding.h"
#include "designer/shell/prompter_test_support.h"

#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace twk {
namespace {

namespace fs = std::filesystem;

// A file system of 64 KiB mounted at a folder until the object goes.
class SmallDisk {
  public:
    // Whether this process may mount file systems of its own; the first call leaves the
    // machine's mount namespace for a private one.
    static bool available() {
        static const bool unshared =
            ::unshare(CLONE_NEWNS) == 0 &&
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
        return unshared;
    }

    explicit SmallDisk(std::string folder) : folder_(std::move(folder)) {
        fs::create_directories(folder_);
        mounted_ = ::mount("tmpfs", folder_.c_str(), "tmpfs", 0, "size=64k") == 0;
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    ~SmallDisk() {
        if (mounted_) {
            ::umount2(folder_.c_str(), MNT_DETACH);
        }
    }
    bool mounted() const { return mounted_; }

    // Writes a filler file until no byte is left.
    void fill() {
        int fd = ::open((folder_ + "/filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        const std::string block(4096, 'x');
        while (fd >= 0 && ::write(fd, block.data(), block.size()) > 0) {
        }
        ::close(fd);
    }
    void makeRoom() { fs::remove(folder_ + "/filler"); }

  private:
    std::string folder_;
    bool mounted_ = false;
};

class GalleryFullDiskTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!SmallDisk::available()) {
            GTEST_SKIP() << "no permission to mount a file system";
        }
        for (const char* folder :
             {"galleries", "html/_twt", "html/_twg", "html/userfiles/gallery", "twp"}) {
            fs::create_directories(site.path() / folder);
        }
        binding = TwimgBinding::load(prompter, TWK_IMAGE_LIBRARY_DIR);
        ASSERT_TRUE(binding);
        writeTestBitmap(sources.file("small.bmp"), 20, 10);
        writeTestBitmap(sources.file("large.bmp"), 300, 200); // more than the small disk holds
        open();
    }

    std::string inSite(const std::string& relative) const { return site.file(relative); }

    void open() {
        gallery = std::make_unique<OpenedGallery>(openGalleryFile(site.path().string(), "trip"));
        ASSERT_TRUE(gallery->loaded);
        edit = readGalleryForEditing("trip", gallery->description, siteSettings);
    }

    void add(const std::vector<std::string>& names) {
        std::vector<std::string> paths;
        for (const std::string& name : names) {
            paths.push_back(sources.file(name));
        }
        appendGalleryImages(edit.images, paths, prompter);
    }

    GalleryRunResult generate() {
        GalleryRunServices services{*binding, prompter, siteSettings, {}, 1};
        return generateGallery(edit, gallery->description, site.path().string(), services);
    }

    void expectMessage(const std::string& text, const std::string& caption) {
        prompter.expectMessage({text, caption, MessageIcon::error, MessageButtons::ok}, Answer::ok);
    }

    TestDir site;
    TestDir sources;
    ScriptedPrompter prompter;
    CCfgContainter siteSettings{"unused-kvb.cfg"};
    std::unique_ptr<TwimgBinding> binding;
    std::unique_ptr<OpenedGallery> gallery;
    GalleryEdit edit;
};

// The gallery lists only what it could copy: an image without its copy appears neither in
// the description file nor on the page nor in the script.
TEST_F(GalleryFullDiskTest, ImageWhoseCopyFailedIsNotListed) {
    SmallDisk disk(inSite("galleries/trip"));
    ASSERT_TRUE(disk.mounted());
    add({"small.bmp", "large.bmp"});
    expectMessage("File '" + inSite("galleries/trip/large.bmp") + "' can not be written to.",
                  "TWK");
    GalleryRunResult result = generate();
    EXPECT_EQ(result.failedCopies, 1);
    EXPECT_FALSE(result.ok());
    EXPECT_TRUE(prompter.done());
    ASSERT_EQ(edit.images.size(), 1u);
    EXPECT_EQ(edit.images[0].name, "small.bmp");

    CCfgContainter stored(inSite("galleries/trip.tig"));
    ASSERT_TRUE(stored.Load());
    EXPECT_EQ(*stored.Get("images", "imagecount"), "1");
    EXPECT_EQ(*stored.Get("images", "imagename0"), "small.bmp");
    EXPECT_FALSE(stored.Get("images", "imagename1"));
    for (const char* file : {"twp/_galtrip.twp", "html/_twt/gentrip.js"}) {
        const std::string text = readPlainFile(inSite(file)).value();
        EXPECT_NE(text.find("small.jpg"), std::string::npos) << file;
        EXPECT_EQ(text.find("large"), std::string::npos) << file;
    }
    EXPECT_TRUE(fs::exists(inSite("html/userfiles/gallery/trip/small.jpg")));
}

// Outputs that could not be written are reported with the system's reason and are made by
// the next run once there is room, although nothing in the gallery changed.
TEST_F(GalleryFullDiskTest, OutputsThatCouldNotBeWrittenAreMadeByTheNextRun) {
    SmallDisk disk(inSite("html/userfiles/gallery"));
    ASSERT_TRUE(disk.mounted());
    disk.fill();
    add({"small.bmp"});
    for (const char* output : {"trip/small.jpg", "trip/images/small.jpg"}) {
        expectMessage("An error occured while converting file small.bmp\nimage file may be "
                      "corrupt\ncannot write '" +
                          inSite(std::string("html/userfiles/gallery/") + output) +
                          "': No space left on device",
                      "TWK Image Tool");
    }
    GalleryRunResult first = generate();
    EXPECT_EQ(first.failedConversions, 2);
    EXPECT_FALSE(first.ok());
    EXPECT_TRUE(prompter.done());
    CCfgContainter stored(inSite("galleries/trip.tig"));
    ASSERT_TRUE(stored.Load());
    EXPECT_EQ(*stored.Get("images", "imagename0"), "small.bmp");

    disk.makeRoom();
    open();
    GalleryRunResult second = generate();
    EXPECT_TRUE(second.ok());
    for (const char* output : {"trip/small.jpg", "trip/images/small.jpg"}) {
        IdentifyAnswer made =
            binding->identify(inSite(std::string("html/userfiles/gallery/") + output));
        EXPECT_TRUE(made.ok) << output;
        EXPECT_EQ(made.width, 20) << output;
    }
}

} // namespace
} // namespace twk
