#pragma once

// A fresh folder tree per test over a temporary folder tree, kept to the root that holds the
// temporary tree and to the home folder where that is a root, so that the machine's other
// volumes and shares play no part. Header only, for the tests of both systems and Linux's own.

#include "forms/dirtree.h"
#include "platform/paths.h"

#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QTreeWidgetItemIterator>

#include <algorithm>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

// An absolute path, written with "/" or the system's separator, as the tree holds it.
inline std::string treePath(std::string path)
{
    std::replace(path.begin(), path.end(), '/', paths::separator);
    return paths::treeForm(path);
}

class DirtreeTest : public ::testing::Test
{
protected:
    DirtreeTest()
    {
        std::vector<std::string> all;
        for (const files::Root& root : files::roots())
            all.push_back(root.path);
        treeRoot = dirtree::longestRootPrefix(all, treePath(tree.root()));
        for (const std::string& root : all) {
            if (root != treeRoot && root != files::homeFolder())
                volumes_.push_back(root);
        }
        dir.OnAddDir = [this](const std::string& path, bool& add) {
            add = std::find(volumes_.begin(), volumes_.end(), path) == volumes_.end();
        };
        dir.resize(400, 600);
    }

    // A folder of the temporary tree as the tree holds it.
    std::string at(std::string_view relative) const { return treePath(tree.path(relative)); }

    // Makes a folder that the system counts as hidden (a name starting with a dot here, the
    // hidden attribute on Windows) and returns its name.
    std::string hiddenFolder(const std::string& name) const
    {
#ifdef _WIN32
        tree.folder(name);
        const std::wstring wide = QString::fromStdString(tree.path(name)).toStdWString();
        EXPECT_TRUE(SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_DIRECTORY));
        return name;
#else
        tree.folder("." + name);
        return "." + name;
#endif
    }

    QTreeWidgetItem* entryOf(const std::string& path) const
    {
        const std::string wanted = treePath(path);
        for (QTreeWidgetItemIterator it(const_cast<Tdirtree*>(&dir)); *it; ++it) {
            if (const tdirname* p = Tdirtree::payload(*it); p && p->Path == wanted)
                return *it;
        }
        return nullptr;
    }

    QStringList childTexts(const std::string& path) const
    {
        QStringList texts;
        QTreeWidgetItem* item = entryOf(path);
        for (int i = 0; item && i < item->childCount(); ++i)
            texts << item->child(i)->text(0);
        return texts;
    }

    // The accessible child of the tree named name (among the rows shown), or nullptr.
    static QAccessibleInterface* cellNamed(QAccessibleInterface* tree, const QString& name)
    {
        for (int i = 0; i < tree->childCount(); ++i)
            if (QAccessibleInterface* cell = tree->child(i); cell && cell->text(QAccessible::Name) == name)
                return cell;
        return nullptr;
    }

    TempTree tree;
    Tdirtree dir;
    std::string treeRoot;  // the root the temporary tree lies on ("/" here, its drive on Windows)

private:
    std::vector<std::string> volumes_;
};
