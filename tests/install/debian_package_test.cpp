// The Debian package that CPack makes of the Release build's install tree,
// the one make package ships: its name, its control fields, every file it
// holds with owner and mode, its changelog, and lintian's verdict.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "shell_command.h"
#include "support/temp_dir.h"
#include "support/tmux_session.h"

namespace {

namespace fs = std::filesystem;

std::string Trimmed(const std::string& text) {
    const std::size_t end = text.find_last_not_of(" \n");
    return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

// The regular files of `dpkg-deb -c`, path to "mode owner".
std::map<std::string, std::string> RegularFiles(const std::string& listing) {
    std::map<std::string, std::string> files;
    std::istringstream lines(listing);
    for (std::string mode, owner, size, date, time, path;
         lines >> mode >> owner >> size >> date >> time >> path;) {
        if (mode.starts_with('-')) {
            files[path] = mode + " " + owner;
        }
    }
    return files;
}

class DebianPackage : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(std::string(PUNDARVELL_RELEASE_BUILD), "")
            << "the package is the Release build's: PUNDARVELL_RELEASE_BUILD names it (make test "
               "gives it)";
        const CommandResult made = RunShellCommand(
            ShellQuoted(PUNDARVELL_CPACK) + " -G DEB -B " + ShellQuoted(dir_.Path().string()) +
            " --config " +
            ShellQuoted(std::string(PUNDARVELL_RELEASE_BUILD) + "/CPackConfig.cmake"));
        ASSERT_EQ(made.exit_code, 0) << made.out << made.err;
        const CommandResult architecture = RunShellCommand("dpkg --print-architecture");
        ASSERT_EQ(architecture.exit_code, 0) << architecture.err;
        package_ = dir_.Path() / (std::string("pundarvell_") + PUNDARVELL_VERSION + "_" +
                                  Trimmed(architecture.out) + ".deb");
        ASSERT_TRUE(fs::is_regular_file(package_)) << made.out;
    }

    // dpkg-deb with the package after the arguments, and then the rest of
    // a shell command line.
    CommandResult DpkgDeb(const std::string& arguments, const std::string& then = "") const {
        return RunShellCommand("dpkg-deb " + arguments + " " + ShellQuoted(package_.string()) +
                               then);
    }

    const fs::path& Package() const { return package_; }

private:
    TempDir dir_;
    fs::path package_;
};

TEST_F(DebianPackage, HoldsTheProgramsTheSampleAndTheManualPagesUnderUsr) {
    const CommandResult listing = DpkgDeb("-c");
    ASSERT_EQ(listing.exit_code, 0) << listing.err;
    const std::map<std::string, std::string> expected = {
        {"./usr/bin/pundarvell", "-rwxr-xr-x root/root"},
        {"./usr/bin/pundarvell-catalogue", "-rwxr-xr-x root/root"},
        {"./usr/share/pundarvell/geek_in.dat", "-rw-r--r-- root/root"},
        {"./usr/share/man/man1/pundarvell.1.gz", "-rw-r--r-- root/root"},
        {"./usr/share/man/man1/pundarvell-catalogue.1.gz", "-rw-r--r-- root/root"},
        {"./usr/share/doc/pundarvell/copyright", "-rw-r--r-- root/root"},
        {"./usr/share/doc/pundarvell/changelog.gz", "-rw-r--r-- root/root"},
    };
    EXPECT_EQ(RegularFiles(listing.out), expected) << listing.out;
}

// The licence's text in Debian's form, one blank in front of every line
// and " ." for a blank line, turned back into its plain lines.
std::string UnfoldedField(const std::string& field) {
    std::istringstream lines(field);
    std::string text;
    for (std::string line; std::getline(lines, line);) {
        text += (line == " ." ? "" : line.substr(1)) + "\n";
    }
    return text;
}

// The copyright file in Debian's machine-readable format, its licence the
// words of the repository's LICENSE.
TEST_F(DebianPackage, CarriesTheLicenceInDebiansCopyrightFormat) {
    const CommandResult copyright =
        DpkgDeb("--fsys-tarfile", " | tar -xO ./usr/share/doc/pundarvell/copyright");
    ASSERT_EQ(copyright.exit_code, 0) << copyright.err;
    const std::string header =
        "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
        "Upstream-Name: pundarvell\n"
        "\n"
        "Files: *\n"
        "Copyright: 2026 the Pundarvell authors\n"
        "License: Expat\n";
    ASSERT_TRUE(copyright.out.starts_with(header)) << copyright.out;

    std::ifstream in(std::string(PUNDARVELL_SOURCE_DIR) + "/LICENSE");
    const std::string licence((std::istreambuf_iterator<char>(in)), {});
    ASSERT_NE(licence.find("Copyright (c) 2026 the Pundarvell authors\n"), std::string::npos);
    const std::size_t terms = licence.find("Permission is hereby granted");
    ASSERT_NE(terms, std::string::npos);
    EXPECT_EQ(UnfoldedField(copyright.out.substr(header.size())), licence.substr(terms));
}

