/*
 * Turns the settings store and a framework's template into the input of the site generator: the
 * description kvtw_def.ini, two meta fragments, a sitemap page and a spacer image.
 * writeSiteDescription makes the variant folders and runs one DescriptionWriter, whose steps stop
 * at the first failure. The description is the template copied line by line into out_, with
 * generated lines put in after the marker lines. The steps hand on state through members: the
 * character set decides the fonts, the header geometry feeds two sections, and the items given a
 * page decide what the sitemap lists.
 */
#include "designer/settings/site_description_writer.h"

#include "common/atomic_file.h"
#include "common/scrambled_file.h"
#include "common/text_forms.h"
#include "designer/settings/framework_resources.h"
#include "designer/settings/menu_layout.h"
#include "designer/settings/node_id.h"
#include "designer/settings/site_tree.h"
#include "designer/shell/file_utils.h"
#include "designer/shell/site_layout.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <climits>
#include <unordered_set>

namespace twk {
namespace {

constexpr std::size_t maxSpacerBytes = 48000;
constexpr std::string_view productName = "Korvala Tarnwick";
constexpr std::string_view bodyWindow = "main_body_window";
// The header images' sizes in pixels are at most what the image library makes (29999 a side);
// a larger or negative size comes from a damaged kvb.cfg and is refused, so the header
// geometry never leaves int.
constexpr int maxImageSide = 29999;
constexpr std::string_view headerSizeKeys[] = {"logo_x", "logo_y", "image_x", "image_y"};

// Character set names by the index in meta.charset.
constexpr std::array<std::string_view, 6> charsetNames = {
    "windows-1252", "windows-1250", "windows-1251", "windows-1253", "windows-1254", "windows-1257"};

struct FontObject {
    std::string_view object;
    std::string_view faceKey;
    std::string_view sizeKey;
    std::string_view familyKey;
};
constexpr FontObject fontObjects[] = {
    {"fonttp", "tpname", "tpsize", "tpfam"},
    {"fonth1", "h1name", "h1size", "h1fam"},
    {"fonth2", "h2name", "h2size", "h2fam"},
};

// One bullet state of a menu group: its letter and the properties that receive its images.
struct BulletState {
    char letter;
    std::string_view menuProperty;
    std::string_view itemProperty;
    std::string_view menuObject; // object names of group 2; group 1 and 3 derive theirs
    std::string_view itemObject;
};
// The normal state 'n' must stay first: bulletLines gives up a group's other states when it is not
// set.
constexpr BulletState bulletStates[] = {
    {'n', "menubullet", "menuitembullet", "menu_bullet", "menuitem_bullet"},
    {'a', "activemenubullet", "activemenuitembullet", "active_menu_bullet",
     "active_menuitem_bullet"},
    {'s', "selectedmenubullet", "selectedmenuitembullet", "selected_menu_bullet",
     "selected_menuitem_bullet"},
};
constexpr std::string_view bulletOwners[] = {"navi", "main_menu_dyna", "main_menu_dyna2"};

// For menu_bullet the groups 1, 2 and 3 give navi_menu_bullet, menu_bullet and menu_bullet2.
std::string bulletObjectName(int group, std::string_view baseName) {
    if (group == 1) {
        return "navi_" + std::string(baseName);
    }
    return group == 3 ? std::string(baseName) + "2" : std::string(baseName);
}

// The leading decimal integer of a text, as a "%d" conversion reads it; none when there is
// none. Blanks only (or nothing) count as read, as 0.
std::optional<int> scanNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) {
        ++i;
    }
    if (i == text.size()) {
        return 0;
    }
    bool negative = text[i] == '-';
    if (text[i] == '-' || text[i] == '+') {
        ++i;
    }
    // A sign or text without a digit is no number: "-" and "abc" give none, while "12px" gives 12.
    if (i == text.size() || !std::isdigit(static_cast<unsigned char>(text[i]))) {
        return std::nullopt;
    }
    long long value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        // Held at INT_MAX in each round, so the wider type cannot overflow however many digits
        // follow, and the negated value still fits int.
        value = std::min<long long>(value * 10 + (text[i] - '0'), INT_MAX);
    }
    return static_cast<int>(negative ? -value : value);
}

