/*
 * Builds the text of a menu-tree site and writes it to disk as input for the generator. The
 * description is a run of "key=value" lines ended by "\r\n": a fixed frame layout first, then the
 * menu layers, whose ids grow by one "m" and digit per layer. The helpers append to one shared
 * string, so the order of calls is the order of lines. The page texts are found by searching the
 * finished description, so a name mentioned there gets its file without a second list.
 */
#include "bench_site.h"

#include "common/scrambled_file.h"

#include <filesystem>
#include <fstream>

namespace twk::bench {
namespace {

constexpr int fanOut = 9;

// A content page for an item, as the designer writes it.
void page(std::string& out, const std::string& id) {
    out += id + "_file=genpage:" + id + "\r\n";
    out += id + ".name=Item " + id + "|\r\n";
}

// Ends the line that the caller has begun with "id=vmenu:" or "id=submenu:". For id "m1" it
// appends "m1m1|m1m2|" and so on to "m1m9|".
void children(std::string& out, const std::string& id) {
    for (int child = 1; child <= fanOut; ++child) {
        out += id + "m" + std::to_string(child) + "|";
    }
    out += "\r\n";
}

// An item of the second layer and the items below it.
void secondLayer(std::string& out, const std::string& id, int depth) {
    // Depth 2 ends the tree here with a plain item; any other value adds one more layer, giving 9
    // + 81 + 729 item pages instead of 9 + 81.
    if (depth == 2) {
        out += id + "=menuitem:" + id + "_file\r\n";
        page(out, id);
        return;
    }
    out += id + "=submenu:";
    children(out, id);
    out += id + ".target=" + id + "_file\r\n";
    page(out, id);
    for (int child = 1; child <= fanOut; ++child) {
        std::string leaf = id + "m" + std::to_string(child);
        out += leaf + "=menuitem:" + leaf + "_file\r\n";
        page(out, leaf);
    }
}

} // namespace

std::string benchSiteDescription(int depth) {
    std::string out = "default=rowframe:main_header{80}|main_body{*}|\r\n"
                      "title=title:Benchmark\r\n"
                      "main_header=genpage:header\r\n"
                      "main_body=colframe:navi{170}|main_body2{*}|\r\n"
                      "main_body2=colframe:main_menu_dyna{170}|main_body_window{*}|\r\n"
                      "navi.targetloc=main_menu_dyna\r\n"
                      "navi.defaulttargetloc=main_body2\r\n"
                      "navi.style=menu\r\n"
                      "menu=style:bg{#eeeeee}|fg{#000000}|actbg{#cccccc}|selbg{#ffcc00}|\r\n"
                      "main_body_window=genpage:root\r\n"
                      "navi=vmenu:";
    // Continues the "navi=vmenu:" line left open above, so that entry has to stay last in the
    // fixed text.
    for (int top = 1; top <= fanOut; ++top) {
        out += "m" + std::to_string(top) + "|";
    }
    out += "\r\n";
    for (int top = 1; top <= fanOut; ++top) {
        std::string id = "m" + std::to_string(top);
        out += id + "=vmenu:";
        children(out, id);
        out += id + ".target=" + id + "_file\r\n";
        out += id + ".targetloc=main_body_window\r\n";
        out += id + ".defaulttargetloc=main_body_window\r\n";
        page(out, id);
        for (int second = 1; second <= fanOut; ++second) {
            secondLayer(out, id + "m" + std::to_string(second), depth);
        }
    }
    return out;
}

void makeBenchSite(const std::string& folder, int depth) {
    namespace fs = std::filesystem;
    for (const char* sub : {"html/_twg", "html/_twt", "html/userfiles", "twp"}) {
        fs::create_directories(fs::path(folder) / sub);
    }
    std::ofstream(fs::path(folder) / "kvtw_def.ini", std::ios::binary)
        << scrambleText(benchSiteDescription(depth));
    std::string description = benchSiteDescription(depth);
    // One page text per "genpage:" name.
    for (std::size_t at = description.find("genpage:"); at != std::string::npos;
         at = description.find("genpage:", at + 1)) {
        std::size_t end = description.find("\r\n", at);
        // Skips the 8 characters of "genpage:" and stops before the line end:
        // "m1_file=genpage:m1\r\n" gives "m1" and so twp/m1.twp.
        std::string name = description.substr(at + 8, end - at - 8);
        std::ofstream(fs::path(folder) / "twp" / (name + ".twp"), std::ios::binary)
            << "<_h1_>" << name << "</_h1_>\r\n<_p_>The page of item " << name
            << ".\r\nA second line with <b>bold</b> text.</_p_>\r\n";
    }
}

} // namespace twk::bench
