#pragma once

// Inline HTML of a page text made to keep the page around it whole: a browser reads the page
// as the author's HTML would leave it, so an element left open would swallow the rest of the
// page and a closing tag of an element the piece never opened would end the page's own.

#include <string>
#include <string_view>

namespace twk::engine {

// The piece with every element it leaves open closed at its end (in reverse order), closing
// tags of elements it did not open dropped, elements closed in the wrong order closed in the
// right one (formatting elements such as <b> opened again after, as browsers do), a <p> or
// list item ended where the next one starts, comments and the text of <script>, <style>,
// <textarea> and <title> closed, and a "<" that starts no complete tag written as "&lt;".
// Void elements (<br>, <img>, ...) stay as they are.
std::string balancedHtml(std::string_view html);

} // namespace twk::engine
