#include "platform/dates.h"

#include <windows.h>

// The user's short date format as the system keeps it, in the system's own letters.

namespace dates {

QString shortDateFormat()
{
    wchar_t format[LOCALE_NAME_MAX_LENGTH + 80] = {};
    const int length = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SSHORTDATE, format,
                                       static_cast<int>(std::size(format)));
    const QString text = length > 1 ? QString::fromWCharArray(format, length - 1) : QString();
    return text.trimmed().isEmpty() ? QStringLiteral("m/d/yy") : text;
}

}  // namespace dates
