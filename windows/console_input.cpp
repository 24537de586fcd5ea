/*
 * Reads console input on a thread of its own, so that its blocking read holds up nobody else. Each
 * batch is appended to records_ under the lock and ready_ is then signalled; Take empties the
 * whole store at once, since one signal of this auto-reset event may stand for several batches. A
 * failed read ends the thread, with failed_ set before the signal.
 */
#include "windows/console_input.h"

#include <span>
#include <utility>

namespace {

constexpr DWORD kRecordsPerRead = 64;
// How long Stop waits for the reader: a read ends at once once the event
// is there.
constexpr DWORD kStopWaitMs = 200;

}  // namespace

// One reader serves the whole process: later calls ignore their handle. It is not deleted, as its
// thread keeps using it.
ConsoleInput& ConsoleInput::Start(HANDLE input) {
    static ConsoleInput* const reader = new ConsoleInput(input);
    return *reader;
}

ConsoleInput::ConsoleInput(HANDLE input)
    : input_(input), ready_(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {
    thread_ = CreateThread(nullptr, 0, Read, this, 0, nullptr);
    if (thread_ == nullptr) {
        failed_ = true;
        SetEvent(ready_);
    }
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

// The flag alone cannot end a read that is already blocked, so a focus event is written to the
// input to wake it; the loop then sees stopping_ and returns. A second call finds stopping_ set
// and returns at once.
void ConsoleInput::Stop() {
    AcquireSRWLockExclusive(&lock_);
    const bool reading = thread_ != nullptr && !failed_ && !stopping_;
    stopping_ = true;
    ReleaseSRWLockExclusive(&lock_);
    if (!reading) {
        return;
    }
    INPUT_RECORD wake{};
    wake.EventType = FOCUS_EVENT;
    wake.Event.FocusEvent.bSetFocus = TRUE;
    DWORD written = 0;
    if (WriteConsoleInputW(input_, &wake, 1, &written) && written == 1) {
        WaitForSingleObject(thread_, kStopWaitMs);
    }
}

DWORD WINAPI ConsoleInput::Read(void* reader) {
    auto& self = *static_cast<ConsoleInput*>(reader);
    for (bool read = true; read;) {
        AcquireSRWLockShared(&self.lock_);
        const bool stopping = self.stopping_;
        ReleaseSRWLockShared(&self.lock_);
        if (stopping) {
            return 0;
        }
        INPUT_RECORD records[kRecordsPerRead];
        DWORD count = 0;
        read = ReadConsoleInputW(self.input_, records, kRecordsPerRead, &count) != FALSE;
        AcquireSRWLockExclusive(&self.lock_);
        const std::span<const INPUT_RECORD> got(records, read ? count : 0);
        self.records_.insert(self.records_.end(), got.begin(), got.end());
        self.failed_ = !read;
        ReleaseSRWLockExclusive(&self.lock_);
        SetEvent(self.ready_);
    }
    return 0;
}
