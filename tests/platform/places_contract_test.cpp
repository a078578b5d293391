// Where the program keeps its files, as both twins promise it, built for each and run natively
// and under Wine: beside a copy of its own, in the user's folder for an installed copy, the help
// file beside the executable first. Each system's own ways of refusing a write are in its own
// test (places_linux_test.cpp, places_win_test.cpp).

#include "platform/places_fixture.h"

#include <gtest/gtest.h>

#include <QDir>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

TEST_F(Places, AWritableCopyKeepsItsSettingsBesideItself)
{
    const auto where = placesFor("copy/");
    EXPECT_EQ(where.writeTo, q(tree.path("copy/ZIMRO.INI")));
    EXPECT_EQ(where.readFallback, QString());

    tree.file("copy/ZIMRO.INI", "[Ton]\nAnAus=1\n");
    EXPECT_EQ(placesFor("copy/").writeTo, q(tree.path("copy/ZIMRO.INI")));
}

// Even for root, who may write into its bin folder: the settings are each user's own.
TEST_F(Places, AnInstalledCopyKeepsThemInTheUsersFolder)
{
    for (bool withFile : {false, true}) {
        if (withFile)
            tree.file("prefix/bin/ZIMRO.INI", "[Ton]\nAnAus=1\n");
        const auto where = placesFor("prefix/bin/");
        EXPECT_EQ(where.writeTo, user + "ZIMRO.INI") << withFile;
        EXPECT_EQ(where.readFallback, q(tree.path("prefix/bin/ZIMRO.INI"))) << withFile;
    }
}

TEST_F(Places, AMissingFolderSendsThemToTheUsersFolder)
{
    const auto where = placesFor("missing/");
    EXPECT_EQ(where.writeTo, user + "ZIMRO.INI");
    EXPECT_EQ(where.readFallback, q(tree.path("missing/ZIMRO.INI")));
}

TEST_F(Places, TheHelpFileBesideTheExecutableComesFirst)
{
    const QString copy = q(tree.path("copy/"));
    const QString bin = q(tree.path("prefix/bin/"));
    const QString installed = QDir::cleanPath(q(tree.path("prefix/share/zimro/ZIMRO.HLP")));
    EXPECT_EQ(places::helpFile("ZIMRO.HLP", copy), copy + "ZIMRO.HLP") << "missing: the place beside it";
    EXPECT_EQ(places::helpFile("ZIMRO.HLP", bin), bin + "ZIMRO.HLP") << "missing in both";

    tree.file("prefix/share/zimro/ZIMRO.HLP", "<html/>");
    EXPECT_EQ(places::helpFile("ZIMRO.HLP", bin), installed);
    tree.file("prefix/bin/ZIMRO.HLP", "<html/>");
    EXPECT_EQ(places::helpFile("ZIMRO.HLP", bin), bin + "ZIMRO.HLP");
}

TEST_F(Places, TheUsersFolderIsMadeWithTheFoldersOnItsWay)
{
    ASSERT_TRUE(places::makeUserFolder(user));
    EXPECT_TRUE(fs::is_directory(tree.path("config/zimro")));
    EXPECT_TRUE(places::makeUserFolder(user)) << "an existing folder is fine";

    tree.file("plain", "x");
    EXPECT_FALSE(places::makeUserFolder(q(tree.path("plain/zimro/"))));
}

}  // namespace
