// The exit statuses: one meaning each, and the documentation's table says the same.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "check/exit_status.h"
#include "support/language_scope.h"

namespace {

// The cells of a Markdown table row ("| a | b |" -> {"a", "b"}), trimmed.
std::vector<std::string> cellsOf(const std::string& line) {
    std::vector<std::string> cells;
    size_t start = 1;
    for (size_t end; (end = line.find('|', start)) != std::string::npos; start = end + 1) {
        std::string cell = line.substr(start, end - start);
        cell.erase(0, cell.find_first_not_of(' '));
        cell.erase(cell.find_last_not_of(' ') + 1);
        cells.push_back(cell);
    }
    return cells;
}

TEST(exitStatusMeanings, noStatusHasTwoMeanings) {
    int previousLast = -1;
    for (const exitStatusMeaning& meaning : exitStatusMeanings) {
        SCOPED_TRACE(meaning.english);
        EXPECT_GT(meaning.first, previousLast);
        EXPECT_LE(meaning.first, meaning.last);
        previousLast = meaning.last;
    }
    EXPECT_EQ(exitStatusLabel(exitStatusMeanings[0]), "0\u20133");
    EXPECT_EQ(exitStatusLabel(exitStatusMeanings[1]), "10");
    const languageScope german(true);
    EXPECT_EQ(exitStatusText(exitStatusMeanings[1]), "die Prüfung ist fehlgeschlagen");
}

// The table under the heading "Exit statuses" in docs/unattended.md: its first two columns are
// the statuses and their meanings, row for row.
TEST(exitStatusMeanings, theDocumentationsTableSaysTheSame) {
    std::ifstream in(TONVELO_DOCS_DIR "/unattended.md", std::ios::binary);
    ASSERT_TRUE(in) << TONVELO_DOCS_DIR "/unattended.md";
    std::vector<std::vector<std::string>> rows;
    bool inTable = false;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind("| Exit status | Meaning |", 0) == 0) {
            inTable = true;
            continue;
        }
        if (!inTable) continue;
        if (line.rfind("|---", 0) == 0) continue;
        if (line.rfind("| ", 0) != 0) break;
        rows.push_back(cellsOf(line));
    }
    ASSERT_EQ(rows.size(), std::size(exitStatusMeanings)) << "rows of the table";
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(exitStatusMeanings[i].english);
        ASSERT_GE(rows[i].size(), 2u);
        EXPECT_EQ(rows[i][0], exitStatusLabel(exitStatusMeanings[i]));
        EXPECT_EQ(rows[i][1], exitStatusMeanings[i].english);
    }
}

} // namespace
