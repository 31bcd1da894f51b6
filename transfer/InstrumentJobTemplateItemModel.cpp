#include "InstrumentJobTemplateItemModel.h"

#include "ColorSpaceSlots.h"
#include "HuecalcAccess.h"
#include "InstrumentReplies.h"
#include "InstrumentSource.h"
#include "Patch.h"
#include "Utilities.h"

#include <QMetaEnum>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

QString ask(const QString& command, bool reportError = true, bool* answered = nullptr)
{
    return InstrumentSource::Execute(command, QString(), reportError, nullptr, answered);
}

const QString Spectral = QStringLiteral("SPECTRAL");
const QString Lab = QStringLiteral("LAB");
const QString Cloud = QStringLiteral("VIRENTA");
const int D50_2 = 4;

bool isCloudPatch(int n)
{
    return ask(QStringLiteral("PATCH GET FILETYPE %1").arg(n)).compare(Cloud, Qt::CaseInsensitive) == 0;
}

} // namespace

InstrumentJobTemplateItemModel::InstrumentJobTemplateItemModel(const QString& name, QObject* parent)
    : InstrumentListModel(QStringLiteral("JOBTEMPLATE SELECT %1").arg(Utilities::wcs2ucn(name)), ColumnCount, parent)
{
    if (select())
        setItemCount(InstrumentReplies::count(ask(QStringLiteral("JOBTEMPLATE GET NUMPATCHES")), PatchCapacity));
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
    QString name;
    if (!InstrumentReplies::name(ask(QStringLiteral("PATCH GET NAME %1").arg(n)), &name))
        return;
    cells[TypeColumn] = true;
    const QString information = ask(QStringLiteral("PATCH GET INFORMATION %1").arg(n));
    const InstrumentReplies::Parts informationParts = InstrumentReplies::parts(information);
    const QString digits = informationParts.size() > 1 ? informationParts.at(1).toString() : QString();
    cells[NameColumn] = name;

    const QStringList opaque{QStringLiteral("Paper"), QStringLiteral("Solid"), QStringLiteral("Overprint"),
                             QStringLiteral("Graybalance")};
    readColorSpacePass(n, QStringLiteral("LAB"), QStringList(opaque) << QStringLiteral("Tint"), cells);
    readColorSpacePass(n, QStringLiteral("LCH"), opaque, cells);

    const QString patchType = ask(QStringLiteral("PATCH GET PATCHTYPE %1").arg(n));
    if (!isCloudPatch(n)) {
        // The last spectrum read gives the colour: M1 before M0 before M2 before M3.
        for (const auto filter : {UserProfileListValues::M3, UserProfileListValues::M2, UserProfileListValues::M0,
                                  UserProfileListValues::M1}) {
            if (digits.contains(QChar('0' + int(filter))))
                calcRGBFromRefl(cells, filter, n);
        }
    }
    cells[ToleranceColumn] = !ask(QStringLiteral("PATCH GET TOLERANCE %1 VALID 1").arg(n), false).isEmpty();
    cells[PatchTypeColumn] = int(Ombrel::PatchTypeFromName(patchType));
}

void InstrumentJobTemplateItemModel::readColorSpacePass(int n, const QString& type, const QStringList& patchTypes,
                                                        QVector<QVariant>& cells) const
{
    int slot = 0;
    for (int s = 1; s <= ColorSpaceSlotCount && slot == 0; ++s) {
        if (ask(QStringLiteral("PATCH GET COLORSPACE %1 TYPE %2").arg(n).arg(s)) == type)
            slot = s;
    }
    if (slot == 0)
        return;
    const QString patchType = ask(QStringLiteral("PATCH GET PATCHTYPE %1").arg(n));
    const bool accepted = std::any_of(patchTypes.cbegin(), patchTypes.cend(), [&](const QString& word) {
        return word.compare(patchType, Qt::CaseInsensitive) == 0;
    });
    if (!accepted)
        return;
    static const QStringList conditions{QStringLiteral("M0"), QStringLiteral("M1"), QStringLiteral("M2"),
                                        QStringLiteral("M3")};
    const int condition = conditions.indexOf(ask(QStringLiteral("PATCH GET COLORSPACE %1 ILLUMFILTER %2").arg(n).arg(slot)));
    if (condition >= 0)
        cells[M0Column + condition] = Lab;
    if (isCloudPatch(n))
        return;
    double values[3];
    if (!InstrumentReplies::triple(ask(QStringLiteral("PATCH GET COLORSPACE %1 DATA %2").arg(n).arg(slot)), values))
        return;
    const double first = values[0];
    const double second = values[1];
    const double third = values[2];
    if (first == 0.0 && second == 0.0 && third == 0.0)
        return;
    if (type == Lab) {
        cells[ColorColumn] = InstrumentReplies::labColor(first, second, third, D50_2);
    } else {
        // L*, C*, h in degrees.
        const double radians = third * 3.141592653589793 / 180.0;
        cells[ColorColumn] = InstrumentReplies::labColor(first, second * std::cos(radians), second * std::sin(radians),
                                                         D50_2);
    }
}

void InstrumentJobTemplateItemModel::calcRGBFromRefl(QVector<QVariant>& cells,
                                                     UserProfileListValues::IllumFilters filter, int n) const
{
    const QString key = QString::fromLatin1(QMetaEnum::fromType<UserProfileListValues::IllumFilters>().valueToKey(filter));
    const QString reply = ask(QStringLiteral("PATCH GET REFL %1 %2").arg(n).arg(key));
    static const QRegularExpression anyDigit(QStringLiteral("[1-9]{1,1}"));
    if (!reply.contains(anyDigit))
        return;
    // The spectrum in percent, 400 to 700 nm; a reply of any other length has no colour.
    const QString trimmed = reply.trimmed();
    const InstrumentReplies::Parts parts = InstrumentReplies::parts(trimmed);
    if (parts.size() != HuecalcAccess::SpectrumSize)
        return;
    QVector<double> spectrum;
    spectrum.reserve(parts.size());
    for (const QStringView part : parts) {
        double percent = 0.0;
        if (!InstrumentReplies::number(part, true, &percent))
            return;   // the reader refuses such a spectrum too
        spectrum.append(percent / 100.0);
    }
    cells[M0Column + int(filter)] = Spectral;
    unsigned long rgb = 0;
    if (HuecalcAccess::Instance()->ReflToRGB(spectrum, D50_2, &rgb))
        cells[ColorColumn] = QVariant(quint32(rgb));
}
