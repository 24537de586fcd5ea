#!/usr/bin/env python3
"""The release's files in one folder, with their SHA256SUMS, and the check
of such a folder (make dist runs both).

  dist.py assemble --version V --deb FILE --windows-zip FILE --web WEB_BUILD
                   --source REPO --out DIR
  dist.py check --version V DIR

assemble copies the Debian package and the Windows zip, zips the hosted
page's folder, copies the one-file page, writes the source archive of
REPO's HEAD (git archive, its files 0644 or 0755) and SHA256SUMS over them
all. check verifies the sums (every file listed, nothing listed missing)
and that each file holds what the README's Download section promises: the
source archive only files and folders under its one folder, with no link
out of it and no mode but 0644 and 0755; the Windows programs PE headers of
x86-64, the questionnaire's own naming the version.
"""

import argparse
import base64
import gzip
import hashlib
import io
import os
import re
import shutil
import subprocess
import sys
import tarfile
import zipfile

SUMS = "SHA256SUMS"
# The hosted page: what its service worker keeps, and the worker.
WEB_FILES = ["index.html", "page.js", "pundarvell.js", "pundarvell.wasm", "sw.js"]
WINDOWS_FILES = ["pundarvell.exe", "pundarvell-catalogue.exe", "geek_in.dat", "README.txt",
                 "LICENSE.txt"]
DEB_FILES = ["./usr/bin/pundarvell", "./usr/bin/pundarvell-catalogue",
             "./usr/share/pundarvell/geek_in.dat", "./usr/share/man/man1/pundarvell.1.gz",
             "./usr/share/man/man1/pundarvell-catalogue.1.gz",
             "./usr/share/doc/pundarvell/copyright"]
SOURCE_FILES = ["CMakeLists.txt", "Makefile", "README.md", "LICENSE", "data/geek_in.txt"]
WASM_MAGIC = b"\0asm"
PE_MACHINE_X86_64 = 0x8664
SOURCE_MODES = {0o644, 0o755}


class Failure(Exception):
    pass


def names(version):
    """The file names of the artifacts but the package's, whose name ends in
    the architecture it was built for (deb_name)."""
    return {
        "windows": f"pundarvell-{version}-win64.zip",
        "web": f"pundarvell-{version}-web.zip",
        "one_file": f"pundarvell-{version}.html",
        "source": f"pundarvell-{version}-source.tar.gz",
    }


def deb_name(version, folder):
    found = [n for n in os.listdir(folder) if re.fullmatch(
        rf"pundarvell_{re.escape(version)}_[a-z0-9]+\.deb", n)]
    if len(found) != 1:
        raise Failure(f"{folder} holds {len(found)} packages pundarvell_{version}_ARCH.deb")
    return found[0]


def sha256(path):
    digest = hashlib.sha256()
    with open(path, "rb") as f:
        for block in iter(lambda: f.read(1 << 20), b""):
            digest.update(block)
    return digest.hexdigest()


def run(*command, cwd=None):
    return subprocess.run(command, cwd=cwd, check=True, stdout=subprocess.PIPE).stdout


# ---- assemble

def zip_folder(folder, files, prefix, out):
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as archive:
        for name in files:
            archive.write(os.path.join(folder, name), f"{prefix}/{name}")


def assemble(args):
    n = names(args.version)
    if os.path.exists(args.out):
        shutil.rmtree(args.out)
    os.makedirs(args.out)
    shutil.copy(args.deb, args.out)
    shutil.copy(args.windows_zip, os.path.join(args.out, n["windows"]))
    zip_folder(args.web, WEB_FILES, n["web"][:-len(".zip")], os.path.join(args.out, n["web"]))
    shutil.copy(os.path.join(args.web, n["one_file"]), args.out)
    with open(os.path.join(args.out, n["source"]), "wb") as out:
        out.write(run("git", "-c", "tar.umask=0022", "archive", "--format=tar.gz",
                      f"--prefix=pundarvell-{args.version}/", "HEAD", cwd=args.source))
    files = sorted(os.listdir(args.out))
    with open(os.path.join(args.out, SUMS), "w", encoding="ascii") as sums:
        for name in files:
            sums.write(f"{sha256(os.path.join(args.out, name))}  {name}\n")


