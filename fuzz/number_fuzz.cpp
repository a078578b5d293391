// The start-number dialog's conversion of what was typed, on any text: the input is the text's
// UTF-8 bytes. Properties: the conversion agrees with the plain rule (spaces, one sign, digits
// to the end, within the integer range); a number converts back from its own digits; whatever
// is typed comes back through the dialog's mask as no number or one of 0 to 99999; and every
// number of the slider's range shows in the main window's number field as five digits.

#include "input.h"

#include "forms/zahl.h"
#include "widgets/maskedit.h"

#include <QString>

#include <climits>
#include <optional>

namespace {

std::optional<int> plainRule(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == QLatin1Char(' '))
        ++i;
    const bool negative = i < text.size() && text[i] == QLatin1Char('-');
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
        ++i;
    if (i == text.size())
        return std::nullopt;
    __int128 value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < QLatin1Char('0') || text[i] > QLatin1Char('9'))
            return std::nullopt;
        if (value <= __int128(1) << 40)
            value = value * 10 + (text[i].unicode() - '0');
    }
    if (negative)
        value = -value;
    if (value < INT_MIN || value > INT_MAX)
        return std::nullopt;
    return int(value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 4096)
        return 0;
    const QString typed = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<int> number = parseInteger(typed);
    FUZZ_CHECK(number == plainRule(typed));
    if (number)
        FUZZ_CHECK(parseInteger(QString::number(*number)) == number);

    static const editmask::Mask entryMask = editmask::parse(QStringLiteral("00000;1;_"));
    const QString shown = editmask::assign(entryMask, typed);
    const QString entry = editmask::read(entryMask, shown);
    FUZZ_CHECK(shown.size() == 5 && entry.size() == 5);
    const std::optional<int> entered = parseInteger(entry);
    FUZZ_CHECK(!entered || (*entered >= 0 && *entered <= 99999));
    if (editmask::firstBlank(entryMask, shown) < 0)
        FUZZ_CHECK(entered == shown.toInt());

    static const editmask::Mask numberMask = editmask::parse(QStringLiteral("!90000;1;0"));
    if (number && *number >= 1 && *number <= 32767) {
        const QString field = editmask::assign(numberMask, QString::number(*number));
        FUZZ_CHECK(field == QStringLiteral("%1").arg(*number, 5, 10, QLatin1Char('0')));
    }
    return 0;
}
