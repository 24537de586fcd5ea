#include "wine_pane.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <thread>

namespace {

const std::filesystem::path kBuild = PUNDARVELL_WINDOWS_BUILD;

}  // namespace

std::string WineEnvironment() {
    return "WINEPREFIX=" + ShellQuoted(PUNDARVELL_WINE_PREFIX) +
           " WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml=' ";
}

std::string WineProgramInPane::Missing() {
    if (!TmuxSession::Available()) {
        return "tmux is not installed";
    }
    if (std::system("wine --version >/dev/null 2>&1") != 0) {
        return "wine is not installed";
    }
    for (const char* name :
         {"pundarvell.exe", "pundarvell-vt.exe", "console-probe.exe", "geek_in.dat"}) {
        if (!std::filesystem::exists(kBuild / name)) {
            return "no " + (kBuild / name).string() + " (make windows builds it)";
        }
    }
    return "";
}

// The script waits for "go", so that recording starts before the program
// writes its first byte. The probe finds pundarvell.exe beside itself.
// wine's console, seeing Ctrl-C come from its terminal, also sends SIGINT
// to the terminal's foreground processes: the script outlives it, as the
// Windows command prompt outlives a Ctrl-C that its program handles, and
// it outlives the hangup of a closed pane to tell the exit code. The
// probe's own files are named from the root, which wine finds on its drive
// of the whole file system, so that the program may run in another folder.
WineProgramInPane::WineProgramInPane(const TempDir& dir, const WineOptions& options) : dir_(dir) {
    const std::string pane_folder = dir.Path().string();
    const std::string folder = options.folder.empty() ? pane_folder : options.folder;
    const std::string probe =
        ShellQuoted((kBuild / "console-probe.exe").string()) +
        (options.can_enlarge ? " --enlarge-when " + ShellQuoted(pane_folder + "/enlarge") : "") +
        (options.watch_modes ? " --watch" : "") + " " + ShellQuoted(pane_folder + "/report.txt") +
        " " + options.program;
    const std::string program =
        options.own_console ? ShellQuoted((kBuild / options.program).string()) : probe;
    dir.WriteFile("run.sh", "trap true INT HUP\nwhile [ ! -e go ]; do sleep 0.01; done\n(cd " +
                                ShellQuoted(folder) + " && " + WineEnvironment() + "exec wine " +
                                program + " " + options.arguments +
                                ")\nrc=$?\nprintf 'rc=%s' $rc\necho $rc > rc.new && mv rc.new rc\n"
                                "exec sleep 600\n");
    session_ = std::make_unique<TmuxSession>("sh ./run.sh", dir.Path().string(), options.columns,
                                             options.rows);
    if (options.record_output) {
        session_->RecordOutput((dir.Path() / "output").string());
    }
    dir.WriteFile("go", "");
}

void WineProgramInPane::Enlarge() const {
    session_->Resize(80, 25);
    dir_.WriteFile("enlarge", "");
}

std::optional<int> WineProgramInPane::WaitForExit(std::chrono::milliseconds timeout) const {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!dir_.Exists("rc")) {
        if (std::chrono::steady_clock::now() > deadline) {
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return std::stoi(dir_.ReadFile("rc"));
}

std::vector<unsigned> WineProgramInPane::OutputModesDuring() const {
    std::vector<unsigned> modes;
    std::istringstream report(dir_.ReadFile("report.txt"));
    for (std::string line; std::getline(report, line);) {
        if (line.starts_with("during out=")) {
            modes.push_back(static_cast<unsigned>(std::stoul(line.substr(11))));
        }
    }
    return modes;
}

std::string WineProgramInPane::ReportLine(const std::string& label) const {
    std::istringstream report(dir_.ReadFile("report.txt"));
    for (std::string line; std::getline(report, line);) {
        if (line.starts_with(label)) {
            return line.substr(label.size());
        }
    }
    return "(no report)";
}
