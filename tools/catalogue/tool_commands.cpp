/*
 * Runs the command line of the catalogue tool and turns its outcome into an exit status.
 * RunCatalogueTool passes the arguments to Dispatch, which picks a method of Commands by the
 * command's name and argument count. The methods read whole files through the helpers of the other
 * headers, write results to one stream and messages to the other, and return a status. Failures to
 * read or write travel as ToolError or SourceError and bad command lines as UsageError, all caught
 * in RunCatalogueTool.
 */
#include "tool_commands.h"

#include <filesystem>
#include <string_view>
#include <system_error>

#include "catalogue_characters.h"
#include "catalogue_check.h"
#include "catalogue_records.h"
#include "catalogue_source.h"
#include "driver/code_reading_json.h"
#include "driver/found_code.h"
#include "driver/geek_code_block.h"
#include "driver/version.h"
#include "explain_command.h"
#include "tool_files.h"

namespace {

// The exit statuses: done, refused or with findings, and a command line that was not understood.
constexpr int kClean = 0;
constexpr int kRefused = 1;
constexpr int kUsage = 2;

constexpr std::string_view kName = "pundarvell-catalogue";

constexpr std::string_view kUsageText =
    "usage: pundarvell-catalogue build SOURCE OUT.dat\n"
    "       pundarvell-catalogue dump FILE.dat\n"
    "       pundarvell-catalogue check SOURCE|FILE.dat\n"
    "       pundarvell-catalogue explain [--json] TEXT|- [SOURCE|FILE.dat]\n"
    "       pundarvell-catalogue explain --block RESULT\n"
    "       pundarvell-catalogue --help|--version\n";

// Printed straight after kUsageText, hence the empty line at its start.
constexpr std::string_view kHelpText =
    "\n"
    "Builds, dumps and checks the question catalogues of pundarvell, and reads\n"
    "a written code back.\n"
    "\n"
    "  build    turn a catalogue source (UTF-8 text) into the record file\n"
    "  dump     print a record file as a source\n"
    "  check    check a catalogue against what the interview expects of it\n"
    "  explain  read each token of a code: a result file, a Geek Code block,\n"
    "           a signature or a one-line code, from a file or standard input\n"
    "           (-), by Geek Code 3.12 and the catalogue (geek_in.dat here\n"
    "           unless one is named); --json prints the reading as JSON,\n"
    "           --block prints a result file's code as a Geek Code block\n"
    "\n"
    "See man pundarvell-catalogue for the source form and every check.\n";

// The program's own catalogue, which lies beside the result it wrote.
constexpr const char* kDefaultCatalogue = "geek_in.dat";

// A command line of no known form: what is wrong, then the usage.
struct UsageError {
    std::string reason;
};

// Every line of a message starts with the program's name.
void PrintMessage(std::ostream& err, std::string_view message) {
    while (!message.empty()) {
        // Without a further newline the end is the message's size, and the min below keeps
        // remove_prefix within it. For "a\nb" the first pass removes 2 characters and the second
        // the last one.
        const std::size_t end = std::min(message.find('\n'), message.size());
        err << kName << ": " << message.substr(0, end) << "\n";
        message.remove_prefix(std::min(end + 1, message.size()));
    }
}

void PrintFinding(std::ostream& out, const std::string& path, const Finding& finding) {
    out << path;
    // Findings without a source line, as from a record file, carry 0 and are printed with the path
    // alone, as in "geek_in.dat: slot 3: ...".
    if (finding.line != 0) {
        out << ":" << finding.line;
    }
    out << ": slot " << finding.slot;
    if (!finding.letters.empty()) {
        out << " (" << catalogue_characters::Escaped(finding.letters) << ")";
    }
    out << ": " << finding.message << "\n";
}

// Where the sample catalogue was installed: share/pundarvell beside the
// program's bin/, or the folder of the program itself (the Windows zip).
std::string InstalledSampleHint() {
    namespace fs = std::filesystem;
    const fs::path program = RunningProgram();
    // When the program's own path is not known, the general text at the end is used.
    if (!program.empty()) {
        const fs::path folder = program.parent_path();
        // For a program at /usr/bin this looks in /usr/share/pundarvell first, then in /usr/bin
        // itself.
        for (const fs::path& candidate :
             {folder.parent_path() / "share" / "pundarvell" / kDefaultCatalogue,
              folder / kDefaultCatalogue}) {
            // The error_code form does not throw when a candidate cannot be examined; the hint is
            // built while another error is being reported and must not replace it.
            std::error_code error;
            if (fs::is_regular_file(candidate, error)) {
                return "the sample catalogue is " + candidate.string();
            }
        }
    }
    return "the sample catalogue is installed as share/pundarvell/geek_in.dat under the "
           "installation's prefix (/usr/share/pundarvell/geek_in.dat from the Debian package), "
           "or beside the program";
}

// Each command returns its exit status or lets an exception out to RunCatalogueTool. The two
// streams are held by reference and must outlive the object.
class Commands {
public:
    Commands(std::ostream& out, std::ostream& err) : out_(out), err_(err) {}

