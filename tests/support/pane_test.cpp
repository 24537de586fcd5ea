/*
 * Checks for tmux and fills each test's folder; when tmux is missing, ASSERT_TRUE leaves SetUp
 * early and googletest does not run the test body.
 */
#include "support/pane_test.h"

#include "support/own_run.h"
#include "support/tmux_session.h"

::testing::AssertionResult TmuxInstalled() {
    if (TmuxSession::Available()) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "tmux is not installed; the real-terminal tests need it (scripts/install-deps test)";
}

void PaneTest::SetUp() {
    ASSERT_TRUE(TmuxInstalled());
    dir_.WriteFile("geek_in.dat", SampleCatalogue());
}