// Serves one run: out_, written_ and menus_ start empty and are not cleared. It keeps references
// to the store and the folder name, which must outlive it, and files may be null, in which case
// nothing is noted.
class DescriptionWriter {
  public:
    DescriptionWriter(CCfgContainter& store, const std::string& siteFolder, DescriptionFiles* files)
        : store_(store), siteFolder_(siteFolder), files_(files) {}

    Status run();

  private:
    const std::string& value(std::string_view section, std::string_view name,
                             std::string_view fallback) {
        return store_.GetOrCreate(section, name, fallback);
    }
    std::string existing(std::string_view section, std::string_view name) const {
        const std::string* found = store_.Get(section, name);
        return found ? *found : std::string();
    }
    std::string itemTitle(const std::string& id) const { return titleEscape(existing("item", id)); }
    std::string path(const std::string& relative) const { return inFolder(siteFolder_, relative); }

    // Every file read is noted before it is read, every file written after it was.
    void noteInput(const std::string& file) {
        if (files_) {
            files_->input(file);
        }
    }
    Status writeOutput(const std::string& file, std::string_view bytes) {
        Status written = writeFileUnlessSame(file, bytes);
        if (written && files_) {
            files_->output(file);
        }
        return written;
    }
    void noteMissed() {
        if (files_) {
            files_->missed();
        }
    }
    Status copyBinary(const std::string& from, const std::string& to, std::size_t limit);

    Status checkHeaderSizes();
    Status writeSpacer();
    Status writeSitemap();
    void sitemapLines(std::string& text, const std::string& id, int depth) const;
    Status writeMetaFragments();
    Status writeDescription();
    std::string modernOptionLines() const;
    void computeHeader();

    void defaultLines();
    void colourLines();
    void fontLines();
    void backgroundImage(std::string line);
    void headerImageLines();
    Status bulletLines(std::string_view markerLine);
    Status bulletState(int group, const BulletState& state);
    void menuLines(std::string_view markerLine);
    void menuEntry(const SiteNode& node, MenuPlace place, int index);
    void childList(const SiteNode& node);
    void nameLines(const std::string& id);
    void titleLines(const std::string& id);
    void locationLines(const std::string& id, int index);
    void pageLine(const std::string& id, std::string_view target = {});

    void line(std::string text) {
        out_ += text;
        out_ += "\r\n";
    }

    CCfgContainter& store_;
    const std::string& siteFolder_;
    DescriptionFiles* files_;
    std::string out_;
    // The items the description gives a page of their own, for the sitemap.
    std::unordered_set<std::string> written_;
    bool latin_ = true;
    // Header geometry.
    bool type0_ = true;
    // 20 for a framework of type 0, else 0; added to the image's height.
    int extra_ = 0;
    int headerHeight_ = 0;
    int logoColumn_ = 0;
    // Empty until menuLines fills it; menuEntry and locationLines use it unchecked.
    std::optional<MenuParameters> menus_;
};

Status DescriptionWriter::copyBinary(const std::string& from, const std::string& to,
                                     std::size_t limit) {
    noteInput(from);
    Result<std::string> bytes = readPlainFile(from);
    if (!bytes) {
        return Status::failure(bytes.error());
    }
    // A file beyond the limit is cut, not refused; npos as the limit copies it whole.
    return writeOutput(to, std::string_view(bytes.value()).substr(0, limit));
}

// Runs before any file is written. A text with no leading number passes, because computeHeader
// takes it as 0 and headerImageLines falls back to fixed geometry.
Status DescriptionWriter::checkHeaderSizes() {
    for (std::string_view key : headerSizeKeys) {
        std::optional<int> size = scanNumber(existing("headerimage", key));
        if (size && (*size < 0 || *size > maxImageSide)) {
            return Status::failure("The setting headerimage." + std::string(key) +
                                   " is not an image size from 0 to " +
                                   std::to_string(maxImageSide) + " pixels.");
        }
    }
    return Status::success();
}

Status DescriptionWriter::writeSpacer() {
    return copyBinary(path("_brc/void.gif"), path("html/userfiles/void.gif"), maxSpacerBytes);
}

