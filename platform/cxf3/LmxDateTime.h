#pragma once

// Run-time types of the CxF3 document library: result codes and the
// xs:dateTime value.

#include <string>
#include <string_view>

namespace lmx {

// Result of a library operation; ELMX_OK (0) is success. No operation of the
// library throws: every failure comes back as one of these codes.
enum elmx_error {
    ELMX_OK = 0,
    ELMX_BAD_XML,              // not well-formed XML
    ELMX_UNEXPECTED_ELEMENT,   // not the expected root element
    ELMX_DOCUMENT_TOO_LARGE,   // over the size limit
    ELMX_ENTITY_DEFINITION,    // a document type that defines entities
    ELMX_BAD_ENCODING,         // invalid UTF-8 or an invalid character
    ELMX_OCCURRENCE_ERROR,     // more values than the limit allows
    ELMX_VALUE_BAD_FORMAT,     // a value that does not fit its type
    ELMX_FILE_ERROR            // the file could not be written
};

// Debugging detail of a failure; the library reports none.
struct s_debug_error {
};

// An xs:dateTime: date, time of day with fractional seconds, optional zone.
// The default value is 0001-01-01T00:00:00 without zone.
class c_datetime {
public:
    c_datetime() = default;

    // Sets every field at once; refuses (and keeps the old value) a field out
    // of range, negative or not-a-number seconds included.
    elmx_error set(int year, int month, int day, int hours, int minutes, double seconds);
    elmx_error set_seconds(double seconds);
    // Offset from UTC in minutes, -14:00 to +14:00.
    elmx_error set_zone(int minutes);
    void clear_zone() { m_hasZone = false, m_zoneMinutes = 0; }

    int get_year() const { return m_year; }
    int get_month() const { return m_month; }
    int get_day() const { return m_day; }
    int get_hours() const { return m_hours; }
    int get_minutes() const { return m_minutes; }
    double get_seconds() const { return m_seconds; }
    bool has_zone() const { return m_hasZone; }
    int get_zone() const { return m_zoneMinutes; }

    // The xs:dateTime form, e.g. "2024-03-05T07:08:09", "2024-03-05T07:08:09.25+01:00".
    std::string as_string() const;
    // Reads the xs:dateTime form (fractions and zones accepted); refuses
    // anything else and keeps the old value.
    elmx_error from_string(std::string_view text);

    bool operator==(const c_datetime& other) const;
    bool operator!=(const c_datetime& other) const { return !(*this == other); }

private:
    int m_year = 1;
    int m_month = 1;
    int m_day = 1;
    int m_hours = 0;
    int m_minutes = 0;
    double m_seconds = 0.0;
    bool m_hasZone = false;
    int m_zoneMinutes = 0;
};

} // namespace lmx
