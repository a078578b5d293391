#pragma once

// The one order in which the program shows names, in the file list and in the folder tree: the
// system locale's collation with case ignored (the language-neutral root collation where the
// locale is C or POSIX), so that Ärger stands with the A's; names that collate alike stand in
// the order of their bytes, so the order is total. A name that is not UTF-8 collates as the
// screen shows it. This is the collation QCollator uses here (ICU, secondary strength); the keys
// come from ICU itself because QCollator hides their bytes, and a sort over 100,000 names wants
// them packed in one buffer and compared as bytes.

#include "platform/namelist.h"

#include <QLocale>

#include <cstdint>
#include <string>
#include <vector>

namespace collation {

// The positions of names in the order above, by the given locale's rules. The sort keys are
// made once per name and go again when the sort ends.
std::vector<std::uint32_t> sortedOrder(const std::vector<std::string>& names, const QLocale& locale = QLocale::system());
std::vector<std::uint32_t> sortedOrder(const files::NameList& names, const QLocale& locale = QLocale::system());

// Puts names in the order above.
void sortNames(files::NameList& names);

}  // namespace collation
