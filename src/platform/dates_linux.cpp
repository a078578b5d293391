/*
 * Takes the format from Qt's system locale, with the other overload's fallback.
 */
#include "platform/dates.h"

namespace dates {

QString shortDateFormat() { return shortDateFormat(QLocale::system()); }

}  // namespace dates
