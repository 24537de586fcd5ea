// pundarvell-catalogue: builds geek_in.dat from its readable source, dumps
// a record file back to source, and checks a catalogue against what the
// interview expects of its slots.

#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue_check.h"
#include "catalogue_records.h"
#include "catalogue_source.h"

namespace {

constexpr int kClean = 0;
constexpr int kRefused = 1;
constexpr int kUsage = 2;

constexpr std::string_view kUsageText =
    "usage: pundarvell-catalogue build SOURCE OUT.dat\n"
    "       pundarvell-catalogue dump FILE.dat\n"
    "       pundarvell-catalogue check SOURCE|FILE.dat\n";

void PrintFinding(std::ostream& out, const std::string& path, const Finding& finding) {
    out << path;
    if (finding.line != 0) {
        out << ":" << finding.line;
    }
    out << ": slot " << finding.slot << ": " << finding.message << "\n";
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

RecordFileContents ReadRecords(const std::string& path, const std::string& bytes) {
    RecordFileContents contents = DecodeRecordFile(path, bytes);
    if (contents.ignored_records != 0) {
        std::cerr << path << ": " << contents.ignored_records
                  << " records beyond slot 80 are ignored, as the program ignores them\n";
    }
    return contents;
}

int Dump(const std::string& path) {
    std::cout << PrintSource(ReadRecords(path, ReadWholeFile(path)).catalogue);
    return kClean;
}

// Record files hold zero bytes (every empty field's length) or are named so;
// sources are text.
bool IsRecordFile(const std::string& path, const std::string& content) {
    return path.ends_with(".dat") || path.ends_with(".DAT") ||
           content.find('\0') != std::string::npos;
}

int Check(const std::string& path) {
    const std::string content = ReadWholeFile(path);
    const SourceCatalogue catalogue =
        IsRecordFile(path, content) ? ReadRecords(path, content).catalogue : ParseSource(content);
    const std::vector<Finding> findings = CheckCatalogue(catalogue);
    for (const Finding& finding : findings) {
        PrintFinding(std::cout, path, finding);
    }
    return findings.empty() ? kClean : kRefused;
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
