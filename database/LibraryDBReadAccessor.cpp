#include "LibraryDBReadAccessor.h"

#include "ColorLibrary.h"
#include "ColorSpecification.h"
#include "ColorSpecificationCollection.h"
#include "DBSource.h"
#include "SqlTruth.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

using Ombrel::ColorLibraryColor;

namespace {

constexpr int SpectrumSize = 31;

QString reflectanceColumns()
{
    QStringList columns;
    for (int i = 0; i < SpectrumSize; ++i)
        columns.append(QStringLiteral("r.reflValue%1").arg(400 + 10 * i));
    return columns.join(QStringLiteral(", "));
}

} // namespace

LibraryDBReadAccessor::LibraryDBReadAccessor(TableSet* tableSet, QObject* parent)
    : LibraryDBAccessor(tableSet, parent)
    , _dbSource(new DBSource)
{
}

LibraryDBReadAccessor::~LibraryDBReadAccessor() = default;

// --- shared query pieces -------------------------------------------------------

QString LibraryDBReadAccessor::fromLibraryColors(const QString& join, const ColorName& colorName) const
{
    QString text = QStringLiteral(" FROM %1 cl JOIN %2 c ON cl.id = c.%3 %4 WHERE cl.name = :libraryName")
                       .arg(_tableSet->libraryTable(), _tableSet->colorTable(), _tableSet->libraryIdColumn(), join);
    if (colorName)
        text += QStringLiteral(" AND c.name = :colorName");
    return text;
}

bool LibraryDBReadAccessor::run(QSqlQuery& query, const QString& statement, const QString& name,
                                const ColorName& colorName)
{
    query.setForwardOnly(true);
    if (!query.prepare(statement)) {
        qDebug().noquote() << "library read: statement does not prepare:" << query.lastError().text() << statement;
        return false;
    }
    query.bindValue(QStringLiteral(":libraryName"), name);
    if (colorName)
        query.bindValue(QStringLiteral(":colorName"), *colorName);
    if (query.exec())
        return true;
    qDebug().noquote() << "library read failed:" << query.lastError().text() << statement;
    return false;
}

bool LibraryDBReadAccessor::conditionOf(const QVariant& text, Ombrel::EFilter& filter, const char* table)
{
    const QString name = text.toString();
    for (int f = Ombrel::FilterM0; f <= Ombrel::FilterM3; ++f) {
        if (name == Ombrel::FilterName(static_cast<Ombrel::EFilter>(f))) {
            filter = static_cast<Ombrel::EFilter>(f);
            return true;
        }
    }
    qDebug().noquote() << "library read: row of" << table << "skipped: no measurement condition M0..M3";
    return false;
}

QSharedPointer<Ombrel::ColorSpecification> LibraryDBReadAccessor::specificationFor(const QVariant& key) const
{
    return _colorSpecifications.value(key.toString());
}

// --- the read flow -------------------------------------------------------------

bool LibraryDBReadAccessor::_DidPrepareGetLibrary(Ombrel::ColorLibrary& library, const QString& name,
                                                  const ColorName& colorName)
{
    _keepGoing = true;
    emit sgSetProgressDialogLabelText(tr("Preparing Library ..."));
    emit sgProgressReset();
    QCoreApplication::processEvents();

    library.setName(name);
    const bool templateTolerancesOnly = _tableSet->libraryTable() == QLatin1String("job_templates");
    return _DidGetVersionIsReadOnly(library, name) && _DidGetColorSpecifications(library.colorSpecifications(), name)
        && _DidGetTolerances(name, colorName, templateTolerancesOnly) && _DidGetReflectanceData(name, colorName)
        && _DidGetLabData(name, colorName) && _DidGetLCHData(name, colorName) && _DidGetDensityData(name, colorName)
        && _DidGetToneValueData(name, colorName) && _DidGetToneValueIncreasesData(name, colorName);
}

