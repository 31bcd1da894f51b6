#include "LibraryDBWriteAccessor.h"

#include "ColorData.h"
#include "ColorDataDensity.h"
#include "ColorDataDoubles.h"
#include "ColorDataLabLch.h"
#include "ColorDataToneValue.h"
#include "ColorLibrary.h"
#include "ColorSpecification.h"
#include "DataAccessor.h"
#include "JobTemplate.h"
#include "JobTemplateColor.h"

#include <QCoreApplication>
#include <QDebug>
#include <QSqlError>

#include <algorithm>

using Ombrel::ColorLibraryColor;

namespace {

constexpr int SpectrumSize = 31;
// What an unmeasured spectrum holds in every value.
constexpr double UnmeasuredReflectance = 0.0001;

QString typeText(const ColorLibraryColor& color, Ombrel::EFilter filter)
{
    if (color.HasDataTypeForFilter(Ombrel::ColorSpaceSpectral, filter))
        return QStringLiteral("SPECTRAL");
    if (color.HasDataTypeForFilter(Ombrel::ColorSpaceLab, filter))
        return QStringLiteral("LAB");
    if (color.HasDataTypeForFilter(Ombrel::ColorSpaceLch, filter))
        return QStringLiteral("LCH");
    return QLatin1String("");
}

// A text column: null when the value is empty, so that an empty field matches
// rows that hold NULL or ''.
bool isEmptyText(const QVariant& value)
{
    return value.type() == QVariant::String && value.toString().isEmpty();
}

} // namespace

LibraryDBWriteAccessor::LibraryDBWriteAccessor(TableSet* tableSet, QObject* parent)
    : LibraryDBAccessor(tableSet, parent)
{
}

LibraryDBWriteAccessor::~LibraryDBWriteAccessor() = default;

// --- transaction -------------------------------------------------------------

