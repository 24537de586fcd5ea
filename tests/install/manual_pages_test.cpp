// The manual pages as man renders them (the build's copies, with the
// project's version filled in): no warning from groff, the version in the
// footer, and the catalogue tool's synopsis in step with the usage the tool
// prints.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <regex>
#include <sstream>
#include <vector>

#include "shell_command.h"
#include "support/tmux_session.h"

namespace {

std::string PagePath(const std::string& page) {
    return std::string(PUNDARVELL_BUILD_DIR) + "/man/" + page;
}

bool GroffAvailable() {
    return RunShellCommand("groff -v").exit_code == 0;
}

// -k runs the page through preconv, as man does, for its UTF-8 quotes of
// the screen; -ww enables every warning.
CommandResult Render(const std::string& page, const std::string& output_options) {
    return RunShellCommand("groff -k -man -Tutf8 -ww " + output_options + " " +
                           ShellQuoted(PagePath(page)));
}

std::string Squeezed(const std::string& line) {
    std::istringstream words(line);
    std::string squeezed;
    for (std::string word; words >> word;) {
        squeezed += (squeezed.empty() ? "" : " ") + word;
    }
    return squeezed;
}

std::vector<std::string> SqueezedLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(Squeezed(line));
    }
    return lines;
}

class ManualPage : public ::testing::TestWithParam<std::string> {};

TEST_P(ManualPage, RendersWithoutAWarning) {
    if (!GroffAvailable()) {
        FAIL() << "groff is not installed (package groff-base; scripts/install-deps test)";
    }
    const CommandResult rendered = Render(GetParam(), "-z");
    EXPECT_EQ(rendered.exit_code, 0);
    EXPECT_EQ(rendered.err, "");
}

// man shows the header's source field at the foot of the page.
TEST_P(ManualPage, FooterNamesTheProjectVersion) {
    if (!GroffAvailable()) {
        FAIL() << "groff is not installed (package groff-base; scripts/install-deps test)";
    }
    const CommandResult rendered = Render(GetParam(), "-P-cbou");
    ASSERT_EQ(rendered.exit_code, 0) << rendered.err;
    const std::vector<std::string> lines = SqueezedLines(rendered.out);
    const auto footer = std::find_if(lines.rbegin(), lines.rend(),
                                     [](const std::string& line) { return !line.empty(); });
    ASSERT_NE(footer, lines.rend());
    EXPECT_TRUE(footer->starts_with(std::string("Pundarvell ") + PUNDARVELL_VERSION + " "))
        << *footer;
}

// Words that man runs together, where an alternating macro (.BR) took the
// rest of a sentence as its arguments: a sentence's end glued to the next
// one, or a run of letters no word has.
TEST_P(ManualPage, RunsNoWordsTogether) {
    if (!GroffAvailable()) {
        FAIL() << "groff is not installed (package groff-base; scripts/install-deps test)";
    }
    const CommandResult rendered = Render(GetParam(), "-P-cbou");
    ASSERT_EQ(rendered.exit_code, 0) << rendered.err;
    const std::regex run_together(R"([a-z)][.,;][A-Z][a-z]|[A-Za-z]{25,})");
    for (const std::string& line : SqueezedLines(rendered.out)) {
        EXPECT_FALSE(std::regex_search(line, run_together)) << line;
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, ManualPage,
                         ::testing::Values("pundarvell.1", "pundarvell-catalogue.1"),
                         [](const auto& info) {
                             std::string name = info.param;
                             std::erase_if(name, [](char c) {
                                 return !std::isalnum(static_cast<unsigned char>(c));
                             });
                             return name;
                         });

// Each form of the usage stands as one line of the rendered page.
TEST(CatalogueToolManualPage, SynopsisShowsEveryFormOfTheUsage) {
    if (!GroffAvailable()) {
        FAIL() << "groff is not installed (package groff-base; scripts/install-deps test)";
    }
    const CommandResult usage = RunShellCommand(ShellQuoted(PUNDARVELL_CATALOGUE_TOOL) + " --help");
    ASSERT_EQ(usage.exit_code, 0);
    // Plain text: no bold or underline by overstriking or escapes.
    const CommandResult rendered = Render("pundarvell-catalogue.1", "-P-cbou");
    ASSERT_EQ(rendered.exit_code, 0) << rendered.err;
    const std::vector<std::string> page = SqueezedLines(rendered.out);
    // The usage is the help's first paragraph.
    std::vector<std::string> forms = SqueezedLines(usage.out);
    forms.erase(std::find(forms.begin(), forms.end(), std::string()), forms.end());
    ASSERT_FALSE(forms.empty());
    for (std::string form : forms) {
        if (form.starts_with("usage: ")) {
            form.erase(0, 7);
        }
        EXPECT_NE(std::find(page.begin(), page.end(), form), page.end())
            << "not in the synopsis: " << form << "\n"
            << rendered.out;
    }
}

}  // namespace