# ---- check

def check(condition, message):
    if not condition:
        raise Failure(message)


def check_sums(folder):
    listed = {}
    with open(os.path.join(folder, SUMS), encoding="ascii") as sums:
        for line in sums:
            match = re.fullmatch(r"([0-9a-f]{64})  (\S+)\n", line)
            check(match, f"{SUMS}: not a sha256sum line: {line!r}")
            listed[match.group(2)] = match.group(1)
    present = set(os.listdir(folder)) - {SUMS}
    check(set(listed) == present,
          f"{SUMS} lists {sorted(listed)}, the folder holds {sorted(present)}")
    for name, digest in listed.items():
        check(sha256(os.path.join(folder, name)) == digest, f"{name}: its SHA-256 differs")


def zip_members(path, prefix, files):
    """The zip's members by name under its one folder, which holds just `files`."""
    with zipfile.ZipFile(path) as archive:
        check(archive.testzip() is None, f"{path}: a member is damaged")
        members = {info.filename: archive.read(info) for info in archive.infolist()
                   if not info.is_dir()}
    expected = {f"{prefix}/{name}" for name in files}
    check(set(members) == expected, f"{os.path.basename(path)} holds {sorted(members)}")
    return {name[len(prefix) + 1:]: data for name, data in members.items()}


def title(html):
    match = re.search(r"<title>([^<]*)</title>", html)
    return match.group(1) if match else ""


def check_deb(path, version):
    fields = run("dpkg-deb", "-f", path, "Package", "Version").decode()
    check(fields == f"Package: pundarvell\nVersion: {version}\n", f"the package says {fields!r}")
    tree = tarfile.open(fileobj=io.BytesIO(run("dpkg-deb", "--fsys-tarfile", path)))
    held = set(tree.getnames())
    missing = [name for name in DEB_FILES if name not in held]
    check(not missing, f"the package lacks {missing}")
    return tree.extractfile("./usr/share/pundarvell/geek_in.dat").read()


def is_x86_64_program(data):
    """The DOS header's MZ, and the PE signature where it points, for an
    x86-64 machine."""
    if len(data) < 0x40 or data[:2] != b"MZ":
        return False
    pe = int.from_bytes(data[0x3c:0x40], "little")
    return (data[pe:pe + 4] == b"PE\0\0" and
            int.from_bytes(data[pe + 4:pe + 6], "little") == PE_MACHINE_X86_64)


def check_windows(path, version):
    n = names(version)["windows"]
    files = zip_members(path, n[:-len(".zip")], WINDOWS_FILES)
    for exe in ("pundarvell.exe", "pundarvell-catalogue.exe"):
        check(is_x86_64_program(files[exe]), f"{n}: {exe} is not a 64-bit Windows program")
    check(f"Pundarvell ver {version} ".encode("ascii") in files["pundarvell.exe"],
          f"{n}: pundarvell.exe is not the questionnaire of version {version}")
    # The byte order mark tells old Notepad that the text is UTF-8.
    check(files["README.txt"].startswith(b"\xef\xbb\xbf"), f"{n}: README.txt has no byte order mark")
    readme = files["README.txt"].decode("utf-8-sig")
    check(readme.startswith(f"Pundarvell {version} "), f"{n}: README.txt begins {readme[:40]!r}")
    check(b"\r\n" in files["README.txt"] and b"\n" not in files["README.txt"].replace(b"\r\n", b""),
          f"{n}: README.txt has other line ends than CR LF")
    return files["geek_in.dat"]