bool LibraryDBWriteAccessor::beginTransaction()
{
    // Taking the write lock at once makes a busy database fail here, before any
    // work. Inside an open transaction BEGIN fails, and so does the store: its
    // rows must be kept or undone whole, which only its own transaction can do.
    QSqlQuery query(QSqlDatabase::database());
    if (query.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return true;
    qDebug().noquote() << "library store: cannot begin a transaction:" << query.lastError().text();
    return false;
}

bool LibraryDBWriteAccessor::commitTransaction()
{
    for (QSqlQuery& query : _statements)
        query.finish();
    QSqlQuery query(QSqlDatabase::database());
    if (query.exec(QStringLiteral("COMMIT")))
        return true;
    qDebug().noquote() << "library store: commit failed:" << query.lastError().text();
    rollbackTransaction();
    return false;
}

void LibraryDBWriteAccessor::rollbackTransaction()
{
    for (QSqlQuery& query : _statements)
        query.finish();
    QSqlQuery query(QSqlDatabase::database());
    // SQLite may already have undone the transaction itself (a full disk).
    if (!query.exec(QStringLiteral("ROLLBACK")))
        qDebug().noquote() << "library store: rollback:" << query.lastError().text();
}

// --- statements --------------------------------------------------------------

QSqlQuery* LibraryDBWriteAccessor::statement(const QString& text)
{
    auto it = _statements.find(text);
    if (it == _statements.end()) {
        QSqlQuery query(QSqlDatabase::database());
        if (!query.prepare(text)) {
            qDebug().noquote() << "library store: statement does not prepare:" << query.lastError().text() << text;
            return nullptr;
        }
        it = _statements.insert(text, query);
    }
    return &it.value();
}

bool LibraryDBWriteAccessor::execute(QSqlQuery& query, const char* what)
{
    if (query.exec())
        return true;
    qDebug().noquote() << what << query.lastError().text() << query.lastQuery();
    return false;
}

int LibraryDBWriteAccessor::_insertIntoTable(const QString& table, const QMap<QString, QVariant>& values)
{
    const QStringList columns = values.keys();
    QSqlQuery* query = statement(QStringLiteral("INSERT INTO %1 (%2) VALUES(:%3)")
                                     .arg(table, columns.join(QStringLiteral(", ")),
                                          columns.join(QStringLiteral(", :"))));
    if (!query)
        return 0;
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        query->bindValue(QLatin1Char(':') + it.key(), it.value());
    if (!query->exec()) {
        // The statement, never the values: they are the user's content.
        qDebug().noquote() << "LibraryDBWriteAccessor::_insertIntoTable error" << table
                           << query->lastError().text() << query->lastQuery();
        return 0;
    }
    return query->lastInsertId().toInt();
}

// --- the store -----------------------------------------------------------------

bool LibraryDBWriteAccessor::DidSetLibrary(Ombrel::ColorLibrary& library, QString& name)
{
    return DidSetLibrary(library, name, AlsoStore());
}

bool LibraryDBWriteAccessor::DidSetLibrary(Ombrel::ColorLibrary& library, QString& name, const AlsoStore& also)
{
    if (!beginTransaction())
        return false;
    if (!storeLibraryRows(library, name) || (also && !also(name))) {
        rollbackTransaction();
        return false;
    }
    return commitTransaction();
}

bool LibraryDBWriteAccessor::DidReplaceLibrary(Ombrel::ColorLibrary& library, const QString& name,
                                               const AlsoStore& also)
{
    if (!beginTransaction())
        return false;
    // The old library's colours and rows go with it (foreign keys cascade).
    QSqlQuery* remove = statement(QStringLiteral("DELETE FROM %1 WHERE name = :name").arg(_tableSet->libraryTable()));
    bool ok = remove != nullptr;
    if (ok) {
        remove->bindValue(QStringLiteral(":name"), name);
        ok = execute(*remove, "library replace: delete failed:");
    }
    QString storedName = name;
    ok = ok && storeLibraryRows(library, storedName) && storedName == name && (!also || also(storedName));
    if (!ok) {
        rollbackTransaction();
        return false;
    }
    return commitTransaction();
}

bool LibraryDBWriteAccessor::storeLibraryRows(Ombrel::ColorLibrary& library, QString& name)
{
    DataAccessor::Instance()->checkDuplicates(name, _tableSet->libraryTable());
    library.setName(name);

    const int libraryId = _storeLibrary(name, library);
    if (libraryId <= 0)
        return false;

    _keepGoing = true;
    emit sgSetProgressDialogLabelText(tr("Importing Zuvid Erurary ..."));
    emit sgProgressReset();
    QCoreApplication::processEvents();

    if (!_storeColorSpecs(specificationsOf(library), libraryId)) {
        emit sgProgressReset();
        return false;
    }

    const QList<ColorLibraryColor*> colors = library.colors();
    const int count = colors.size();
    applyTemplateToleranceDefaults(library);

    for (int i = 0; i < count; ++i) {
        emit sgProgressChanged(static_cast<int>(i * 100.0 / count));
        if (!_keepGoing) {
            emit sgProgressChanged(100);
            emit sgProgressReset();
            return false;
        }
        if (_storeColorLibraryColor(libraryId, *colors.at(i)) <= 0) {
            emit sgProgressReset();
            return false;
        }
    }
    emit sgProgressChanged(100);
    emit sgProgressReset();
    return true;
}

void LibraryDBWriteAccessor::applyTemplateToleranceDefaults(Ombrel::ColorLibrary& library)
{
    auto* jobTemplate = dynamic_cast<Ombrel::JobTemplate*>(&library);
    if (!jobTemplate)
        return;
    const Ombrel::EDensitySts status = jobTemplate->config().DensSts();
    const Ombrel::EWhiteBase whiteBase = jobTemplate->config().WhiteBase();
    auto update = [&](Ombrel::JobTemplateColor& patch) {
        const QList<Tolerance> before = patch.tolerances();
        for (const Tolerance& tolerance : before) {
            Tolerance changed = tolerance;
            if (status != Ombrel::DensityStatusUnknown)
                changed.DensityStatus = status;
            if (whiteBase != Ombrel::WhiteBaseUnknown)
                changed.WhiteBase = whiteBase;
            patch.removeTolerance(tolerance);
            patch.addTolerance(changed);
        }
    };
    for (ColorLibraryColor* color : library.colors()) {
        auto* patch = dynamic_cast<Ombrel::JobTemplateColor*>(color);
        if (!patch)
            continue;
        update(*patch);
        for (Ombrel::JobTemplateColor* child : patch->childPatches())
            update(*child);
    }
}

// --- specifications ----------------------------------------------------------

void LibraryDBWriteAccessor::collectSpecifications(const ColorLibraryColor& color,
                                                   QVector<QSharedPointer<Ombrel::ColorSpecification>>& specifications)
{
    color.forEachColorData([&](Ombrel::EFilter, Ombrel::EColorSpace, const ColorLibraryColor::ColorData* data) {
        const QSharedPointer<Ombrel::ColorSpecification>& spec = data->specification();
        if (!spec)
            return;
        for (const auto& known : specifications) {
            if (known.data() == spec.data())
                return;
        }
        specifications.append(spec);
    });
    if (const auto* patch = dynamic_cast<const Ombrel::JobTemplateColor*>(&color)) {
        for (const Ombrel::JobTemplateColor* child : patch->childPatches())
            collectSpecifications(*child, specifications);
    }
}

QVector<QSharedPointer<Ombrel::ColorSpecification>>
LibraryDBWriteAccessor::specificationsOf(const Ombrel::ColorLibrary& library)
{
    QVector<QSharedPointer<Ombrel::ColorSpecification>> specifications = library.colorSpecifications().specifications();
    for (const ColorLibraryColor* color : library.colors())
        collectSpecifications(*color, specifications);
    return specifications;
}

bool LibraryDBWriteAccessor::_storeColorSpecs(const QVector<QSharedPointer<Ombrel::ColorSpecification>>& specifications,
                                              int libraryId)
{
    const QString table = _tableSet->colorSpecificationTable();
    for (const QSharedPointer<Ombrel::ColorSpecification>& spec : specifications) {
        if (!spec)
            continue;
        QMap<QString, QVariant> values;
        values.insert(QStringLiteral("illum"), spec->illum());
        values.insert(QStringLiteral("observer"), spec->observer());
        values.insert(QStringLiteral("method"), spec->method());
        values.insert(QStringLiteral("measurementType"), spec->measurementType());
        values.insert(QStringLiteral("singleAngleConfig"), spec->singleAngleConfig());
        values.insert(QStringLiteral("illumAngle"), spec->illumAngle());
        values.insert(QStringLiteral("measAngle"), spec->measAngle());
        values.insert(QStringLiteral("startWL"), spec->startWL());
        values.insert(QStringLiteral("incrementWL"), spec->incrementWL());
        values.insert(QStringLiteral("deviceModel"), spec->deviceModel());
        values.insert(QStringLiteral("filter"), static_cast<int>(spec->filter()));
        values.insert(QStringLiteral("serialNo"), spec->serialNo());
        values.insert(QStringLiteral("calibrationStandard"), spec->calibrationStandard());
        values.insert(QStringLiteral("parent_id"), libraryId);

        // An identical row of the same library: an empty text matches NULL or ''.
        QStringList conditions;
        for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
            conditions.append(isEmptyText(it.value())
                                  ? QStringLiteral("(%1 IS NULL OR %1 = '')").arg(it.key())
                                  : QStringLiteral("%1 = :%1").arg(it.key()));
        }
        QSqlQuery* lookup = statement(QStringLiteral("SELECT id FROM %1 WHERE %2 LIMIT 1")
                                          .arg(table, conditions.join(QStringLiteral(" AND "))));
        if (!lookup)
            return false;
        for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
            if (!isEmptyText(it.value()))
                lookup->bindValue(QLatin1Char(':') + it.key(), it.value());
        }
        if (!execute(*lookup, "colour specification look-up failed:"))
            return false;
        int id = lookup->next() ? lookup->value(0).toInt() : 0;
        lookup->finish();
        if (id <= 0)
            id = _insertIntoTable(table, values);
        if (id <= 0)
            return false;
        _colorSpecIds.insert(spec.data(), id);
    }
    return true;
}