bool LibraryDBReadAccessor::_DidGetColors(Ombrel::ColorLibrary& library, const QString& name,
                                          const ColorName& colorName)
{
    QSqlQuery query;
    if (!run(query, QStringLiteral("SELECT c.id AS ColorID, c.name AS name, c.guid AS guid, c.IsKolvane AS isKV")
                        + fromLibraryColors(QString(), colorName),
             name, colorName))
        return false;
    QMap<int, ColorLibraryColor*> colors;
    while (query.next()) {
        if (!_keepGoing) {
            qDeleteAll(colors);
            return false;
        }
        const int colorId = query.value(0).toInt();
        ColorLibraryColor*& color = colors[colorId];
        if (!color)
            color = _CreateColor();
        color->setGuid(query.value(2).toString());
        color->setName(query.value(1).toString());
        color->setCloudColor(query.value(3).toBool());
        _PostProcessSingleColorGet(color, colorId);
    }
    _PostProcessColorMap(library, colors);
    return true;
}

void LibraryDBReadAccessor::_PostProcessSingleColorGet(ColorLibraryColor* color, int colorId)
{
    auto give = [&](const auto& map, Ombrel::EColorSpace space) {
        const auto entry = map.constFind(colorId);
        if (entry == map.constEnd())
            return;
        for (auto it = entry->constBegin(); it != entry->constEnd(); ++it)
            color->setColorData(it.value(), it.key(), space);
    };
    give(_reflectanceData, Ombrel::ColorSpaceSpectral);
    give(_labData, Ombrel::ColorSpaceLab);
    give(_lchData, Ombrel::ColorSpaceLch);
    give(_densityData, Ombrel::ColorSpaceDensity);
    give(_toneValueData, Ombrel::ColorSpaceToneValue);
    give(_toneValueIncreasesData, Ombrel::ColorSpaceToneValueIncrease);
    color->addTolerances(_tolerances.value(colorId));
}

void LibraryDBReadAccessor::_PostProcessColorMap(Ombrel::ColorLibrary& library,
                                                 const QMap<int, ColorLibraryColor*>& colors)
{
    library.SetColors(colors.values(), true);
}

// --- per-table readers -----------------------------------------------------------

bool LibraryDBReadAccessor::_DidGetVersionIsReadOnly(Ombrel::ColorLibrary& library, const QString& name)
{
    QSqlQuery query;
    if (!run(query, QStringLiteral("SELECT version, VersionDate, IsReadOnly FROM %1 WHERE name = :libraryName")
                        .arg(_tableSet->libraryTable()),
             name, std::nullopt)
        || !query.next())
        return false;
    library.setVersion(query.value(0).toString());
    const QDateTime date = query.value(1).toDateTime();
    library.setVersionDate(date.isValid() ? date : QDateTime::currentDateTimeUtc());
    library.setReadOnly(query.value(2).toBool());
    return true;
}

bool LibraryDBReadAccessor::_DidGetColorSpecifications(Ombrel::ColorSpecificationCollection& specifications,
                                                       const QString& name)
{
    _colorSpecifications.clear();
    QSqlQuery query;
    if (!run(query, QStringLiteral("SELECT cs.id, cs.color_spec_id, cs.illum, cs.observer, cs.method, "
                                   "cs.measurementType, cs.singleAngleConfig, cs.illumAngle, cs.measAngle, "
                                   "cs.deviceModel, cs.filter, cs.serialNo, cs.calibrationStandard "
                                   "FROM %1 cs JOIN %2 cl ON cl.id = cs.parent_id WHERE cl.name = :libraryName")
                        .arg(_tableSet->colorSpecificationTable(), _tableSet->libraryTable()),
             name, std::nullopt))
        return false;
    while (query.next()) {
        auto spec = QSharedPointer<Ombrel::ColorSpecification>::create();
        spec->setIllum(query.value(2).toString());
        spec->setObserver(query.value(3).toInt());
        spec->setMethod(query.value(4).toString());
        spec->setMeasurementType(query.value(5).toString());
        spec->setSingleAngleConfig(query.value(6).toString());
        spec->setIllumAngle(query.value(7).toDouble());
        spec->setMeasAngle(query.value(8).toDouble());
        spec->setDeviceModel(query.value(9).toString());
        spec->setFilter(static_cast<Ombrel::EFilter>(query.value(10).toInt()));
        spec->setSerialNo(query.value(11).toString());
        spec->setStartWL(400);
        spec->setIncrementWL(10);
        spec->setCalibrationStandard(query.value(12).toString());
        QString key = query.value(1).toString();
        if (key.isEmpty())
            key = query.value(0).toString();
        _colorSpecifications.insert(key, specifications.AddSpecification(spec));
    }
    return true;
}

