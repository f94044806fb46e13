#include <gtest/gtest.h>

#include "check/scan_state.h"
#include "check/scan_worker.h"
#include "evaluation/evaluate.h"
#include "pipeline_support.h"
#include "platform/environment.h"
#include "support/query_fixture.h"
#include "support/scan_state_setup.h"
#include "text/catalogue.h"

namespace {

class scanWorkerTest : public queryTest {
  protected:
    void answerWith(const std::string& out, int status) {
        putStandinsFirstOnPath();
        standinAnswers(out, "", status);
    }
};

TEST_F(scanWorkerTest, successPublishesRecordAndReportThenPostsDone) {
    answerWith(windows11Document, 0);
    resetScanStateForNewCheck();
    postRecorder posts;

    scanWorker(fastSteps());

    {
        readLock guard(scanState.lock);
        EXPECT_FALSE(scanState.scanning);
        EXPECT_EQ(scanState.progress, 100);
        EXPECT_EQ(scanState.stage, "Hardware check completed.");
        ASSERT_NE(scanState.result, nullptr);
        EXPECT_EQ(scanState.result->Cards.size(), 6u);
        // With a start position of 0, rfind can match only at index 0, so the result is 0 for a
        // report that begins with this title and npos otherwise.
        EXPECT_EQ(scanState.report.rfind("TONVELO PRO – Hardware test report\r\n", 0), 0u);
        EXPECT_TRUE(scanState.errorText.empty());
        // The rows the window shows are built with the record, not by a paint.
        ASSERT_NE(scanState.answer, nullptr);
        EXPECT_EQ(scanState.answer->uses[0].name, "Vocal Extraction");
        EXPECT_EQ(scanState.answer->summary, summaryWithoutRatings(*scanState.result));
    }
    const auto messages = posts.messages();
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back().message, wmScanDone);
    EXPECT_EQ(messages.size(), 9u); // eight stages, then done
}

TEST_F(scanWorkerTest, failurePublishesTheErrorAndANewCheckClearsIt) {
    answerWith("not json", 0);
    resetScanStateForNewCheck();
    scanWorker(fastSteps());
    {
        readLock guard(scanState.lock);
        EXPECT_FALSE(scanState.scanning);
        // A failed check also ends at 100, so progress alone does not tell success from failure;
        // stage, errorText and failure do.
        EXPECT_EQ(scanState.progress, 100);
        EXPECT_EQ(scanState.stage, "Hardware check failed");
        EXPECT_EQ(scanState.errorText, "The detected system data could not be evaluated.");
        EXPECT_EQ(scanState.failure, failureUnreadable);
        EXPECT_EQ(scanState.result, nullptr);
        EXPECT_EQ(scanState.answer, nullptr);
        EXPECT_TRUE(scanState.report.empty());
    }

    resetScanStateForNewCheck();
    readLock guard(scanState.lock);
    EXPECT_TRUE(scanState.scanning);
    EXPECT_EQ(scanState.progress, 2);
    EXPECT_EQ(scanState.stage, "Preparing the hardware check …");
    EXPECT_TRUE(scanState.errorText.empty());
    EXPECT_EQ(scanState.failure, failureNone);
}

TEST(progressCreep, risesByOneUpTo92OnlyWhileScanning) {
    for (const progressCreepRow& c : progressCreepRows) {
        SCOPED_TRACE(testing::Message() << c.scanning << " " << c.before);
        {
            writeLock guard(scanState.lock);
            scanState.scanning = c.scanning;
            scanState.progress = c.before;
        }
        creepProgress();
        // This guard ends with each pass of the loop, before the next row takes the write lock on
        // the same thread.
        readLock guard(scanState.lock);
        EXPECT_EQ(scanState.progress, c.after);
    }
    // A row can leave scanning true, and later tests in this process would inherit it.
    writeLock guard(scanState.lock);
    scanState.scanning = false;
}

TEST(stageReports, eachSetStagePostsItsPercentageOnceEvenWhenLower) {
    postRecorder posts;
    {
        writeLock guard(scanState.lock);
        // Starting above the new stage's 25 shows that setStage replaces the percentage instead of
        // keeping the larger one.
        scanState.progress = 40;
    }
    setStage(25, "text");
    {
        readLock guard(scanState.lock);
        EXPECT_EQ(scanState.progress, 25);
        EXPECT_EQ(scanState.stage, "text");
    }
    const auto messages = posts.messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].message, wmScanProgress);
    EXPECT_EQ(messages[0].wParam, 25u);
}

} // namespace
