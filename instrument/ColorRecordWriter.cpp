#include "ColorRecordWriter.h"

#include "ColorData.h"
#include "ColorDataDensity.h"
#include "ColorDataDoubles.h"
#include "ColorDataLabLch.h"
#include "InstrumentSettingsLine.h"
#include "Tolerance.h"

#include <QCoreApplication>

#include <cmath>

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
    RecordBuilder(QVector<Command>& commands)
        : m_commands(commands)
    {
    }

    void add(const QString& command, const QString& argument = QString())
    {
        m_commands.append(Command{command, argument});
    }

    // A blank and the number, as FormatNumber writes it.
    static void appendNumber(QString& line, double value)
    {
        line += QLatin1Char(' ');
        line += ColorRecordWriter::FormatNumber(value);
    }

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
        QVector<double> values;
        for (int i = 1; i <= 6; ++i)
            values.append(tolerance.GetValue(i));
        if (!allFinite(values)) {
            *error = translate("A tolerance of the colour holds a value that is not a number.");
            return false;
        }
        QString illumObs;
        if (!tolerance.IllumObs.isEmpty() && !illumObsWord(tolerance.IllumObs, &illumObs, error))
            return false;

        const QString n = QString::number(++m_tolerance);
        QVector<double> limits{values[0], values[1], values[2], values[3]};
        if (type == Tolerance::ToleranceDDensity && values[4] > 0.0)
            limits[0] = values[4]; // the spot limit takes the first place
        QString high = QStringLiteral("STANDARD SET TOLERANCE HIGH ") + n;
        QString low = QStringLiteral("STANDARD SET TOLERANCE LOW ") + n;
        for (const double limit : limits) {
            appendNumber(high, limit);
            appendNumber(low, -limit);
        }
        add(QStringLiteral("STANDARD SET TOLERANCE TYPE %1 %2").arg(n, typeWord));
        add(high);
        add(low);
        const QString status = densityStatusWord(tolerance.DensityStatus);
        if (!status.isEmpty())
            add(QStringLiteral("STANDARD SET TOLERANCE DENSITYSTATUS %1 %2").arg(n, status));
        switch (type) {
        case Tolerance::ToleranceDE94:
        case Tolerance::ToleranceDE00:
            add(QStringLiteral("STANDARD SET TOLERANCE COEF %1 %2 %3 %4 0 0")
                    .arg(n, ColorRecordWriter::FormatNumber(values[1]), ColorRecordWriter::FormatNumber(values[2]),
                         ColorRecordWriter::FormatNumber(values[3])));
            break;
        case Tolerance::ToleranceDEcmc:
            add(QStringLiteral("STANDARD SET TOLERANCE COEF %1 %2 %3 0 0 0")
                    .arg(n, ColorRecordWriter::FormatNumber(values[1]), ColorRecordWriter::FormatNumber(values[2])));
            break;
        case Tolerance::ToleranceDDensity:
            add(QStringLiteral("STANDARD SET TOLERANCE COEF %1 %2 0 0 0 0")
                    .arg(n, ColorRecordWriter::FormatNumber(values[5])));
            break;
        default:
            break;
        }
        const QString filter = ColorRecordWriter::FixedFilterWord(tolerance.FilterCategory);
        if (!filter.isEmpty())
            add(QStringLiteral("STANDARD SET TOLERANCE ILLUMFILTER %1 %2").arg(n, filter));
        if (!tolerance.IllumObs.isEmpty())
            add(QStringLiteral("STANDARD SET TOLERANCE ILLUMOBS %1 %2").arg(n, illumObs));
        add(QStringLiteral("STANDARD SET TOLERANCE ENABLE %1").arg(n));
        add(QStringLiteral("STANDARD SET CALSTD VOKZ"));
        return true;
    }

