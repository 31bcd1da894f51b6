/*
 * Builds one table row per patch of a job template by sending text commands to the instrument and
 * turning the replies into cells. The constructor selects the template and takes its patch count
 * as the row count; readRow later fills one row by patch number. It marks conditions with
 * colour-space data first and those with a spectrum second, so a spectrum mark replaces a
 * colour-space mark in the same column. Cloud patches get neither spectrum marks nor a colour.
 */
#include "InstrumentJobTemplateItemModel.h"

#include "ColorSpaceSlots.h"
#include "HuecalcAccess.h"
#include "InstrumentSwatch.h"
#include "Patch.h"
#include "RecordVocabulary.h"
#include "ReplyReader.h"
#include "Utilities.h"

#include <QMetaEnum>
#include <QRegularExpression>

#include <cmath>

namespace {

const QString Spectral = QStringLiteral("SPECTRAL");
const QString Lab = QStringLiteral("LAB");
// A reply that is none of the known file types matches nothing here, so the patch is treated as an
// ordinary one and its spectra are read.
bool isCloudPatch(int n)
{
    return ReplyReader::word(InstrumentListModel::ask(QStringLiteral("PATCH GET FILETYPE %1").arg(n)),
                             RecordVocabulary::fileTypes())
           == RecordVocabulary::cloudFileType();
}

} // namespace

InstrumentJobTemplateItemModel::InstrumentJobTemplateItemModel(const QString& name, QObject* parent)
    : InstrumentListModel(QStringLiteral("JOBTEMPLATE SELECT %1").arg(Utilities::wcs2ucn(name)),
                          InstrumentList::Kind::JobTemplate, name, ColumnCount, parent)
{
    // The count command names no template, so it only makes sense once the selection has
    // succeeded; otherwise no item count is set.
    if (select())
        setItemCount(
            int(ReplyReader::integer(ask(QStringLiteral("JOBTEMPLATE GET NUMPATCHES")), 0, PatchCapacity).value_or(0)));
}

InstrumentJobTemplateItemModel::~InstrumentJobTemplateItemModel() = default;

QVariant InstrumentJobTemplateItemModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return QVariant();
    if (section >= M0Column && section <= M3Column)
        return conditionHeader(section - M0Column, role);
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return QVariant();
    switch (section) {
    case TypeColumn: return role == Qt::DisplayRole ? tr("Type") : QVariant();
    case NameColumn: return role == Qt::DisplayRole ? tr("Name") : QVariant();
    case ColorColumn: return tr("Color");
    case ToleranceColumn: return tr("Tolerance");
    case PatchTypeColumn: return tr("Patch Type");
    default: return QVariant();
    }
}

void InstrumentJobTemplateItemModel::readRow(int n, QVector<QVariant>& cells) const
{
    // A name the instrument could not hold leaves the row empty.
    const std::optional<QString> name = ReplyReader::name(ask(QStringLiteral("PATCH GET NAME %1").arg(n)));
    if (!name || name->isEmpty())
        return;
    cells[TypeColumn] = true;
    const QString information = ask(QStringLiteral("PATCH GET INFORMATION %1").arg(n));
    const QStringList informationParts = information.split(QLatin1Char(' '), Qt::KeepEmptyParts);
    // The second field lists the conditions with a spectrum as digits; a reply of one field leaves
    // this empty and no spectrum is asked for.
    const QString digits = informationParts.size() > 1 ? informationParts.at(1) : QString();
    cells[NameColumn] = *name;

    const QStringList opaque{QStringLiteral("Paper"), QStringLiteral("Solid"), QStringLiteral("Overprint"),
                             QStringLiteral("Graybalance")};
    readColorSpacePass(n, QStringLiteral("LAB"), QStringList(opaque) << QStringLiteral("Tint"), cells);
    readColorSpacePass(n, QStringLiteral("LCH"), opaque, cells);

    const QString patchType = ask(QStringLiteral("PATCH GET PATCHTYPE %1").arg(n));
    if (!isCloudPatch(n)) {
        int lowest = InstrumentSwatch::NoCondition;
        QVariant spectral;
        for (const auto filter : {UserProfileListValues::M0, UserProfileListValues::M1, UserProfileListValues::M2,
                                  UserProfileListValues::M3}) {
            if (!digits.contains(QChar('0' + int(filter))))
                continue;
            const QVariant swatch = markSpectrum(cells, filter, n);
            // The loop runs from M0 up and only the first usable spectrum is kept for the colour:
            // with digits "13" and both spectra usable, M1 gives the swatch and M3 is merely
            // marked.
            if (swatch.isValid() && !spectral.isValid()) {
                lowest = int(filter);
                spectral = swatch;
            }
        }
        // The swatch by the rule of the program's own colours.
        cells[ColorColumn] = InstrumentSwatch::of(QStringLiteral("PATCH"), n, lowest, spectral);
    }
    cells[ToleranceColumn] = !ask(QStringLiteral("PATCH GET TOLERANCE %1 VALID 1").arg(n)).isEmpty();
    cells[PatchTypeColumn] = int(Ombrel::PatchTypeFromName(patchType));
}

