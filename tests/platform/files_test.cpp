// The Linux file layer's own ways, beside what every system promises (files_contract_test):
// errors by their codes, names as exact bytes, dot names hidden, links, devices and sockets,
// the mode bits, home and the mounted volumes as roots.

#include "platform/files.h"

#include "support/infolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using FilesTest = InTempFolder;

// Leaves a socket file at the path. It is a void function because the ASSERT macros return without
// a value.
void makeSocket(const std::string& path)
{
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Strictly less, so that at least one zero byte of the cleared structure stays behind the path
    // and ends it.
    ASSERT_LT(path.size(), sizeof address.sun_path);
    std::copy(path.begin(), path.end(), address.sun_path);
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // Closing the descriptor does not remove the file that bind made; the entry stays in the
    // folder to be listed.
    close(fd);
}

// The errors by their codes here; what both systems promise is in files_contract_test.
TEST_F(FilesTest, RefusalsComeWithTheSystemsErrors)
{
    tree.file("a.txt", "A");
    tree.file("b.txt", "B");
    tree.folder("ordner");
    EXPECT_EQ(files::moveWithoutReplacing("a.txt", "b.txt"), std::errc::file_exists);
    EXPECT_EQ(files::moveWithoutReplacing("missing", "d.txt"), std::errc::no_such_file_or_directory);
    EXPECT_EQ(files::moveWithoutReplacing("a.txt", std::string(256, 'n')), std::errc::filename_too_long);
    // Linux refuses to unlink a folder with this code, which tells it apart from a missing name.
    EXPECT_EQ(files::deleteFile("ordner"), std::errc::is_a_directory);
    EXPECT_EQ(files::deleteFile("missing"), std::errc::no_such_file_or_directory);
    EXPECT_EQ(files::enterFolder(tree.path("fehlt")), std::errc::no_such_file_or_directory);
    std::error_code error;
    // The path ends in a slash here, which must not change the error.
    files::readFolder(tree.path("fehlt/"), error);
    EXPECT_EQ(error, std::errc::no_such_file_or_directory);
}

TEST_F(FilesTest, NamesKeepTheirExactBytes)
{
    // The bytes FF and FE occur in no valid UTF-8, so any detour through a decoded string would
    // change the name and the file would not be found again.
    const std::string odd = "bild\xff\xfe.jpg";
    tree.file(odd, "X");
    const auto seen = listed();
    // Asserted first because at() throws on a missing key.
    ASSERT_EQ(seen.count(odd), 1u);
    EXPECT_EQ(seen.at(odd), files::Kind::Regular);

    const std::string moved = "neu\xff.jpg";
    EXPECT_FALSE(files::moveWithoutReplacing(odd, moved));
    EXPECT_EQ(tree.read(moved), "X");
    // Each undecodable byte shows as one U+FFFD. The result is for display only: the original
    // bytes cannot be got back from it.
    EXPECT_EQ(files::displayName(odd), QString::fromUtf8("bild\xef\xbf\xbd\xef\xbf\xbd.jpg"));
}

TEST_F(FilesTest, DeletingALinkToAFolderTakesTheLinkOnly)
{
    tree.folder("ordner");
    tree.symlink("ordner", "link");
    // The link is itself an entry that can be unlinked, although it leads to a folder, and the
    // folder behind it stays.
    EXPECT_FALSE(files::deleteFile("link"));
    EXPECT_FALSE(tree.exists("link"));
    EXPECT_TRUE(tree.exists("ordner"));
}

TEST_F(FilesTest, EntriesAreClassifiedAndFiltered)
{
    using files::Kind;
    tree.file("datei.txt");
    tree.file(".versteckt");
    tree.folder("ordner");
    tree.folder(".ordner");
    tree.symlink("datei.txt", "zu-datei");
    tree.symlink("ordner", "zu-ordner");
    tree.symlink("nichts", "ins-leere");
    // Two links that point at each other never resolve. Like the link to nothing, they must be
    // listed as Other and not end the listing.
    tree.symlink("schleife-b", "schleife-a");
    tree.symlink("schleife-a", "schleife-b");
    // Opening a FIFO for reading can block until a writer comes, so entries like this one have to
    // be classified without being opened.
    ASSERT_EQ(mkfifo(tree.path("fifo").c_str(), 0600), 0);
    makeSocket(tree.path("sock"));

    struct Case
    {
        const char* name;
        Kind kind;
        bool hidden, system, directory, archive;
    };
    // Links take the kind of what they lead to. In these rows archive goes with Regular, directory
    // with Directory and system with Other, while hidden depends only on the leading dot:
    // ".ordner" is both hidden and a directory.
    const Case cases[] = {
        {"datei.txt", Kind::Regular, false, false, false, true},
        {".versteckt", Kind::Regular, true, false, false, true},
        {"ordner", Kind::Directory, false, false, true, false},
        {".ordner", Kind::Directory, true, false, true, false},
        {"zu-datei", Kind::Regular, false, false, false, true},
        {"zu-ordner", Kind::Directory, false, false, true, false},
        {"ins-leere", Kind::Other, false, true, false, false},
        {"schleife-a", Kind::Other, false, true, false, false},
        {"fifo", Kind::Other, false, true, false, false},
        {"sock", Kind::Other, false, true, false, false},
    };
    const auto seen = listed();
    EXPECT_EQ(seen.size(), std::size(cases) + 1);  // schleife-b as well
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(seen.count(c.name), 1u);
        EXPECT_EQ(seen.at(c.name), c.kind);
        const files::Attributes a = files::attributesOf(tree.root(), c.name, c.kind);
        EXPECT_EQ(a.hidden, c.hidden);
        EXPECT_EQ(a.system, c.system);
        EXPECT_EQ(a.directory, c.directory);
        EXPECT_EQ(a.archive, c.archive);
    }

    std::error_code error;
    // Reading the folder in one pass must find the same names and kinds as the entry by entry
    // listing above.
    const files::FolderEntries read = files::readFolder(tree.root(), error);
    EXPECT_FALSE(error);
    EXPECT_EQ(read.folder, tree.root());
    ASSERT_EQ(read.names.size(), seen.size());
    ASSERT_EQ(read.kinds.size(), seen.size());
    for (std::size_t i = 0; i < read.names.size(); ++i)
        EXPECT_EQ(seen.at(std::string(read.names[i])), read.kinds[i]) << read.names[i];

}