// Writes an item and, by recursion, the items below it; a missing item takes its whole branch out.
// depth counts from 0 at the root and sets the indent, so m1m1 at depth 2 gets ten spaces. The
// root is exempt from the written_ test because menuEntry never records it.
void DescriptionWriter::sitemapLines(std::string& text, const std::string& id, int depth) const {
    // Only items the description gives a page: any other would be a link to nothing.
    if (store_.Get("item", id) == nullptr || (depth > 0 && !written_.contains(id))) {
        return;
    }
    text += "<_h2_>" + std::string(static_cast<std::size_t>(depth) * 5, ' ') + "<_a_ href=\"" +
            pageNameOf(id) + "\" target=\"_top\">" + itemTitle(id) + "</_a_></_h2_>\r\n";
    // An id of the deepest layer, such as m1m1s11, has no children, and childId would only make a
    // longer id that fits no layer.
    if (depthOf(id) >= maxTreeDepth) {
        return;
    }
    // Every position is tried: a gap is skipped here, not an end.
    for (int position = 1; position <= maxTreeChildren; ++position) {
        sitemapLines(text, childId(id, position), depth + 1);
    }
}

Status DescriptionWriter::writeSitemap() {
    bool hasSitemap = false;
    if (const CfgSection* pages = store_.section("page")) {
        for (const CfgEntry& entry : pages->entries()) {
            // The page section holds records under an id (m1) and contents under id, underscore
            // and type (m1_2). An underscore in the last place but one marks a content, which must
            // not be taken for a record. The record "0;2" is the form for which pageLine writes
            // the _sitemap page.
            bool isRecord = entry.name.size() < 2 || entry.name[entry.name.size() - 2] != '_';
            hasSitemap = hasSitemap || (isRecord && entry.value.size() >= 3 &&
                                        entry.value[0] == '0' && entry.value[2] == '2');
        }
    }
    // Without such a page nothing is written, and a sitemap file from an earlier run stays.
    if (!hasSitemap) {
        return Status::success();
    }
    std::string text = "<_h1_>" + value("page", "sitemaptitle", defaultSitemapTitle) +
                       "</_h1_>\r\n<_p_></_p_>\r\n";
    sitemapLines(text, std::string(rootId), 0);
    text += "<_h2_></_h2_>\r\n";
    return writeOutput(path("twp/_sitemap.twp"), text);
}

Status DescriptionWriter::writeMetaFragments() {
    // Only 1 to 5 name another set; 0, a text without a number and values such as 7 all give index
    // 0, and only that one counts as latin_.
    int charset = scanNumber(value("meta", "charset", "0")).value_or(0);
    bool known = charset >= 1 && charset <= 5;
    latin_ = !known;
    std::string first = "<meta http-equiv=\"content-type\" content=\"text/html;charset=" +
                        std::string(charsetNames[known ? charset : 0]) + "\">\r\n";
    if (const std::string& language = value("meta", "language", ""); !language.empty()) {
        first += "<meta http-equiv=\"content-language\" content=\"" + language + "\">\r\n";
    }
    if (std::string author = existing("meta", "author"); !author.empty()) {
        first += "<meta name=\"author\" content=\"" + author + "\">\r\n";
    }
    if (Status written = writeOutput(path("twp/_metaa.twp"), first); !written) {
        return written;
    }
    // This fragment is written even when both entries are empty, and is then an empty file.
    std::string second;
    if (std::string keywords = existing("meta", "keywords"); !keywords.empty()) {
        second += "<meta NAME=\"keywords\" CONTENT=\"" + keywords + "\">\r\n";
    }
    if (std::string description = existing("meta", "description"); !description.empty()) {
        second += "<meta NAME=\"description\" CONTENT=\"" + description + "\">\r\n";
    }
    return writeOutput(path("twp/_metab.twp"), second);
}

