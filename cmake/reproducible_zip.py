"""Rewrites a zip so that its bytes depend on the names and contents of its
files alone: entries in name order, each dated TIME (the release's, as the
zip's local time), permissions 755 for a program and 644 for the rest, and no
extra fields, which would carry the builder's user and the files' access and
change times.

    reproducible_zip.py ARCHIVE.zip "YYYY-MM-DD hh:mm:ss"
"""
import os
import re
import sys
import zipfile


def main(path, when):
    date_time = tuple(int(part) for part in re.split(r"[-: ]", when))
    with zipfile.ZipFile(path) as original:
        entries = sorted((info.filename, info.external_attr >> 16, original.read(info))
                         for info in original.infolist())
    rewritten = path + ".new"
    with zipfile.ZipFile(rewritten, "w") as archive:
        for name, mode, data in entries:
            info = zipfile.ZipInfo(name, date_time)
            info.create_system = 3  # Unix, so that the permissions below count
            if name.endswith("/"):
                mode = 0o40755
            else:
                mode = 0o100755 if mode & 0o111 else 0o100644
            info.external_attr = mode << 16
            info.compress_type = zipfile.ZIP_DEFLATED
            archive.writestr(info, data, compresslevel=9)
    os.replace(rewritten, path)


if __name__ == "__main__":
    main(*sys.argv[1:])