TEST_F(FilesTest, ReadOnlyComesFromTheModeBits)
{
    tree.file("fest.txt");
    tree.file("frei.txt");
    // Mode 0444 has no write bit for anyone.
    ASSERT_EQ(chmod(tree.path("fest.txt").c_str(), 0444), 0);
    EXPECT_TRUE(files::attributesOf(tree.root(), "fest.txt", files::Kind::Regular, true).readOnly);
    EXPECT_FALSE(files::attributesOf(tree.root(), "frei.txt", files::Kind::Regular, true).readOnly);
    // The last argument asks for the read-only check. Without it the same write-protected file
    // reports false, so a caller that needs the flag has to pass true.
    EXPECT_FALSE(files::attributesOf(tree.root(), "fest.txt", files::Kind::Regular, false).readOnly);
}

TEST(Roots, HomeFirstThenTheFileSystem)
{
    const auto list = files::roots();
    // Home and "/" are expected on any machine; mounted volumes may add more. The size is asserted
    // before list[0] is read.
    ASSERT_GE(list.size(), 2u);
    EXPECT_EQ(list[0].path, files::homeFolder());
    // The closing slash lets a name be appended directly, and it holds for home as well.
    for (const auto& root : list)
        EXPECT_EQ(root.path.back(), '/');
    EXPECT_TRUE(std::any_of(list.begin(), list.end(), [](const files::Root& r) { return r.path == "/"; }));
}

TEST(Roots, VolumesComeFromTheMountTable)
{
    // The table is passed in as text, so the result does not hang on what this machine has
    // mounted. Each line gives device, mount point and type first. The table writes a blank inside
    // a path as the octal escape \040, which must come back as a blank.
    const std::string mounts =
        "/dev/sda1 / ext4 rw 0 0\n"
        "proc /proc proc rw 0 0\n"
        "tmpfs /media/ram\\040disk tmpfs rw 0 0\n"
        "server:/x /mnt/netz nfs4 rw 0 0\n"
        "//h/s /run/media/u/share cifs rw 0 0\n"
        "/dev/sr0 /media/cd iso9660 ro 0 0\n"
        "/dev/nowhere1 /mnt/platte ext4 rw 0 0\n"
        "tmpfs /mnt/platte tmpfs rw 0 0\n"
        "/dev/sdb1 /medialess vfat rw 0 0\n"
        "garbage\n";
    const auto volumes = files::mountedVolumes(mounts);
    using K = files::RootKind;
    // "/" and "/proc" are left out, and so is "/medialess", which only begins with the same
    // letters as "/media/". The line without fields is skipped. "/mnt/platte" is mounted twice and
    // appears once with the kind of the later mount, Ram, as that one covers the earlier.
    const std::vector<std::pair<std::string, K>> expected = {
        {"/media/ram disk/", K::Ram}, {"/mnt/netz/", K::Remote}, {"/run/media/u/share/", K::Remote},
        {"/media/cd/", K::Optical},   {"/mnt/platte/", K::Ram},
    };
    ASSERT_EQ(volumes.size(), expected.size());
    for (std::size_t i = 0; i < volumes.size(); ++i) {
        EXPECT_EQ(volumes[i].path, expected[i].first);
        EXPECT_EQ(volumes[i].kind, expected[i].second);
    }
    // The device need not exist: with nothing to show otherwise, the volume counts as fixed.
    EXPECT_EQ(files::kindOfVolume("/dev/nowhere1", "ext4"), K::Fixed);
    // Here the file system type alone marks the volume as remote.
    EXPECT_EQ(files::kindOfVolume("h:/", "fuse.sshfs"), K::Remote);
}

TEST(GermanReason, KnownErrorsInGermanOthersFromTheSystem)
{
    EXPECT_EQ(files::germanReason(std::make_error_code(std::errc::file_exists)), "Datei existiert bereits");
    EXPECT_EQ(files::germanReason(std::make_error_code(std::errc::permission_denied)), "Zugriff verweigert");
    // The wording for other errors is the system's and can differ between machines, so only its
    // presence is checked.
    EXPECT_FALSE(files::germanReason(std::make_error_code(std::errc::connection_refused)).isEmpty());
}

}  // namespace
