#!/usr/bin/python3
"""Lists every English text the program passes to translation, one per line, sorted.

The keys are the string literals given straight to a translating call (Tr, TranslateText,
TranslatedRefusal, the message helpers) and those marked with TextKey where a text is defined
away from its call (tables, named titles). Adjacent literals are joined as the compiler joins them.

    scripts/caption_keys.py [SOURCE_ROOT]        prints the keys
    scripts/caption_keys.py --calls [ROOT]       also lists translating calls without a literal
"""
import pathlib
import re
import sys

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
    return keys, calls


def main(argv):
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
