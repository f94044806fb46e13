#!/usr/bin/python3
"""Reads the program's resources with pefile and checks what Explorer and Windows read from
them: the version record, the icon group and the application manifest.

    check_exe_resources.py EXE ICO LOGO_PNG VERSION_HEADER

Prints every mismatch and exits 1 if there is any. Needs Debian's python3-pefile (for the
system python3).
"""
import re
import struct
import sys
import xml.etree.ElementTree as ET

import pefile

RT_ICON, RT_GROUP_ICON, RT_VERSION, RT_MANIFEST = 3, 14, 16, 24
ICON_SIZES = [16, 20, 24, 32, 40, 48, 64, 256]
PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"
WINDOWS_10_AND_11 = "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"

problems = []


def expect(condition, text):
    if not condition:
        problems.append(text)


def resources(pe):
    """{type: {id: bytes}} of the first language of each resource."""
    found = {}
    directory = getattr(pe, "DIRECTORY_ENTRY_RESOURCE", None)
    for kind in directory.entries if directory else []:
        for entry in kind.directory.entries:
            language = entry.directory.entries[0]
            found.setdefault(kind.id, {})[entry.id] = pe.get_data(language.data.struct.OffsetToData,
                                                                  language.data.struct.Size)
    return found


def version_numbers(header_path):
    text = open(header_path, encoding="utf-8").read()
    number = {name: int(re.search(rf"#define TONVELO_VERSION_{name} (\d+)", text).group(1))
              for name in ("MAJOR", "MINOR", "PATCH")}
    version_text = re.search(r'#define TONVELO_VERSION_TEXT "([^"]+)"', text).group(1)
    return (number["MAJOR"], number["MINOR"], number["PATCH"]), version_text


def check_version(pe, header_path):
    (major, minor, patch), version_text = version_numbers(header_path)
    expect(version_text == f"{major}.{minor}.{patch}", f"version text {version_text!r} vs numbers")
    if not hasattr(pe, "VS_FIXEDFILEINFO"):
        expect(False, "no version record")
        return
    fixed = pe.VS_FIXEDFILEINFO[0]
    for name in ("File", "Product"):
        got = (getattr(fixed, name + "VersionMS"), getattr(fixed, name + "VersionLS"))
        expect(got == ((major << 16) | minor, patch << 16), f"{name}Version numbers {got}, not {major}.{minor}.{patch}.0")
    expect(fixed.FileType == 1, f"file type {fixed.FileType}, not an application")

    expected = {
        "CompanyName": "Tonvelo",
        "FileDescription": "Tonvelo Pro \u2013 Hardware-Test",
        "FileVersion": version_text,
        "InternalName": "TonveloProHardwareTest.exe",
        "LegalCopyright": "\u00a9 Tonvelo",
        "OriginalFilename": "TonveloProHardwareTest.exe",
        "ProductName": "Tonvelo Pro",
        "ProductVersion": version_text,
    }
    tables, translations = [], []
    for info in pe.FileInfo[0]:
        if info.Key == b"StringFileInfo":
            tables += info.StringTable
        if info.Key == b"VarFileInfo":
            translations += [v for var in info.Var for v in var.entry.values()]
    expect([t.LangID for t in tables] == [b"000004b0"],
           f"string tables {[t.LangID for t in tables]}, not one language-neutral Unicode table")
    expect(translations == ["0x0000 0x04b0"], f"translations {translations}")
    if tables:
        got = {k.decode("utf-8"): v.decode("utf-8") for k, v in tables[0].entries.items()}
        expect(got == expected, f"version strings {got}\n  expected {expected}")


def icon_file_entries(ico_path):
    """{size: bytes} of an .ico file."""
    data = open(ico_path, "rb").read()
    _, kind, count = struct.unpack_from("<HHH", data, 0)
    assert kind == 1, f"{ico_path} is not an icon"
    entries = {}
    for i in range(count):
        width, _, _, _, _, _, size, offset = struct.unpack_from("<BBBBHHII", data, 6 + 16 * i)
        entries[width or 256] = data[offset:offset + size]
    return entries


