/*
 * Puts small files in the temporary directory through the disk file functions and checks what
 * creating, reading to the end and removing do. Both tests put the process id in the path, so two
 * runs at the same time do not share a file.
 */
#include "platform/disk_file.h"
#include "platform/files.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(diskFile, creatingTruncatesAnExistingFile) {
    const std::string path =
        joinPath(temporaryDirectory(), "tnp-disk-file-test-" + std::to_string(currentProcessId()) + ".tmp");
    // The 27 old bytes are longer than the new three: without truncation the read below would
    // return "abcuch longer leftover text".
    ASSERT_EQ(writeWholeFile(path, "a much longer leftover text", 0644), "");
    {
        diskFile out = createDiskFile(path);
        ASSERT_TRUE(isOpen(out));
        const diskTransfer w = writeDiskFile(out, "abc", 3);
        EXPECT_TRUE(w.ok);
        EXPECT_EQ(w.count, 3);
        EXPECT_TRUE(closeDiskFile(out));
        EXPECT_FALSE(isOpen(out));
    }
    {
        const diskFile in = openDiskFile(path);
        ASSERT_TRUE(isOpen(in));
        char buffer[64] = {};
        const diskTransfer first = readDiskFile(in, buffer, sizeof buffer);
        EXPECT_TRUE(first.ok);
        EXPECT_EQ(std::string(buffer, static_cast<size_t>(first.count)), "abc");
        // A short read is still ok (3 of 64 bytes above); at the end of the file the transfer is
        // not ok and its count is 0.
        const diskTransfer end = readDiskFile(in, buffer, sizeof buffer);
        EXPECT_FALSE(end.ok);
        EXPECT_EQ(end.count, 0);
    }
    EXPECT_TRUE(removeFile(path));
    EXPECT_FALSE(isOpen(openDiskFile(path)));
}

// The removal at shut-down happens while the disk test may hold the file open.
TEST(diskFile, anOpenFileCanBeRemovedAndIsGoneOnceClosed) {
    const std::string path =
        joinPath(temporaryDirectory(), "tnp-disk-open-test-" + std::to_string(currentProcessId()) + ".tmp");
    diskFile out = createDiskFile(path);
    ASSERT_TRUE(isOpen(out));
    EXPECT_TRUE(writeDiskFile(out, "abc", 3).ok);
    EXPECT_TRUE(removeFile(path));
    EXPECT_TRUE(writeDiskFile(out, "def", 3).ok) << "the open file stays usable";
    EXPECT_TRUE(closeDiskFile(out));
    EXPECT_EQ(queryPath(path), pathKind::missing);
}

} // namespace