// The dependencies are written by hand, so each library the program links
// must have its package named there, and no other.
TEST_F(DebianPackage, NamesItselfAndThePackagesOfTheLibrariesItLinks) {
    const CommandResult fields = DpkgDeb("-f");
    ASSERT_EQ(fields.exit_code, 0) << fields.err;
    for (const std::string& field : {std::string("Package: pundarvell\n"),
                                     std::string("Version: ") + PUNDARVELL_VERSION + "\n"}) {
        EXPECT_NE(fields.out.find(field), std::string::npos) << field << fields.out;
    }
    const CommandResult linked = RunShellCommand(
        "ldd " + ShellQuoted(std::string(PUNDARVELL_RELEASE_BUILD) + "/pundarvell"));
    ASSERT_EQ(linked.exit_code, 0) << linked.err;
    const std::size_t depends_at = fields.out.find("Depends: ");
    ASSERT_NE(depends_at, std::string::npos) << fields.out;
    const std::string depends =
        fields.out.substr(depends_at, fields.out.find('\n', depends_at) - depends_at);
    struct Library {
        const char* soname;
        const char* package;
    };
    for (const Library& library :
         {Library{"libtinfo.so.6", "libtinfo6"}, Library{"libstdc++.so.6", "libstdc++6"},
          Library{"libgcc_s.so.1", "libgcc-s1"}, Library{"libc.so.6", "libc6"}}) {
        const bool links = linked.out.find(library.soname) != std::string::npos;
        const bool named = depends.find(std::string(library.package) + " (") != std::string::npos;
        EXPECT_EQ(named, links) << library.soname << (links ? " is" : " is not") << " linked; "
                                << depends;
    }
}

// The changelog is CHANGELOG.md in Debian's form: one entry a release, the
// newest the package's own version, each item a "  * " line, each entry
// signed by the package's maintainer.
TEST_F(DebianPackage, CarriesTheChangelogOfChangelogMd) {
    const CommandResult changelog =
        DpkgDeb("--fsys-tarfile", " | tar -xO ./usr/share/doc/pundarvell/changelog.gz | gzip -dc");
    ASSERT_EQ(changelog.exit_code, 0) << changelog.err;
    EXPECT_TRUE(changelog.out.starts_with("pundarvell (" PUNDARVELL_VERSION
                                          ") unstable; urgency=medium\n\n"))
        << changelog.out;

    std::ifstream in(std::string(PUNDARVELL_SOURCE_DIR) + "/CHANGELOG.md");
    int releases = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("## ")) {
            const std::string version = line.substr(3, line.find(' ', 3) - 3);
            EXPECT_NE(changelog.out.find("pundarvell (" + version + ")"), std::string::npos)
                << version;
            ++releases;
        } else if (line.starts_with("- ")) {
            EXPECT_NE(changelog.out.find("\n  * " + line.substr(2) + "\n"), std::string::npos)
                << line;
        }
    }
    EXPECT_GT(releases, 0);

    const CommandResult maintainer = DpkgDeb("-f", " Maintainer");
    ASSERT_EQ(maintainer.exit_code, 0) << maintainer.err;
    std::size_t signatures = 0;
    for (std::size_t at = changelog.out.find("\n -- "); at != std::string::npos;
         at = changelog.out.find("\n -- ", at + 1)) {
        EXPECT_EQ(changelog.out.substr(at + 5, Trimmed(maintainer.out).size() + 2),
                  Trimmed(maintainer.out) + "  ");
        ++signatures;
    }
    EXPECT_EQ(signatures, static_cast<std::size_t>(releases));
}

// Debian's own package checker finds no error and no warning in it.
TEST_F(DebianPackage, PassesLintian) {
    const CommandResult lintian =
        RunShellCommand("lintian --fail-on error,warning " + ShellQuoted(Package().string()));
    EXPECT_EQ(lintian.exit_code, 0) << lintian.out << lintian.err;
    EXPECT_EQ(lintian.out, "") << "every tag lintian shows by default is an error or a warning";
}

}  // namespace
