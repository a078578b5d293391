#pragma once

// The system locale's short date format and the routine that formats a date with it.

#include <QChar>
#include <QDate>
#include <QLocale>
#include <QString>

namespace dates {

// Formats date by the letters of format:
//   d / dd        the day, without / with a leading zero
//   m, M / mm, MM the month, without / with a leading zero
//   y, yy         the year's last two digits; yyy, yyyy (and longer) the full year, four digits
//   /             separator
// Runs the short formats do not name follow the locale's own format letters, since that is
// where the format comes from: ddd / dddd and more the day's short / long name, mmm / mmmm and
// more the month's short / long name, taken from names. Text in single or double quotes is
// copied without its quotes (two single quotes give one); every other character is copied.
QString formatDate(const QString& format, QDate date, QChar separator,
                   const QLocale& names = QLocale::system());

// locale's short date format as it reports it; "m/d/yy" when it reports none, and for the C
// (POSIX) locale, which names no language's format.
QString shortDateFormat(const QLocale& locale);
QString shortDateFormat();  // the system's (on Windows the user's, from the system itself)

// locale's date separator: the first character of its short date format that is no format
// letter, no quote and no blank; "/" when there is none.
QChar dateSeparator(const QLocale& locale);
QChar dateSeparatorOf(const QString& format);
QChar dateSeparator();  // the system locale's

// text with "-" for each character that the file system takes as a folder separator or
// refuses in a name (on Linux "/"; on Windows \ / : * ? " < > |).
QString nameSafe(QString text);

// The prefix of new names: date in the short date format followed by ".", made a name by
// nameSafe, since many formats separate with "/".
QString datePrefix(QDate date, const QLocale& locale);
QString datePrefix(QDate date);  // in the system's format
QString todayPrefix();           // datePrefix(today)

}  // namespace dates