private:
    bool addReflectance(Ombrel::EFilter filter, const ColorDataDoubles* data, QString* error)
    {
        if (!data)
            return true;
        const QVector<double>& values = data->values();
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
        const QString word = ColorRecordWriter::FixedFilterWord(filter);
        if (word.isEmpty())
            return true; // no measurement condition the instrument could file it under
        QString line = QStringLiteral("STANDARD SET REFL ") + word;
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
        if (values.size() < 3) {
            *error = (lab ? translate("The L*a*b* values of %1 are incomplete.")
                          : translate("The L*C*h values of %1 are incomplete."))
                         .arg(Ombrel::FilterName(filter));
            return false;
        }
        if (!allFinite(values.mid(0, 3))) {
            *error = translate("A colour value of %1 is not a number.").arg(Ombrel::FilterName(filter));
            return false;
        }
        const QString illumObsText = ColorRecordWriter::IllumObsText(*data);
        QString illumObs;
        if (!illumObsText.isEmpty() && !illumObsWord(illumObsText, &illumObs, error))
            return false;
        const QString s = QString::number(m_slot++);
        add(QStringLiteral("STANDARD SET COLORSPACE ENABLE %1").arg(s));
        add(QStringLiteral("STANDARD SET COLORSPACE TYPE %1 %2").arg(s, lab ? QStringLiteral("LAB")
                                                                          : QStringLiteral("LCH")));
        if (!illumObs.isEmpty())
            add(QStringLiteral("STANDARD SET COLORSPACE ILLUMOBS %1 %2").arg(s, illumObs));
        addSlotFilter(s, filter);
        add(QStringLiteral("STANDARD SET COLORSPACE DATA %1 %2 %3 %4 0.0")
                .arg(s, ColorRecordWriter::FormatNumber(values[0]), ColorRecordWriter::FormatNumber(values[1]),
                     ColorRecordWriter::FormatNumber(values[2])));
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
        add(QStringLiteral("STANDARD SET COLORSPACE ENABLE %1").arg(s));
        add(QStringLiteral("STANDARD SET COLORSPACE TYPE %1 DENSITY").arg(s));
        addSlotFilter(s, filter);
        const QString whiteBase = whiteBaseWord(data->whiteBase());
        if (!whiteBase.isEmpty())
            add(QStringLiteral("STANDARD SET DENSITYBASE %1").arg(whiteBase));

        const int color = data->densityColor();
        if (color < ColorDataDensity::DensityColorSpot || color > ColorDataDensity::DensityColorBlack)
            return true;
        const QString status = color == ColorDataDensity::DensityColorSpot ? QStringLiteral("SPECTRAL")
                                                                            : densityStatusWord(data->densityStatus());
        if (!status.isEmpty())
            add(QStringLiteral("STANDARD SET COLORSPACE DENSITYSTATUS %1 %2").arg(s, status));
        QStringList fields{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")};
        const QString value = ColorRecordWriter::FormatNumber(data->densityValue());
        if (color == ColorDataDensity::DensityColorSpot) {
            fields[0] = value;
            fields[1] = QString::number(data->singleWaveLength());
        } else {
            fields[color - ColorDataDensity::DensityColorCyan] = value;
        }
        add(QStringLiteral("STANDARD SET COLORSPACE DATA %1 %2").arg(s, fields.join(QLatin1Char(' '))));
        return true;
    }

    void addSlotFilter(const QString& slot, Ombrel::EFilter filter)
    {
        if (!ColorRecordWriter::FixedFilterWord(filter).isEmpty())
            add(QStringLiteral("STANDARD SET COLORSPACE ILLUMFILTER %1 %2").arg(slot, Ombrel::FilterName(filter)));
    }

    QVector<Command>& m_commands;
    int m_slot = 1;
    int m_tolerance = 0;
};

// The recipe note: each colorant, a tab, its amount in percent and a tab, in
// ascending order of the colorant names; at most MaxNoteLength characters, not
// cutting a character in two.
QString recipeNote(const Ombrel::ColorLibraryColor::Recipe& recipe)
{
    QString note;
    for (auto it = recipe.cbegin(); it != recipe.cend(); ++it)
        note += it.key() + QLatin1Char('\t') + ColorRecordWriter::FormatRecipeAmount(it.value()) + QLatin1Char('\t');
    if (note.size() > ColorRecordWriter::MaxNoteLength) {
        int length = ColorRecordWriter::MaxNoteLength;
        if (note.at(length - 1).isHighSurrogate())
            --length;
        note.truncate(length);
    }
    return note;
}

} // namespace

