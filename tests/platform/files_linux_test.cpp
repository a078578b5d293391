// The Linux file layer's own ways, beside what every system promises (files_contract_test):
// errors by their codes, names as exact bytes, dot names hidden, links, devices and sockets,
// the mode bits, home, the mounted volumes and the desktop's network shares as roots.

#include "platform/files.h"
#include "platform/roots_linux.h"

#include "support/environment.h"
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

// Leaves a socket entry in the file system: bind creates it, and it stays after the descriptor is
// closed. A failed ASSERT leaves only this helper, so the calling test goes on and misses the
// entry in its listing.
void makeSocket(const std::string& path)
{
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Strictly less, so that at least one of the zeros from the initialisation stays behind the
    // path as its end.
    ASSERT_LT(path.size(), sizeof address.sun_path);
    std::copy(path.begin(), path.end(), address.sun_path);
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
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
    // Linux file systems commonly allow 255 bytes in a name; 256 is the first length over that.
    EXPECT_EQ(files::moveWithoutReplacing("a.txt", std::string(256, 'n')), std::errc::filename_too_long);
    // A folder is refused with the code that Linux's unlink gives for one, and not removed even
    // though it is empty.
    EXPECT_EQ(files::deleteFile("ordner"), std::errc::is_a_directory);
    EXPECT_EQ(files::deleteFile("missing"), std::errc::no_such_file_or_directory);
    EXPECT_EQ(files::enterFolder(tree.path("fehlt")), std::errc::no_such_file_or_directory);
    std::error_code error;
    files::readFolder(tree.path("fehlt/"), error);
    EXPECT_EQ(error, std::errc::no_such_file_or_directory);
}

TEST_F(FilesTest, NamesKeepTheirExactBytes)
{
    // The bytes ff and fe occur nowhere in valid UTF-8, so a name that went through a QString on
    // its way would not come back the same.
    const std::string odd = "bild\xff\xfe.jpg";
    tree.file(odd, "X");
    const auto seen = listed();
    ASSERT_EQ(seen.count(odd), 1u);
    EXPECT_EQ(seen.at(odd), files::Kind::Regular);

    const std::string moved = "neu\xff.jpg";
    // An error code converts to false when it holds no error, so EXPECT_FALSE means that the move
    // succeeded.
    EXPECT_FALSE(files::moveWithoutReplacing(odd, moved));
    EXPECT_EQ(tree.read(moved), "X");
    // Each undecodable byte turns into one replacement character (ef bf bd in UTF-8). Different
    // names can therefore look alike, and the display name cannot serve as a path.
    EXPECT_EQ(files::displayName(odd), QString::fromUtf8("bild\xef\xbf\xbd\xef\xbf\xbd.jpg"));
}

TEST_F(FilesTest, DeletingALinkToAFolderTakesTheLinkOnly)
{
    tree.folder("ordner");
    tree.symlink("ordner", "link");
    // The link's target is a folder, yet this must not be refused as a folder is: the link itself
    // is what gets deleted.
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
    // Links that lead to no file: this one has a missing target, the next two point at each other.
    // Listing them must neither fail nor leave them out.
    tree.symlink("nichts", "ins-leere");
    tree.symlink("schleife-b", "schleife-a");
    tree.symlink("schleife-a", "schleife-b");
    ASSERT_EQ(mkfifo(tree.path("fifo").c_str(), 0600), 0);
    makeSocket(tree.path("sock"));

    // One expected entry. The flags follow from name and kind: a leading dot hides, Regular sets
    // archive, Directory sets directory, and Other sets system.
    struct Case
    {
        const char* name;
        Kind kind;
        bool hidden, system, directory, archive;
    };
    // A link that resolves takes the kind of its target, so zu-ordner counts as a directory. Links
    // that do not resolve, the fifo and the socket all end up as Other.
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
        // Checked before at(), which would throw for a missing name.
        ASSERT_EQ(seen.count(c.name), 1u);
        EXPECT_EQ(seen.at(c.name), c.kind);
        const files::Attributes a = files::attributesOf(tree.root(), c.name, c.kind);
        EXPECT_EQ(a.hidden, c.hidden);
        EXPECT_EQ(a.system, c.system);
        EXPECT_EQ(a.directory, c.directory);
        EXPECT_EQ(a.archive, c.archive);
    }

    std::error_code error;
    // The same folder read directly: names and kinds are parallel lists, where entry i of one
    // belongs to entry i of the other.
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
    // Takes the write bit from owner, group and others alike. Root could still write to the file,
    // so the result has to come from the bits and not from an attempt to open it.
    ASSERT_EQ(chmod(tree.path("fest.txt").c_str(), 0444), 0);
    EXPECT_TRUE(files::attributesOf(tree.root(), "fest.txt", files::Kind::Regular, true).readOnly);
    EXPECT_FALSE(files::attributesOf(tree.root(), "frei.txt", files::Kind::Regular, true).readOnly);
    // With the last argument false the mode is not reported, so even the 0444 file comes back as
    // not read-only. A caller that needs the flag must ask for it.
    EXPECT_FALSE(files::attributesOf(tree.root(), "fest.txt", files::Kind::Regular, false).readOnly);
}

