#pragma once
// The console's input records, read on a thread of their own. A read that
// waits is the one way to learn that the console has gone: wine's console,
// when its terminal closes, ends a waiting read with an error and signals
// nothing else, while the records stop coming. The device waits on Ready()
// beside its other handles and takes what came.

#include <windows.h>

#include <vector>

class ConsoleInput {
public:
    // Starts reading the console behind `input`. The reader lives until the
    // process ends (it may be inside a read that never returns), so there
    // is only ever one.
    static ConsoleInput& Start(HANDLE input);

    // Set whenever records came or the input failed.
    HANDLE Ready() const { return ready_; }
    // The records read since the last call, oldest first.
    std::vector<INPUT_RECORD> Take();
    // Whether a read failed: nothing more will come.
    bool Failed();
    // Ends the reader before the process ends: a read still waiting then
    // keeps its hold on the console under wine, whose command prompt loses
    // what is typed next. A focus event, which no one takes for a key, ends
    // the waiting read, and no other read follows it.
    void Stop();

private:
    explicit ConsoleInput(HANDLE input);
    static DWORD WINAPI Read(void* reader);

    HANDLE input_;
    HANDLE ready_;
    HANDLE thread_ = nullptr;
    SRWLOCK lock_ = SRWLOCK_INIT;
    std::vector<INPUT_RECORD> records_;
    bool failed_ = false;
    bool stopping_ = false;
};