bool LibraryDBReadAccessor::_DidGetTolerances(const QString& name, const ColorName& colorName,
                                              bool templateTolerancesOnly)
{
    QString statement = QStringLiteral("SELECT c.id AS ColorID, t.ToleranceType, t.ToleranceColorType, t.IllumObs, "
                                       "t.FilterCategory, t.value1, t.value2, t.value3, t.value4, t.value5, "
                                       "t.value6, t.WhiteBase, t.DensityStatus")
        + fromLibraryColors(QStringLiteral("JOIN %1 t ON c.id = t.color_id").arg(_tableSet->toleranceTable()),
                            colorName);
    if (templateTolerancesOnly)
        statement += QStringLiteral(" AND ") + SqlTruth::isTrue(QStringLiteral("t.TemplateTolerance"));
    QSqlQuery query;
    if (!run(query, statement, name, colorName))
        return false;
    while (query.next()) {
        Tolerance tolerance;
        tolerance.SetToleranceColorType(Ombrel::ColorTypeFromName(query.value(2).toString()));
        tolerance.SetToleranceType(Tolerance::ToleranceType(query.value(1).toString()));
        tolerance.IllumObs = query.value(3).toString();
        tolerance.FilterCategory = static_cast<Ombrel::EFilter>(query.value(4).toInt());
        for (int i = 1; i <= 6; ++i)
            tolerance.SetValue(i, query.value(4 + i).toDouble());
        tolerance.WhiteBase = static_cast<Ombrel::EWhiteBase>(query.value(11).toInt());
        tolerance.DensityStatus = static_cast<Ombrel::EDensitySts>(query.value(12).toInt());
        _tolerances[query.value(0).toInt()].append(tolerance);
    }
    return true;
}

bool LibraryDBReadAccessor::_DidGetReflectanceData(const QString& name, const ColorName& colorName)
{
    const QString join = QStringLiteral("LEFT JOIN %1 r ON c.id = r.color_id").arg(_tableSet->reflectanceTable());
    // Progress counts colours: their number comes from the colour index alone.
    int colorCount = 0;
    {
        QSqlQuery count;
        if (!run(count, QStringLiteral("SELECT count(*)") + fromLibraryColors(QString(), colorName), name, colorName)
            || !count.next())
            return false;
        colorCount = count.value(0).toInt();
    }
    QSqlQuery query;
    if (!run(query, QStringLiteral("SELECT c.id, c.name, c.IsKolvane, r.color_id, r.FilterCategory, r.color_spec_id, ")
                        + reflectanceColumns() + fromLibraryColors(join, colorName),
             name, colorName))
        return false;
    int colorsSeen = 0;
    int lastColorId = 0;
    while (query.next()) {
        const int colorId = query.value(0).toInt();
        if (colorId != lastColorId) {
            lastColorId = colorId;
            ++colorsSeen;
            emit sgProgressChanged(static_cast<int>(colorsSeen * 100LL / qMax(1, colorCount)));
        }
        const bool matched = !query.value(3).isNull();
        Ombrel::EFilter filter = Ombrel::FilterM0;
        if (matched && !conditionOf(query.value(4), filter, "reflectances"))
            continue;
        ColorLibraryColor::ColorDataDoubles data;
        data.values().fill(0.0, SpectrumSize);
        if (!query.value(2).toBool()) {
            if (!matched)
                continue;
            for (int i = 0; i < SpectrumSize; ++i)
                data.values()[i] = query.value(6 + i).toDouble();
            data.setSpecification(specificationFor(query.value(5)));
            if (!_keepGoing) {
                emit sgProgressReset();
                return false;
            }
        } else if (cloudColorValues(query.value(1).toString(), filter, Ombrel::ColorSpaceSpectral, data.values())) {
            data.values().resize(SpectrumSize);
            data.setSpecification(Ombrel::DefaultColorSpecification(filter));
        }
        const bool empty = std::all_of(data.values().begin(), data.values().end(), [](double v) { return v == 0.0; });
        auto entry = _reflectanceData.find(colorId);
        if (!empty) {
            _reflectanceData[colorId].insert(filter, data);
        } else if (entry != _reflectanceData.end()) {
            entry->remove(filter);
            if (entry->isEmpty())
                _reflectanceData.erase(entry);
        }
    }
    return true;
}

