/*
 * Turns a library colour into the list of text commands that files it on the instrument, from
 * STANDARD SET NEW to STANDARD STORE. DidBuildRecord first checks that the data sets fit the
 * instrument's slots, then lets a RecordBuilder append the lines of the colour data and the
 * tolerances, adds the recipes as notes and closes with the store line. The list is all or
 * nothing: a part that fails empties it and gives a reason. Words for filters, density statuses
 * and white bases come from lookups that return empty text for an unknown value, and the line that
 * needs the word is then left out.
 */
#include "ColorRecordWriter.h"

#include "ColorData.h"
#include "ColorDataDensity.h"
#include "ColorDataDoubles.h"
#include "ColorDataLabLch.h"
#include "InstrumentSettingsLine.h"
#include "Tolerance.h"

#include <QCoreApplication>
#include <QStringView>

#include <double-conversion/double-conversion.h>

#include <algorithm>
#include <cstdlib>
#include <cmath>
#include <iterator>
#include <initializer_list>

namespace {

using Command = ColorRecordWriter::Command;
using ColorData = Ombrel::ColorLibraryColor::ColorData;
using ColorDataDoubles = Ombrel::ColorLibraryColor::ColorDataDoubles;
using ColorDataDensity = Ombrel::ColorLibraryColor::ColorDataDensity;

QString translate(const char* text)
{
    return QCoreApplication::translate("ColorRecordWriter", text);
}

// The canonical word of a density status the instrument knows ("A".."G",
// "Spectral"); empty for any other value.
QString densityStatusWord(Ombrel::EDensitySts status)
{
    // The range test holds only while the statuses from A to Spectral are consecutive in the enum;
    // a value put between them would pass as known.
    return status >= Ombrel::DensityStatusA && status <= Ombrel::DensityStatusSpectral
        ? Ombrel::DensityStatusName(status)
        : QString();
}

QString whiteBaseWord(Ombrel::EWhiteBase whiteBase)
{
    return whiteBase == Ombrel::WhiteBasePaper || whiteBase == Ombrel::WhiteBaseAbsolute
        ? Ombrel::WhiteBaseName(whiteBase)
        : QString();
}

// The instrument's spelling of an illuminant/observer text from the data;
// false, with the reason, for a text outside the instrument's vocabulary, which
// then never reaches a command line.
bool illumObsWord(const QString& text, QString* word, QString* error)
{
    if (InstrumentSettingsLine::illuminantObserver(text, word))
        return true;
    *error = translate("The illuminant/observer \"%1\" is not one the instrument knows.").arg(text.left(40));
    return false;
}

// True for an empty list, so a recipe without colorants passes and gives an empty note.
bool allFinite(const QVector<double>& values)
{
    for (const double v : values) {
        if (!std::isfinite(v))
            return false;
    }
    return true;
}

// Builds the record; `fail` receives the reason when a part cannot be written.
class RecordBuilder
{
public:
    // Keeps a reference to the caller's list, which must outlive the builder. Lines added before a
    // failure stay in it until DidBuildRecord clears them.
    RecordBuilder(QVector<Command>& commands)
        : m_commands(commands)
    {
    }

    void add(const QString& command, const QString& argument = QString())
    {
        m_commands.append(Command{command, argument});
    }

    // The line of `words` with one blank between two, made in one allocation.
    void addWords(std::initializer_list<QStringView> words)
    {
        // Starts with the blanks: words of 26, 1 and 3 characters need 2 + 30 = 32.
        int size = int(words.size()) - 1;
        for (const QStringView& word : words)
            size += int(word.size());
        QString line;
        line.reserve(size);
        for (const QStringView& word : words) {
            // An empty word further on would leave two blanks in a row, so callers test an
            // optional word first and skip the whole line when it is empty.
            if (!line.isEmpty())
                line += QLatin1Char(' ');
            line.append(word.data(), int(word.size()));
        }
        add(line);
    }

    // The negative of a number FormatNumber wrote, as it writes the
    // negative: the same digits, the sign turned ("0" stays "0").
    static void appendNegated(QString& line, const QString& number)
    {
        if (number.startsWith(QLatin1Char('-')))
            line.append(number.constData() + 1, number.size() - 1);
        else if (number == QLatin1String("0"))
            line += number;
        else
            line += QLatin1Char('-') + number;
    }