    // Prints every refusal rather than just the first, and returns before WriteRecordFile when
    // there is one, so a refused source leaves the output file as it was.
    int Build(const std::string& source_path, const std::string& out_path) {
        const SourceCatalogue catalogue = ParseSourceFile(source_path);
        const std::vector<Finding> findings = BuildRefusals(catalogue);
        for (const Finding& finding : findings) {
            PrintFinding(err_, source_path, finding);
        }
        if (!findings.empty()) {
            return kRefused;
        }
        // The source path goes along because the output may not be the source itself.
        WriteRecordFile(out_path, catalogue, source_path);
        return kClean;
    }

    int Dump(const std::string& path) {
        const std::string content = ReadCatalogueFile(path);
        // Tells a mistaken source from a damaged record file: content that is neither goes on to
        // ReadRecords, whose message on the size then fits better.
        if (!IsRecordFile(path, content) && ReadsAsSource(content)) {
            throw ToolError(path +
                            " is a catalogue source, not a record file: dump prints a "
                            "record file as source (build turns a source into one)");
        }
        const SourceCatalogue catalogue = ReadRecords(path, content, err_);
        // Overlong fields do not stop the dump. They are reported on the error stream, so that
        // standard output holds nothing but the source and can be redirected to a file.
        for (const Finding& finding : OverlongFindings(catalogue)) {
            PrintFinding(err_, path, finding);
        }
        out_ << PrintSource(catalogue);
        return kClean;
    }

    // Warnings are printed like errors but leave the exit code 0.
    int Check(const std::string& path) {
        // The findings are this command's result and go to the output stream; what
        // ReadAnyCatalogue has to report goes to the error stream.
        const std::vector<Finding> findings = CheckCatalogue(ReadAnyCatalogue(path, err_));
        bool errors = false;
        for (const Finding& finding : findings) {
            PrintFinding(out_, path, finding);
            errors = errors || !finding.warning;
        }
        return errors ? kRefused : kClean;
    }

    // A token that has no reading is a finding, as in check. Without a
    // catalogue here, a code from elsewhere still reads by 3.12; a result
    // file needs the catalogue it was written with (the text is looked
    // through for one only when there is no catalogue).
    int Explain(const std::string& text_path, const std::string* catalogue_path, bool json) {
        const std::string text = text_path == "-"
                                     ? ReadStandardInput(kMaxExplainedBytes)
                                     : ReadRegularFile(text_path, kMaxExplainedBytes, "text");
        // A named catalogue comes first. Otherwise geek_in.dat is read if it exists, or if the
        // text is a result file, where its absence then becomes OwnCatalogue's error. Any other
        // text is read with an empty catalogue.
        const Catalogue catalogue =
            catalogue_path != nullptr
                ? ToCatalogue(ReadAnyCatalogue(*catalogue_path, err_))
                : (std::filesystem::exists(kDefaultCatalogue) || FindCode(text).result_file
                       ? ToCatalogue(OwnCatalogue())
                       : Catalogue{});
        const CodeReading reading = ReadCode(catalogue, text);
        if (json) {
            out_ << ReadingJson(reading) << "\n";
            // The same rule as ExplainReading's return value, so both forms give the same status
            // for the same code. The reading is printed in full either way.
            return reading.AllKnown() ? kClean : kRefused;
        }
        return ExplainReading(reading, out_) ? kClean : kRefused;
    }