// Must run before defaultLines and headerImageLines, which use the results. With type 0, logo_x
// 60, logo_y 80 and image_y 100, the height is the larger of 90 and 130, so 130, and the column is
// 80 raised to 145. With no sizes set the height is 30 for type 0 and 10 otherwise.
void DescriptionWriter::computeHeader() {
    auto number = [&](std::string_view key) {
        return scanNumber(existing("headerimage", key)).value_or(0);
    };
    type0_ = value("framework", "type", "0").starts_with('0');
    extra_ = type0_ ? 20 : 0;
    headerHeight_ = std::max(number("logo_y") + 10, number("image_y") + extra_ + 10);
    logoColumn_ = number("logo_x") + 20;
    if (type0_) {
        logoColumn_ = std::max(logoColumn_, 145);
    }
}

void DescriptionWriter::defaultLines() {
    line(";writing 'default' settings...");
    line("default=rowframe:main_header{" + std::to_string(headerHeight_ + 5) + "}|main_body" +
         value("framework", "mainbodyextension", "") + "{*}|");
    line("iMainH_Y=integer:" + std::to_string(headerHeight_));
    line("iLogo_X=integer:" + std::to_string(logoColumn_));
}

void DescriptionWriter::colourLines() {
    line(";writing general settings...");
    line("meta_gen=meta_gen:" + std::string(productName) + " " +
         value("general", "version", "n/a"));
    line(";writing colors...");
    if (const CfgSection* colours = store_.section("color")) {
        for (const CfgEntry& entry : colours->entries()) {
            line(entry.name + "=color:#" + entry.value);
        }
    }
}

void DescriptionWriter::fontLines() {
    line(";writing fonts...");
    // Named faces are listed only for the default character set; the others get the generic family
    // alone.
    if (latin_) {
        line("sans-serif=font:Arial,Helvetica,sans-serif|");
        line("serif=font:Times,serif|");
    } else {
        line("sans-serif=font:sans-serif|");
        line("serif=font:serif|");
    }
    for (const FontObject& font : fontObjects) {
        std::string text = std::string(font.object) + "=font:";
        if (const std::string* face = store_.Get("font", font.faceKey)) {
            text += *face + ",";
        }
        std::string family = existing("font", font.familyKey);
        if (family.starts_with('2')) {
            text += "monospace,courier|";
        } else if (family.starts_with('1')) {
            text += "times,serif|";
        } else {
            text += "verdanda,arial,helvetica,sans-serif|";
        }
        line(text);
        std::string object(font.object);
        line(object + "_style=style:font{" + object + "}|fontsize{" +
             value("font", font.sizeKey, "13") + "}|");
    }
}

// Takes the template line after the marker, which has already left the template and must go out
// here with or without an image. Its last two characters are taken as CR and LF and cut, so that
// the image joins the same line: x=y| becomes x=y|bgimage{../userfiles/defaultbg.jpg}|.
void DescriptionWriter::backgroundImage(std::string text) {
    if (value("color", "tbghasimage", "0").starts_with('1')) {
        text.resize(text.size() >= 2 ? text.size() - 2 : 0);
        text += "bgimage{../userfiles/" + value("color", "tbgimage", "defaultbg.jpg") + "}|\r\n";
    }
    out_ += text;
}

void DescriptionWriter::headerImageLines() {
    line("logo.description=" + value("headerimage", "logotext", "return to main page") + "|");
    std::optional<int> imageX = scanNumber(existing("headerimage", "image_x"));
    std::optional<int> imageY = scanNumber(existing("headerimage", "image_y"));
    std::string image = existing("headerimage", "image");
    // A blank size reads as 0 and comes this way too; the fixed geometry is for a text without a
    // leading number.
    if (imageX && imageY) {
        // Centres the image in what the header leaves: height 130, image_y 100 and extra_ 20 give
        // 0 / 2 + 5 = 5. computeHeader made the height at least image_y + extra_ + 10, so the
        // difference is not negative.
        int top = (headerHeight_ - *imageY - extra_ - 10) / 2 + 5;
        line("main_header_image=image:" + image + "{" + std::to_string(*imageX) + "," +
             std::to_string(*imageY) + ",0," + std::to_string(top) + "}|");
    } else {
        line("main_header_image=image:" + image + "{600,80,0,5}|");
    }
    std::optional<int> logoX = scanNumber(existing("headerimage", "logo_x"));
    std::optional<int> logoY = scanNumber(existing("headerimage", "logo_y"));
    std::string logo = existing("headerimage", "logo");
    if (logoX && logoY) {
        // For type 0 a logo narrower than 100 is centred in a width of 100: 60 gives 40 / 2 + 10 =
        // 30. The top follows as for the image: in a header of 130, a logo 80 high gives 40 / 2 +
        // 5 = 25.
        int left = *logoX < 100 && type0_ ? (100 - *logoX) / 2 + 10 : 10;
        int top = (headerHeight_ - *logoY - 10) / 2 + 5;
        line("logoimg=image:" + logo + "{" + std::to_string(*logoX) + "," + std::to_string(*logoY) +
             "," + std::to_string(left) + "," + std::to_string(top) + "}|");
    } else {
        line("logoimg=image:" + logo + "{100,100,10,5}|");
    }
}

