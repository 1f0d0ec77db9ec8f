/*
 * Builds the text of a gallery's script by joining fixed blocks of JavaScript with generated
 * lines. The opening block leaves fImg's body open, so the arrays and settings that galleryScript
 * appends next become local to that function, and the closing block reads them and ends it. That
 * order must hold: the settings refer to fImg's parameters, and the closing block refers to the
 * arrays by name and by index. A change to an array name or a setting number therefore has to be
 * made in both places.
 */
#include "designer/gallery/gallery_script.h"

#include "common/text_forms.h"

#include <functional>

namespace twk {
namespace {

constexpr std::string_view crlf = "\r\n";

// The lines from the head of fImg to the data arrays. The status is read through window: today's
// browsers have no defaultStatus, and a bare name would throw on every mouse-out.
constexpr std::string_view scriptHead = R"js(function mo() { status=window.defaultStatus; }
function mi(stat) { status=stat; }
function fImg(ind,wptr,bc,pc,ac) {)js";

// The lines from "var f1;" to the end: they open the window and write its document.
constexpr std::string_view scriptBody = R"js(var f1;
f1=window.document;
if (wptr==0) {
var x=50+wa[7];
if (x>screen.width) x=screen.width;
var y=130+wa[7];
if (y+100>screen.height) y=screen.height-100;
var l=Math.floor((screen.width-x)/2);
var oparam = "top=" + 0 + ",left=" + l + ",height=" + y + ",width=" + x +",scrollbars=yes,resizable=yes,status=yes";
var wsmpl=0; browser=navigator.appName; details=navigator.userAgent;
if (browser == "Netscape" && (details.indexOf("Gecko")!=-1) && (details.indexOf("Netscape")==-1)) {browser="Mozilla"};
if (details.indexOf("Opera") !=-1) {browser="Opera"};
if (details.indexOf("Opera") !=-1) {
var a=details.indexOf("Opera") + 6; var b=a+4;
if (6>0+details.substring(a,a+1)) wsmpl=1;
} else if (browser.substring(0,4) == "Micr") {
var a=details.indexOf("MSIE") +5 ; var b=a+3;
if (5>0+details.substring(a,a+1)) wsmpl=1;
} else if (details.indexOf("Mozilla/4.") !=-1) {
var a=8; var b=a+4; wsmpl=1;
} else if (details.indexOf("Netscape6/") !=-1) {
var a=details.indexOf("Netscape6") + 8; var b=a+5;
} else if (browser.substring(0,4) == "Mozi") {var a=details.indexOf(")") - 3; var b=a+3;}
if (wsmpl==1) { var fn=wa[3]; fn+="images/"; fn+=ia[ind];
window.open(fn,fn);
return; }
var lwnd=self;
f2=window.open("","TWKGallery",oparam);
if (f2!=lwnd) { f1=f2.document; } }
var s="";
s+="<html><head><title>";
s+=wa[8];
s+="</title>\n";
s+="<link rel=stylesheet type=\"text/css\" href=\"./gen.css\">\n";
s+="<script language=\"JavaScript\" src=\"./gen@NAME@.js\" type=\"text/javascript\">\n";
s+="</script>\n";
s+="</head>";s+="<body class=\"";
s+=wa[0];
s+="\" onload=\"self.focus();\" topmargin=\"0\" leftmargin=\"0\" marginwidth=\"0\" marginheight=\"0\">";
s+="<div align=center>";
s+="<p class=\"";
s+=wa[1];
s+="\">";
if (ind>0) {
s+="<a class=\"";
s+=wa[2];
s+="\" href=\"javascript:fImg(";
s+=ind-1;
s+=",1,'" + bc + "','" + pc + "','" + ac + "');\"\ntitle=\"";
s+=da[ind-1];
s+="\"\nonMouseOver=\"mi('";
s+=das[ind-1];
s+="'); return true;\"\nonMouseOut=\"mo(); return true;\">";
s+=wa[4];
s+="</a>";
} else {
s+=wa[4];
} s+="&nbsp;&nbsp;&nbsp;";
if (ind<ia.length-1) {
s+="<a class=\"";
s+=wa[2];
s+="\" href=\"javascript:fImg(";
s+=ind+1;
s+=",1,'" + bc + "','" + pc + "','" + ac + "');\"\ntitle=\"";
s+=da[ind+1];
s+="\"\nonMouseOver=\"mi('";
s+=das[ind+1];
s+="'); return true;\"\nonMouseOut=\"mo(); return true;\">";
s+=wa[5];
s+="</a>"; } else { s+=wa[5]; }
s+="</p>\n";
s+="<p class=\"";
s+=wa[1];
s+="\"><img src=\"";
s+=wa[3];
s+="images/";
s+=ia[ind];
s+="\" border=0></p>";
var sp= new String(dal[ind]);
var ssp=sp.split("\t")
for (i=0; i<ssp.length; i++) {
s+="<p class=\"";
s+=wa[1];
s+="\">";
s+=ssp[i];
s+="</p>"; }
s+="<p class=\"";
s+=wa[1];
s+="\">&nbsp;</p>";
s+="<p class=\"";
s+=wa[1];
s+="\"><a class=\"";
s+=wa[2];
s+="\" href=\"javascript:close();\" title=\"";
s+=wa[6];
s+="\" OnMouseOver=\"mi('";
s+=wa[9];
s+="'); return true;\" OnMouseOut=\"mo(); return true;\">";
s+=wa[6];
s+="</a></p>"; s+="<p class=\"";
s+=wa[1];
s+="\">&nbsp;</p>";
s+="</div>"; s+="</body></html>";
f1.write(s);
f1.close();})js";