    // ReadResult throws before anything is written, so a file without code lines leaves the output
    // empty.
    int PrintBlock(const std::string& result_path) {
        out_ << GeekCodeBlock(ReadResult(result_path));
        return kClean;
    }

private:
    // Parses the content just to see whether it can be read and drops the model. Text made up of
    // blank lines and comments counts as a source too.
    static bool ReadsAsSource(const std::string& content) {
        try {
            ParseSource(content);
            return true;
        } catch (const SourceError&) {
            return false;
        }
    }

    // A file without a "GC:" line is no result (an empty one is what a run
    // stopped before the interview leaves).
    static ResultText ReadResult(const std::string& path) {
        ResultText result = ReadResultText(ReadRegularFile(path, kMaxResultBytes, "result file"));
        if (result.code_lines.empty()) {
            throw ToolError(path + ": no code lines (\"GC:\") in it");
        }
        return result;
    }

    // geek_in.dat of the current folder; when it cannot be read, the error
    // says how to name another.
    SourceCatalogue OwnCatalogue() {
        try {
            // A SourceError is not caught here: it passes through with its path and line, since
            // the file was found and its content is what needs attention.
            return ReadAnyCatalogue(kDefaultCatalogue, err_);
        } catch (const ToolError& error) {
            // The newlines split the text into lines that PrintMessage prefixes one by one.
            throw ToolError(std::string(error.what()) +
                            "\nexplain reads geek_in.dat of the current folder; name a catalogue "
                            "after the result instead: pundarvell-catalogue explain RESULT "
                            "CATALOGUE\n" +
                            InstalledSampleHint());
        }
    }

    std::ostream& out_;
    std::ostream& err_;
};

int Dispatch(const std::vector<std::string>& args, Commands& commands, std::ostream& out) {
    if (args.empty()) {
        throw UsageError{"no command given"};
    }
    const std::string& command = args[0];
    // The number of arguments after the command itself. The tests below check it before they touch
    // args[1] and beyond.
    const std::size_t count = args.size() - 1;
    if (count == 0 && command == "--help") {
        out << kUsageText << kHelpText;
        return kClean;
    }
    if (count == 0 && command == "--version") {
        out << kName << " " << ProgramVersion() << "\n";
        return kClean;
    }
    if (command == "build" && count == 2) {
        return commands.Build(args[1], args[2]);
    }
    if (command == "dump" && count == 1) {
        return commands.Dump(args[1]);
    }
    if (command == "check" && count == 1) {
        return commands.Check(args[1]);
    }
    // Has to come before the general explain form, which also takes two arguments and would read
    // "--block" as the name of a text.
    if (command == "explain" && count == 2 && args[1] == "--block") {
        return commands.PrintBlock(args[2]);
    }
    const bool json = command == "explain" && count >= 2 && args[1] == "--json";
    // Excluding "--json" makes "explain --json" without a text a usage error instead of a search
    // for a file of that name.
    if (command == "explain" && (count == 1 || count == 2) && args[1] != "--json") {
        // The pointer refers into args, which outlives the call; null means that no catalogue was
        // named.
        return commands.Explain(args[1], count == 2 ? &args[2] : nullptr, false);
    }
    if (json && (count == 2 || count == 3)) {
        return commands.Explain(args[2], count == 3 ? &args[3] : nullptr, true);
    }
    // Reached when no form matched: a known name means that the arguments were wrong, as in
    // "build" with one path.
    const bool known = command == "build" || command == "dump" || command == "check" ||
                       command == "explain" || command == "--help" || command == "--version";
    throw UsageError{known ? "wrong arguments for " + command
                           : "unknown command \"" + command + "\""};
}

}  // namespace

int RunCatalogueTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    Commands commands(out, err);
    try {
        return Dispatch(args, commands, out);
    } catch (const UsageError& error) {
        PrintMessage(err, error.reason);
        err << kUsageText;
        return kUsage;
    } catch (const SourceError& error) {
        // Printed as path:line: message without the program's name. The path is the one set by
        // whoever read the file, as ParseSource knows just the line.
        err << error.path << ":" << error.line << ": " << error.what() << "\n";
    } catch (const ToolError& error) {
        PrintMessage(err, error.what());
    }
    // Both SourceError and ToolError end here, so a failed read or write gives the same status as
    // a refused catalogue.
    return kRefused;
}
