/*
 * A thread loops in a blocking read, appends each batch to records_ under lock_ and then sets
 * ready_, while Take() empties the queue under the same lock. The event resets itself when a wait
 * ends, so one wake may stand for several batches.
 */
#include "windows/console_input.h"

#include <span>
#include <utility>

namespace {

constexpr DWORD kRecordsPerRead = 64;

}  // namespace

ConsoleInput& ConsoleInput::Start(HANDLE input) {
    // Initialised once: a later call gets the first reader, and its own input argument is ignored.
    static ConsoleInput* const reader = new ConsoleInput(input);
    return *reader;
}

ConsoleInput::ConsoleInput(HANDLE input)
    : input_(input), ready_(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {
    const HANDLE thread = CreateThread(nullptr, 0, Read, this, 0, nullptr);
    if (thread == nullptr) {
        failed_ = true;
        // With no thread running, this is the only signal that lets a waiter find failed_ set.
        SetEvent(ready_);
        return;
    }
    CloseHandle(thread);
}

std::vector<INPUT_RECORD> ConsoleInput::Take() {
    AcquireSRWLockExclusive(&lock_);
    std::vector<INPUT_RECORD> taken = std::exchange(records_, {});
    ReleaseSRWLockExclusive(&lock_);
    return taken;
}

bool ConsoleInput::Failed() {
    AcquireSRWLockShared(&lock_);
    const bool failed = failed_;
    ReleaseSRWLockShared(&lock_);
    return failed;
}

DWORD WINAPI ConsoleInput::Read(void* reader) {
    auto& self = *static_cast<ConsoleInput*>(reader);
    for (bool read = true; read;) {
        INPUT_RECORD records[kRecordsPerRead];
        DWORD count = 0;
        read = ReadConsoleInputW(self.input_, records, kRecordsPerRead, &count) != FALSE;
        AcquireSRWLockExclusive(&self.lock_);
        // A failed read adds no records, but those queued earlier stay for Take().
        const std::span<const INPUT_RECORD> got(records, read ? count : 0);
        self.records_.insert(self.records_.end(), got.begin(), got.end());
        self.failed_ = !read;
        ReleaseSRWLockExclusive(&self.lock_);
        SetEvent(self.ready_);
    }
    return 0;
}
