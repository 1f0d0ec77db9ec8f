/*
 * Holds the whole output of describeTree fixed, once for a small site that fills each list and
 * holder and once for a run that has read nothing. Comparing complete texts covers serials, codes,
 * order and indentation together.
 */
#include "generator/engine/reader_test_support.h"

#include <gtest/gtest.h>

namespace twk::engine {
namespace {

using TreeDescriptionTest = ReaderTest;

TEST_F(TreeDescriptionTest, TreeThenListsAndHolders) {
    // The order of the input lines matters: iMainH_Y is defined after the expression that names
    // it, so that term counts nothing and the first record shows main_header{0}, not 80.
    parse(";writing 'default' settings...\r\n"
          "default=rowframe:main_header{eval:iMainH_Y}|main_body{*}|\r\n"
          "iMainH_Y=integer:80\r\n"
          "main_header=colframe:logo{100}|head_menu{*}|\r\n"
          "main_header.style=header_style\r\n"
          "hfg=color:#112233\r\n"
          "sans-serif=font:Arial,Helvetica,sans-serif|\r\n"
          "header_style=style:fg{hfg}|font{sans-serif}|\r\n"
          "header_style.name=unused\r\n"
          "lang=language:en|de|\r\n"
          "dl=deflanguage:1\r\n"
          "meta_gen=meta_gen:Korvala Tarnwick n/a\r\n"
          "title=title:Home\r\n"
          "extra=genpage:extra\r\n");
    // Serials follow creation, not output: DEFAULT takes 0 and its two children 1 and 2, the
    // integer takes 3, and LOGO and HEAD_MENU take 4 and 5 before the style attribute gets 6.
    EXPECT_EQ(describeTree(run), "#0 1 DEFAULT=main_header{0}|main_body{*}|\n"
                                 "  #1 2 MAIN_HEADER=logo{100}|head_menu{*}|\n"
                                 "    .6 23 STYLE=header_style\n"
                                 "    #4 0 LOGO=\n"
                                 "    #5 0 HEAD_MENU=\n"
                                 "  #2 0 MAIN_BODY=\n"
                                 "#15 18 EXTRA=extra\n"
                                 "[styles]\n"
                                 "#9 11 HEADER_STYLE=fg{hfg}|font{sans-serif}|\n"
                                 "  .10 22 NAME=unused\n"
                                 "[colors]\n"
                                 "#7 12 HFG=#112233\n"
                                 "[fonts]\n"
                                 "#8 19 SANS-SERIF=Arial,Helvetica,sans-serif|\n"
                                 "[integers]\n"
                                 "#3 21 IMAINH_Y=80\n"
                                 "[language]\n"
                                 "#11 13 LANG=en|de|\n"
                                 "[deflanguage]\n"
                                 "#12 14 DL=1\n"
                                 "[meta_gen]\n"
                                 "#13 15 META_GEN=Korvala Tarnwick n/a\n"
                                 "[title]\n"
                                 "#14 16 TITLE=Home\n");
}

TEST_F(TreeDescriptionTest, EmptyRunHasOnlyTheHeadings) {
    // There is no root, so the walk ends at its null start, while the headings are written whether
    // or not a member follows.
    EXPECT_EQ(describeTree(run), "[styles]\n[colors]\n[fonts]\n[integers]\n"
                                 "[language]\n[deflanguage]\n[meta_gen]\n[title]\n");
}

} // namespace
} // namespace twk::engine