// Writes the menu bullet and the item bullet of one state. The key for group 1 and state n is m1n:
// bulletLines tests m1nc, and m1nb here names the bullet set. An unreadable set is a failure,
// while an image that cannot be copied is only noted as missed.
Status DescriptionWriter::bulletState(int group, const BulletState& state) {
    std::string key = "m" + std::to_string(group) + state.letter;
    std::string setName = existing("bullet", key + "b");
    noteInput(bulletSetPath(siteFolder_, setName));
    Result<BulletSet> set = readBulletSet(siteFolder_, setName);
    if (!set) {
        return Status::failure(set.error());
    }
    auto bullet = [&](std::string_view prefix, const std::string& image, std::string geometry,
                      std::string_view property, std::string_view baseObject) {
        // The copy's name is made of prefix, state, group and the image's last four characters, so
        // dot.gif as the normal menu bullet of group 1 becomes mdn1.gif, and no two bullets share
        // a name.
        std::string extension = image.size() >= 4 ? image.substr(image.size() - 4) : image;
        std::string copyName =
            std::string(prefix) + state.letter + std::to_string(group) + extension;
        // A bullet image that cannot be copied leaves the description as it is, though the
        // write is not complete.
        if (!copyBinary(path("_brc/" + singleFileName(image)), path("html/userfiles/" + copyName),
                        std::string::npos)) {
            noteMissed();
        }
        std::replace(geometry.begin(), geometry.end(), '(', '{');
        std::replace(geometry.begin(), geometry.end(), ')', '}');
        std::string object = bulletObjectName(group, baseObject);
        line(std::string(bulletOwners[group - 1]) + "." + std::string(property) + "=" + object +
             "|");
        line(object + "=image:" + copyName + geometry + "|");
    };
    bullet("md", set.value().menuBulletImage, set.value().menuBulletGeometry, state.menuProperty,
           state.menuObject);
    bullet("mi", set.value().menuItemBulletImage, set.value().menuItemBulletGeometry,
           state.itemProperty, state.itemObject);
    return Status::success();
}

Status DescriptionWriter::bulletLines(std::string_view markerLine) {
    std::string_view marker = templateMarkers[5];
    // The character right after the marker tells the number of groups: 2 for two, anything else,
    // or nothing, for three. The line must begin with the marker, as writeDescription ensures.
    int groups = markerLine.substr(marker.size()).starts_with('2') ? 2 : 3;
    for (int group = 1; group <= groups; ++group) {
        for (const BulletState& state : bulletStates) {
            std::string key = "m" + std::to_string(group) + state.letter + "c";
            if (!existing("bullet", key).starts_with('1')) {
                // Without a normal bullet the group has no active or selected one either.
                if (state.letter == 'n') {
                    break;
                }
                continue;
            }
            if (Status written = bulletState(group, state); !written) {
                return written;
            }
        }
    }
    return Status::success();
}