TEST(Roots, HomeFirstThenTheFileSystem)
{
    const auto list = files::roots();
    // Stops the test before list[0] is read from a list that is too short.
    ASSERT_GE(list.size(), 2u);
    EXPECT_EQ(list[0].path, files::homeFolder());
    // Every root path ends in a slash, home included; other tests here append names to the home
    // folder on that ground.
    for (const auto& root : list)
        EXPECT_EQ(root.path.back(), '/');
    EXPECT_TRUE(std::any_of(list.begin(), list.end(), [](const files::Root& r) { return r.path == "/"; }));
}

TEST(Roots, VolumesComeFromTheMountTable)
{
    // Each line gives device, mount point, type and options, with a blank in a path written as
    // \040. Left out are "/", /proc, the line without fields, and /medialess, which begins like
    // /media but does not lie below it. /mnt/platte is mounted twice, and the later tmpfs covers
    // the disk.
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
    // In the order of the table, with blanks decoded and a slash added at the end.
    const std::vector<std::pair<std::string, K>> expected = {
        {"/media/ram disk/", K::Ram}, {"/mnt/netz/", K::Remote}, {"/run/media/u/share/", K::Remote},
        {"/media/cd/", K::Optical},   {"/mnt/platte/", K::Ram},
    };
    ASSERT_EQ(volumes.size(), expected.size());
    for (std::size_t i = 0; i < volumes.size(); ++i) {
        EXPECT_EQ(volumes[i].path, expected[i].first);
        EXPECT_EQ(volumes[i].kind, expected[i].second);
    }
    // Taken alone the disk is Fixed, so the Ram expected for /mnt/platte above can come only from
    // the later mount.
    EXPECT_EQ(files::kindOfVolume("/dev/nowhere1", "ext4"), K::Fixed);
    EXPECT_EQ(files::kindOfVolume("h:/", "fuse.sshfs"), K::Remote);
}

TEST(Roots, KindsOfFileSystems)
{
    using K = files::RootKind;
    // Every type is tried with the same device, "server:/x". As ext4 still gives Fixed, a device
    // that looks like a server does not make a volume remote. Nor does fuse by itself:
    // fuse.gocryptfs is Fixed, while fuse.sshfs is Remote.
    const std::vector<std::pair<std::string_view, K>> cases = {
        {"cifs", K::Remote},          {"smb3", K::Remote},        {"smbfs", K::Remote},
        {"nfs", K::Remote},           {"nfs4", K::Remote},        {"sshfs", K::Remote},
        {"fuse.sshfs", K::Remote},    {"fuse.smbnetfs", K::Remote}, {"fuse.gvfsd-fuse", K::Remote},
        {"fuse.rclone", K::Remote},   {"fuse.gocryptfs", K::Fixed}, {"ext4", K::Fixed},
        {"tmpfs", K::Ram},            {"iso9660", K::Optical},
    };
    for (const auto& [type, kind] : cases)
        EXPECT_EQ(files::kindOfVolume("server:/x", type), kind) << type;
}

