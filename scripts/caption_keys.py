#!/usr/bin/python3
"""Lists every English text the program passes to translation, one per line, sorted.

The keys are the string literals given straight to a translating call (Tr, TranslateText,
TranslatedRefusal, the message helpers) and those marked with TextKey where a text is defined
away from its call (tables, named titles). Adjacent literals are joined as the compiler joins them.
The desktop entry's and the metainfo's texts are keys too: desktop_files.py writes their
translations from the same files.

    scripts/caption_keys.py [SOURCE_ROOT]        prints the keys
    scripts/caption_keys.py --calls [ROOT]       also lists translating calls without a literal
    scripts/caption_keys.py --check FILE...      checks language files against the keys: each has
                                                 every key once and no other; exit 1 naming faults
"""
import pathlib
import re
import sys

import desktop_files

# The folders whose texts reach the screen. The command-line program and the simulator speak
# English only and are left out.
FOLDERS = ("app", "access", "console", "core", "discovery", "gui", "net", "platform")

# Call name -> which arguments (0-based) are keys.
CALLS = {
    "Tr": (0,),
    "TranslateText": (0,),
    "TextKey": (0,),
    "TranslatedRefusal": (0, 1),
    "message": (0, 1),
    "showMessage": (0, 1),
    "confirmed": (0, 1),
    "showUploadFailure": (0,),
    "CheckTypedNumber": (2, 3),
}

CALL_START = re.compile(r"\b(" + "|".join(CALLS) + r")\s*\(")
ESCAPES = {"n": "\n", "t": "\t", "r": "\r", "\\": "\\", '"': '"', "'": "'", "0": "\0"}


def strip_comments(text):
    out, i, n = [], 0, len(text)
    while i < n:
        c = text[i]
        if c == '"' or c == "'":
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == "\\" else 1
            out.append(text[i:j + 1])
            i = j + 1
        elif text.startswith("//", i):
            i = text.find("\n", i)
            i = n if i < 0 else i
        elif text.startswith("/*", i):
            i = text.find("*/", i) + 2
        else:
            out.append(c)
            i += 1
    return "".join(out)


def split_arguments(text, start):
    """The top-level arguments of the call whose '(' is just before start."""
    args, depth, i, begin = [], 0, start, start
    while i < len(text):
        c = text[i]
        if c == '"' or c == "'":
            j = i + 1
            while text[j] != c:
                j += 2 if text[j] == "\\" else 1
            i = j
        elif c in "([{":
            depth += 1
        elif c in ")]}":
            if depth == 0:
                args.append(text[begin:i])
                return args
            depth -= 1
        elif c == "," and depth == 0:
            args.append(text[begin:i])
            begin = i + 1
        i += 1
    return args


def literal_value(argument):
    """The text of an argument made only of adjacent string literals, else None."""
    parts = re.findall(r'"((?:[^"\\]|\\.)*)"', argument)
    if not parts or re.sub(r'"(?:[^"\\]|\\.)*"', "", argument).strip():
        return None
    return "".join(re.sub(r"\\(.)", lambda m: ESCAPES.get(m.group(1), m.group(1)), p) for p in parts)


def scan(root):
    keys, calls = set(), []
    for folder in FOLDERS:
        for path in sorted((root / folder).rglob("*")):
            if path.suffix not in (".cpp", ".h") or path.name == "translation.cpp":
                continue
            text = strip_comments(path.read_text(encoding="utf-8"))
            for match in CALL_START.finditer(text):
                args = split_arguments(text, match.end())
                for index in CALLS[match.group(1)]:
                    if index >= len(args):
                        continue
                    value = literal_value(args[index])
                    if value is not None:
                        keys.add(value)
                    else:
                        calls.append(f"{path.relative_to(root)}: {match.group(1)}({args[index].strip()})")
    return keys | desktop_files.template_texts(root), calls


def file_keys(path):
    """The keys of a language file's lines, with the faults of its form."""
    data = pathlib.Path(path).read_bytes()
    faults = []
    if not data.endswith(b"\r\n"):
        faults.append("the last line has no CR LF")
    keys = []
    for number, line in enumerate(data.split(b"\r\n")[:-1] if data.endswith(b"\r\n") else data.split(b"\r\n"), 1):
        try:
            text = line.decode("utf-8")
        except UnicodeDecodeError:
            faults.append(f"line {number} is not UTF-8")
            continue
        if "=" not in text or "\n" in text or "\r" in text:
            faults.append(f"line {number} is no key=value line ended by CR LF")
            continue
        key, value = text.split("=", 1)
        if not value:
            faults.append(f"line {number}: {key!r} has an empty value")
        keys.append(key)
    return keys, faults


def check(paths, root):
    expected, _ = scan(root)
    failed = False
    for path in paths:
        keys, faults = file_keys(path)
        faults += [f"lacks {key!r}" for key in sorted(expected - set(keys))]
        faults += [f"has {key!r}, which the program never asks for" for key in sorted(set(keys) - expected)]
        faults += [f"has {key!r} more than once" for key in sorted({k for k in keys if keys.count(k) > 1})]
        for fault in faults:
            print(f"{path}: {fault}")
        failed = failed or bool(faults)
    if not paths:
        print("caption_keys: no language files to check")
        failed = True
    return 1 if failed else 0


def main(argv):
    if argv and argv[0] == "--check":
        sys.exit(check(argv[1:], pathlib.Path(__file__).resolve().parent.parent))
    show_calls = "--calls" in argv
    rest = [a for a in argv if a != "--calls"]
    root = pathlib.Path(rest[0]) if rest else pathlib.Path(__file__).resolve().parent.parent
    keys, calls = scan(root)
    for key in sorted(keys):
        if "\n" in key or "\r" in key:
            sys.exit(f"caption_keys: a key holds a line break, which a language file cannot: {key!r}")
        print(key)
    if show_calls:
        print("\n".join(calls), file=sys.stderr)


if __name__ == "__main__":
    main(sys.argv[1:])
