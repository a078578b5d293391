// The help command on Linux: a named pipe in the help file's place is reported, not read.

#include "helpfile_check.h"

#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <QWidget>

#include <sys/stat.h>

namespace {

TEST(HelpFile, APipeInItsPlaceIsReportedByTheViewer)
{
    TempTree tree;
    ASSERT_EQ(mkfifo(tree.path("pipe.HLP").c_str(), 0600), 0);
    QWidget main;
    expectReportedInABox(main, {QString::fromStdString(tree.path("pipe.HLP")), "keine gewöhnliche Datei"});
}

}  // namespace