// The shares a user mounted in the home folder and those gvfs shows join the volumes, each
// path once and spelled as the file system spells it.
TEST(Roots, SharesFromTheMountTableAndFromGvfs)
{
    const std::string mounts =
        "/dev/sda1 / ext4 rw 0 0\n"
        "nas:/home/u /home/u nfs4 rw 0 0\n"  // the home folder itself stays the home root
        "root@nas:/photos /home/u/nas\\040fotos fuse.sshfs rw 0 0\n"
        "gvfsd-fuse /run/user/1000/gvfs fuse.gvfsd-fuse rw 0 0\n"
        "//nas/fotos /mnt/fotos cifs rw 0 0\n"
        "remote: /home/u/wolke fuse.rclone rw 0 0\n"
        "gocryptfs /home/u/Tresor fuse.gocryptfs rw 0 0\n"
        "//nas/musik /home/u/mnt/musik cifs rw 0 0\n"
        "/dev/nowhere2 /home/u/platte ext4 rw 0 0\n"  // a disk in the home folder is no share
        "gvfsd-fuse /home/u/.gvfs fuse.gvfsd-fuse rw 0 0\n"  // gvfs's own mount is none
        "root@nas:/ /home/ux/nas fuse.sshfs rw 0 0\n"  // another home folder
        "alt@nas:/ /home/u/alt fuse.sshfs rw 0 0\n"
        "tmpfs /home/u/alt tmpfs rw 0 0\n"  // hides the share below it
        "//nas/fotos /mnt/fotos cifs rw 0 0\n";  // the same share listed again
    const std::string gvfs = "/run/user/1000/gvfs/";
    // Takes everything as arguments (mount table, home, gvfs folder and the entries in it), so the
    // result does not depend on the mounts of the machine. Of the five entries "notizen.txt" and
    // ":x" are dropped: one has no colon, the other nothing before it.
    const auto list = files::rootsFrom({mounts, "/home/u/", gvfs,
                                        {"smb-share:port=4451,server=127.0.0.1,share=share", "sftp:host=nas,user=anna",
                                         "mtp:host=Pixel_7", "notizen.txt", ":x"}});
    using K = files::RootKind;
    // Home and "/" lead, then come the mounts below home, the other volumes and last the gvfs
    // entries. That is why /mnt/fotos follows the home shares although its line stands before some
    // of theirs. Tresor is listed although its kind is Fixed, so being Remote is not the condition
    // for a mount below home.
    const std::vector<std::pair<std::string, K>> expected = {
        {"/home/u/", K::Fixed},
        {"/", K::Fixed},
        {"/home/u/nas fotos/", K::Remote},
        {"/home/u/wolke/", K::Remote},
        {"/home/u/Tresor/", K::Fixed},
        {"/home/u/mnt/musik/", K::Remote},
        {"/mnt/fotos/", K::Remote},
        {gvfs + "smb-share:port=4451,server=127.0.0.1,share=share/", K::Remote},
        {gvfs + "sftp:host=nas,user=anna/", K::Remote},
        {gvfs + "mtp:host=Pixel_7/", K::Removable},
    };
    ASSERT_EQ(list.size(), expected.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(list[i].path, expected[i].first);
        EXPECT_EQ(list[i].kind, expected[i].second) << list[i].path;
    }

    // Without a home folder of its own nothing is "below home", and "/" comes once.
    const auto bare = files::rootsFrom({mounts, "/", "/.gvfs/", {}});
    // Every path begins with "/", so a plain prefix test would take all these mounts for shares
    // below home. Only the home folder and /mnt/fotos are left.
    ASSERT_EQ(bare.size(), 2u);
    EXPECT_EQ(bare[0].path, "/");
    EXPECT_EQ(bare[1].path, "/mnt/fotos/");
}