bool LibraryDBReadAccessor::_DidGetLabData(const QString& name, const ColorName& colorName)
{
    QSqlQuery query;
    if (!run(query, QStringLiteral("SELECT c.id, c.name, c.IsKolvane, l.color_id, l.FilterCategory, l.lValue, "
                                   "l.aValue, l.bValue, l.color_spec_id")
                        + fromLibraryColors(QStringLiteral("LEFT JOIN %1 l ON c.id = l.color_id")
                                                .arg(_tableSet->labTable()),
                                            colorName),
             name, colorName))
        return false;
    while (query.next()) {
        const int colorId = query.value(0).toInt();
        const bool matched = !query.value(3).isNull();
        Ombrel::EFilter filter = Ombrel::FilterM0;
        if (matched && !conditionOf(query.value(4), filter, "lab"))
            continue;
        ColorLibraryColor::ColorDataLabLch data;
        if (!query.value(2).toBool()) {
            // Every stored row counts, (0, -1, -1) included; a colour without
            // rows has none.
            if (!matched)
                continue;
            data.setValues({query.value(5).toDouble(), query.value(6).toDouble(), query.value(7).toDouble()});
            data.setSpecification(specificationFor(query.value(8)));
        } else {
            QVector<double> values;
            if (!cloudColorValues(query.value(1).toString(), filter, Ombrel::ColorSpaceLab, values))
                continue;
            values.resize(3);
            data.setValues(values);
            data.setSpecification(Ombrel::DefaultColorSpecification(filter));
        }
        _labData[colorId].insert(filter, data);
    }
    return true;
}

bool LibraryDBReadAccessor::_DidGetLCHData(const QString& name, const ColorName& colorName)
{
    QSqlQuery query;
    if (!run(query, QStringLiteral("SELECT c.id, l.FilterCategory, l.lValue, l.cValue, l.hValue, l.color_spec_id")
                        + fromLibraryColors(QStringLiteral("JOIN %1 l ON c.id = l.color_id").arg(_tableSet->lchTable()),
                                            colorName),
             name, colorName))
        return false;
    while (query.next()) {
        Ombrel::EFilter filter = Ombrel::FilterM0;
        if (!conditionOf(query.value(1), filter, "lch"))
            continue;
        ColorLibraryColor::ColorDataLabLch data({query.value(2).toDouble(), query.value(3).toDouble(),
                                                 query.value(4).toDouble()});
        data.setSpecification(specificationFor(query.value(5)));
        _lchData[query.value(0).toInt()].insert(filter, data);
    }
    return true;
}

