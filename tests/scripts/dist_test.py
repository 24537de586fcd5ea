"""make dist's folder, assembled by scripts/dist.py from the editions make
test built (the package made here from the Release build by cpack), checks
out, sha256sum agrees with its sums, and the check refuses a folder with
any one thing wrong. The environment names the pieces (tests/CMakeLists.txt
sets it)."""

import base64
import gzip
import os
import re
import io
import shutil
import subprocess
import sys
import tarfile
import tempfile
import unittest
import zipfile

ENV = {name: os.environ[f"PUNDARVELL_{name}"] for name in (
    "SOURCE_DIR", "RELEASE_BUILD", "CPACK", "WINDOWS_BUILD", "WEB_BUILD", "VERSION")}
VERSION = ENV["VERSION"]
SCRIPT = os.path.join(ENV["SOURCE_DIR"], "scripts", "dist.py")


def dist(*args):
    return subprocess.run([sys.executable, "-B", SCRIPT, *args], stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, text=True)


def resum(folder):
    """SHA256SUMS written again over what the folder holds now."""
    names = sorted(n for n in os.listdir(folder) if n != "SHA256SUMS")
    out = subprocess.run(["sha256sum", *names], cwd=folder, check=True, stdout=subprocess.PIPE)
    with open(os.path.join(folder, "SHA256SUMS"), "wb") as sums:
        sums.write(out.stdout)


def rezip_without(folder, zip_name, member_end):
    path = os.path.join(folder, zip_name)
    with zipfile.ZipFile(path) as old:
        kept = [(info, old.read(info)) for info in old.infolist()
                if not info.filename.endswith(member_end)]
    with zipfile.ZipFile(path, "w") as new:
        for info, data in kept:
            new.writestr(info, data)


def retar(folder, change):
    """The source archive written again, its members through `change`, which
    gives each member's new header (or None to drop it) and may add more
    at the end."""
    path = os.path.join(folder, f"pundarvell-{VERSION}-source.tar.gz")
    with tarfile.open(path) as old:
        members = [(member, old.extractfile(member).read() if member.isfile() else None)
                   for member in old.getmembers()]
    with tarfile.open(path, "w:gz", format=tarfile.PAX_FORMAT) as new:
        for member, data in change(members):
            new.addfile(member, io.BytesIO(data) if data is not None else None)


def with_member(name, kind=tarfile.REGTYPE, link="", mode=0o644):
    def change(members):
        added = tarfile.TarInfo(name)
        added.type, added.linkname, added.mode = kind, link, mode
        return members + [(added, b"" if kind == tarfile.REGTYPE else None)]
    return change


def with_mode(name_end, mode):
    def change(members):
        for member, _ in members:
            if member.name.endswith(name_end):
                member.mode = mode
        return members
    return change


def rezip_with(folder, zip_name, member_end, data):
    path = os.path.join(folder, zip_name)
    with zipfile.ZipFile(path) as old:
        kept = [(info, data if info.filename.endswith(member_end) else old.read(info))
                for info in old.infolist()]
    with zipfile.ZipFile(path, "w") as new:
        for info, bytes_ in kept:
            new.writestr(info, bytes_)


def flip_byte(path, at):
    with open(path, "r+b") as f:
        f.seek(at)
        byte = f.read(1)
        f.seek(at)
        f.write(bytes([byte[0] ^ 1]))