    // False means that `*error` is set and the colour must be refused. The casts give null both
    // for missing data and for data of another class, and the methods called here take null as
    // nothing to write, which is a success.
    bool addColorData(Ombrel::EFilter filter, Ombrel::EColorSpace space, const ColorData* data, QString* error)
    {
        switch (space) {
        case Ombrel::ColorSpaceSpectral:
            return addReflectance(filter, dynamic_cast<const ColorDataDoubles*>(data), error);
        case Ombrel::ColorSpaceLab:
        case Ombrel::ColorSpaceLch:
            return addLabLch(filter, space, dynamic_cast<const ColorDataDoubles*>(data), error);
        case Ombrel::ColorSpaceDensity:
            return addDensity(filter, dynamic_cast<const ColorDataDensity*>(data), error);
        default:
            return true; // not part of the instrument's record
        }
    }

    bool addTolerance(const Tolerance& tolerance, QString* error)
    {
        const Tolerance::EToleranceType type = tolerance.GetToleranceType();
        const QString typeWord = Tolerance::ToleranceType(type);
        if (typeWord.isEmpty())
            return true; // a kind the instrument does not know: no slot
        double values[6];
        // GetValue counts from 1, so values[4] is the tolerance's fifth value and values[5] its
        // sixth.
        for (int i = 0; i < 6; ++i)
            values[i] = tolerance.GetValue(i + 1);
        // All six are checked, also those that the type at hand does not write.
        if (!std::all_of(std::begin(values), std::end(values), [](double v) { return std::isfinite(v); })) {
            *error = translate("A tolerance of the colour holds a value that is not a number.");
            return false;
        }
        QString illumObs;
        if (!tolerance.IllumObs.isEmpty() && !illumObsWord(tolerance.IllumObs, &illumObs, error))
            return false;

        // The number is taken only after the checks above, so a tolerance of an unknown kind
        // leaves no gap: known, unknown, known are numbered 1 and 2.
        const QString n = QString::number(++m_tolerance);
        // The four limits, each written once: the low limits are their
        // negatives, and the coefficients are the values of limits 2 to 4.
        const bool spotLimit = type == Tolerance::ToleranceDDensity && values[4] > 0.0;
        QString limits[4];
        // A density tolerance with the values 1, 2, 3, 4, 0.05, 7 gets the high limits "0.05 2 3
        // 4", the low limits "-0.05 -2 -3 -4" and the coefficients "7 0 0 0 0". With a fifth value
        // of 0 the high limits are "1 2 3 4".
        limits[0] = ColorRecordWriter::FormatNumber(spotLimit ? values[4] : values[0]); // the spot limit goes first
        for (int i = 1; i < 4; ++i)
            limits[i] = ColorRecordWriter::FormatNumber(values[i]);
        // Each line made in one allocation: a blank and at most a sign more per limit.
        int limitsSize = 0;
        for (const QString& limit : limits)
            limitsSize += limit.size() + 2;
        const QLatin1String highWords("STANDARD SET TOLERANCE HIGH ");
        const QLatin1String lowWords("STANDARD SET TOLERANCE LOW ");
        QString high;
        high.reserve(highWords.size() + n.size() + limitsSize);
        high += highWords;
        high += n;
        QString low;
        low.reserve(lowWords.size() + n.size() + limitsSize);
        low += lowWords;
        low += n;
        for (const QString& limit : limits) {
            high += QLatin1Char(' ');
            high += limit;
            low += QLatin1Char(' ');
            appendNegated(low, limit);
        }
        addWords({u"STANDARD SET TOLERANCE TYPE", n, typeWord});
        add(high);
        add(low);
        const QString status = densityStatusWord(tolerance.DensityStatus);
        if (!status.isEmpty())
            addWords({u"STANDARD SET TOLERANCE DENSITYSTATUS", n, status});
        // A coefficient line has five numbers whatever the type, with zeros after those in use.
        // Types not listed here get no such line.
        switch (type) {
        case Tolerance::ToleranceDE94:
        case Tolerance::ToleranceDE00:
            addWords({u"STANDARD SET TOLERANCE COEF", n, limits[1], limits[2], limits[3], u"0 0"});
            break;
        case Tolerance::ToleranceDEcmc:
            addWords({u"STANDARD SET TOLERANCE COEF", n, limits[1], limits[2], u"0 0 0"});
            break;
        case Tolerance::ToleranceDDensity:
            addWords({u"STANDARD SET TOLERANCE COEF", n, ColorRecordWriter::FormatNumber(values[5]), u"0 0 0 0"});
            break;
        default:
            break;
        }
        const QString filter = ColorRecordWriter::FixedFilterWord(tolerance.FilterCategory);
        if (!filter.isEmpty())
            addWords({u"STANDARD SET TOLERANCE ILLUMFILTER", n, filter});
        // `illumObs` is filled whenever the tolerance names a text, because an unknown text has
        // already ended the method above.
        if (!tolerance.IllumObs.isEmpty())
            addWords({u"STANDARD SET TOLERANCE ILLUMOBS", n, illumObs});
        addWords({u"STANDARD SET TOLERANCE ENABLE", n});
        // Carries no tolerance number: it is added once for each tolerance written, and a record
        // without tolerances does not have it.
        add(QStringLiteral("STANDARD SET CALSTD VOKZ"));
        return true;
    }

private:
    bool addReflectance(Ombrel::EFilter filter, const ColorDataDoubles* data, QString* error)
    {
        if (!data)
            return true;
        const QVector<double>& values = data->values();
        // The count must match exactly, since the line gives the values by position alone, without
        // wavelengths.
        if (values.size() != ColorRecordWriter::ReflectanceCount) {
            *error = translate("The reflectance of %1 holds %2 values; %3 are needed.")
                         .arg(Ombrel::FilterName(filter))
                         .arg(values.size())
                         .arg(ColorRecordWriter::ReflectanceCount);
            return false;
        }
        if (!allFinite(values)) {
            *error = translate("The reflectance of %1 holds a value that is not a number.")
                         .arg(Ombrel::FilterName(filter));
            return false;
        }
        // Looked up after the checks, so a damaged spectrum refuses the colour even under a filter
        // that has no word, while a sound one under such a filter is just left out.
        const QString word = ColorRecordWriter::FixedFilterWord(filter);
        if (word.isEmpty())
            return true; // no measurement condition the instrument could file it under
        QString line = QStringLiteral("STANDARD SET REFL ") + word;
        // An estimate, a blank and eight characters for each value; "12.3457" needs seven. A
        // longer number only makes the string grow.
        line.reserve(line.size() + ColorRecordWriter::ReflectanceCount * 9);
        for (const double v : values) {
            line += QLatin1Char(' ');
            line += ColorRecordWriter::FormatReflectance(v);
        }
        add(line);
        return true;
    }