int LibraryDBWriteAccessor::specificationId(const ColorLibraryColor::ColorData& data) const
{
    return _colorSpecIds.value(data.specification().data(), 0);
}

// --- one colour ------------------------------------------------------------------

int LibraryDBWriteAccessor::_storeColorLibraryColor(int libraryId, const ColorLibraryColor& color)
{
    QStringList types;
    for (int f = Ombrel::FilterM0; f <= Ombrel::FilterM3; ++f)
        types.append(typeText(color, static_cast<Ombrel::EFilter>(f)));
    const int colorId = _insertLibraryColorRow(libraryId, color, types);
    if (colorId <= 0)
        return 0;

    bool ok = true;
    color.forEachColorData([&](Ombrel::EFilter filter, Ombrel::EColorSpace space, const ColorLibraryColor::ColorData* data) {
        ok = ok && storeColorData(data, filter, space, colorId);
    });
    if (!ok)
        return 0;

    if (_storesRecipes()) {
        const ColorLibraryColor::Recipes& recipes = color.recipes();
        for (auto it = recipes.constBegin(); it != recipes.constEnd(); ++it) {
            const bool known = it.key() >= Ombrel::FilterM0 && it.key() <= Ombrel::FilterM3;
            const QVariant filter = known ? QVariant(Ombrel::FilterName(it.key())) : QVariant(QVariant::String);
            if (!_storeColorRecipe(it.value(), filter, colorId))
                return 0;
        }
    }
    return _storeTolerances(color, colorId) ? colorId : 0;
}

