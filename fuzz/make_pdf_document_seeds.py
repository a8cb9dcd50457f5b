#!/usr/bin/env python3
"""Writes the seed corpus of the pdf_document fuzz target.

A seed is the bytes that fuzz_document.cpp reads, in its order, to choose a document
and a seller, followed by the four bytes pdf_document_fuzz.cpp reads to choose the
print job. A seed named *.ok.bin carries one byte more than that: an input with bytes
left over counts as whole, and every shorter one as cut off. When the generator changes
what it reads, change document() to match and run this again.

Run from anywhere; writes corpus/pdf_document beside this script (or into the folder
given as the only argument).
"""
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))


def pieces():
    """The texts of kPieces in fuzz_document.cpp, by their index."""
    src = open(os.path.join(HERE, "fuzz_document.cpp"), encoding="utf-8").read()
    start = src.index("kPieces[] = {") + len("kPieces[] = {")
    body = src[start:src.index("};", start)]
    found = re.findall(r'"((?:[^"\\]|\\.)*)"', body)
    unescape = {"t": "\t", "n": "\n", "\\": "\\", '"': '"', "'": "'"}
    return {re.sub(r"\\(.)", lambda m: unescape[m.group(1)], p): i for i, p in enumerate(found)}


PIECES = pieces()


def text(*parts):
    return [len(parts)] + [PIECES[p] for p in parts]


def number(value, size):
    return list(value.to_bytes(size, "big"))


def document(lines, name1=None, landscape=0, whole=True):
    b = [0] if name1 is None else [1] + text(*name1)  # the customer, or 山田建設株式会社
    b += text()                                         # name 2
    b += [0, 0]                                         # 御中, 〒100-0001
    b += text("東京都千代田区", "0123") + text() + text("0123")
    b += [0, 0, 7, 11, 1, 9]                            # an era year, December, the 10th
    b += [0] + number(42, 2)                            # INV-42
    b += text("外壁塗装") + [1] + text() + [0] + text() + [0] + text() + [0] + text("諸経費")
    b += [0, 2, 2, 0, 0]                                # 10 %, rounding, tax once, entered without tax
    b += [len(lines)]
    for line in lines:
        b += line
    b += [0] + text() * 4 + number(0, 6) * 2 + text() + [0] + text()  # ベロラ工務店
    b += [0, landscape, 0xFF, 0x1E]  # estimate; every column; bank, tax-included total, number, frame
    return bytes(b + ([0] if whole else []))


def item(*name):
    # 一式, no note, taxed, no discount, 5 at 1,001 yen
    return [3] + text(*name) + [1] + text() + [1, 1] + [0, 4] + [2] + number(1000, 2)


def lump(*name):
    return [2] + text(*name) + [0] + text() + [1, 1] + [0, 50]


def huge(*name):
    # 9,999,999.99 at 90,000,000 yen: two of them sum beyond what an amount holds
    return [3] + text(*name) + [1] + text() + [1, 1] + [3] + number(999999998, 4) + [3] + number(8999999999, 5)


SUBTOTAL = [0]

SEEDS = {
    "portrait_three_lines.ok.bin": document([item("足場"), item("外壁塗装", "シーリング"), lump("諸経費")]),
    "landscape_subtotal.ok.bin": document([item("足場"), SUBTOTAL, lump("値引き")], landscape=1),
    "long_customer_name.bin":
        document([item("工事")], name1=["株式会社", "漢字の長い品名を入力したときの表示",
                                       "漢字の長い品名を入力したときの表示", "御中"], whole=False),
    "amount_out_of_range.bad.bin": document([huge("足場"), huge("足場")], whole=False),
    # A tab inside a line's name: the embedded font gave it the missing glyph.
    "tab_in_a_name.bin": document([item(" ", "\t", "御中", "\\")], whole=False),
}


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "corpus", "pdf_document")
    os.makedirs(out, exist_ok=True)
    for name, data in SEEDS.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