// The block's lines, each with CR LF.
std::string withCrLf(std::string_view lines) {
    // The raw blocks end without a line feed, so the last CR LF is added here. A \n inside the
    // script's own string literals is a backslash and a letter, not a line feed, and stays as it
    // is.
    return replaceAll(lines, "\n", crlf) + std::string(crlf);
}

// Adds the quotes and leaves the text between them unchanged; the escaping that dal needs is done
// before the call.
std::string quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// Writes one declaration and then one assignment per image, so n images give n+1 lines. The
// array's length equals the image count, and fImg relies on it: it compares ind with ia.length-1
// to decide whether there is a next image.
void appendArray(std::string& script, const char* name,
                 const std::vector<GalleryImageTexts>& images,
                 const std::function<std::string(const GalleryImageTexts&)>& value) {
    script += "var " + std::string(name) + " = new Array(" + std::to_string(images.size()) + ");";
    script += crlf;
    for (std::size_t i = 0; i < images.size(); ++i) {
        script += std::string(name) + "[" + std::to_string(i) + "]=" + quoted(value(images[i])) +
                  ";" + std::string(crlf);
    }
}

// The value goes in as it is, so the caller decides whether the script sees a string literal, a
// number or a variable name.
void appendSetting(std::string& script, int index, std::string_view value) {
    script += "wa[" + std::to_string(index) + "]=" + std::string(value) + ";" + std::string(crlf);
}

} // namespace

std::string galleryScript(const GalleryScriptTexts& texts,
                          const std::vector<GalleryImageTexts>& images) {
    std::string script = withCrLf(scriptHead);
    appendArray(script, "ia", images, [](const GalleryImageTexts& i) { return i.fileName; });
    // This text lands in a title attribute, so it is escaped as markup. The cut comes after the
    // escaping, so the limit counts the escaped bytes: a double quote counts as the five of &#34;.
    appendArray(script, "da", images, [](const GalleryImageTexts& i) {
        return withinTextLimit(markupEscape(i.indexLine));
    });
    // This text lands inside mi('...') within a double-quoted attribute, where either kind of
    // quote would end it early. Tom's "view" becomes Toms view.
    appendArray(script, "das", images,
                [](const GalleryImageTexts& i) { return stripQuotes(i.indexLine); });
    // The lines travel as one string literal, which a raw line feed would break. Tabs stand in for
    // the line feeds, and fImg splits at them to write one paragraph per line: "first\nsecond"
    // gives two.
    appendArray(script, "dal", images, [](const GalleryImageTexts& i) {
        return replaceAll(replaceAll(i.pageLines, "\"", "\\\""), "\n", "\t");
    });
    script += "var wa = new Array(10);";
    script += crlf;
    // The first three values are unquoted because they name fImg's parameters: the style classes
    // for the body, the paragraphs and the links that the page passes in.
    appendSetting(script, 0, "bc");
    appendSetting(script, 1, "pc");
    appendSetting(script, 2, "ac");
    appendSetting(script, 3, quoted("../userfiles/gallery/" + texts.galleryName + "/"));
    appendSetting(script, 4, quoted(texts.previous));
    appendSetting(script, 5, quoted(texts.next));
    appendSetting(script, 6, quoted(texts.close));
    // A number without quotes, as fImg calculates with it: 800 asks for a window 850 wide and 930
    // high before the screen limits apply. In quotes, the plus would join strings instead.
    appendSetting(script, 7, std::to_string(texts.maxImageSize));
    appendSetting(script, 8, quoted(markupEscape(texts.headline)));
    appendSetting(script, 9, quoted(filterAscii(stripQuotes(texts.close))));
    // The name makes the pop-up's document load this same script, so its previous and next links
    // can call fImg themselves. They pass 1 as wptr, which skips opening a window and rewrites the
    // current one.
    script += withCrLf(replaceAll(scriptBody, "@NAME@", texts.galleryName));
    return script;
}

} // namespace twk
