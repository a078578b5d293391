#pragma once

// The filter holder: an invisible combo box that keeps one filter text of the form
// "description|pattern list" and hands the pattern list to its file list.

#include <QComboBox>
#include <QPointer>
#include <QString>

class FileListBox;

namespace filterbox {

// The parts of "description|pattern list": before and after the first "|" (the pattern list
// ends at a second "|", if any). A text without "|" is a description with no patterns.
QString descriptionOf(const QString& filter);
QString maskOf(const QString& filter);

}  // namespace filterbox

class FilterComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit FilterComboBox(QWidget* parent = nullptr);

    // A text equal to the present one without regard to case does nothing; another becomes
    // the single entry, goes to the file list as its mask, and changed() follows.
    void setFilter(const QString& text);
    QString filter() const { return filter_; }
    QString mask() const { return filterbox::maskOf(filter_); }
    // The list follows this box's mask from now on (and takes the present one at once).
    void setFileList(FileListBox* list);

Q_SIGNALS:
    void changed();

private:
    void rebuild();

    QString filter_ = QStringLiteral("Alle Dateien|*.*");
    QPointer<FileListBox> list_;
};
