#include "widgets/filtercombobox.h"

#include "widgets/filelistbox.h"

namespace filterbox {

QString descriptionOf(const QString& filter) { return filter.section(QLatin1Char('|'), 0, 0); }

QString maskOf(const QString& filter) { return filter.section(QLatin1Char('|'), 1, 1); }

}  // namespace filterbox

FilterComboBox::FilterComboBox(QWidget* parent) : QComboBox(parent)
{
    // A window of its own that is never shown: assistive tools list a window's controls, and
    // a holder nobody can see or reach has no place among them.
    setWindowFlags(Qt::Tool);
    rebuild();
}

void FilterComboBox::setFilter(const QString& text)
{
    if (text.compare(filter_, Qt::CaseInsensitive) == 0)
        return;
    filter_ = text;
    rebuild();
    if (list_)
        list_->setMask(mask());
    emit changed();
}

void FilterComboBox::setFileList(FileListBox* list)
{
    list_ = list;
    if (list_)
        list_->setMask(mask());
}

void FilterComboBox::rebuild()
{
    clear();
    addItem(filterbox::descriptionOf(filter_), mask());
}
