#pragma once

// A fresh main window per test, its settings file and a folder of files in a temporary tree,
// the cues that reached the audio boundary, and the boxes answered through the dialogs seam.

#include "forms/sound.h"
#include "haupt/haupt.h"
#include "platform/audio.h"
#include "platform/dialogs.h"
#include "support/tempdir.h"
#include "widgets/filelistbox.h"
#include "widgets/maskedit.h"
#include "widgets/rxslider.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QStringList>

#include <memory>

class Form1Test : public ::testing::Test
{
protected:
    void SetUp() override
    {
        audio::setObserverForTesting([this](const QByteArray& image) { cues << cueName(image); });
        dialogs::clearRecorded();
        // No box may wait for a person: every box is answered unless a test queues an answer.
        dialogs::answerAll(dialogs::Ok);
        form = std::make_unique<TForm1>(QString::fromStdString(tree.path("ZIMRO.INI")));
        cues.clear();
    }

    void TearDown() override
    {
        dialogs::answerAll(dialogs::Ok);
        form.reset();
        dialogs::stopAnswering();
        audio::setObserverForTesting(nullptr);
    }

    static QString cueName(const QByteArray& image)
    {
        for (const char* name : {"Wave_3", "Wave_5", "Wave_8"})
            if (image == waveResource(QString::fromLatin1(name)))
                return QString::fromLatin1(name);
        return QStringLiteral("?");
    }

    // Lists the folder (relative to the tree) in the file list, as a folder click does.
    void showFolder(const std::string& relative = {})
    {
        form->FileListBox1->setDirectory(tree.path(relative));
    }

    int indexOf(const std::string& name) const
    {
        for (int i = 0; i < form->FileListBox1->count(); ++i)
            if (form->FileListBox1->item(i) == name)
                return i;
        return -1;
    }

    void mark(std::initializer_list<const char*> names)
    {
        for (const char* name : names) {
            const int i = indexOf(name);
            ASSERT_GE(i, 0) << name;
            form->FileListBox1->setSelected(i, true);
        }
    }

    std::vector<std::string> entries() const
    {
        std::vector<std::string> all;
        for (int i = 0; i < form->FileListBox1->count(); ++i)
            all.push_back(form->FileListBox1->item(i));
        return all;
    }

    QString numberText() const { return form->MaskEdit1->rawText(); }

    TempTree tree;
    std::unique_ptr<TForm1> form;
    QStringList cues;
};