int LibraryDBWriteAccessor::_insertLibraryColorRow(int libraryId, const ColorLibraryColor& color,
                                                   const QStringList& types)
{
    QMap<QString, QVariant> values;
    values.insert(QStringLiteral("name"), color.name());
    values.insert(QStringLiteral("guid"), color.guid());
    for (int f = 0; f < types.size(); ++f)
        values.insert(QStringLiteral("m%1type").arg(f), types.at(f));
    values.insert(QStringLiteral("RGB"), static_cast<qint64>(color.RGBValue()));
    values.insert(QStringLiteral("IsKolvane"), color.isCloudColor());
    values.insert(QStringLiteral("KolvanePaletteGUID"), color.cloudPaletteId());
    values.insert(_tableSet->libraryIdColumn(), libraryId);
    return _insertIntoTable(_tableSet->colorTable(), values);
}

bool LibraryDBWriteAccessor::storeColorData(const ColorLibraryColor::ColorData* data, Ombrel::EFilter filter,
                                            Ombrel::EColorSpace space, int colorId)
{
    const QString condition = Ombrel::FilterName(filter);
    switch (space) {
    case Ombrel::ColorSpaceSpectral:
        if (const auto* values = dynamic_cast<const ColorLibraryColor::ColorDataDoubles*>(data))
            return _storeReflectance(*values, condition, colorId);
        return true;
    case Ombrel::ColorSpaceLab:
    case Ombrel::ColorSpaceLch:
        if (const auto* values = dynamic_cast<const ColorLibraryColor::ColorDataDoubles*>(data))
            return _storeLabOrLch(*values, condition, colorId, space == Ombrel::ColorSpaceLch);
        return true;
    case Ombrel::ColorSpaceDensity:
        if (const auto* density = dynamic_cast<const ColorLibraryColor::ColorDataDensity*>(data))
            return _storeDensity(*density, condition, colorId);
        return true;
    case Ombrel::ColorSpaceToneValue:
    case Ombrel::ColorSpaceToneValueIncrease:
        if (const auto* tone = dynamic_cast<const ColorLibraryColor::ColorDataToneValue*>(data))
            return _storeToneValue(*tone, condition, colorId, space == Ombrel::ColorSpaceToneValueIncrease);
        return true;
    default:
        // Spectral density and trapping are computed, not stored.
        return true;
    }
}

