/*
 * Moves one measurement from the driver into a colour, either as a spectrum per set or, for a
 * patch on the density edition, as a single density. Each public read clears the notes of the one
 * before, fetches and checks the values, and passes what holds up to store(), which also counts
 * it. Failures do not interrupt the caller: they are noted in members that problem() later turns
 * into text, so it is asked after the read and before the next one.
 */
#include "MeasurementReader.h"

#include "ColorDataDensity.h"
#include "ColorDataDoubles.h"
#include "CommandChannel.h"
#include "EditionRules.h"
#include "ReplyReader.h"

#include <limits>

int MeasurementReader::setCount()
{
    return CommandChannel::spectralSetCount();
}

Ombrel::EFilter MeasurementReader::condition(int set)
{
    // The position in this list is cast to EFilter, so its order has to follow the enum: "M2" is
    // found at 2 and becomes EFilter(2). An unknown name gives -1, which falls back to M0.
    static const QStringList names{QStringLiteral("M0"), QStringLiteral("M1"), QStringLiteral("M2"),
                                   QStringLiteral("M3")};
    const int index = names.indexOf(CommandChannel::spectralSetName(set));
    return index < 0 ? Ombrel::FilterM0 : Ombrel::EFilter(index);
}

bool MeasurementReader::spectralData(int set, QVector<double>& values)
{
    if (!CommandChannel::spectralData(set, WavelengthCount, values))
        return false;
    for (double& value : values)
        value /= 100.0;
    return true;
}

QSharedPointer<Ombrel::ColorSpecification> MeasurementReader::patchSpecification(Ombrel::EFilter condition,
                                                                                   const QString& illuminantObserver)
{
    // "D65/10" gives the two parts D65 and 10. "D65" and an empty text give one part, "D65/10/2"
    // gives three, and these take the condition's default.
    const QStringList parts = illuminantObserver.split(QLatin1Char('/'));
    if (parts.size() != 2)
        return Ombrel::DefaultColorSpecification(condition);
    // An observer that is no number reads as 0.
    return Ombrel::DefaultColorSpecification(condition, parts.at(0), parts.at(1).toInt());
}

void MeasurementReader::start()
{
    // Both public reads come through here first, so that stored() and problem() speak of the last
    // read alone.
    m_stored = 0;
    m_skippedSets.clear();
    m_densityUnreadable = false;
    m_densityReads.clear();
    m_modelUnreadable = false;
}

void MeasurementReader::store(Ombrel::ColorLibraryColor& color, const Ombrel::ColorLibraryColor::ColorData& data,
                              Ombrel::EFilter condition, Ombrel::EColorSpace space)
{
    color.setColorData(data, condition, space);
    color.setCloudColor(false);
    ++m_stored;
}

void MeasurementReader::readSpectrum(Ombrel::ColorLibraryColor& color, int set,
                                     const QSharedPointer<Ombrel::ColorSpecification>& specification)
{
    QVector<double> values;
    if (!spectralData(set, values)) {
        const QString name = CommandChannel::spectralSetName(set);
        // A set without a name is listed by its position counted from 1, so set 0 appears as "1".
        // The caller's loop goes on with the next set.
        m_skippedSets << (name.isEmpty() ? QString::number(set + 1) : name);
        return;
    }
    Ombrel::ColorLibraryColor::ColorDataDoubles spectrum(values);
    spectrum.setSpecification(specification);
    store(color, spectrum, specification->filter(), Ombrel::ColorSpaceSpectral);
}

void MeasurementReader::readLibraryColor(Ombrel::ColorLibraryColor& color)
{
    start();
    const int count = setCount();
    for (int set = 0; set < count; ++set)
        readSpectrum(color, set, Ombrel::DefaultColorSpecification(condition(set)));
}

void MeasurementReader::readPatch(Ombrel::ColorLibraryColor& color, const PatchSettings& settings)
{
    start();
    // Which values a patch takes depends on the edition: without its model
    // nothing is read.
    const std::optional<QString> model = EditionRules::askModel();
    if (!model) {
        m_modelUnreadable = true;
        return;
    }
    const int count = setCount();
    // Without a set there is no measurement, so the density is not asked for either.
    if (count <= 0)
        return;
    if (EditionRules::isDensityEdition(model)) {
        // One density per measurement, under the template's densitometric condition.
        readDensity(color, settings);
        // The spectral sets stay unread on this edition, so the patch gains at most one data set.
        return;
    }
    for (int set = 0; set < count; ++set)
        readSpectrum(color, set, patchSpecification(condition(set), settings.illuminantObserver));
}

void MeasurementReader::readDensity(Ombrel::ColorLibraryColor& color, const PatchSettings& settings)
{
    const Ombrel::EFilter condition = settings.densityCondition;
    // The condition's number goes into the command, so one outside M0 to M3 ends the read before
    // anything is sent; problem() stays empty then.
    if (condition < Ombrel::FilterM0 || condition > Ombrel::FilterM3)
        return;
    // The density is kept: it is read twice, the same read-out again, and
    // kept only when the two reads agree. A reply cut short ("1.46" as "1."),
    // of another moment or with a number changed on the way reads as a
    // density too; the other read tells it.
    const QString command = QStringLiteral("Sample Get Density 0 %1").arg(int(condition));
    const auto read = [&command] {
        return ReplyReader::ask(command).number(std::numeric_limits<double>::lowest(),
                                                std::numeric_limits<double>::max());
    };
    const std::optional<double> value = read();
    // The second query is sent only when the first gave a number; a missing answer to either
    // counts as unreadable.
    const std::optional<double> again = value ? read() : std::nullopt;
    if (!value || !again) {
        m_densityUnreadable = true;
        return;
    }
    // The comparison is exact because a repeated reply parses to the same double: 1.46 twice
    // passes, while 1.46 and 1.0 are kept for problem() and nothing is stored.
    if (*again != *value) {
        m_densityReads = {*value, *again};
        return;
    }
    Ombrel::ColorLibraryColor::ColorDataDensity density;
    density.setWhiteBase(settings.whiteBase);
    density.setDensityColor(Ombrel::ColorLibraryColor::ColorDataDensity::DensityColorNone);
    density.setSingleWaveLength(settings.spotWavelength);
    density.setDensityStatus(settings.densityStatus);
    density.setDensityValue(*value);
    density.setSpecification(patchSpecification(condition, settings.illuminantObserver));
    store(color, density, condition, Ombrel::ColorSpaceDensity);
}

QString MeasurementReader::problem() const
{
    QStringList lines;
    if (!m_skippedSets.isEmpty())
        lines << tr("The instrument sent unusable values for %1; they were not stored.")
                     .arg(m_skippedSets.join(QStringLiteral(", ")));
    if (m_densityUnreadable)
        lines << tr("The instrument sent no density value; nothing was stored.");
    // The list holds either nothing or both reads, so its size tells whether there is a pair to
    // show.
    if (m_densityReads.size() == 2)
        lines << tr("The instrument gave a density of %1 and, asked again for the same measurement, %2; a density "
                    "that does not repeat was not stored.")
                     .arg(QString::number(m_densityReads.at(0), 'g', 6), QString::number(m_densityReads.at(1), 'g', 6));
    if (m_modelUnreadable)
        lines << tr("The instrument did not report its model; nothing was stored.");
    return lines.join(QLatin1Char('\n'));
}