def swap_wasm(folder):
    """The one-file page with another program inside: the page's wasm, one
    byte changed, packed as the page packs it."""
    path = os.path.join(folder, f"pundarvell-{VERSION}.html")
    with open(path, encoding="utf-8") as f:
        page = f.read()
    with zipfile.ZipFile(os.path.join(folder, f"pundarvell-{VERSION}-web.zip")) as web:
        wasm = bytearray(web.read(f"pundarvell-{VERSION}-web/pundarvell.wasm"))
    wasm[len(wasm) // 2] ^= 1
    other = base64.b64encode(gzip.compress(bytes(wasm))).decode("ascii")
    page = re.sub(r'(<script id="pundarvell-wasm" type="application/gzip">)[^<]*',
                  lambda match: match.group(1) + other, page)
    with open(path, "w", encoding="utf-8") as f:
        f.write(page)


class Dist(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.mkdtemp(prefix="pundarvell-dist-test-")
        packages = os.path.join(cls.scratch, "package")
        subprocess.run([ENV["CPACK"], "-G", "DEB", "-B", packages, "--config",
                        os.path.join(ENV["RELEASE_BUILD"], "CPackConfig.cmake")],
                       check=True, stdout=subprocess.DEVNULL)
        deb = [n for n in os.listdir(packages) if n.endswith(".deb")]
        cls.folder = os.path.join(cls.scratch, "dist")
        cls.assembled = dist(
            "assemble", "--version", VERSION, "--deb", os.path.join(packages, deb[0]),
            "--windows-zip", os.path.join(ENV["WINDOWS_BUILD"], f"pundarvell-{VERSION}-win64.zip"),
            "--web", ENV["WEB_BUILD"], "--source", ENV["SOURCE_DIR"], "--out", cls.folder)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.scratch)

    def test_assembles_every_edition_with_sums_that_sha256sum_accepts(self):
        self.assertEqual(self.assembled.returncode, 0, self.assembled.stderr)
        self.assertEqual(sorted(os.listdir(self.folder)), sorted([
            "SHA256SUMS", f"pundarvell-{VERSION}-source.tar.gz", f"pundarvell-{VERSION}-web.zip",
            f"pundarvell-{VERSION}-win64.zip", f"pundarvell-{VERSION}.html",
            f"pundarvell_{VERSION}_{self.architecture()}.deb"]))
        summed = subprocess.run(["sha256sum", "--check", "--strict", "SHA256SUMS"],
                                cwd=self.folder, stdout=subprocess.PIPE, text=True)
        self.assertEqual(summed.returncode, 0, summed.stdout)

    def architecture(self):
        return subprocess.run(["dpkg", "--print-architecture"], check=True,
                              stdout=subprocess.PIPE, text=True).stdout.strip()

    def test_check_refuses_a_folder_with_one_thing_wrong(self):
        web_zip = f"pundarvell-{VERSION}-web.zip"
        cases = [
            # (what is wrong, how it is made, the check's words)
            ("a byte of the page changed", lambda f: flip_byte(
                os.path.join(f, f"pundarvell-{VERSION}.html"), 100), "SHA-256 differs"),
            ("a file beside the sums", lambda f: open(os.path.join(f, "notes.txt"), "w").close(),
             "SHA256SUMS lists"),
            ("the source archive gone, its sum too", lambda f: (
                os.remove(os.path.join(f, f"pundarvell-{VERSION}-source.tar.gz")), resum(f)),
             "the folder holds"),
            ("the page's zip without its service worker", lambda f: (
                rezip_without(f, web_zip, "/sw.js"), resum(f)), f"{web_zip} holds"),
            ("another program inside the one-file page", lambda f: (
                swap_wasm(f), resum(f)), "not the hosted page's pundarvell.wasm"),
        ]
        source = f"pundarvell-{VERSION}"
        for what, change, words in [
            ("a member that climbs out", with_member(f"{source}/../escaped"), "would unpack outside"),
            ("an absolute member", with_member("/tmp/absolute"), "would unpack outside"),
            ("a member beside the folder", with_member("loose.txt"), "would unpack outside"),
            ("a link to /etc/shadow", with_member(f"{source}/shadow", tarfile.SYMTYPE, "/etc/shadow"),
             "no plain file or folder"),
            ("a hard link out", with_member(f"{source}/passwd", tarfile.LNKTYPE, "/etc/passwd"),
             "no plain file or folder"),
            ("a member anyone may write", with_mode(f"{source}/README.md", 0o666), "has mode 0666"),
            ("a group-writable folder", with_mode(f"{source}/data", 0o775), "has mode 0775"),
        ]:
            cases.append((f"the source archive with {what}",
                          lambda f, change=change: (retar(f, change), resum(f)), words))
        windows_zip = f"pundarvell-{VERSION}-win64.zip"
        with open(os.path.join(ENV["WINDOWS_BUILD"], "pundarvell-catalogue.exe"), "rb") as f:
            catalogue_tool = f.read()
        for what, data, words in [
            ("only a DOS header", b"MZ" + bytes(200), "pundarvell.exe is not a 64-bit Windows program"),
            ("the catalogue tool", catalogue_tool, "is not the questionnaire of version"),
        ]:
            cases.append((f"pundarvell.exe replaced by {what}", lambda f, data=data: (
                rezip_with(f, windows_zip, "/pundarvell.exe", data), resum(f)), words))
        for what, spoil, words in cases:
            with self.subTest(what):
                spoilt = os.path.join(self.scratch, "spoilt")
                shutil.rmtree(spoilt, ignore_errors=True)
                shutil.copytree(self.folder, spoilt)
                spoil(spoilt)
                checked = dist("check", "--version", VERSION, spoilt)
                self.assertEqual(checked.returncode, 1, checked.stdout)
                self.assertIn(words, checked.stderr)

    def test_check_refuses_the_folder_for_another_version(self):
        checked = dist("check", "--version", VERSION + ".1", self.folder)
        self.assertEqual(checked.returncode, 1)
        self.assertIn("packages pundarvell_", checked.stderr)


if __name__ == "__main__":
    unittest.main()