void InstrumentJobTemplateItemModel::readColorSpacePass(int n, const QString& type, const QStringList& patchTypes,
                                                        QVector<QVariant>& cells) const
{
    // Slots count from 1, so 0 means none found, and the loop ends at the first match. If slot 1
    // is LCH and slots 2 and 3 are LAB, the LAB pass takes slot 2 and does not ask about 3.
    int slot = 0;
    for (int s = 1; s <= ColorSpaceSlotCount && slot == 0; ++s) {
        if (ReplyReader::word(ask(QStringLiteral("PATCH GET COLORSPACE %1 TYPE %2").arg(n).arg(s)),
                              RecordVocabulary::colorSpaceTypes()) == type)
            slot = s;
    }
    if (slot == 0)
        return;
    // A tint gets through only in the LAB pass, as readRow leaves Tint out of the LCH list.
    if (!ReplyReader::word(ask(QStringLiteral("PATCH GET PATCHTYPE %1").arg(n)), patchTypes))
        return;
    // A condition word the instrument gives; data of no condition is in no column.
    const std::optional<QString> word = ReplyReader::word(
        ask(QStringLiteral("PATCH GET COLORSPACE %1 ILLUMFILTER %2").arg(n).arg(slot)), RecordVocabulary::conditions());
    const Ombrel::EFilter condition = word ? RecordVocabulary::condition(*word) : Ombrel::FilterNone;
    if (condition >= Ombrel::FilterM0 && condition <= Ombrel::FilterM3)
        cells[M0Column + condition] = Lab;
}

QVariant InstrumentJobTemplateItemModel::markSpectrum(QVector<QVariant>& cells,
                                                     UserProfileListValues::IllumFilters filter, int n) const
{
    // valueToKey gives the enumerator's own name, so M1 of patch 5 is asked for as "PATCH GET REFL
    // 5 M1".
    const QString key = QString::fromLatin1(QMetaEnum::fromType<UserProfileListValues::IllumFilters>().valueToKey(filter));
    const QString reply = ask(QStringLiteral("PATCH GET REFL %1 %2").arg(n).arg(key));
    // A spectrum of nothing but zeros has no digit from 1 to 9 and counts as no measurement: "0.00
    // 0.00" stops here, "0.00 0.05" goes on.
    static const QRegularExpression anyDigit(QStringLiteral("[1-9]{1,1}"));
    if (!reply.contains(anyDigit))
        return QVariant();
    // A reply that is not 31 numbers has no colour and marks nothing.
    const QVariant swatch = InstrumentSwatch::fromSpectrum(reply);
    if (swatch.isValid())
        cells[M0Column + int(filter)] = Spectral;
    return swatch;
}
