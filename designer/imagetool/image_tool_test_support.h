/*
 * Prepares a temporary site and the helpers that script prompts and make or inspect files in it.
 * SetUp loads the library and creates both folders first, because the file helpers write straight
 * into them. The test body then queues the prompts it expects and hands the shared library and
 * prompter to the tool.
 */
#pragma once

// A site folder for the image tool's tests: html/userfiles, a folder elsewhere, the real image
// library and the prompts the tool asks.

#include "common/folder_test_support.h"
#include "designer/imagetool/image_test_support.h"
#include "designer/imagetool/image_tool.h"
#include "designer/imagetool/twimg_binding.h"
#include "designer/shell/prompter_test_support.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>

namespace twk {

class ImageToolSite : public ::testing::Test {
  protected:
    void SetUp() override {
        library = TwimgBinding::load(prompter, TWK_IMAGE_LIBRARY_DIR);
        // A fatal failure here makes GoogleTest skip the test body, so tests may use library
        // without checking it.
        ASSERT_TRUE(library) << "libtwimg.so not found in " << TWK_IMAGE_LIBRARY_DIR;
        std::filesystem::create_directories(userFolder());
        std::filesystem::create_directories(elsewhere(""));
    }

    std::string userFolder() const { return userFolderOf(dir.path().string()); }
    std::string inUserFolder(const std::string& name) const { return userFolder() + "/" + name; }
    std::string elsewhere(const std::string& name) const { return dir.file("elsewhere/" + name); }

    // A real image of the given size in the format of the path's extension.
    std::string makeImage(const std::string& path, int width, int height) {
        // Each call writes the source bitmap anew, since the rename below may have moved it away.
        std::string bitmap = dir.file("source.bmp");
        writeTestBitmap(bitmap, width, height);
        // The comparison minds letter case: "Scan.BMP" is not renamed but written by the library.
        if (path.size() > 4 && path.substr(path.size() - 4) == ".bmp") {
            std::filesystem::rename(bitmap, path);
        } else {
            ImageAnswer made = library->convert({bitmap, path, width, height, true, false});
            // An ASSERT macro cannot be used in a function that returns a value.
            EXPECT_TRUE(made.ok) << made.text;
        }
        return path;
    }

    std::string makeFile(const std::string& path, const std::string& bytes) {
        // The temporary stream closes at the end of the statement, so the bytes are written before
        // the path is returned.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    static std::string bytesOf(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    IdentifyAnswer measure(const std::string& path) const { return library->identify(path); }

    void expectSelect(const std::string& path) {
        prompter.expectFileDialog(
            {FileDialogRequest::Kind::open, "TWK Image Tool - Select File", userFolder(),
             "Image Files (*.bmp;*.jpg;*.png;*.pcd;*.gif)|*.bmp; *.jpeg; *.jpg; *.png; *.pcd; "
             "*.gif||",
             "", false},
            {true, {path}});
    }

    void expectQuestion(const std::string& text, MessageButtons buttons, Answer answer) {
        prompter.expectMessage({text, "TWK Image Tool", MessageIcon::question, buttons}, answer);
    }

    void expectStoredToUserFolder(const std::string& input, const std::string& output,
                                  Answer answer = Answer::ok) {
        expectQuestion("The file '" + input + "' will be stored to\nthe user directory '" +
                           userFolder() + "'\nas file '" + output + "'",
                       MessageButtons::okCancel, answer);
    }

    // Members are destroyed in reverse order, so the library goes before the prompter it was
    // loaded with and before the folder.
    TestDir dir;
    ScriptedPrompter prompter;
    std::unique_ptr<TwimgBinding> library;
};

} // namespace twk
