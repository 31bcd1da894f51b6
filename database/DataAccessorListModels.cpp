// The tables of one local library's colours or one job template's patches.

#include "DataAccessor.h"

#include "ColorLibraryFile.h"

#include "ColorLibraryTableSet.h"
#include "JobTemplateTableSet.h"
#include "LibrarySQLQueryProxyModel.h"
#include "SqlTruth.h"

#include <QSqlQuery>
#include <QStandardItemModel>

namespace {

// Sets a model's query with the library name bound, then fetches every row so
// that the row count is final when the model is handed out.
void selectAll(LibrarySQLQueryProxyModel* model, QSqlDatabase& db, const QString& statement, const QString& name)
{
    // Not forward-only: the model moves back and forth through the rows.
    QSqlQuery query(db);
    query.prepare(statement);
    query.bindValue(QStringLiteral(":name"), name);
    query.exec();
    model->setQuery(query);
    while (model->canFetchMore())
        model->fetchMore();
}

// The condition that a colour holds data for the chosen measurement condition:
// none for all conditions, and one that no row meets for an unknown filter.
QString filterCondition(const QString& colorAlias, Ombrel::EFilter filter)
{
    if (filter == Ombrel::FilterNone)
        return QString();
    if (filter < Ombrel::FilterM0 || filter > Ombrel::FilterM3)
        return QStringLiteral(" AND 0");
    return QStringLiteral(" AND %1.m%2type != ''").arg(colorAlias).arg(static_cast<int>(filter));
}

// Headers of the seven columns both models share; job templates add two.
void setHeaders(QSqlQueryModel* model, int role, const QStringList& titles)
{
    for (int section = 0; section < titles.size(); ++section)
        model->setHeaderData(section, Qt::Horizontal, titles.at(section), role);
    for (int filter = Ombrel::FilterM0; filter <= Ombrel::FilterM3; ++filter)
        model->setHeaderData(2 + filter, Qt::Horizontal,
                             Ombrel::FilterDisplayName(static_cast<Ombrel::EFilter>(filter)), Qt::ToolTipRole);
}

QStringList colorHeaders()
{
    return {QObject::tr("Type"), QObject::tr("Name"), QObject::tr("M0"), QObject::tr("M1"),
            QObject::tr("M2"),   QObject::tr("M3"),   QObject::tr("Color")};
}

} // namespace

QAbstractItemModel* DataAccessor::itemModelForColorLibraryWithName(QString name, Ombrel::EFilter filter)
{
    ensureOpen();
    auto* model = new LibrarySQLQueryProxyModel;
    model->Initialize(name, new ColorLibraryTableSet);
    selectAll(model, _db,
              QStringLiteral("SELECT %1, colors.name, colors.m0type, colors.m1type, colors.m2type, colors.m3type, "
                             "colors.rgb, colors.id FROM colors JOIN color_libraries ON colors.color_library_id = "
                             "color_libraries.id WHERE color_libraries.name = :name%2 ORDER BY colors.name, colors.id")
                  .arg(SqlTruth::isTrue(QStringLiteral("colors.isKolvane")), filterCondition(QStringLiteral("colors"), filter)),
              name);
    // Colours of one name are told apart by their row.
    model->setRowIdColumnLast();
    setHeaders(model, Qt::DisplayRole, colorHeaders());
    return model;
}

QAbstractItemModel* DataAccessor::itemModelForJobTemplateWithName(QString name, bool includeTints,
                                                                  Ombrel::EFilter filter)
{
    ensureOpen();
    auto* model = new LibrarySQLQueryProxyModel;
    model->Initialize(name, new JobTemplateTableSet);

    // Patch types: 1 paper, 2 solid, 3 tint, 4 overprint, 5 grey balance.
    const QString shown = includeTints ? QStringLiteral("(1, 2, 3, 4, 5)") : QStringLiteral("(1, 2, 4, 5)");
    const QString untinted = QStringLiteral("(1, 2, 4, 5)");
    const bool allConditions = filter == Ombrel::FilterNone;
    QStringList kinds;
    for (int condition = 0; condition < 4; ++condition) {
        const QString column = QStringLiteral("jtc.m%1type").arg(condition);
        kinds.append(allConditions ? QStringLiteral("CASE WHEN pt.patchType IN %1 THEN %2 ELSE NULL END").arg(shown, column)
                                   : column);
    }
    const QString colour = QStringLiteral("CASE WHEN pt.patchType IN %1 THEN jtc.rgb ELSE 0 END")
                               .arg(allConditions ? shown : untinted);
    const QString statement =
        QStringLiteral("SELECT %1, jtc.name, %2, %3, "
                       "CASE WHEN pt.patchType IN (1, 2, 3, 4, 5) THEN jtc.tolerance ELSE NULL END, pt.patchType, "
                       "jtc.id FROM job_templates jt JOIN job_templates_colors jtc ON jt.id = jtc.job_id "
                       "JOIN patch_types pt ON jtc.id = pt.color_id WHERE jt.name = :name%4%5")
            .arg(SqlTruth::isTrue(QStringLiteral("jtc.isKolvane")), kinds.join(QStringLiteral(", ")), colour,
                 filterCondition(QStringLiteral("jtc"), filter),
                 includeTints ? QString() : QStringLiteral(" AND pt.patchType IN (1, 2, 4, 5)"));
    selectAll(model, _db, statement, name);
    // Patches of one name are told apart by their row.
    model->setRowIdColumnLast();
    setHeaders(model, Qt::EditRole, colorHeaders() << QObject::tr("Tolerance") << QObject::tr("Patch Type"));
    return model;
}

QAbstractItemModel* DataAccessor::itemModelForKolvaneColorLibraryWithName(QString name, Ombrel::EFilter filter)
{
    // The preview of a cached cloud library is built by the CxF3 reader of
    // cached palettes, which looks the palette id up here (DidGetPaletteOIDWithName).
    Ombrel::ColorLibraryFile file(name);
    return file.ItemModelForKolvaneColorLibraryWithName(name, filter);
}