    bool addLabLch(Ombrel::EFilter filter, Ombrel::EColorSpace space, const ColorDataDoubles* data, QString* error)
    {
        if (!data)
            return true;
        const QVector<double>& values = data->values();
        const bool lab = space == Ombrel::ColorSpaceLab;
        // Values after the third are allowed and ignored.
        if (values.size() < 3) {
            *error = (lab ? translate("The L*a*b* values of %1 are incomplete.")
                          : translate("The L*C*h values of %1 are incomplete."))
                         .arg(Ombrel::FilterName(filter));
            return false;
        }
        if (!std::isfinite(values[0]) || !std::isfinite(values[1]) || !std::isfinite(values[2])) {
            *error = translate("A colour value of %1 is not a number.").arg(Ombrel::FilterName(filter));
            return false;
        }
        // Data without a specification goes out without the ILLUMOBS line, but a text the
        // instrument does not know refuses the whole colour. This is settled before a slot number
        // is taken.
        const QString illumObsText = ColorRecordWriter::IllumObsText(*data);
        QString illumObs;
        if (!illumObsText.isEmpty() && !illumObsWord(illumObsText, &illumObs, error))
            return false;
        // Lab, LCh and density sets share one run of slot numbers from 1, in the order the colour
        // lists them. Nothing here checks the upper end: SlotProblem has done so before the
        // builder starts, and ColorSpaceSlotsNeeded must count every kind of set that takes a
        // number here.
        const QString s = QString::number(m_slot++);
        addWords({u"STANDARD SET COLORSPACE ENABLE", s});
        addWords({u"STANDARD SET COLORSPACE TYPE", s, lab ? u"LAB" : u"LCH"});
        if (!illumObs.isEmpty())
            addWords({u"STANDARD SET COLORSPACE ILLUMOBS", s, illumObs});
        addSlotFilter(s, filter);
        // The data line has four fields and these colour spaces use three, so the last is a
        // constant: L 50, a -1.5, b 0 in slot 1 ends in "1 50 -1.5 0 0.0".
        addWords({u"STANDARD SET COLORSPACE DATA", s, ColorRecordWriter::FormatNumber(values[0]),
                  ColorRecordWriter::FormatNumber(values[1]), ColorRecordWriter::FormatNumber(values[2]), u"0.0"});
        return true;
    }

