// Batch rename and delete of the marked files of the list.

#include "haupt/haupt.h"

#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/sessionend.h"
#include "widgets/filelistbox.h"
#include "widgets/maskedit.h"
#include "widgets/progressbar.h"
#include "widgets/shownname.h"
#include "widgets/rxslider.h"

#include <QLineEdit>

void TForm1::Image1DragOver(bool* accept) { *accept = true; }
void TForm1::Image2DragOver(bool* accept) { *accept = true; }

void TForm1::Image1DragDrop()
{
    cue("Wave_5");
    const int n = FileListBox1->count();
    files::Mover mover;  // what a file system refuses is tried once per batch
    for (int i = 0; i < n; ++i) {
        // The program ending by a signal stops the batch before its next file, as "&Ja" does.
        if (sessionend::endRequested()) {
            ProgressBar1->setPosition(0);
            return;
        }
        ProgressBar1->setMax(FileListBox1->count());
        ProgressBar1->advance(1);
        if (!FileListBox1->isSelected(i))
            continue;
        const std::string newName = composeNewName(Edit1->text(), MaskEdit1->rawText(), extensionForName(Edit2->text(), extensionFilled_));
        // The number is used up before the move is tried, so a failed file leaves a gap.
        RxSlider1->setValue(RxSlider1->value() + 1);
        const std::string oldName = FileListBox1->item(i);
        if (!mover.move(oldName, newName))
            continue;
        const int answer = dialogs::warningQuestion(
            QStringLiteral("Kann Datei ") + shownName(oldName) + QStringLiteral(" nicht umbenennen .Abbrechen ?"),
            {QStringLiteral("&Ja"), QStringLiteral("&Ignorieren")});
        if (answer == dialogs::Yes) {
            ProgressBar1->setPosition(0);
            return;
        }
    }
    ProgressBar1->setPosition(0);
    FileListBox1->reread();
}

void TForm1::SpeedButton7Click()
{
    cue("Wave_3");
    Image1DragDrop();
}

void TForm1::Image2DragDrop()
{
    cue("Wave_5");
    const int n = FileListBox1->count();
    for (int i = 0; i < n; ++i) {
        if (sessionend::endRequested())
            return;  // ending by a signal: no further file is deleted
        if (!FileListBox1->isSelected(i))
            continue;
        const std::string name = FileListBox1->item(i);
        if (files::deleteFile(name))
            dialogs::plainMessage(QStringLiteral("Konnte Datei ") + shownName(name) + QStringLiteral(" nicht löschen !"));
    }
    FileListBox1->reread();
}