def check_icon(found, ico_path, logo_path):
    groups = found.get(RT_GROUP_ICON, {})
    expect(list(groups) == [1], f"icon groups {list(groups)}, not the one group 1")
    if 1 not in groups:
        return
    group = groups[1]
    count = struct.unpack_from("<H", group, 4)[0]
    images = {}
    for i in range(count):
        width, height, _, _, planes, bits, size, icon_id = struct.unpack_from("<BBBBHHIH", group, 6 + 14 * i)
        expect(width == height and planes == 1 and bits == 32, f"group entry {i}: {width}x{height}, {bits} bit")
        image = found.get(RT_ICON, {}).get(icon_id, b"")
        expect(len(image) == size, f"icon {icon_id}: {len(image)} bytes, the group says {size}")
        images[width or 256] = image
    expect(sorted(images) == ICON_SIZES, f"icon sizes {sorted(images)}, not {ICON_SIZES}")

    for size, image in sorted(images.items()):
        if size == 256:
            expect(image.startswith(PNG_SIGNATURE), "the 256 px entry is not PNG-compressed")
        else:
            header = struct.unpack_from("<IiiHH", image, 0) if len(image) >= 14 else None
            expect(header == (40, size, 2 * size, 1, 32), f"{size} px entry: bitmap header {header}")
    expect(images == icon_file_entries(ico_path), "the icon entries differ from assets/logo.ico")

    logo = open(logo_path, "rb").read()
    expect(images.get(256) == logo, "the 256 px entry is not logo.png")
    # The header logo is read from that entry: the picture is stored once.
    copies = pe_bytes.count(logo)
    expect(copies == 1, f"logo.png is stored {copies} times in the executable")


def check_manifest(found):
    manifests = found.get(RT_MANIFEST, {})
    expect(list(manifests) == [1], f"manifests {list(manifests)}, not the one manifest 1")
    if 1 not in manifests:
        return
    root = ET.fromstring(manifests[1])

    def texts(local_name):
        return [e for e in root.iter() if e.tag.split("}")[-1] == local_name]

    levels = [e.get("level") for e in texts("requestedExecutionLevel")]
    expect(levels == ["asInvoker"], f"execution levels {levels}")
    systems = [e.get("Id") for e in texts("supportedOS")]
    expect(systems == [WINDOWS_10_AND_11], f"supported systems {systems}")
    dpi_aware = [(e.tag, (e.text or "").strip()) for e in texts("dpiAware")]
    expect(dpi_aware == [("{http://schemas.microsoft.com/SMI/2005/WindowsSettings}dpiAware", "true/pm")],
           f"dpiAware {dpi_aware}")
    awareness = [(e.tag, (e.text or "").strip()) for e in texts("dpiAwareness")]
    expect(awareness == [("{http://schemas.microsoft.com/SMI/2016/WindowsSettings}dpiAwareness", "PerMonitorV2")],
           f"dpiAwareness {awareness}")
    dependencies = [(e.get("name"), e.get("version"), e.get("publicKeyToken"))
                    for d in texts("dependentAssembly") for e in d if e.tag.endswith("assemblyIdentity")]
    expect(dependencies == [("Microsoft.Windows.Common-Controls", "6.0.0.0", "6595b64144ccf1df")],
           f"dependencies {dependencies}")
    expect(texts("activeCodePage") == [], "the manifest declares a code page")


if __name__ == "__main__":
    exe, ico, logo_png, version_header = sys.argv[1:5]
    pe = pefile.PE(exe)
    pe_bytes = open(exe, "rb").read()
    found = resources(pe)
    check_version(pe, version_header)
    check_icon(found, ico, logo_png)
    check_manifest(found)
    for p in problems:
        print("FAIL:", p)
    print(f"{exe}: {'resources as expected' if not problems else f'{len(problems)} problem(s)'}")
    sys.exit(1 if problems else 0)
