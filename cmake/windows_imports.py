"""The functions a Windows executable imports, read from its PE import table
itself (no disassembler's text, whose columns change between versions).

    windows_imports.py EXE              prints "DLL function" per import
    windows_imports.py EXE LIST         checks them against LIST

LIST has a line "DLL function first-version" per function the program may
import, with the first Windows version that has it. The check fails on an
import that LIST lacks or that needs a Windows newer than XP SP3: the XP
loader refuses to start a program that imports one function it does not
have. A failed check removes EXE, so that no build goes on with it and the
next one links it again. An import by ordinal prints as "DLL #N"; it is
never in the list.
"""
import struct
import sys
from pathlib import Path

# What XP SP3 has: its own functions and those of older releases.
AS_OLD_AS_XP_SP3 = {"2000", "XP", "XP-SP1", "XP-SP2", "XP-SP3"}
IMPORT_DIRECTORY = 1


class Image:
    """A PE file's bytes, read through the virtual addresses of its sections."""

    def __init__(self, data):
        self.data = data
        if data[:2] != b"MZ":
            raise ValueError("not a Windows executable (no MZ header)")
        pe = self.u32(0x3C)
        if data[pe:pe + 4] != b"PE\0\0":
            raise ValueError("not a PE executable (no PE signature)")
        sections, optional_size = struct.unpack_from("<H12xH", data, pe + 6)
        optional = pe + 24
        magic = self.u16(optional)
        if magic not in (0x10B, 0x20B):
            raise ValueError(f"unknown optional header magic {magic:#x}")
        self.thunk_size = 4 if magic == 0x10B else 8
        directories = optional + (96 if magic == 0x10B else 112)
        self.import_rva = self.u32(directories + 8 * IMPORT_DIRECTORY)
        table = optional + optional_size
        self.sections = [struct.unpack_from("<8xIIII", data, table + 40 * i) for i in range(sections)]

    def u16(self, offset):
        return struct.unpack_from("<H", self.data, offset)[0]

    def u32(self, offset):
        return struct.unpack_from("<I", self.data, offset)[0]

    def offset(self, rva):
        for size, address, raw_size, raw in self.sections:
            if address <= rva < address + max(size, raw_size):
                return raw + rva - address
        raise ValueError(f"address {rva:#x} is in no section")

    def text(self, rva):
        start = self.offset(rva)
        return self.data[start:self.data.index(b"\0", start)].decode("ascii")

    def thunk(self, rva):
        offset = self.offset(rva)
        return int.from_bytes(self.data[offset:offset + self.thunk_size], "little")

    def imports(self):
        """(dll, function) for every import; function "#N" for ordinal N."""
        found = []
        if self.import_rva == 0:
            return found
        descriptor = self.offset(self.import_rva)
        while True:
            names, _, _, dll, addresses = struct.unpack_from("<5I", self.data, descriptor)
            if names == dll == addresses == 0:
                return found
            dll_name = self.text(dll)
            thunk = names or addresses
            ordinal_flag = 1 << (8 * self.thunk_size - 1)
            while (entry := self.thunk(thunk)) != 0:
                if entry & ordinal_flag:
                    found.append((dll_name, f"#{entry & 0xFFFF}"))
                else:
                    found.append((dll_name, self.text(entry + 2)))  # past the 2-byte hint
                thunk += self.thunk_size
            descriptor += 20


def read_list(path):
    listed = {}
    for line in Path(path).read_text(encoding="utf-8").splitlines():
        words = line.split()
        if words and not words[0].startswith("#"):
            listed[(words[0], words[1])] = words[2]
    return listed


def faults(imports, listed):
    for dll, function in imports:
        version = listed.get((dll, function))
        if version is None:
            yield f"{dll} {function} is imported but not in the list of allowed imports"
        elif version not in AS_OLD_AS_XP_SP3:
            yield f"{dll} {function} needs Windows {version}, newer than XP SP3"


def main(arguments):
    exe = Path(arguments[0])
    imports = sorted(Image(exe.read_bytes()).imports())
    if len(arguments) == 1:
        for dll, function in imports:
            print(dll, function)
        return 0
    found = list(faults(imports, read_list(arguments[1])))
    if not imports:
        found.append("no imports read from the import table")
    for fault in found:
        print(f"{exe.name}: {fault}", file=sys.stderr)
    if found:
        print(f"{exe.name}: Windows XP would not load it; removed", file=sys.stderr)
        exe.unlink()
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
