#pragma once
// What the tests of the program in tmux panes share. tmux is a prerequisite
// that scripts/install-deps test installs: without it each of these tests
// fails and says so, where a skip would let the run pass untested.

#include <gtest/gtest.h>

#include "support/temp_dir.h"

// ASSERT_TRUE(TmuxInstalled()) first in a test that starts a pane.
::testing::AssertionResult TmuxInstalled();

// A test of the program in panes, in a folder of its own that holds the
// sample catalogue.
class PaneTest : public ::testing::Test {
protected:
    void SetUp() override;

    TempDir dir_;
};
