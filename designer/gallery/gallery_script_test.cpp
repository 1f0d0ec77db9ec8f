/*
 * Checks the generated script line by line, for a gallery without images and for one with three.
 * Both tests split the script with linesOf and compare a run of lines with the exact expected
 * text, so a change in order, quoting or escaping shows up as a differing line.
 */
#include "designer/gallery/gallery_script.h"

#include <gtest/gtest.h>
#include <sstream>

namespace twk {
namespace {

// Returns the lines without their CR LF. Text after the last CR LF would not become a line, so the
// check on start reports it: "a\r\nb\r\n" moves start from 0 to 3 to 6, the size. A lone LF stays
// inside its line and fails the comparison there.
std::vector<std::string> linesOf(const std::string& script) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end = script.find("\r\n"); end != std::string::npos;
         end = script.find("\r\n", start)) {
        lines.push_back(script.substr(start, end - start));
        start = end + 2;
    }
    EXPECT_EQ(start, script.size()) << "the script must end with CR LF";
    return lines;
}

// The headline holds characters that need markup escapes. The close text holds a byte above ASCII
// and quotes, which wa[6] keeps and wa[9] loses.
GalleryScriptTexts texts() {
    return {"trip", "Sea & <Sun>", "back", "on", "Schlie\xDF \"it\"", 800};
}

TEST(GalleryScript, EmptyGalleryHasEmptyArrays) {
    std::vector<std::string> lines = linesOf(galleryScript(texts(), {}));
    // 3 opening lines, 4 array declarations, 11 lines for wa and 105 closing lines.
    ASSERT_EQ(lines.size(), 123u);
    const std::vector<std::string> head = {
        "function mo() { status=window.defaultStatus; }",
        "function mi(stat) { status=stat; }",
        "function fImg(ind,wptr,bc,pc,ac) {",
        "var ia = new Array(0);",
        "var da = new Array(0);",
        "var das = new Array(0);",
        "var dal = new Array(0);",
        "var wa = new Array(10);",
        "wa[0]=bc;",
        "wa[1]=pc;",
        "wa[2]=ac;",
        "wa[3]=\"../userfiles/gallery/trip/\";",
        "wa[4]=\"back\";",
        "wa[5]=\"on\";",
        "wa[6]=\"Schlie\xDF \"it\"\";",
        "wa[7]=800;",
        "wa[8]=\"Sea &#38; &#60;Sun&#62;\";",
        "wa[9]=\"Schlie it\";",
        "var f1;",
    };
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + head.size()), head);
    // The gallery name has replaced its placeholder in the script's address.
    EXPECT_EQ(lines[52], "s+=\"<script language=\\\"JavaScript\\\" src=\\\"./gentrip.js\\\" "
                         "type=\\\"text/javascript\\\">\\n\";");
    EXPECT_EQ(lines[97], "var ssp=sp.split(\"\\t\")");
    EXPECT_EQ(lines.back(), "f1.close();}");
}

TEST(GalleryScript, OneLinePerImageInEachArray) {
    std::vector<GalleryImageTexts> images = {
        {"a.jpg", "Tom's \"view\"", "first\nsecond \"quoted\""},
        {"b.jpg", "", ""},
        {"c.jpg", "\xE9t\xE9", "x"},
    };
    std::vector<std::string> lines = linesOf(galleryScript(texts(), images));
    // Each image adds one line to each of the four arrays, so three images add 12.
    ASSERT_EQ(lines.size(), 123u + 4 * 3);
    const std::vector<std::string> data = {
        "var ia = new Array(3);",
        "ia[0]=\"a.jpg\";",
        "ia[1]=\"b.jpg\";",
        "ia[2]=\"c.jpg\";",
        "var da = new Array(3);",
        "da[0]=\"Tom's &#34;view&#34;\";",
        "da[1]=\"\";",
        "da[2]=\"&#233;t&#233;\";",
        "var das = new Array(3);",
        "das[0]=\"Toms view\";",
        "das[1]=\"\";",
        "das[2]=\"\xE9t\xE9\";",
        "var dal = new Array(3);",
        "dal[0]=\"first\tsecond \\\"quoted\\\"\";",
        "dal[1]=\"\";",
        "dal[2]=\"x\";",
        "var wa = new Array(10);",
    };
    // The comparison starts after the three opening lines and runs to the declaration of wa, which
    // shows that nothing follows the last array entry.
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 3, lines.begin() + 3 + data.size()), data);
}

} // namespace
} // namespace twk