bool ColorRecordWriter::DidBuildRecord(unsigned long position, const Ombrel::ColorLibraryColor& color,
                                       QVector<Command>& commands, QString* error)
{
    commands.clear();
    QString reason = SlotProblem(color);
    if (!reason.isEmpty()) {
        if (error)
            *error = reason;
        return false;
    }
    RecordBuilder record(commands);

    record.add(QStringLiteral("STANDARD SET NEW"));
    record.add(QStringLiteral("STANDARD SET NAME"), color.name());
    record.add(QStringLiteral("STANDARD SET GUID"), color.guid());
    if (color.isCloudColor())
        record.add(QStringLiteral("STANDARD SET FILETYPE VIRENTA"));

    bool ok = true;
    color.forEachColorData([&](Ombrel::EFilter filter, Ombrel::EColorSpace space, const ColorData* data) {
        if (ok)
            ok = record.addColorData(filter, space, data, &reason);
    });
    for (int i = 0; ok && i < color.tolerances().size(); ++i)
        ok = record.addTolerance(color.tolerances().at(i), &reason);
    if (ok) {
        const Ombrel::ColorLibraryColor::Recipes& recipes = color.recipes();
        for (auto it = recipes.cbegin(); it != recipes.cend(); ++it) {
            const QVector<double> amounts = QVector<double>::fromList(it.value().values());
            if (!allFinite(amounts)) {
                reason = translate("A recipe of the colour holds an amount that is not a number.");
                ok = false;
                break;
            }
            record.add(QStringLiteral("STANDARD SET NOTETYPE RECIPE"));
            record.add(QStringLiteral("STANDARD SET NOTE"), recipeNote(it.value()));
        }
    }
    if (!ok) {
        commands.clear();
        if (error)
            *error = translate("%1: %2").arg(color.name(), reason);
        return false;
    }
    record.add(QStringLiteral("STANDARD STORE"), QString::number(qulonglong(position) + 1));
    return true;
}

int ColorRecordWriter::ColorSpaceSlotsNeeded(const Ombrel::ColorLibraryColor& color)
{
    int used = 0;
    color.forEachColorData([&](Ombrel::EFilter, Ombrel::EColorSpace space, const ColorData* data) {
        if (data && (space == Ombrel::ColorSpaceLab || space == Ombrel::ColorSpaceLch
                     || space == Ombrel::ColorSpaceDensity))
            ++used;
    });
    return used;
}

QString ColorRecordWriter::SlotProblem(const Ombrel::ColorLibraryColor& color)
{
    const int needed = ColorSpaceSlotsNeeded(color);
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
        if (line.command.startsWith(QLatin1String("STANDARD SET REFL "))
            || line.command.startsWith(QLatin1String("STANDARD SET COLORSPACE DATA ")))
            return true;
    }
    return false;
}

bool ColorRecordWriter::ArrivesWithoutColorData(const Ombrel::ColorLibraryColor& color)
{
    QVector<Command> commands;
    return DidBuildRecord(0, color, commands) && !CarriesColorData(commands);
}

QString ColorRecordWriter::FormatNumber(double value)
{
    // Adding zero turns -0 into 0.
    return QString::number(value + 0.0, 'g', 6);
}

QString ColorRecordWriter::FormatReflectance(double fraction)
{
    return FormatNumber(fraction * 100.0);
}

QString ColorRecordWriter::FormatRecipeAmount(double fraction)
{
    return QString::number(fraction * 100.0 + 0.0, 'g', 3);
}

QString ColorRecordWriter::FixedFilterWord(Ombrel::EFilter filter)
{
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
    if (!spec || spec->illum().isEmpty() || spec->observer() < 0)
        return QString();
    return spec->illum() + QLatin1Char('/') + QString::number(spec->observer());
}