bool LibraryDBReadAccessor::_DidGetDensityData(const QString& name, const ColorName& colorName)
{
    QSqlQuery query;
    if (!run(query, QStringLiteral("SELECT c.id, d.FilterCategory, d.singleWaveLength, d.filter, d.densityValue, "
                                   "d.status, d.whiteBase, d.color_spec_id")
                        + fromLibraryColors(QStringLiteral("JOIN %1 d ON c.id = d.color_id")
                                                .arg(_tableSet->densityTable()),
                                            colorName),
             name, colorName))
        return false;
    while (query.next()) {
        Ombrel::EFilter filter = Ombrel::FilterM0;
        if (!conditionOf(query.value(1), filter, "density"))
            continue;
        ColorLibraryColor::ColorDataDensity data;
        data.setSpecification(specificationFor(query.value(7)));
        data.setWhiteBase(static_cast<Ombrel::EWhiteBase>(query.value(6).toInt()));
        data.setDensityColor(query.value(3).toInt());
        data.setSingleWaveLength(static_cast<int>(query.value(2).toDouble()));
        data.setDensityStatus(static_cast<Ombrel::EDensitySts>(query.value(5).toInt()));
        data.setDensityValue(query.value(4).toDouble());
        _densityData[query.value(0).toInt()].insert(filter, data);
    }
    return true;
}

bool LibraryDBReadAccessor::_DidGetToneValueData(const QString& name, const ColorName& colorName)
{
    return readToneValues(name, colorName, false);
}

bool LibraryDBReadAccessor::_DidGetToneValueIncreasesData(const QString& name, const ColorName& colorName)
{
    return readToneValues(name, colorName, true);
}

bool LibraryDBReadAccessor::readToneValues(const QString& name, const ColorName& colorName, bool increase)
{
    const QString table = increase ? _tableSet->toneValueIncreaseTable() : _tableSet->toneValueTable();
    if (table.isEmpty())
        return true; // colour libraries keep no tone values
    const QString column = increase ? QStringLiteral("toneValueIncrease") : QStringLiteral("toneValue");
    QSqlQuery query;
    if (!run(query, QStringLiteral("SELECT c.id, tv.FilterCategory, tv.%1, tv.densityStatus, tv.color_spec_id, "
                                   "tv.toneFormula")
                            .arg(column)
                        + fromLibraryColors(QStringLiteral("JOIN %1 tv ON c.id = tv.color_id").arg(table), colorName),
             name, colorName))
        return false;
    auto& target = increase ? _toneValueIncreasesData : _toneValueData;
    while (query.next()) {
        Ombrel::EFilter filter = Ombrel::FilterM0;
        if (!conditionOf(query.value(1), filter, increase ? "tone-value increases" : "tone values"))
            continue;
        ColorLibraryColor::ColorDataToneValue data;
        data.setValues({query.value(2).toDouble()});
        data.setDensityStatus(static_cast<Ombrel::EDensitySts>(query.value(3).toInt()));
        data.setToneFormula(query.value(5).toString());
        data.setSpecification(specificationFor(query.value(4)));
        target[query.value(0).toInt()].insert(filter, data);
    }
    return true;
}

// --- cloud colours ---------------------------------------------------------------

const Ombrel::ColorLibrary* LibraryDBReadAccessor::cloudLibrary(const QString& name)
{
    auto it = _cloudLibraries.find(name);
    if (it == _cloudLibraries.end()) {
        auto library = std::make_unique<Ombrel::ColorLibrary>();
        if (!_dbSource->DidGetKVColorLibrary(*library, name))
            library.reset();
        it = _cloudLibraries.emplace(name, std::move(library)).first;
    }
    return it->second.get();
}

bool LibraryDBReadAccessor::cloudColorValues(const QString& colorName, Ombrel::EFilter filter,
                                             Ombrel::EColorSpace space, QVector<double>& values)
{
    if (!_cloudLibraryNames) {
        QList<QString> names;
        _dbSource->getKolvaneColorLibraryItems(names);
        _cloudLibraryNames = names;
    }
    for (const QString& libraryName : *_cloudLibraryNames) {
        const Ombrel::ColorLibrary* library = cloudLibrary(libraryName);
        if (!library)
            continue;
        for (const ColorLibraryColor* color : library->colors()) {
            if (color->name() != colorName)
                continue;
            const auto* data = dynamic_cast<const ColorLibraryColor::ColorDataDoubles*>(color->colorData(filter, space));
            if (!data)
                break; // the first colour of that name answers for its library
            values = data->values();
            return true;
        }
    }
    return false;
}