// A record is a kind digit, a separator and a type, such as "0;1". For m1 that reads m1_1 from the
// page section and writes m1_file=file: with its value. A kind other than 0, or a type outside 0
// to 3, gives m1_file=genpage:m1. A target replaces the left side, which menuLines uses for the
// root.
void DescriptionWriter::pageLine(const std::string& id, std::string_view target) {
    std::string record = value("page", id, newPageRecord);
    if (record.size() == 1) {
        record += ";0";
    }
    std::string left = target.empty() ? id + "_file" : std::string(target);
    std::string type = record.size() > 2 ? record.substr(2) : std::string("0");
    std::string contentKey = id + "_" + type;
    if (record[0] == '0' && type == "2") {
        line(left + "=genpage:_sitemap");
    } else if (record[0] == '0' && type == "3") {
        line(left + "=genpage:_gal" + value("page", contentKey, ""));
    } else if (record[0] == '0' && type == "0") {
        line(left + "=file:" + value("page", contentKey, defaultLocalFile));
    } else if (record[0] == '0' && type == "1") {
        line(left + "=file:" + value("page", contentKey, defaultWebLink));
    } else {
        line(left + "=genpage:" + id);
    }
}

// Ends the line its caller has begun: navi=hmenu: goes on as m1|m2| and the line end. Without
// children only the line end is added.
void DescriptionWriter::childList(const SiteNode& node) {
    for (const SiteNode& child : node.children) {
        out_ += child.id + "|";
    }
    out_ += "\r\n";
}

void DescriptionWriter::nameLines(const std::string& id) {
    line(id + ".title=" + itemTitle(id) + "|");
    line(id + ".name=" + itemTitle(id) + "|");
}

void DescriptionWriter::titleLines(const std::string& id) {
    nameLines(id);
    line(id + ".target=" + id + "_file");
}

void DescriptionWriter::locationLines(const std::string& id, int index) {
    // With two menus, index 0 leads to main_menu_dyna and index 1 to the body window; with three,
    // index 1 leads to main_menu_dyna2 and index 2 to the window. Another index leaves the target
    // empty, and both lines are left out.
    int count = menus_->menuCount;
    std::string_view target, defaultTarget;
    if (index == 0) {
        target = "main_menu_dyna";
        defaultTarget = "main_body2";
    } else if (index == 1) {
        target = count == 2 ? bodyWindow : "main_menu_dyna2";
        defaultTarget = count == 2 ? bodyWindow : "main_body3";
    } else if (index == 2 && count == 3) {
        target = bodyWindow;
        defaultTarget = bodyWindow;
    }
    if (!target.empty()) {
        line(id + ".targetloc=" + std::string(target));
        line(id + ".defaulttargetloc=" + std::string(defaultTarget));
    }
    if (index == 0 && menus_->titleFlag1) {
        line(id + ".titleloc=main_menu_header");
    } else if (index == 1 && menus_->titleFlag2) {
        line(id + ".titleloc=main_menu_header2");
    }
}

// The lines of one node the menus show: an entry of its parent's menu, or a menu or submenu
// with its list of children.
void DescriptionWriter::menuEntry(const SiteNode& node, MenuPlace place, int index) {
    const std::string& id = node.id;
    // Recorded for entries too, as they also get a page; apart from the root, sitemapLines links
    // to nothing else.
    written_.insert(id);
    if (place == MenuPlace::entry) {
        line(id + "=menuitem:" + id + "_file");
        pageLine(id);
        nameLines(id);
        return;
    }
    // codes has three elements, so a menu's index must be 0 to 2. With the codes vmen2 and vmenu,
    // m1 starts as m1=submenu: and m1m1 below it as m1m1=vmenu:.
    out_ += id + "=" +
            (place == MenuPlace::menu ? menus_->codes[static_cast<std::size_t>(index)]
                                      : std::string("submenu")) +
            ":";
    childList(node);
    titleLines(id);
    locationLines(id, index);
    pageLine(id);
}

void DescriptionWriter::menuLines(std::string_view markerLine) {
    menus_.emplace(markerLine);
    const SiteNode root = readSiteTree(store_);
    line("title=title:" + titleEscape(root.name));
    // The root is written by hand, since walkMenus starts below it: its page fills the body window
    // and its children form navi under the first code.
    pageLine(std::string(rootId), bodyWindow);
    out_ += "navi=" + menus_->codes[0] + ":";
    childList(root);
    walkMenus(root, *menus_, [this](const SiteNode& node, MenuPlace place, int index) {
        menuEntry(node, place, index);
    });
}

