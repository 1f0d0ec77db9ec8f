/*
 * Builds the text of the style sheet from the data of a run. modernStyleSheet first writes a :root
 * block of custom properties, table by table: colours, fonts with their sizes, then bullets. A
 * value is looked up in the run by the name in its table entry and replaced by a fallback when the
 * run has no usable one; colours, families and image names also pass through cssSafe. The fixed
 * rules follow and reach these values through var(), so a property name must be the same in the
 * tables and in the rules.
 */
#include "generator/engine/modern/modern_style.h"

#include "common/text_forms.h"
#include "generator/engine/page_names.h"
#include "generator/engine/tarnmill.h"
#include "generator/engine/value_syntax.h"

#include <array>

namespace twk::engine {
namespace {

// Custom property, colour object of the framework, value without one.
struct ColourProperty {
    std::string_view property;
    std::string_view colour;
    std::string_view fallback;
};
// The order here is the order in the sheet. The array size is written out, so it has to grow
// together with a new entry.
constexpr std::array<ColourProperty, 13> colourProperties{{
    {"--header-bg", "HBG", "#ffffff"},
    {"--header-fg", "HFG", "#000000"},
    {"--menu-bg", "M1NBG", "#f2f2f2"},
    {"--menu-fg", "M1NFG", "#000000"},
    {"--menu-active-bg", "M1ABG", "#dddddd"},
    {"--menu-active-fg", "M1AFG", "#000000"},
    {"--menu-selected-bg", "M1SBG", "#333333"},
    {"--menu-selected-fg", "M1SFG", "#ffffff"},
    {"--page-bg", "TBG", "#ffffff"},
    {"--text", "TFGP", "#000000"},
    {"--headline1", "TFGH1", "#000000"},
    {"--headline2", "TFGH2", "#000000"},
    {"--link", "TFGA", "#0000cc"},
}};

// The font object gives the family and the style object the size, so one entry yields two
// properties. fallbackSize has no unit because modernStyleSheet adds "px" to found and fallback
// sizes alike.
struct FontProperty {
    std::string_view property;
    std::string_view font;
    std::string_view style;
    std::string_view fallbackSize;
};
constexpr std::array<FontProperty, 3> fontProperties{{
    {"--font-text", "FONTTP", "FONTTP_STYLE", "16"},
    {"--font-h1", "FONTH1", "FONTH1_STYLE", "28"},
    {"--font-h2", "FONTH2", "FONTH2_STYLE", "22"},
}};

struct BulletProperty {
    std::string_view property;
    // The name handed to findByName; the object found counts only if its kind is image.
    std::string_view image;
};
constexpr std::array<BulletProperty, 2> bulletProperties{{
    {"--bullet-item", "NAVI_MENUITEM_BULLET"},
    {"--bullet-menu", "NAVI_MENU_BULLET"},
}};

// Only the bytes a colour, a family list or a size may hold reach the sheet.
std::string cssSafe(std::string_view text, std::string_view allowedPunctuation) {
    // Other bytes are dropped, not escaped: with "#" allowed, "#ff0000;}" becomes "#ff0000".
    // Quotes around a family name go too, which CSS accepts for names made of plain words.
    std::string safe;
    for (char c : text) {
        bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (letter || allowedPunctuation.find(c) != std::string_view::npos) {
            safe += c;
        }
    }
    return safe;
}

std::string colour(const Tarnmill& run, const ColourProperty& entry) {
    const ParsedObj* object = run.findInList(EngineList::colors, entry.colour);
    std::string value = object ? cssSafe(firstItemName(object->value), "#") : std::string();
    // Looks at the length and the first byte: "#ff0000" is taken, while "#fff" (4 bytes) and "red"
    // (3 bytes) give the fallback. The test comes after the filter, so blanks around a colour do
    // not count.
    bool valid = value.size() == 7 && value[0] == '#';
    return valid ? value : std::string(entry.fallback);
}

// Takes the first FONTSIZE item, in any letter case, whose parameters give a number above 5. An
// item that fails does not end the search: sizes 4 and 18, in that order, give "18".
std::string fontSize(const Tarnmill& run, const FontProperty& entry) {
    if (const ParsedObj* style = run.findInList(EngineList::styles, entry.style)) {
        for (const Item& item : items(style->value)) {
            if (asciiUpperCase(item.name) == "FONTSIZE") {
                if (std::optional<int> size = numberOf(item.parameters); size && *size > 5) {
                    return std::to_string(*size);
                }
            }
        }
    }
    return std::string(entry.fallbackSize);
}

// Comma, blank and hyphen are let through, so a list stays a list. A missing object and a text
// with nothing left after the filter both end as sans-serif, so the property is not empty.
std::string fontFamily(const Tarnmill& run, const FontProperty& entry) {
    const ParsedObj* font = run.findInList(EngineList::fonts, entry.font);
    std::string families = font ? cssSafe(firstItemName(font->value), ", -") : std::string();
    return families.empty() ? std::string("sans-serif") : families;
}

// The text begins with a line break, which modernStyleSheet cuts off. In wide windows the menu's
// summary is hidden only where ::details-content is supported; elsewhere a closed menu would have
// nothing left to open it. Hover and selection set background-color alone, so the bullet from the
// background shorthand remains. A .full-view appears when the address fragment names its id, which
// needs no script.
constexpr std::string_view rules = R"css(
*, *::before, *::after { box-sizing: border-box; }
html { -webkit-text-size-adjust: 100%; }
body { margin: 0; background: var(--page-bg); color: var(--text); font-family: var(--font-text); font-size: var(--size-text); line-height: 1.5; overflow-wrap: break-word; }
img { max-width: 100%; height: auto; }
a { color: var(--link); }
a:focus-visible, summary:focus-visible { outline: 3px solid var(--link); outline-offset: 2px; }
.skip-link { position: absolute; left: -999em; }
.skip-link:focus { left: 0.5rem; top: 0.5rem; z-index: 10; background: var(--page-bg); padding: 0.5rem; }
.site-header { display: flex; flex-wrap: wrap; align-items: center; gap: 0.5rem 1rem; padding: 0.5rem 1rem; background: var(--header-bg); color: var(--header-fg); }
.site-header a { color: var(--header-fg); }
.home-button { display: inline-block; padding: 0.25rem; }
.home-button img { display: block; }
.header-image { flex: 1 1 12rem; min-width: 0; }
.header-image img { display: block; }
.site-menu { background: var(--menu-bg); color: var(--menu-fg); }
.site-menu summary { cursor: pointer; padding: 0.75rem 1rem; font-weight: bold; list-style: none; }
.site-menu summary::-webkit-details-marker { display: none; }
.site-menu summary::before { content: "\2630\00a0"; }
.site-menu ul { list-style: none; margin: 0; padding: 0; }
.site-menu ul ul { padding-left: 1rem; }
.site-menu li { list-style-image: none; }
.site-menu a, .site-menu .menu-label { display: block; padding: 0.6rem 1rem 0.6rem 1.75rem; min-height: 2.75rem; color: var(--menu-fg); text-decoration: none; background: var(--bullet-item) no-repeat 0.5rem center; }
.site-menu .has-children > a, .site-menu .has-children > .menu-label { background-image: var(--bullet-menu); }
.site-menu a:hover, .site-menu a:focus { background-color: var(--menu-active-bg); color: var(--menu-active-fg); }
.site-menu a[aria-current="page"] { background-color: var(--menu-selected-bg); color: var(--menu-selected-fg); }
main { padding: 1rem; max-width: 60rem; }
h1 { color: var(--headline1); font-family: var(--font-h1); font-size: var(--size-h1); line-height: 1.2; }
h2 { color: var(--headline2); font-family: var(--font-h2); font-size: var(--size-h2); line-height: 1.25; }
.site-footer { padding: 1rem; border-top: 1px solid var(--menu-bg); }
.gallery { display: grid; grid-template-columns: repeat(auto-fill, minmax(9rem, 1fr)); gap: 1rem; list-style: none; margin: 0; padding: 0; }
.gallery figure { margin: 0; text-align: center; }
.gallery img { display: block; margin: 0 auto; }
.full-view { display: none; }
.full-view:target { display: flex; flex-direction: column; align-items: center; justify-content: center; position: fixed; inset: 0; z-index: 20; padding: 1rem; background: rgba(0, 0, 0, 0.9); color: #ffffff; overflow: auto; }
.full-view figure { margin: 0; text-align: center; }
.full-view img { max-height: 80vh; width: auto; }
.full-view a { color: #ffffff; margin: 0 0.75rem; display: inline-block; padding: 0.5rem; }
.sitemap ul { padding-left: 1.25rem; }
@media (min-width: 48em) {
  .page { display: grid; grid-template-columns: 15rem 1fr; }
  .site-header, .site-footer { grid-column: 1 / -1; }
  @supports selector(::details-content) {
    .site-menu summary { display: none; }
    .site-menu details::details-content { content-visibility: visible; display: block; }
  }
}
)css";

} // namespace

std::string modernStyleSheet(Tarnmill& run) {
    std::string sheet = ":root {\n";
    for (const ColourProperty& entry : colourProperties) {
        sheet += "  " + std::string(entry.property) + ": " + colour(run, entry) + ";\n";
    }
    for (const FontProperty& entry : fontProperties) {
        // Cuts the seven bytes of "--font-", so every entry of fontProperties needs that prefix.
        // The rules read the sizes as --size-text, --size-h1 and --size-h2.
        std::string name(entry.property.substr(7)); // "text", "h1", "h2"
        sheet += "  " + std::string(entry.property) + ": " + fontFamily(run, entry) + ";\n";
        sheet += "  --size-" + name + ": " + fontSize(run, entry) + "px;\n";
    }
    for (const BulletProperty& entry : bulletProperties) {
        const ParsedObj* image = run.findByName(entry.image);
        // The property is written even without an image: a var() with no value would make the
        // whole background declaration of the menu links invalid.
        std::string value = "none";
        if (image && image->kind == objectKind::image) {
            std::string source = pageFileName(run, *image, 1).name;
            // Dots and slashes keep a relative path whole; quotes and brackets are dropped, so a
            // name cannot end the url early.
            value = "url(\"" + cssSafe(source, "./_-") + "\")";
        }
        sheet += "  " + std::string(entry.property) + ": " + value + ";\n";
    }
    return sheet + "}\n" + std::string(rules.substr(1));
}

} // namespace twk::engine