def check_web(path, version):
    n = names(version)["web"]
    files = zip_members(path, n[:-len(".zip")], WEB_FILES)
    check(files["pundarvell.wasm"].startswith(WASM_MAGIC), f"{n}: pundarvell.wasm is not wasm")
    page = files["index.html"].decode("utf-8")
    check(title(page).startswith(f"Pundarvell {version} "), f"{n}: the page's title is {title(page)!r}")
    check(f'const kCache = "pundarvell-{version}-' in files["sw.js"].decode("utf-8"),
          f"{n}: sw.js keeps its files under another version")
    return files["pundarvell.wasm"]


def check_one_file(path, version, wasm):
    with open(path, encoding="utf-8") as f:
        page = f.read()
    n = os.path.basename(path)
    check(title(page).startswith(f"Pundarvell {version} "), f"{n}: its title is {title(page)!r}")
    outside = re.findall(r'\s(?:src|href)="(?!data:|#)([^"]*)"', page)
    check(not outside, f"{n} refers to files beside it: {outside}")
    inside = re.search(r'<script id="pundarvell-wasm" type="application/gzip">([^<]*)</script>', page)
    check(inside, f"{n} holds no program")
    try:
        held = gzip.decompress(base64.b64decode(inside.group(1), validate=True))
    except (ValueError, OSError, EOFError) as error:
        raise Failure(f"{n}: the program inside does not unpack: {error}") from error
    check(held == wasm, f"{n}: the program inside is not the hosted page's pundarvell.wasm")


def check_source_member(member, prefix, archive):
    """A member that unpacks inside the archive's folder and nowhere else."""
    name = member.name
    parts = name.split("/")
    check(not name.startswith("/") and ".." not in parts and parts[0] == prefix,
          f"{archive}: {name!r} would unpack outside {prefix}/")
    check(member.isfile() or member.isdir(),
          f"{archive}: {name!r} is no plain file or folder")
    mode = member.mode & 0o7777
    check(mode == 0o755 if member.isdir() else mode in SOURCE_MODES,
          f"{archive}: {name!r} has mode {mode:04o}")


def check_source(path, version):
    prefix = f"pundarvell-{version}"
    archive = os.path.basename(path)
    with tarfile.open(path) as tree:
        for member in tree.getmembers():
            check_source_member(member, prefix, archive)
        held = set(tree.getnames())
        missing = [name for name in SOURCE_FILES if f"{prefix}/{name}" not in held]
        check(not missing, f"{os.path.basename(path)} lacks {missing} under {prefix}/")
        project = tree.extractfile(f"{prefix}/CMakeLists.txt").read().decode("utf-8")
    check(re.search(rf"^project\(pundarvell VERSION {re.escape(version)} ", project, re.M),
          f"{os.path.basename(path)}: its CMakeLists.txt names another version")


def check_folder(args):
    folder, version = args.folder, args.version
    n = names(version)
    check_sums(folder)
    expected = {deb_name(version, folder), n["windows"], n["web"], n["one_file"], n["source"]}
    present = set(os.listdir(folder)) - {SUMS}
    check(present == expected, f"the folder holds {sorted(present)}, not {sorted(expected)}")

    def at(name):
        return os.path.join(folder, name)

    deb_catalogue = check_deb(at(deb_name(version, folder)), version)
    windows_catalogue = check_windows(at(n["windows"]), version)
    check(deb_catalogue == windows_catalogue,
          "the package's and the Windows zip's geek_in.dat differ")
    check_one_file(at(n["one_file"]), version, check_web(at(n["web"]), version))
    check_source(at(n["source"]), version)
    print(f"{folder}: {len(expected)} files and their {SUMS} check out")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    commands = parser.add_subparsers(dest="command", required=True)
    put = commands.add_parser("assemble")
    for option in ("--version", "--deb", "--windows-zip", "--web", "--source", "--out"):
        put.add_argument(option, required=True)
    verify = commands.add_parser("check")
    verify.add_argument("--version", required=True)
    verify.add_argument("folder")
    args = parser.parse_args()
    try:
        if args.command == "assemble":
            assemble(args)
            args.folder = args.out
        check_folder(args)
    except (Failure, subprocess.CalledProcessError, OSError, zipfile.BadZipFile,
            tarfile.TarError) as error:
        print(f"dist.py: {error}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
