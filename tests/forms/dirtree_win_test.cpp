// The folder tree on Windows: the drives as roots, "C:" as written at start, paths in upper
// case with a trailing backslash, compared without regard to case.

#include "forms/dirtree.h"

#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <algorithm>

namespace {

// Shifts only the bytes a-z by 32, 'f' (102) to 'F' (70). UTF-8 bytes outside ASCII pass through,
// so "\xc3\x84" keeps its value and the result does not depend on the locale.
std::string upper(std::string path)
{
    std::transform(path.begin(), path.end(), path.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? char(c - 32) : c; });
    return path;
}

std::string lower(std::string path)
{
    std::transform(path.begin(), path.end(), path.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; });
    return path;
}

}  // namespace

TEST(DirtreeWin, DrivesAreTheRootsAndCSelectsItsRoot)
{
    Tdirtree tree;
    EXPECT_EQ(tree.Directory(), "?");
    tree.setDirectory("C:");
    EXPECT_EQ(tree.Directory(), "C:\\");
    bool sawC = false;
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        sawC = sawC || Tdirtree::payload(tree.topLevelItem(i))->Path == "C:\\";
    EXPECT_TRUE(sawC);
    EXPECT_FALSE(tree.currentItem()->isExpanded());
}

TEST(DirtreeWin, PathsAreUpperCaseAndFoundWithoutRegardToCase)
{
    TempTree folders;
    folders.folder("Fotos/Urlaub 2024");
    folders.folder("Fotos/\xc3\x84rger");  // only a-z change case
    Tdirtree tree;
    QSignalSpy clicks(&tree, &Tdirtree::OnClick);
    // Lower case and no trailing backslash go in; the expected path has both put right, so one
    // call covers the lookup and the normal form.
    tree.setDirectory(lower(folders.path("fotos\\urlaub 2024")));
    EXPECT_EQ(tree.Directory(), upper(folders.path("Fotos\\Urlaub 2024\\")));
    tree.setDirectory(folders.path("Fotos\\\xc3\x84rger\\"));
    EXPECT_EQ(tree.Directory(), upper(folders.path("Fotos\\")) + "\xc3\x84RGER\\");
    // A folder that does not exist must leave the selection as it was, so the path is kept for
    // comparison.
    const std::string before = tree.Directory();
    tree.setDirectory(folders.path("Fotos\\missing\\"));
    EXPECT_EQ(tree.Directory(), before);
    // Three calls to setDirectory lie behind this count: selecting from code does not emit
    // OnClick.
    EXPECT_EQ(clicks.count(), 0);
}
