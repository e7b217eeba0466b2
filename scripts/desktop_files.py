#!/usr/bin/python3
"""Writes the desktop entry and the AppStream metainfo with their texts in every shipped language.

The templates in data/ hold the English texts. The translations are those of the program's own
language files (data/languages/CODE.language, keyed by the English text), so a translator keeps
them in one place; a file's name is its Desktop Entry locale (de, pt_BR), used as it stands.

    scripts/desktop_files.py [--version VERSION] TEMPLATE OUTPUT LANGUAGE_FILE...
                                      writes OUTPUT from TEMPLATE; @PROJECT_VERSION@ becomes VERSION
    scripts/desktop_files.py --texts  prints the English texts the templates have translated
"""
import pathlib
import re
import sys
from xml.sax.saxutils import escape, unescape

ROOT = pathlib.Path(__file__).resolve().parent.parent
DESKTOP_ENTRY = "data/scan-tessel.desktop.in"
METAINFO = "data/org.scantessel.ScanTessel.metainfo.xml"

# The desktop entry's keys that a desktop shows to the user, in its menus and its search.
DESKTOP_KEYS = ("Name", "GenericName", "Comment", "Keywords")
DESKTOP_LINE = re.compile(r"^(" + "|".join(DESKTOP_KEYS) + r")=(.*)$")
# The component's own name and summary, one line each in the template.
METAINFO_LINE = re.compile(r"^(\s*)<(name|summary)>([^<]*)</\2>$")


def desktop_line(line):
    """(English text, line for a language's translation) of a translated line, else None."""
    match = DESKTOP_LINE.match(line)
    if not match:
        return None
    key = match.group(1)
    return match.group(2), lambda code, text: f"{key}[{code}]={text}"


def metainfo_line(line):
    """As desktop_line, for the metainfo."""
    match = METAINFO_LINE.match(line)
    if not match:
        return None
    indent, element = match.group(1), match.group(2)

    def translated_line(code, text):
        return f'{indent}<{element} xml:lang="{code}">{escape(text)}</{element}>'

    return unescape(match.group(3)), translated_line


def reader_for(template):
    return desktop_line if pathlib.Path(template).name.endswith(".desktop.in") else metainfo_line


def template_texts(root=ROOT):
    """Every English text the templates have translated."""
    texts = set()
    for template in (DESKTOP_ENTRY, METAINFO):
        read = reader_for(template)
        for line in (root / template).read_text(encoding="utf-8").splitlines():
            translated = read(line)
            if translated:
                texts.add(translated[0])
    return texts


def language(path):
    """A language file's translations by their English text."""
    lines = pathlib.Path(path).read_bytes().decode("utf-8").split("\r\n")
    return dict(line.split("=", 1) for line in lines if "=" in line)


def write(template, output, language_files, version):
    languages = sorted((pathlib.Path(path).stem, language(path)) for path in language_files)
    read = reader_for(template)
    lines, missing = [], []
    for line in pathlib.Path(template).read_text(encoding="utf-8").splitlines():
        lines.append(line.replace("@PROJECT_VERSION@", version) if version else line)
        translated = read(line)
        if not translated:
            continue
        english, translated_line = translated
        for code, texts in languages:
            if english in texts:
                lines.append(translated_line(code, texts[english]))
            else:
                missing.append(f"{code}: {english!r}")
    if missing:
        sys.exit(f"desktop_files: {template} has texts without a translation: " + ", ".join(missing))
    pathlib.Path(output).write_text("\n".join(lines) + "\n", encoding="utf-8")


def main(argv):
    if argv == ["--texts"]:
        print("\n".join(sorted(template_texts())))
        return
    version = None
    if len(argv) > 1 and argv[0] == "--version":
        version, argv = argv[1], argv[2:]
    if len(argv) < 3:
        sys.exit(__doc__)
    write(argv[0], argv[1], argv[2:], version)


if __name__ == "__main__":
    main(sys.argv[1:])
