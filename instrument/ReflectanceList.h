#pragma once

#include <QString>
#include <QVector>

#include <optional>

// The instrument's reflectance readings as its reading commands answer them:
// values in percent between escaped blanks ("\u0020"), 31 values (400 to
// 700 nm) to a spectrum. A reading counts only when the whole reply reads as
// such a list; the values come back as fractions.
class ReflectanceList
{
public:
    static constexpr int WavelengthCount = 31;

    // The spectra of a scan, one after the other: at least one, every value
    // a finite number. Nothing when the reply does not read whole.
    static std::optional<QVector<double>> scan(const QString& reply);
    // The spectra of a spot measurement, each after its condition's name
    // ("M0" to "M3"): at least one. Nothing when the reply does not read whole.
    static std::optional<QVector<double>> spot(const QString& reply);
};