// The names GNOME Files shows, in German; gvfs escapes a value's blanks, commas, equals signs,
// colons and percent signs, and leaves UTF-8 as it is.
TEST(Roots, GvfsEntriesByNameAndKind)
{
    using K = files::RootKind;
    // Values are unescaped exactly once: %253A becomes %3A and not a colon. Broken escapes such as
    // %zz or a final %2 stay as they are. Where the server is missing from an smb-share, the whole
    // entry serves as its name, while the kind still follows from the part before the colon. The
    // literal after \x9c is split because the b and e that follow would be read as further hex
    // digits.
    const struct
    {
        std::string_view entry;
        const char* name;
        K kind;
    } cases[] = {
        {"smb-share:server=nas,share=fotos", "fotos auf nas", K::Remote},
        {"smb-share:port=4451,server=127.0.0.1,share=share", "share auf 127.0.0.1", K::Remote},
        {"smb-share:domain=HEIM,server=nas,share=meine%20fotos,user=anna", "meine fotos auf nas", K::Remote},
        {"smb-share:server=nas,share=a%2Cb%3Dc%3Ad%25", "a,b=c:d% auf nas", K::Remote},
        {"smb-share:server=nas,share=\xc3\x9c" "bersicht", "Übersicht auf nas", K::Remote},
        {"smb-share:server=nas,share=%C3%9Cbersicht", "Übersicht auf nas", K::Remote},
        {"smb-share:server=nas,share=50%zz%2", "50%zz%2 auf nas", K::Remote},
        {"smb-server:server=nas", "nas", K::Remote},
        {"sftp:host=nas,user=anna", "anna auf nas", K::Remote},
        {"sftp:host=127.0.0.1,port=2222,user=root", "root auf 127.0.0.1", K::Remote},
        {"sftp:host=nas", "nas", K::Remote},
        {"dav:host=wolke.example.org,prefix=%2Fremote.php%2Fwebdav,ssl=true,user=anna", "anna auf wolke.example.org",
         K::Remote},
        {"afp-volume:host=mac,user=anna,volume=Bilder", "Bilder auf mac", K::Remote},
        {"mtp:host=Google_Pixel_7", "Google_Pixel_7", K::Removable},
        {"gphoto2:host=%5Busb%3A001%2C004%5D", "[usb:001,004]", K::Removable},
        {"cdda:host=sr0", "sr0", K::Optical},
        {"archive:host=file%253A%252F%252F%252Fa.zip", "file%3A%2F%2F%2Fa.zip", K::Fixed},
        {"smb-share:", "smb-share:", K::Remote},
        {"smb-share:share=fotos", "smb-share:share=fotos", K::Remote},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(files::gvfsShareName(c.entry), QString::fromUtf8(c.name)) << c.entry;
        EXPECT_EQ(files::gvfsKind(c.entry), c.kind) << c.entry;
    }
}

TEST(Roots, GvfsFolderFollowsTheRuntimeFolder)
{
    // Ends in a slash already, so ".gvfs/" is appended below without one.
    const std::string home = files::homeFolder();
    // A runtime folder with or without a final slash gives the same form, with a single slash
    // before gvfs. An empty variable counts as an unset one, and both fall back to the home
    // folder.
    const struct
    {
        const char* runtime;
        std::string folder;
    } cases[] = {
        {"/run/user/1000", "/run/user/1000/gvfs/"},
        {"/tmp/rt/", "/tmp/rt/gvfs/"},
        {nullptr, home + ".gvfs/"},
        {"", home + ".gvfs/"},
    };
    for (const auto& c : cases) {
        const ScopedEnvironment runtime("XDG_RUNTIME_DIR", c.runtime);
        EXPECT_EQ(files::gvfsFolder(), c.folder) << (c.runtime ? c.runtime : "(unset)");
    }
}

// What roots() reads: the entries of the runtime folder's gvfs folder, whether or not that is
// a mount here.
TEST(Roots, GvfsEntriesOfTheRuntimeFolderAreRoots)
{
    TempTree runtime;
    // The folder stands for a share, the plain file below for something that is not one. The entry
    // keeps its %20 in the path expected further down; only the name for display is unescaped.
    runtime.folder("gvfs/smb-share:server=nas,share=meine%20fotos");
    runtime.file("gvfs/notizen");
    const ScopedEnvironment variable("XDG_RUNTIME_DIR", runtime.root().c_str());
    const auto list = files::roots();
    const std::string share = runtime.path("gvfs/smb-share:server=nas,share=meine%20fotos/");
    const auto found = std::find_if(list.begin(), list.end(), [&](const files::Root& r) { return r.path == share; });
    // Guards the uses of found below, which would otherwise dereference the end of the list.
    ASSERT_NE(found, list.end());
    // Home and "/" hold the first two places, so a share can come third at the earliest.
    EXPECT_GE(found - list.begin(), 2);
    EXPECT_EQ(found->kind, files::RootKind::Remote);
    // Exactly one root from the runtime folder: the file notizen is not listed, and the share is
    // not listed twice.
    EXPECT_EQ(std::count_if(list.begin(), list.end(), [&](const files::Root& r) { return r.path.starts_with(runtime.root()); }), 1);
}

TEST(GermanReason, KnownErrorsInGermanOthersFromTheSystem)
{
    EXPECT_EQ(files::germanReason(std::make_error_code(std::errc::file_exists)), "Datei existiert bereits");
    EXPECT_EQ(files::germanReason(std::make_error_code(std::errc::permission_denied)), "Zugriff verweigert");
    // For an error without a German text of its own, only a non-empty reason is asked for, since
    // the system's wording can vary with library and locale.
    EXPECT_FALSE(files::germanReason(std::make_error_code(std::errc::connection_refused)).isEmpty());
}

}  // namespace
