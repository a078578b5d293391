#pragma once

// The file list as screen readers and desktop test tools see it: a list (role List, the list's
// accessible name) with one child per entry, each named as the entry is shown, selectable, and
// selected while marked, focused while it holds the caret. The children are made only when
// someone asks for them, so 100,000 entries cost nothing until then. The marks are offered
// through the table interface (a list is a table of one column), as Qt's own item views do.

class FileListBox;

// Tells assistive technology what changed in a list: the marks (many changed in one turn of the
// event loop make one event, so marking 100,000 entries does not make 100,000), the caret and a
// list read anew. Costs nothing while no assistive technology listens.
class FileListAnnouncer
{
public:
    // Registers the list's accessibility interface with Qt; the first call does it.
    static void install();

    void markChanged(FileListBox* list, int entry);
    void caretMoved(FileListBox* list, int entry);
    void focusEntered(FileListBox* list);
    void entriesReplaced(FileListBox* list);

private:
    void announceMarks(FileListBox* list);

    int pendingEntry_ = -1;
    int pendingMarks_ = 0;
};
