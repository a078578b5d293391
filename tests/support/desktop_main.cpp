#include <gtest/gtest.h>

#include <QApplication>

// For tests of the system's own desktop under Wine: the application object on the system's
// platform, never offscreen (Wine hands no QT_ variable on, so the shared main would choose it).
int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
