// Where the program keeps its files, as only Linux decides it: a folder or file on a read-only
// mount, a folder others may write (and the links in it), the user's folder for the user alone.

#include "platform/places_fixture.h"

#include "support/isolation.h"

#include <filesystem>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

using PlacesLinux = Places;

TEST_F(PlacesLinux, AFolderOrFileThisUserMayNotWriteSendsThemToTheUsersFolder)
{
    tree.folder("locked");
    tree.file("filelocked/ZIMRO.INI", "[Ton]\nAnAus=1\n");
    const std::string locked = tree.path("locked");
    const std::string fileLocked = tree.path("filelocked/ZIMRO.INI");
    expectPassed(inOwnMountNamespace([&]() -> std::string {
        if (std::string skip = bindReadOnly(locked); !skip.empty())
            return skip;
        for (const std::string& folder : {std::string("locked/"), std::string("filelocked/")}) {
            if (folder == "filelocked/") {
                if (std::string skip = bindReadOnly(fileLocked); !skip.empty())
                    return skip;
            }
            const auto where = placesFor(folder);
            if (where.writeTo != user + "ZIMRO.INI" || where.readFallback != q(tree.path(folder + "ZIMRO.INI")))
                return folder + ": " + where.writeTo.toStdString() + " / " + where.readFallback.toStdString();
        }
        return "";
    }));
}

// Where others may write beside the executable, they could put a file or a link in the
// settings' place: the settings go to the user's folder, even where this user may write there.
// A link of the user's own beside a private copy is kept, a dangling one too, while the file
// it leads to can be made.
TEST_F(PlacesLinux, AFolderOthersMayWriteSendsThemToTheUsersFolder)
{
    for (const mode_t mode : {01777, 0777, 0775}) {
        ::chmod(tree.path("copy").c_str(), mode);
        const auto where = placesFor("copy/");
        EXPECT_EQ(where.writeTo, user + "ZIMRO.INI") << std::oct << mode;
        EXPECT_EQ(where.readFallback, q(tree.path("copy/ZIMRO.INI"))) << std::oct << mode;
    }
    ::chmod(tree.path("copy").c_str(), 0755);
    tree.folder("kept");
    tree.symlink(tree.path("kept/zimro.ini"), "copy/ZIMRO.INI");
    EXPECT_EQ(placesFor("copy/").writeTo, q(tree.path("copy/ZIMRO.INI")));
    fs::remove(tree.path("kept"));
    EXPECT_EQ(placesFor("copy/").writeTo, user + "ZIMRO.INI") << "a link into a folder that is gone";
}

TEST_F(PlacesLinux, TheUsersFolderIsForThisUserAlone)
{
    ASSERT_TRUE(places::makeUserFolder(user));
    struct stat st {};
    ASSERT_EQ(::stat(tree.path("config/zimro").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat(tree.path("config").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

}  // namespace
