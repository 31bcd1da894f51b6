/*
 * Checks, parses and prints the xs:dateTime value. from_string consumes a string_view from the
 * front through readNumber and expect, then hands the fields to set and set_zone, which hold the
 * range checks, so parsed and directly set values obey the same limits. as_string goes the other
 * way and relies on those limits for its two-digit fields.
 */
#include "LmxDateTime.h"

#include "XmlText.h"

#include <cmath>
#include <cstdio>

namespace lmx {

namespace {

bool isLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// Expects a month from 1 to 12, as it indexes the table with month - 1; the || chain in set tests
// the month before it calls this.
int daysInMonth(int year, int month)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : days[month - 1];
}

bool validSeconds(double seconds)
{
    return std::isfinite(seconds) && seconds >= 0.0 && seconds < 60.0;
}

// Reads exactly `count` decimal digits (at least `count` when `atLeast`).
bool readNumber(std::string_view& text, std::size_t count, bool atLeast, int& value)
{
    std::size_t n = 0;
    while (n < text.size() && text[n] >= '0' && text[n] <= '9' && (atLeast || n < count))
        ++n;
    // Nine digits at most keep the value within a 32-bit int. On refusal neither text nor value
    // has changed. With count 4 and atLeast, "12024" is taken whole; with count 2 and without it,
    // "123" gives 12 and leaves "3".
    if (n < count || n > 9)
        return false;
    value = 0;
    for (std::size_t i = 0; i < n; ++i)
        value = value * 10 + (text[i] - '0');
    text.remove_prefix(n);
    return true;
}

bool expect(std::string_view& text, char c)
{
    if (text.empty() || text.front() != c)
        return false;
    text.remove_prefix(1);
    return true;
}

} // namespace

elmx_error c_datetime::set(int year, int month, int day, int hours, int minutes, double seconds)
{
    if (year == 0 || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month) || hours < 0
        || hours > 23 || minutes < 0 || minutes > 59 || !validSeconds(seconds))
        return ELMX_VALUE_BAD_FORMAT;
    m_year = year, m_month = month, m_day = day, m_hours = hours, m_minutes = minutes, m_seconds = seconds;
    return ELMX_OK;
}

elmx_error c_datetime::set_seconds(double seconds)
{
    if (!validSeconds(seconds))
        return ELMX_VALUE_BAD_FORMAT;
    m_seconds = seconds;
    return ELMX_OK;
}

elmx_error c_datetime::set_zone(int minutes)
{
    if (minutes < -14 * 60 || minutes > 14 * 60)
        return ELMX_VALUE_BAD_FORMAT;
    m_hasZone = true, m_zoneMinutes = minutes;
    return ELMX_OK;
}

std::string c_datetime::as_string() const
{
    char buffer[64];
    // The sign is printed apart from the number so that the year keeps four digits: -5 becomes
    // "-0005", where %04d alone would give "-005". The cast truncates, so 59.9 prints as 59 and is
    // not rounded up to 60.
    std::snprintf(buffer, sizeof buffer, "%s%04d-%02d-%02dT%02d:%02d:%02d", m_year < 0 ? "-" : "",
                  m_year < 0 ? -m_year : m_year, m_month, m_day, m_hours, m_minutes, int(m_seconds));
    std::string text = buffer;
    const double fraction = m_seconds - std::floor(m_seconds);
    if (fraction > 0.0) {
        // The shortest form of the seconds, e.g. "9.25", gives the fraction's digits.
        const std::string seconds = cxf3::formatNumber(m_seconds);
        const std::size_t point = seconds.find('.');
        if (point != std::string::npos && seconds.find_first_of("eE") == std::string::npos)
            text += seconds.substr(point);
    }
    if (m_hasZone) {
        if (m_zoneMinutes == 0) {
            text += 'Z';
        } else {
            // Splitting the absolute value keeps the sign out of both parts: -330 gives 330, then
            // 5 and 30, printed as "-05:30".
            const int zone = m_zoneMinutes < 0 ? -m_zoneMinutes : m_zoneMinutes;
            std::snprintf(buffer, sizeof buffer, "%c%02d:%02d", m_zoneMinutes < 0 ? '-' : '+', zone / 60, zone % 60);
            text += buffer;
        }
    }
    return text;
}

elmx_error c_datetime::from_string(std::string_view text)
{
    text = cxf3::trimmed(text);
    const bool negativeYear = !text.empty() && text.front() == '-';
    if (negativeYear)
        text.remove_prefix(1);
    int year, month, day, hours, minutes, wholeSeconds;
    if (!readNumber(text, 4, true, year) || !expect(text, '-') || !readNumber(text, 2, false, month)
        || !expect(text, '-') || !readNumber(text, 2, false, day) || !expect(text, 'T')
        || !readNumber(text, 2, false, hours) || !expect(text, ':') || !readNumber(text, 2, false, minutes)
        || !expect(text, ':') || !readNumber(text, 2, false, wholeSeconds))
        return ELMX_VALUE_BAD_FORMAT;
    double seconds = wholeSeconds;
    if (!text.empty() && text.front() == '.') {
        std::size_t n = 1;
        while (n < text.size() && text[n] >= '0' && text[n] <= '9')
            ++n;
        if (n == 1)
            return ELMX_VALUE_BAD_FORMAT;
        // The leading zero turns ".25" into "0.25" for parseNumber; added to 9 whole seconds, the
        // fraction gives 9.25.
        std::string number = "0" + std::string(text.substr(0, n));
        double fraction = 0.0;
        if (!cxf3::parseNumber(number, fraction))
            return ELMX_VALUE_BAD_FORMAT;
        seconds += fraction;
        text.remove_prefix(n);
    }
    bool hasZone = false;
    int zone = 0;
    if (!text.empty()) {
        hasZone = true;
        if (text == "Z") {
            text.remove_prefix(1);
        } else {
            const char sign = text.front();
            int zoneHours, zoneMinutes;
            text.remove_prefix(1);
            if ((sign != '+' && sign != '-') || !readNumber(text, 2, false, zoneHours) || !expect(text, ':')
                || !readNumber(text, 2, false, zoneMinutes) || !text.empty() || zoneMinutes > 59)
                return ELMX_VALUE_BAD_FORMAT;
            // The sign covers hours and minutes together: "-05:30" gives -(5 * 60 + 30) = -330.
            // The hours have no limit of their own here; "+15:00" gives 900, which set_zone
            // refuses as more than 840.
            zone = (sign == '-' ? -1 : 1) * (zoneHours * 60 + zoneMinutes);
        }
    }
    // A separate value collects the fields, so a refusal by set or set_zone leaves *this
    // untouched.
    c_datetime value;
    if (value.set(negativeYear ? -year : year, month, day, hours, minutes, seconds) != ELMX_OK)
        return ELMX_VALUE_BAD_FORMAT;
    if (hasZone && value.set_zone(zone) != ELMX_OK)
        return ELMX_VALUE_BAD_FORMAT;
    *this = value;
    return ELMX_OK;
}

// Compares field by field, not as points in time: 12:00:00Z and 13:00:00+01:00 on the same day are
// unequal.
bool c_datetime::operator==(const c_datetime& other) const
{
    return m_year == other.m_year && m_month == other.m_month && m_day == other.m_day && m_hours == other.m_hours
        && m_minutes == other.m_minutes && m_seconds == other.m_seconds && m_hasZone == other.m_hasZone
        && m_zoneMinutes == other.m_zoneMinutes;
}

} // namespace lmx