Status DescriptionWriter::writeDescription() {
    std::string templatePath = frameworkTemplatePath(siteFolder_, existing("framework", "frame"));
    noteInput(templatePath);
    Result<std::string> loaded = readScrambledFile(templatePath);
    if (!loaded) {
        return Status::failure(loaded.error());
    }
    computeHeader();

    std::string_view rest = loaded.value();
    auto nextLine = [&rest]() {
        std::size_t end = rest.find('\n');
        end = end == std::string_view::npos ? rest.size() : end + 1;
        std::string_view text = rest.substr(0, end);
        rest.remove_prefix(end);
        return text;
    };
    Status result = Status::success();
    // The markers are sought in the order of templateMarkers and the search does not turn back. A
    // marker ahead of its turn is copied as plain text, and a missing one lets the rest of the
    // template through, after which no later marker is found.
    for (std::string_view marker : templateMarkers) {
        std::string_view found;
        while (!rest.empty() && found.empty()) {
            std::string_view text = nextLine();
            out_ += text;
            found = text.starts_with(marker) ? text : std::string_view();
        }
        if (found.empty()) {
            continue;
        }
        if (marker == templateMarkers[0]) {
            defaultLines();
        } else if (marker == templateMarkers[1]) {
            colourLines();
        } else if (marker == templateMarkers[2]) {
            fontLines();
        } else if (marker == templateMarkers[3]) {
            // This marker applies to the template line after it; at the end of the template there
            // is none to change.
            if (!rest.empty()) {
                backgroundImage(std::string(nextLine()));
            }
        } else if (marker == templateMarkers[4]) {
            headerImageLines();
        } else if (marker == templateMarkers[5]) {
            result = bulletLines(found);
        } else {
            menuLines(found);
        }
        if (!result) {
            break;
        }
    }
    // After a failure the remainder is left out, but what has been gathered is still written
    // below, and the earlier failure is the one returned.
    if (result) {
        out_ += rest;
    }
    out_.insert(0, modernOptionLines());
    // Replaced by rename, so a link standing in its place is replaced, never written through.
    Status written = writeOutput(path("kvtw_def.ini"), scrambleText(out_));
    return result ? written : result;
}

// The variant for phones and current browsers, asked for in comment lines at the top, which
// the generator's parser passes over: without the setting the description is as before.
// Read with Get, so a site whose settings lack the keys keeps its settings file unchanged.
std::string DescriptionWriter::modernOptionLines() const {
    if (!existing("generator", "genmodern").starts_with("1")) {
        return {};
    }
    std::string lines = ";option genmodern=1\r\n";
    std::string address = existing("generator", "siteaddress");
    // A line break would end the comment line and make the rest a description line of its own, so
    // such an address is left out while genmodern stays.
    if (!address.empty() && address.find_first_of("\r\n") == std::string::npos) {
        lines += ";option siteaddress=" + address + "\r\n";
    }
    return lines;
}

// The order matters: sizes are refused before any file is written, the meta step sets latin_ for
// the fonts, and the description fills written_, without which the sitemap would list the root
// alone.
Status DescriptionWriter::run() {
    for (Status (DescriptionWriter::*step)() :
         {&DescriptionWriter::checkHeaderSizes, &DescriptionWriter::writeSpacer,
          &DescriptionWriter::writeMetaFragments, &DescriptionWriter::writeDescription,
          &DescriptionWriter::writeSitemap}) {
        if (Status done = (this->*step)(); !done) {
            return done;
        }
    }
    return Status::success();
}

} // namespace

// Missing entries may be added to the store through GetOrCreate, and nothing here saves it; that
// stays with the caller.
Status writeSiteDescription(CCfgContainter& store, const std::string& siteFolder,
                            DescriptionFiles* files) {
    // The generator writes into the variant folders and makes none itself.
    constexpr std::string_view variantFolders[] = {siteLayout::genericVariant,
                                                   siteLayout::scriptVariant};
    if (Status made = siteLayout::makeFolders(siteFolder, variantFolders); !made) {
        return made;
    }
    for (std::string_view folder : variantFolders) {
        if (files != nullptr) {
            files->folder(inFolder(siteFolder, folder));
        }
    }
    return DescriptionWriter(store, siteFolder, files).run();
}

} // namespace twk