    bool addDensity(Ombrel::EFilter filter, const ColorDataDensity* data, QString* error)
    {
        if (!data)
            return true;
        if (!std::isfinite(data->densityValue())) {
            *error = translate("The density of %1 is not a number.").arg(Ombrel::FilterName(filter));
            return false;
        }
        const QString s = QString::number(m_slot++);
        addWords({u"STANDARD SET COLORSPACE ENABLE", s});
        addWords({u"STANDARD SET COLORSPACE TYPE", s, u"DENSITY"});
        addSlotFilter(s, filter);
        const QString whiteBase = whiteBaseWord(data->whiteBase());
        if (!whiteBase.isEmpty())
            addWords({u"STANDARD SET DENSITYBASE", whiteBase});

        const int color = data->densityColor();
        // This test also guards the index into `fields` below. It needs the enum to run from Spot
        // straight to Cyan and to end with Black at most three after Cyan.
        if (color < ColorDataDensity::DensityColorSpot || color > ColorDataDensity::DensityColorBlack)
            return true;
        // A spot density is filed as SPECTRAL whatever status the data names.
        const QString status = color == ColorDataDensity::DensityColorSpot ? QStringLiteral("SPECTRAL")
                                                                            : densityStatusWord(data->densityStatus());
        if (!status.isEmpty())
            addWords({u"STANDARD SET COLORSPACE DENSITYSTATUS", s, status});
        QString fields[4] = {QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")};
        const QString value = ColorRecordWriter::FormatNumber(data->densityValue());
        // A spot density of 1.25 at wavelength 540 gives "1.25 540 0 0". For the other colours the
        // field's place tells the colour: the one right after Cyan gives "0 1.25 0 0".
        if (color == ColorDataDensity::DensityColorSpot) {
            fields[0] = value;
            fields[1] = QString::number(data->singleWaveLength());
        } else {
            fields[color - ColorDataDensity::DensityColorCyan] = value;
        }
        addWords({u"STANDARD SET COLORSPACE DATA", s, fields[0], fields[1], fields[2], fields[3]});
        return true;
    }

    void addSlotFilter(const QString& slot, Ombrel::EFilter filter)
    {
        // Without a fixed word only this line is missing and the slot keeps its data, whereas
        // addReflectance drops the whole spectrum in that case.
        if (!ColorRecordWriter::FixedFilterWord(filter).isEmpty())
            addWords({u"STANDARD SET COLORSPACE ILLUMFILTER", slot, Ombrel::FilterName(filter)});
    }

    QVector<Command>& m_commands;
    // The next slot number to give, while m_tolerance holds the last one given; both make the
    // first number 1.
    int m_slot = 1;
    int m_tolerance = 0;
};

// The recipe note: each colorant, a tab, its amount in percent and a tab, in
// ascending order of the colorant names; at most MaxNoteLength characters, not
// cutting a character in two.
QString recipeNote(const Ombrel::ColorLibraryColor::Recipe& recipe)
{
    QString note;
    // Amounts of 0.25 for "Blue" and 0.5 for "Red" give Blue, tab, 25, tab, Red, tab, 50, tab. The
    // amounts must be finite, which DidBuildRecord checks first.
    for (auto it = recipe.cbegin(); it != recipe.cend(); ++it)
        note += it.key() + QLatin1Char('\t') + ColorRecordWriter::FormatRecipeAmount(it.value()) + QLatin1Char('\t');
    if (note.size() > ColorRecordWriter::MaxNoteLength) {
        int length = ColorRecordWriter::MaxNoteLength;
        // A high surrogate in the last place would lose its second half, so it goes as well and
        // the note ends one short of the limit. The cut may still fall inside a name or an amount.
        if (note.at(length - 1).isHighSurrogate())
            --length;
        note.truncate(length);
    }
    return note;
}

} // namespace

// Whatever `commands` held before is dropped. On success it holds the full record and `*error` is
// left as it was; `error` may be null.
bool ColorRecordWriter::DidBuildRecord(unsigned long position, const Ombrel::ColorLibraryColor& color,
                                       QVector<Command>& commands, QString* error)
{
    commands.clear();
    // Room for the lines of a colour with spectra, a few colour-space slots
    // and tolerances, taken once.
    commands.reserve(48);
    // Comes before the first line because the builder numbers slots without a limit. This reason
    // already names the colour, so it is passed on without the prefix used further down.
    QString reason = SlotProblem(color);
    if (!reason.isEmpty()) {
        if (error)
            *error = reason;
        return false;
    }
    RecordBuilder record(commands);

    record.add(QStringLiteral("STANDARD SET NEW"));
    // Free text goes into the argument, apart from the command words, so that the two can still be
    // told from each other.
    record.add(QStringLiteral("STANDARD SET NAME"), color.name());
    record.add(QStringLiteral("STANDARD SET GUID"), color.guid());
    if (color.isCloudColor())
        record.add(QStringLiteral("STANDARD SET FILETYPE VIRENTA"));

    bool ok = true;
    color.forEachColorData([&](Ombrel::EFilter filter, Ombrel::EColorSpace space, const ColorData* data) {
        // The callback has no result that could end the walk, so after a failure the remaining
        // sets are passed over here, which keeps the first reason.
        if (ok)
            ok = record.addColorData(filter, space, data, &reason);
    });
    for (int i = 0; ok && i < color.tolerances().size(); ++i)
        ok = record.addTolerance(color.tolerances().at(i), &reason);
    if (ok) {
        const Ombrel::ColorLibraryColor::Recipes& recipes = color.recipes();
        for (auto it = recipes.cbegin(); it != recipes.cend(); ++it) {
            // The amounts are checked here because recipeNote has no way to report a failure.
            const QVector<double> amounts = QVector<double>::fromList(it.value().values());
            if (!allFinite(amounts)) {
                reason = translate("A recipe of the colour holds an amount that is not a number.");
                ok = false;
                break;
            }
            record.add(QStringLiteral("STANDARD SET NOTETYPE RECIPE"));
            // Each recipe adds its own pair of lines, the note type and then the text.
            record.add(QStringLiteral("STANDARD SET NOTE"), recipeNote(it.value()));
        }
    }
    if (!ok) {
        commands.clear();
        // Both texts go in with one arg call, so a "%2" within the colour's name is not taken for
        // the place of the reason.
        if (error)
            *error = translate("%1: %2").arg(color.name(), reason);
        return false;
    }
    // Positions count from 0 here and from 1 on the instrument: position 0 is stored as 1.
    record.add(QStringLiteral("STANDARD STORE"), QString::number(qulonglong(position) + 1));
    return true;
}

int ColorRecordWriter::ColorSpaceSlotsNeeded(const Ombrel::ColorLibraryColor& color)
{
    int used = 0;
    color.forEachColorData([&](Ombrel::EFilter, Ombrel::EColorSpace space, const ColorData* data) {
        // Spectra are sent by filter and take no slot. Sets without data are not counted, as the
        // builder skips them too.
        if (data && (space == Ombrel::ColorSpaceLab || space == Ombrel::ColorSpaceLch
                     || space == Ombrel::ColorSpaceDensity))
            ++used;
    });
    return used;
}

QString ColorRecordWriter::SlotProblem(const Ombrel::ColorLibraryColor& color)
{
    const int needed = ColorSpaceSlotsNeeded(color);
    // A colour that fills the slots exactly still fits.
    if (needed <= ColorSpaceSlotCount)
        return QString();
    return translate("%1 holds %2 L*a*b*, L*C*h and density data sets; the instrument keeps at most %3.")
        .arg(color.name())
        .arg(needed)
        .arg(ColorSpaceSlotCount);
}

bool ColorRecordWriter::CarriesColorData(const QVector<Command>& commands)
{
    for (const Command& line : commands) {
        // The values are part of the command text, not of the argument, so the start of the
        // command is enough to find them. Lines that only enable or type a slot do not count.
        if (line.command.startsWith(QLatin1String("STANDARD SET REFL "))
            || line.command.startsWith(QLatin1String("STANDARD SET COLORSPACE DATA ")))
            return true;
    }
    return false;
}

bool ColorRecordWriter::ArrivesWithoutColorData(const Ombrel::ColorLibraryColor& color)
{
    QVector<Command> commands;
    // A trial build: the position only affects the store line, so 0 serves. False also comes back
    // for a colour whose record cannot be built, so it does not promise that data will arrive.
    // True is, for instance, a colour whose one spectrum lies under a filter without a fixed word.
    return DidBuildRecord(0, color, commands) && !CarriesColorData(commands);
}

QString ColorRecordWriter::FormatNumber(double value)
{
    // Adding zero turns -0 into 0.
    value += 0.0;
    if (!std::isfinite(value))
        return QString::number(value, 'g', 6);
    // The digits come from the same conversion library Qt's own
    // QString::number(value, 'g', 6) uses (it rounds the exact binary value,
    // ties included, as Qt does); the text is laid out as Qt lays it out:
    // trailing zeros dropped, the exponent form below 1e-4 and from 1e6 on,
    // its exponent signed and of at least two digits. Without QLocale's
    // general path a record's many numbers cost about half as much.
    using Converter = double_conversion::DoubleToStringConverter;
    // Six digits and the terminating zero the converter writes take seven.
    char digits[8];
    bool negative = false;
    int length = 0;
    int point = 0;
    Converter::DoubleToAscii(value, Converter::PRECISION, 6, digits, int(sizeof digits), &negative, &length, &point);
    if (value == 0.0)
        return QStringLiteral("0");
    // Zeros dropped here that stand before the decimal point are put back below: 1200 is cut to
    // "12" with the point still at 4.
    while (length > 1 && digits[length - 1] == '0')
        --length;
    // The longest text is 13 characters: a sign, six digits with a point, then "e", its sign and
    // three digits. No terminating zero is written; `n` carries the length.
    char text[16];
    int n = 0;
    if (negative)
        text[n++] = '-';
    // `point` is the place of the decimal point counted from the first digit, so the exponent is
    // one less: 12.5 has the digits "125", point 2 and exponent 1.
    const int exponent = point - 1;
    if (exponent < -4 || exponent >= 6) {
        // 1234567 rounds to the digits "123457" with point 7, so exponent 6, and becomes
        // "1.23457e+06".
        text[n++] = digits[0];
        if (length > 1) {
            text[n++] = '.';
            for (int i = 1; i < length; ++i)
                text[n++] = digits[i];
        }
        text[n++] = 'e';
        text[n++] = exponent < 0 ? '-' : '+';
        const int magnitude = std::abs(exponent);
        if (magnitude >= 100)
            text[n++] = char('0' + magnitude / 100);
        text[n++] = char('0' + magnitude / 10 % 10);
        text[n++] = char('0' + magnitude % 10);
    } else if (point <= 0) {
        // 0.00025 has the digits "25" and point -3: "0.", three zeros, then "25". The exponent
        // test above limits these zeros to three.
        text[n++] = '0';
        text[n++] = '.';
        for (int i = 0; i < -point; ++i)
            text[n++] = '0';
        for (int i = 0; i < length; ++i)
            text[n++] = digits[i];
    } else {
        // Digits that run out before the point are filled up with zeros, so "12" with point 4
        // gives "1200"; "125" with point 2 gives "12" here and ".5" below.
        for (int i = 0; i < point; ++i)
            text[n++] = i < length ? digits[i] : '0';
        if (length > point) {
            text[n++] = '.';
            for (int i = point; i < length; ++i)
                text[n++] = digits[i];
        }
    }
    return QString::fromLatin1(text, n);
}

QString ColorRecordWriter::FormatReflectance(double fraction)
{
    // The library keeps fractions and the record takes percent: 0.5 is sent as "50".
    return FormatNumber(fraction * 100.0);
}

QString ColorRecordWriter::FormatRecipeAmount(double fraction)
{
    // Three significant digits: 0.12345 gives "12.3". Adding zero keeps a negative zero from
    // showing as "-0".
    return QString::number(fraction * 100.0 + 0.0, 'g', 3);
}

QString ColorRecordWriter::FixedFilterWord(Ombrel::EFilter filter)
{
    // Empty for any other filter, which callers take as the sign to leave out what depends on the
    // word.
    switch (filter) {
    case Ombrel::FilterM0: return QStringLiteral("M0");
    case Ombrel::FilterM1: return QStringLiteral("M1");
    case Ombrel::FilterM2: return QStringLiteral("M2");
    case Ombrel::FilterM3: return QStringLiteral("M3");
    default: return QString();
    }
}

QString ColorRecordWriter::IllumObsText(const Ombrel::ColorLibraryColor::ColorData& data)
{
    const QSharedPointer<Ombrel::ColorSpecification>& spec = data.specification();
    // An observer of 0 counts as given, a negative one as missing. The illuminant "D50" with
    // observer 2 gives "D50/2", which illumObsWord then turns into the instrument's spelling.
    if (!spec || spec->illum().isEmpty() || spec->observer() < 0)
        return QString();
    return spec->illum() + QLatin1Char('/') + QString::number(spec->observer());
}
