/*
 * Writes a banner page front to back: head, body start, an image tag for the first child, then a
 * script that swaps that image on a timer. The script holds one if block per image, numbered from
 * 0 in child order.
 */
#include "generator/engine/banner_writer.h"

#include "generator/engine/fragments.h"
#include "generator/engine/page_writer.h"
#include "generator/engine/value_syntax.h"

namespace twk::engine {
namespace {

constexpr std::string_view defaultPeriod = "20"; // seconds

} // namespace

void writeBannerPage(Tarnmill& run, ParsedObj& banner, GenFileContext& file) {
    Fragments out{run, file};
    const std::string& prefix = run.state().userFilesPrefix;
    writePageHead(run, file, banner);
    out.put("</head>");
    out.put(" ");
    writeBodyStart(run, file, banner, false);
    if (const ParsedObj* first = banner.children) {
        // The script later changes only the src, so the attributes taken from the first child stay
        // in force for each image shown.
        out.put("<img src=\"" + prefix + firstItemName(first->value) + "\"" +
                imageFieldAttributes(itemParameters(first->value, 0).text) + ">");
        out.put(" ");
    }
    out.put("<script language=\"JavaScript\">");
    out.put(" ");
    out.put("<!--");
    // The HTML comment opening also comments out the rest of its line in JavaScript, so the first
    // statement needs a new line.
    out.put("\r\n");
    const ParsedObj* timer = banner.ownAttribute(attributeCode::timer);
    std::string period = timer ? firstItemName(timer->value) : std::string(defaultPeriod);
    // Three zeros appended as text turn seconds into milliseconds, "20" into 20000, so the period
    // must be a whole number. The counter then starts at 1 because image 0 is already on the page.
    out.put("aktiv = window.setInterval(\"Ban()\"," + period + "000);");
    for (std::string_view part : {" ", "i = 1;", " ", "function Ban()", " ", "{", " "}) {
        out.put(part);
    }
    int images = 0;
    for (const ParsedObj* child = banner.children; child; child = child->next) {
        if (child->kind != objectKind::image) {
            continue;
        }
        out.put("   if (i==" + std::to_string(images++) + ") {");
        out.put(" ");
        out.put("     document.images[0].src='" + prefix + firstItemName(child->value) + "';");
        out.put(" ");
        out.put("   }");
        out.put(" ");
    }
    // With three images i runs 1, 2, and then 3 becomes 0 again.
    out.put(" i=i+1; if (i==" + std::to_string(images) + ") { i=0; }");
    for (std::string_view part :
         {" ", " }", " ", "//-->", " ", "</script>", " ", "</body></html>", " "}) {
        out.put(part);
    }
}

} // namespace twk::engine
