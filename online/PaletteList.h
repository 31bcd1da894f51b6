#pragma once

#include <QMap>
#include <QString>
#include <QVector>

// The user's cached palette list ("PaletteListNew.xml"), always enciphered,
// read once at construction into a map from palette id to the palette's
// record. Every palette of the file is listed, whatever its status; a later
// palette with the same id replaces an earlier one, and one without an id is
// kept under the empty id.
class PaletteList
{
public:
    // What the picker hands on for a chosen palette, and what the database stores.
    struct PaletteCondition
    {
        QString PaletteOID;
        QString BrandOwnerOID;
        QString SubstrateOID;
        QString FinishOID;
        QString PrintingConditionOID;
        QString WorkflowOID;
        QString Name;
    };

    explicit PaletteList(const QString& fileName);

    // The palettes whose five OIDs match the filters, in ascending id order. An
    // empty filter matches anything; any other matches only the same text,
    // letter case included. `conditions` is cleared first.
    void DidGetPaletteConditionsWithFilter(QVector<PaletteCondition>& conditions, const QString& brandOwnerOID,
                                           const QString& substrateOID, const QString& finishOID,
                                           const QString& printingConditionOID, const QString& workflowOID) const;

    // Palette id -> record, in ascending id order.
    QMap<QString, PaletteCondition> Palettes;
};
