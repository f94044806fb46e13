// The Desktop known folder follows the user's shell-folder registry value, not USERPROFILE
// (Windows only).
#include <gtest/gtest.h>

#include "platform/files.h"
#include "platform/known_folders.h"
#include "platform/wide_text_win.h"
#include "support/query_fixture.h"
#include "support/registry_value.h"

namespace {

TEST_F(queryTest, desktopKnownFolderIsWhereTheShellFolderPoints) {
    const std::string moved = utf8Path(scratchFolder("OneDrive - Firma J\xC3\xBCrgen")) + "\\Desktop";
    std::filesystem::create_directories(fsPath(moved));
    {
        scopedRegistryValue desktop(HKEY_CURRENT_USER, userShellFoldersKey, L"Desktop",
                                    registryValue::text(wide(moved), REG_EXPAND_SZ));
        ASSERT_TRUE(desktop.set());
        EXPECT_EQ(desktopKnownFolder(), moved);
    }
    {
        // A folder that is gone is no answer (Windows verifies the folder unless told not to).
        scopedRegistryValue desktop(HKEY_CURRENT_USER, userShellFoldersKey, L"Desktop",
                                    registryValue::text(wide(moved + "\\gone"), REG_EXPAND_SZ));
        ASSERT_TRUE(desktop.set());
        EXPECT_EQ(desktopKnownFolder(), "");
    }
    // Restored: the prefix's own Desktop, which exists.
    EXPECT_EQ(queryPath(desktopKnownFolder()), pathKind::directory);
}

} // namespace
