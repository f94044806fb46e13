// The file helpers the query builds on (and the report and logo use).
#include <gtest/gtest.h>

#include "platform/environment.h"
#include "platform/files.h"
#include "support/query_fixture.h"

namespace {

#ifdef _WIN32
constexpr char separator = '\\';
#else
constexpr char separator = '/';
#endif

TEST_F(queryTest, pathKindsAndJoining) {
    const std::string file = scratchFile("report.txt", "x");
    EXPECT_EQ(queryPath(file), pathKind::file);
    EXPECT_EQ(queryPath(utf8Path(scratch)), pathKind::directory);
    EXPECT_EQ(queryPath(utf8Path(scratch / "missing.txt")), pathKind::missing);
    EXPECT_EQ(queryPath(""), pathKind::missing);

    EXPECT_EQ(joinPath("", "name.txt"), "name.txt");
    EXPECT_EQ(joinPath("home", "Desktop"), std::string("home") + separator + "Desktop");
    EXPECT_EQ(joinPath(std::string("home") + separator, "Desktop"),
              std::string("home") + separator + "Desktop");

    const std::string temporary = temporaryDirectory();
    ASSERT_FALSE(temporary.empty());
    EXPECT_NE(temporary.back(), separator);
    EXPECT_EQ(queryPath(temporary), pathKind::directory);
}

TEST_F(queryTest, writeWholeFileTruncatesAndNamesTheFailure) {
    const std::string path = utf8Path(scratch / "Tonvelo-Pro-Hardwaretest-20240101-120000.txt");
    ASSERT_EQ(writeWholeFile(path, "a much longer first version\r\n", 0644), "");
    ASSERT_EQ(writeWholeFile(path, "second\r\n", 0644), "");
    EXPECT_EQ(readBytes(fsPath(path)), "second\r\n");
    ASSERT_EQ(writeWholeFile(path, "", 0644), "");
    EXPECT_EQ(queryPath(path), pathKind::file);
    EXPECT_EQ(readBytes(fsPath(path)), "");

    EXPECT_TRUE(removeFile(path));
    EXPECT_EQ(queryPath(path), pathKind::missing);
    EXPECT_FALSE(removeFile(path));

    const std::string unreachable = utf8Path(scratch / "no such folder" / "report.txt");
    const std::string error = writeWholeFile(unreachable, "x", 0644);
    const std::string prefix = "open " + unreachable + ": ";
    ASSERT_EQ(error.rfind(prefix, 0), 0u) << error;
    const std::string reason = error.substr(prefix.size());
    ASSERT_FALSE(reason.empty());
    // The operating system's text arrives without its line break or padding.
    EXPECT_NE(reason.back(), '\n');
    EXPECT_NE(reason.back(), '\r');
    EXPECT_NE(reason.back(), ' ');
}

TEST_F(queryTest, replaceWholeFileNeverLeavesAHalfFileOrItsTemporary) {
    const std::string path = utf8Path(scratch / "Tonvelo-Pro-Hardwaretest-20240101-120000.txt");
    namespace fs = std::filesystem;
    const auto entries = [&] {
        return std::distance(fs::directory_iterator(scratch), fs::directory_iterator());
    };
    ASSERT_EQ(replaceWholeFile(path, "a much longer first version\r\n", 0644), "");
    ASSERT_EQ(replaceWholeFile(path, "second\r\n", 0644), "");
    EXPECT_EQ(readBytes(fsPath(path)), "second\r\n");
    EXPECT_EQ(entries(), 1);

    // The rename fails (a folder of that name holds a file): the folder and its content stay,
    // the temporary file is gone, and the failure names the path asked for.
    const std::string folder = utf8Path(scratch / "taken.txt");
    fs::create_directory(fsPath(folder));
    const std::string inside = scratchFile("taken.txt/earlier.txt", "earlier");
    const std::string error = replaceWholeFile(folder, "new", 0644);
    EXPECT_EQ(error.rfind("replace " + folder + ": ", 0), 0u) << error;
    EXPECT_EQ(readBytes(fsPath(inside)), "earlier");
    EXPECT_EQ(queryPath(replacementTemporaryPath(folder)), pathKind::missing);
    EXPECT_EQ(entries(), 2);

    // The folder is missing: nothing is created and the open names the path asked for.
    const std::string unreachable = utf8Path(scratch / "no such folder" / "report.txt");
    EXPECT_EQ(replaceWholeFile(unreachable, "x", 0644).rfind("open " + unreachable + ": ", 0), 0u);
}

} // namespace
