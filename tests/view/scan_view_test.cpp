/*
 * Checks that readScanView returns a snapshot of the shared scan state: a later write leaves it
 * unchanged, and a report text sets hasReport.
 */
#include <gtest/gtest.h>

#include <memory>

#include "check/scan_state.h"
#include "support/scan_state_setup.h"
#include "view/scan_view.h"

TEST(scanView, oneCopyOfTheSharedState) {
    auto result = std::make_shared<HardwareResult>();
    writeScanState({true, 42, "Disk", result, "", ""});
    const scanView view = readScanView();
    EXPECT_TRUE(view.scanning);
    EXPECT_EQ(view.progress, 42);
    EXPECT_EQ(view.stage, "Disk");
    EXPECT_EQ(view.result, result);
    EXPECT_FALSE(view.hasReport);

    // A later write does not reach a copy already taken.
    writeScanState({false, 100, "", nullptr, "boom", "report text"});
    EXPECT_TRUE(view.scanning);
    EXPECT_EQ(view.errorText, "");
    const scanView later = readScanView();
    EXPECT_FALSE(later.scanning);
    EXPECT_EQ(later.errorText, "boom");
    EXPECT_TRUE(later.hasReport);
    EXPECT_EQ(later.result, nullptr);
    // The shared state outlives this test, so it is set back to its defaults for tests that
    // follow.
    writeScanState({});
}