bool LibraryDBWriteAccessor::_storeReflectance(const ColorLibraryColor::ColorDataDoubles& data, const QString& filter,
                                               int colorId)
{
    const QVector<double>& values = data.values();
    if (values.size() != SpectrumSize)
        return true;
    const bool unmeasured = std::all_of(values.begin(), values.end(),
                                        [](double v) { return v == UnmeasuredReflectance; });
    if (unmeasured)
        return true;
    // The widest and most frequent row: its statement is looked up once and
    // its values bound by position.
    if (!_reflectanceStatement) {
        QStringList columns{QStringLiteral("filtercategory"), QStringLiteral("color_spec_id"),
                            QStringLiteral("color_id")};
        for (int i = 0; i < SpectrumSize; ++i)
            columns.append(QStringLiteral("reflvalue%1").arg(400 + 10 * i));
        QStringList placeholders;
        for (int i = 0; i < columns.size(); ++i)
            placeholders.append(QStringLiteral("?"));
        _reflectanceStatement = statement(QStringLiteral("INSERT INTO %1 (%2) VALUES(%3)")
                                              .arg(_tableSet->reflectanceTable(), columns.join(QStringLiteral(", ")),
                                                   placeholders.join(QStringLiteral(", "))));
        if (!_reflectanceStatement)
            return false;
    }
    QSqlQuery& query = *_reflectanceStatement;
    query.bindValue(0, filter);
    query.bindValue(1, specificationId(data));
    query.bindValue(2, colorId);
    for (int i = 0; i < SpectrumSize; ++i)
        query.bindValue(3 + i, values.at(i));
    return execute(query, "reflectance insert error is ");
}

bool LibraryDBWriteAccessor::_storeLabOrLch(const ColorLibraryColor::ColorDataDoubles& data, const QString& filter,
                                            int colorId, bool lch)
{
    const QVector<double>& values = data.values();
    if (values.size() < 3) {
        qDebug() << (lch ? "lch data is invalid" : "lab data is invalid");
        return true;
    }
    // L* 0.09 with a* = b* = 0 marks values that were never measured.
    if (values.at(0) == 0.09 && values.at(1) == 0.0 && values.at(2) == 0.0)
        return true;
    QSqlQuery* query = statement(
        lch ? QStringLiteral("INSERT INTO %1 (filtercategory, lvalue, cvalue, hvalue, color_spec_id, color_id) "
                             "VALUES(:filtercategory, :lvalue, :cvalue, :hvalue, :colorspec, :color_id)")
                  .arg(_tableSet->lchTable())
            : QStringLiteral("INSERT INTO %1 (filtercategory, lvalue, avalue, bvalue, color_spec_id, color_id) "
                             "VALUES(:filtercategory, :lvalue, :avalue, :bvalue, :colorspec, :color_id)")
                  .arg(_tableSet->labTable()));
    if (!query)
        return false;
    query->bindValue(QStringLiteral(":filtercategory"), filter);
    query->bindValue(QStringLiteral(":lvalue"), values.at(0));
    query->bindValue(lch ? QStringLiteral(":cvalue") : QStringLiteral(":avalue"), values.at(1));
    query->bindValue(lch ? QStringLiteral(":hvalue") : QStringLiteral(":bvalue"), values.at(2));
    query->bindValue(QStringLiteral(":colorspec"), specificationId(data));
    query->bindValue(QStringLiteral(":color_id"), colorId);
    return execute(*query, lch ? "lch insert error is " : "lab insert error is ");
}

