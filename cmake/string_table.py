"""Writes the translations as a Windows resource script: one STRINGTABLE per
language, the English texts (the keys) numbered from 1, each translation under
its key's number.

    string_table.py OUTPUT.rc en=KEYS.mo LANG=CATALOG.mo...
"""
import struct
import sys

# The Windows language of each catalog: primary language and sublanguage.
# A catalog for one language serves every region of it (sublanguage 0,
# SUBLANG_NEUTRAL); a new catalog needs its line here.
WINDOWS_LANGUAGES = {
    "en": (0x09, 0x01),  # the keys, as English (United States)
    "de": (0x07, 0x00),
    "es": (0x0A, 0x00),
    "fr": (0x0C, 0x00),
    "ja": (0x11, 0x00),
}


def read_catalog(path):
    """The texts of a compiled catalog (.mo) as {English: translation}."""
    with open(path, "rb") as file:
        data = file.read()
    order = "<" if data[:4] == b"\xde\x12\x04\x95" else ">"
    _, count, originals, translations = struct.unpack(order + "4I", data[4:20])

    def text(table, index):
        length, offset = struct.unpack(order + "2I", data[table + 8 * index:table + 8 * index + 8])
        return data[offset:offset + length].decode("utf-8")

    texts = {text(originals, i): text(translations, i) for i in range(count)}
    texts.pop("", None)  # the catalog's header
    if any("\0" in key for key in texts):
        sys.exit(f"{path}: plural forms have no place in a string table")
    return texts


def rc_string(text):
    """A resource-script string: backslashes escaped, quotes doubled."""
    return '"' + text.replace("\\", "\\\\").replace('"', '""').replace("\n", "\\n") + '"'


def main(output, *catalogs):
    languages = [argument.split("=", 1) for argument in catalogs]
    keys = sorted(read_catalog(languages[0][1]))
    lines = ["// Generated from po/ by cmake/string_table.py: edit the catalogs, not this.",
             "#pragma code_page(65001)", ""]
    for language, path in languages:
        if language not in WINDOWS_LANGUAGES:
            sys.exit(f"{path}: no Windows language for '{language}' in {__file__}")
        texts = read_catalog(path)
        lines += ["LANGUAGE 0x%02X, 0x%02X" % WINDOWS_LANGUAGES[language], "STRINGTABLE", "BEGIN"]
        lines += [f"  {number} {rc_string(texts[key])}" for number, key in enumerate(keys, 1) if texts.get(key)]
        lines += ["END", ""]
    with open(output, "w", encoding="utf-8", newline="\n") as file:
        file.write("\n".join(lines))


if __name__ == "__main__":
    main(*sys.argv[1:])
