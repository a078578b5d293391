#pragma once

// A fresh temporary tree as the current folder for each test of the file layer, since moving
// and deleting work relative to it; the folder from before comes back afterwards. Header only.

#include "platform/files.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>

class InTempFolder : public ::testing::Test
{
protected:
    InTempFolder() : before_(files::currentFolder()) { EXPECT_FALSE(files::enterFolder(tree.root())); }
    ~InTempFolder() override { files::enterFolder(before_); }

    // Every entry of the tree's root with its kind, as the file layer lists it.
    std::map<std::string, files::Kind> listed() const
    {
        std::map<std::string, files::Kind> seen;
        EXPECT_FALSE(files::forEachEntry(tree.root(), [&seen](std::string_view name, files::Kind kind) {
            seen.emplace(std::string(name), kind);
        }));
        return seen;
    }

    TempTree tree;

private:
    std::string before_;
};
