#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Fails when a text of the window has no finished English translation.

    check_translations.py LUPDATE TS -- LUPDATE_ARGUMENTS...

Extracts the texts afresh from the sources with lupdate (the arguments the lupdate target
uses) into a scratch file and looks each one up in TS, the committed translations: it must be
there, finished, in plain English (no Chinese left in it), with the same %1-style placeholders
as its source. With --chinese, the sources are English and each translation Chinese. Prints
every fault and how to mend it."""
import os
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

CJK = re.compile("[\u3000-\u303f\u4e00-\u9fff\uff00-\uffef]")
PLACEHOLDER = re.compile(r"%L?\d+")


def messages(path):
    """(context, source, comment) -> translation element, for every message that is not obsolete."""
    out = {}
    for context in ET.parse(path).getroot().iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            translation = message.find("translation")
            if translation is not None and translation.get("type") in ("obsolete", "vanished"):
                continue
            key = (name, message.findtext("source"), message.findtext("comment") or "")
            out[key] = translation
    return out


def main():
    # --chinese: the sources are English and the translations Chinese.
    chinese = sys.argv[1] == "--chinese"
    if chinese:
        del sys.argv[1]
    lupdate, ts = sys.argv[1], sys.argv[2]
    arguments = sys.argv[sys.argv.index("--") + 1:]
    with tempfile.TemporaryDirectory() as scratch:
        fresh = os.path.join(scratch, "fresh.ts")
        run = subprocess.run([lupdate, *arguments, "-ts", fresh], capture_output=True, text=True)
        if run.returncode != 0 or not os.path.exists(fresh):
            print(run.stdout + run.stderr)
            return "lupdate failed"
        wanted = messages(fresh)
    have = messages(ts)
    if not wanted:
        return "lupdate found no texts in the sources"

    faults = []
    for (context, source, comment), _ in sorted(wanted.items()):
        where = "%s: \"%s\"" % (context, source)
        translation = have.get((context, source, comment))
        if translation is None:
            faults.append(where + " is not in the translations")
            continue
        text = translation.text or ""
        if translation.get("type") == "unfinished" or not text:
            faults.append(where + " is not translated (or not marked finished)")
        elif chinese and not CJK.search(text) and CJK.search(text) is None and re.search("[a-z]{3}", text):
            faults.append(where + " is translated as \"%s\", which is not Chinese" % text)
        elif not chinese and CJK.search(text):
            faults.append(where + " is translated as \"%s\", which still holds Chinese" % text)
        elif sorted(PLACEHOLDER.findall(text)) != sorted(PLACEHOLDER.findall(source)):
            faults.append(where + ": the placeholders of \"%s\" differ from the source's" % text)
    if faults:
        print("\n".join(faults))
        print("\n%d fault(s) in %s. Run `cmake --build <build dir> --target lupdate`, translate "
              "the entries marked unfinished (Qt Linguist, or by hand: fill in <translation> and "
              "drop type=\"unfinished\") and commit the file." % (len(faults), ts))
        return 1
    print("%d texts, every one translated" % len(wanted))
    return 0


if __name__ == "__main__":
    sys.exit(main())
