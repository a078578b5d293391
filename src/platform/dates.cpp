/*
 * Turns a date into text by walking a format once from left to right: quoted text, runs of one
 * field letter and single characters each move the index past what they used. The separator is
 * found by a similar walk that skips quoted text with the same routine, so both agree on where
 * quotes end. The prefixes combine the two and then replace characters that a file name can't
 * hold.
 */
#include "platform/dates.h"

#include "platform/paths.h"

namespace dates {
namespace {

bool isMonthLetter(QChar c) { return c == QLatin1Char('m') || c == QLatin1Char('M'); }

// How many characters from start belong to the same format letter.
qsizetype runLength(const QString& format, qsizetype start)
{
    const QChar first = format[start];
    qsizetype end = start + 1;
    // Both cases of the month letter continue one run, so "mM" is a run of 2; other letters must
    // match exactly.
    while (end < format.size()
           && (format[end] == first || (isMonthLetter(first) && isMonthLetter(format[end]))))
        ++end;
    return end - start;
}

// Copies the quoted text starting at start (on its opening quote) to out; returns the index
// after its closing quote. A doubled quote stands for the quote itself.
qsizetype copyQuoted(const QString& format, qsizetype start, QString& out)
{
    const QChar quote = format[start];
    qsizetype i = start + 1;
    // Two quotes in a row where a text would open give one quote and open nothing, so the caller
    // goes on reading format letters after them.
    if (i < format.size() && format[i] == quote) {
        out += quote;
        return i + 1;
    }
    while (i < format.size()) {
        if (format[i] != quote) {
            out += format[i++];
        } else if (i + 1 < format.size() && format[i + 1] == quote) {
            out += quote;
            i += 2;
        } else {
            return i + 1;
        }
    }
    // Without a closing quote, the rest of the format has been copied as text and the caller's
    // loop ends.
    return i;
}

bool isQuote(QChar c) { return c == QLatin1Char('\'') || c == QLatin1Char('"'); }

// Pads but never cuts: 12 with width 1 stays "12", 5 with width 2 becomes "05".
QString digits(int value, int width)
{
    return QString::number(value).rightJustified(width, QLatin1Char('0'));
}

// The text of one run of the day, month or year letter.
QString field(QChar letter, qsizetype run, QDate date, const QLocale& names)
{
    if (letter == QLatin1Char('d')) {
        if (run <= 2)
            return digits(date.day(), int(run));
        return names.dayName(date.dayOfWeek(), run == 3 ? QLocale::ShortFormat : QLocale::LongFormat);
    }
    if (isMonthLetter(letter)) {
        if (run <= 2)
            return digits(date.month(), int(run));
        return names.monthName(date.month(), run == 3 ? QLocale::ShortFormat : QLocale::LongFormat);
    }
    // The sign is dropped before the remainder is taken, so no minus gets into the text; 2005
    // gives "05" for a run of 1 or 2, else "2005".
    const int year = date.year() < 0 ? -date.year() : date.year();
    return run <= 2 ? digits(year % 100, 2) : digits(year, 4);
}

// Capital D and Y are not field letters, so formatDate copies them as they are.
bool isFieldLetter(QChar c) { return c == QLatin1Char('d') || c == QLatin1Char('y') || isMonthLetter(c); }

}  // namespace

QString formatDate(const QString& format, QDate date, QChar separator, const QLocale& names)
{
    if (!date.isValid())
        return {};
    QString out;
    qsizetype i = 0;
    while (i < format.size()) {
        const QChar c = format[i];
        if (isQuote(c)) {
            i = copyQuoted(format, i, out);
        } else if (isFieldLetter(c)) {
            const qsizetype run = runLength(format, i);
            out += field(c, run, date, names);
            i += run;
        } else {
            // Only an unquoted "/" becomes the separator; a "." written in the format is copied
            // unchanged.
            out += c == QLatin1Char('/') ? separator : c;
            ++i;
        }
    }
    return out;
}

QString shortDateFormat(const QLocale& locale)
{
    const QString format = locale.language() == QLocale::C ? QString() : locale.dateFormat(QLocale::ShortFormat);
    return format.trimmed().isEmpty() ? QStringLiteral("m/d/yy") : format;
}

// For "d 'of' M.yy" the quoted word, blanks and letters are passed over and "." is returned.
QChar dateSeparatorOf(const QString& format)
{
    QString skipped;
    qsizetype i = 0;
    while (i < format.size()) {
        const QChar c = format[i];
        if (isQuote(c)) {
            i = copyQuoted(format, i, skipped);
            continue;
        }
        if (!c.isLetter() && !c.isSpace())
            return c;
        ++i;
    }
    return QLatin1Char('/');
}

QChar dateSeparator(const QLocale& locale) { return dateSeparatorOf(shortDateFormat(locale)); }

QChar dateSeparator() { return dateSeparatorOf(shortDateFormat()); }

QString nameSafe(QString text)
{
    for (const char refused : paths::refusedInNames)
        text.replace(QLatin1Char(refused), QLatin1Char('-'));
    return text;
}

// With "m/d/yy", 5 March 2024 becomes "3/5/24", then "3-5-24."; the final dot is added after the
// replacement.
QString datePrefix(QDate date, const QLocale& locale)
{
    return nameSafe(formatDate(shortDateFormat(locale), date, dateSeparator(locale), locale)) + QLatin1Char('.');
}

QString datePrefix(QDate date)
{
    // Day and month names come from the system locale here, through formatDate's default argument.
    return nameSafe(formatDate(shortDateFormat(), date, dateSeparator())) + QLatin1Char('.');
}

QString todayPrefix() { return datePrefix(QDate::currentDate()); }

}  // namespace dates