bool LibraryDBWriteAccessor::_storeDensity(const ColorLibraryColor::ColorDataDensity& data, const QString& filter,
                                           int colorId)
{
    QSqlQuery* query = statement(
        QStringLiteral("INSERT INTO %1 (FilterCategory, singleWaveLength, filter, densityValue, status, whiteBase, "
                       "color_spec_id, color_id) VALUES(:FilterCategory, :singleWaveLength, :filter, :densityValue, "
                       ":status, :whiteBase, :color_spec_id, :color_id)")
            .arg(_tableSet->densityTable()));
    if (!query)
        return false;
    query->bindValue(QStringLiteral(":FilterCategory"), filter);
    query->bindValue(QStringLiteral(":singleWaveLength"), data.singleWaveLength());
    query->bindValue(QStringLiteral(":filter"), data.densityColor());
    query->bindValue(QStringLiteral(":densityValue"), data.densityValue());
    query->bindValue(QStringLiteral(":status"), static_cast<int>(data.densityStatus()));
    query->bindValue(QStringLiteral(":whiteBase"), static_cast<int>(data.whiteBase()));
    query->bindValue(QStringLiteral(":color_spec_id"), specificationId(data));
    query->bindValue(QStringLiteral(":color_id"), colorId);
    return execute(*query, "density insert error is ");
}

bool LibraryDBWriteAccessor::_storeToneValue(const ColorLibraryColor::ColorDataToneValue& data, const QString& filter,
                                             int colorId, bool increase)
{
    const QString table = increase ? _tableSet->toneValueIncreaseTable() : _tableSet->toneValueTable();
    // Colour libraries keep no tone values; a data set without a value has
    // nothing to store.
    if (table.isEmpty() || data.values().isEmpty())
        return true;
    const QString column = increase ? QStringLiteral("toneValueIncrease") : QStringLiteral("toneValue");
    QSqlQuery* query = statement(QStringLiteral("INSERT INTO %1 (FilterCategory, densityStatus, %2, color_spec_id, "
                                                "color_id, toneFormula) VALUES(:FilterCategory, :densityStatus, :%2, "
                                                ":color_spec_id, :color_id, :toneFormula)")
                                     .arg(table, column));
    if (!query)
        return false;
    query->bindValue(QStringLiteral(":FilterCategory"), filter);
    query->bindValue(QStringLiteral(":densityStatus"), static_cast<int>(data.densityStatus()));
    query->bindValue(QLatin1Char(':') + column, data.values().first());
    query->bindValue(QStringLiteral(":color_spec_id"), specificationId(data));
    query->bindValue(QStringLiteral(":color_id"), colorId);
    query->bindValue(QStringLiteral(":toneFormula"), data.toneFormula());
    return execute(*query, increase ? "tone value increase insert error is " : "tone value insert error is ");
}

bool LibraryDBWriteAccessor::_storeColorRecipe(const QMap<QString, double>& recipe, const QVariant& filter, int colorId)
{
    QSqlQuery* query = statement(QStringLiteral("INSERT INTO recipeColorants (name, filtercategory, colorantValue, "
                                                "color_id) VALUES(:name, :filtercategory, :colorantValue, :color_id)"));
    if (!query)
        return false;
    for (auto it = recipe.constBegin(); it != recipe.constEnd(); ++it) {
        query->bindValue(QStringLiteral(":name"), it.key());
        query->bindValue(QStringLiteral(":filtercategory"), filter);
        query->bindValue(QStringLiteral(":colorantValue"), it.value());
        query->bindValue(QStringLiteral(":color_id"), colorId);
        if (!execute(*query, "recipe insert error is "))
            return false;
    }
    return true;
}
