#!/usr/bin/env python3
"""The desktop entry and the metainfo as the build wrote them: every shipped language's translation
of each text a desktop shows, and the validators' verdict.

    desktop_files_test.py DESKTOP_ENTRY METAINFO LANGUAGE_FILE...

Exits 77 (skipped) when every check ran passed but a validator is not installed."""
import pathlib
import re
import shutil
import subprocess
import sys
import unittest
import xml.etree.ElementTree as ElementTree

DESKTOP_ENTRY, METAINFO, *LANGUAGE_FILES = sys.argv[1:]
sys.argv[1:] = []

# The desktop entry's keys a desktop shows in its menus and its search.
SHOWN_KEYS = ("Name", "GenericName", "Comment", "Keywords")
# The component's texts a software centre shows in its list.
SHOWN_ELEMENTS = ("name", "summary")
XML_LANG = "{http://www.w3.org/XML/1998/namespace}lang"
# The component id keeps the capitals it was published with: an id must never change, so this
# one pedantic hint of AppStream's is taken.
TAKEN_APPSTREAM_HINTS = {"cid-contains-uppercase-letter"}


def languages():
    """Each language file's translations by their English text, by the file's language code."""
    found = {}
    for path in LANGUAGE_FILES:
        lines = pathlib.Path(path).read_bytes().decode("utf-8").split("\r\n")
        found[pathlib.Path(path).stem] = dict(line.split("=", 1) for line in lines if line)
    return found


def desktop_entry():
    """The entry's values by (key, locale), the untranslated value's locale being None."""
    entry = {}
    for line in pathlib.Path(DESKTOP_ENTRY).read_text(encoding="utf-8").splitlines():
        match = re.fullmatch(r"(\w+)(?:\[(\w+)\])?=(.*)", line)
        if match:
            entry[(match.group(1), match.group(2))] = match.group(3)
    return entry


def validator_output(command):
    run = subprocess.run(command, capture_output=True, text=True, check=False)
    return run.returncode, run.stdout + run.stderr


class DesktopFiles(unittest.TestCase):
    def test_the_entry_has_every_languages_translation_of_each_shown_key(self):
        entry = desktop_entry()
        self.assertEqual(len(languages()), len(LANGUAGE_FILES))
        for key in SHOWN_KEYS:
            english = entry[(key, None)]
            for code, texts in languages().items():
                with self.subTest(key=key, language=code):
                    self.assertEqual(entry.get((key, code)), texts[english])

    def test_the_metainfo_has_every_languages_translation_of_its_name_and_summary(self):
        component = ElementTree.parse(METAINFO).getroot()
        for element in SHOWN_ELEMENTS:
            found = component.findall(element)
            by_language = {e.get(XML_LANG): e.text for e in found}
            self.assertEqual(len(by_language), len(found), f"a language has two <{element}>")
            english = by_language[None]
            for code, texts in languages().items():
                with self.subTest(element=element, language=code):
                    self.assertEqual(by_language.get(code), texts[english])

    def test_desktop_file_validate_finds_nothing(self):
        if not shutil.which("desktop-file-validate"):
            self.skipTest("desktop-file-validate is not installed (package desktop-file-utils)")
        status, output = validator_output(["desktop-file-validate", DESKTOP_ENTRY])
        self.assertEqual((status, output), (0, ""))

    def test_appstream_finds_nothing_even_pedantic(self):
        if not shutil.which("appstreamcli"):
            self.skipTest("appstreamcli is not installed (package appstream)")
        status, output = validator_output(["appstreamcli", "validate", "--pedantic", "--no-net", METAINFO])
        self.assertEqual(status, 0, output)
        issues = re.findall(r"^[EWIP]: \S+: (\S+)", output, re.MULTILINE)
        self.assertTrue(set(issues) <= TAKEN_APPSTREAM_HINTS, output)


if __name__ == "__main__":
    result = unittest.main(exit=False, verbosity=2).result
    if result.failures or result.errors:
        sys.exit(1)
    sys.exit(77 if result.skipped else 0)
