#!/usr/bin/env python3
"""Rewrites every page text of a folder as a random mix of the page text format's markers,
tags, line ends, spaces and plain words, so that the output comparison of the generator
bench covers the translation rules beyond plain paragraphs. The same seed gives the same
texts.
    vary_page_texts.py TWP_FOLDER [SEED]
"""
import pathlib
import random
import sys

PIECES = [
    "<_p_>", "</_p_>", "<_h1_>", "</_h1_>", "<_h2_>", "</_h2_>", "<b>", "</b>", "<i>", "</i>",
    "<u>", "</u>", "<_il_>", "</_il_>", '<_a_ href="x.htm">', "</_a_>", "<_asub_>", "<_psub_>",
    '<_img_ src="pic.gif">', '<img src="a/b.gif">', "</_img_>", 'src="q"', "__bc__", "__pc__",
    "__ac__", "_p_", "_", "__", "<", ">", '"', "\r\n", "\r", "\n", " ", "  ", "word", "Zed",
    "\xe9",
]


def main() -> None:
    folder = pathlib.Path(sys.argv[1])
    chooser = random.Random(int(sys.argv[2]) if len(sys.argv) > 2 else 1)
    for text in sorted(folder.glob("*.twp")):
        pieces = chooser.randint(5, 80)
        text.write_bytes("".join(chooser.choice(PIECES) for _ in range(pieces)).encode("latin-1"))


if __name__ == "__main__":
    main()
