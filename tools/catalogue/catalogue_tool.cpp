// pundarvell-catalogue: builds geek_in.dat from its readable source, dumps
// a record file back to source, checks a catalogue against what the
// interview expects of its slots, and reads a written code back.

#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue_check.h"
#include "catalogue_records.h"
#include "catalogue_source.h"
#include "console/cp866.h"
#include "explain_command.h"
#include "result_text.h"

namespace {

constexpr int kClean = 0;
constexpr int kRefused = 1;
constexpr int kUsage = 2;

constexpr std::string_view kUsageText =
    "usage: pundarvell-catalogue build SOURCE OUT.dat\n"
    "       pundarvell-catalogue dump FILE.dat\n"
    "       pundarvell-catalogue check SOURCE|FILE.dat\n"
    "       pundarvell-catalogue explain RESULT [SOURCE|FILE.dat]\n"
    "       pundarvell-catalogue explain --block RESULT\n";

// The program's own catalogue, which lies beside the result it wrote.
constexpr const char* kDefaultCatalogue = "geek_in.dat";

void PrintFinding(std::ostream& out, const std::string& path, const Finding& finding) {
    out << path;
    if (finding.line != 0) {
        out << ":" << finding.line;
    }
    out << ": slot " << finding.slot;
    if (!finding.letters.empty()) {
        out << " (" << cp866::ToUtf8(finding.letters) << ")";
    }
    out << ": " << finding.message << "\n";
}

SourceCatalogue ParseSourceFile(const std::string& path) {
    return ParseSource(ReadWholeFile(path));
}

int Build(const std::string& source_path, const std::string& out_path) {
    const SourceCatalogue catalogue = ParseSourceFile(source_path);
    const std::vector<Finding> findings = FieldLimitFindings(catalogue);
    for (const Finding& finding : findings) {
        PrintFinding(std::cerr, source_path, finding);
    }
    if (!findings.empty()) {
        return kRefused;
    }
    WriteRecordFile(out_path, catalogue);
    return kClean;
}

int Dump(const std::string& path) {
    std::cout << PrintSource(ReadRecords(path, ReadWholeFile(path), std::cerr));
    return kClean;
}

// Warnings are printed like errors but leave the exit code 0.
int Check(const std::string& path) {
    const std::vector<Finding> findings = CheckCatalogue(ReadAnyCatalogue(path, std::cerr));
    bool errors = false;
    for (const Finding& finding : findings) {
        PrintFinding(std::cout, path, finding);
        errors = errors || !finding.warning;
    }
    return errors ? kRefused : kClean;
}

// A file without a "GC:" line is no result (an empty one is what a run
// stopped before the interview leaves).
ResultText ReadResult(const std::string& path) {
    ResultText result = ReadResultText(ReadWholeFile(path));
    if (result.code_lines.empty()) {
        throw ToolError(path + ": no code lines (\"GC:\") in it");
    }
    return result;
}

// A token that matches no category is a finding, as in check.
int Explain(const std::string& result_path, const std::string& catalogue_path) {
    const ResultText result = ReadResult(result_path);
    const Explanation explanation =
        ExplainResult(result, ToCatalogue(ReadAnyCatalogue(catalogue_path, std::cerr)));
    std::cout << explanation.text;
    return explanation.all_known ? kClean : kRefused;
}

int PrintBlock(const std::string& result_path) {
    std::cout << GeekCodeBlock(ReadResult(result_path));
    return kClean;
}

int Run(const std::vector<std::string>& args) {
    if (args.size() == 3 && args[0] == "build") {
        return Build(args[1], args[2]);
    }
    if (args.size() == 2 && args[0] == "dump") {
        return Dump(args[1]);
    }
    if (args.size() == 2 && args[0] == "check") {
        return Check(args[1]);
    }
    if (args.size() == 3 && args[0] == "explain" && args[1] == "--block") {
        return PrintBlock(args[2]);
    }
    if ((args.size() == 2 || args.size() == 3) && args[0] == "explain") {
        return Explain(args[1], args.size() == 3 ? args[2] : kDefaultCatalogue);
    }
    std::cerr << kUsageText;
    return kUsage;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    try {
        return Run(args);
    } catch (const SourceError& error) {
        const std::string& path = args.size() > 1 ? args[1] : std::string();
        std::cerr << path << ":" << error.line << ": " << error.what() << "\n";
    } catch (const ToolError& error) {
        std::cerr << error.what() << "\n";
    }
    return kRefused;
}
