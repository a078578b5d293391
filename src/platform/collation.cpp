/*
 * Forwards both kinds of name list to orderOf; sortNames reorders its list by the positions found
 * with the system locale.
 */
#include "platform/collation.h"

#include "platform/collationorder.h"

namespace collation {

std::vector<std::uint32_t> sortedOrder(const std::vector<std::string>& names, const QLocale& locale)
{
    return orderOf(names, locale);
}

std::vector<std::uint32_t> sortedOrder(const files::NameList& names, const QLocale& locale)
{
    return orderOf(names, locale);
}

void sortNames(files::NameList& names) { names.reorder(sortedOrder(names)); }

}  // namespace collation
