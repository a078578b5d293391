#pragma once

// The folder tree as screen readers and desktop test tools see it (AT-SPI on Linux): a tree
// named as the control whose children are the entries shown, row by row, after one hidden
// header cell (Qt's tree views count their header, hidden or not, in the rows their events
// name). Each entry is named by its label; it is focused only while the tree has the focus,
// selected while selected, expandable where it has or may have subfolders. Its actions:
// "Press", the keyboard's click (the file list shows the folder), and, where it can be opened,
// "Toggle", which opens or closes it (an opened folder reads its subfolders, as a click on its
// button does). Both answer at once and run from the event loop, so that a box they open can be
// answered by the same caller. Selecting an entry's row through the table interface moves the
// selection as the arrow keys do. An entry keeps its accessible object while it is
// in the tree, however the rows above it open and close.

namespace dirtreeaccessible {

// Registers the tree's accessibility interface with Qt; the first call does it.
void install();

}  // namespace dirtreeaccessible
