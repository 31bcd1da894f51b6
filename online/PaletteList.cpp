/*
 * Loads the enciphered palette file through KolvaneListReader and filters the loaded records in
 * memory. The constructor fills the map one finished record at a time, so an XML error costs the
 * record being read and those after it, while earlier ones stay. Later queries work on the map and
 * do not touch the file again.
 */
#include "PaletteList.h"

#include "KolvaneListReader.h"

#include <QXmlStreamReader>

PaletteList::PaletteList(const QString& fileName)
{
    KolvaneListReader::read(
        fileName, true, QStringLiteral("Palette"),
        "PaletteConditionList: Error occurred, could not retrieve data. Error Code :", [&](QXmlStreamReader& xml) {
            PaletteCondition palette;
            // Pairs each element name with the member it fills, so a further text field needs just
            // a member and a row here.
            const struct { const char* element; QString PaletteCondition::*field; } fields[] = {
                {"PaletteOID", &PaletteCondition::PaletteOID},
                {"BrandOwnerOID", &PaletteCondition::BrandOwnerOID},
                {"SubstrateOID", &PaletteCondition::SubstrateOID},
                {"FinishOID", &PaletteCondition::FinishOID},
                {"PrintingConditionOID", &PaletteCondition::PrintingConditionOID},
                {"WorkflowOID", &PaletteCondition::WorkflowOID},
                {"Name", &PaletteCondition::Name},
            };
            while (xml.readNextStartElement()) {
                bool known = false;
                for (const auto& field : fields) {
                    if (xml.name() == QLatin1String(field.element)) {
                        known = true;
                        // A child element inside a field raises an XML error; the record is
                        // dropped and the walk ends.
                        if (!KolvaneListReader::readText(xml, palette.*field.field))
                            return;
                        break;
                    }
                }
                if (!known)
                    xml.skipCurrentElement();
            }
            // Also keeps out a record cut off by the end of the file, which would otherwise be
            // stored with fields missing.
            if (!xml.hasError())
                Palettes.insert(palette.PaletteOID, palette);
        });
}

void PaletteList::DidGetPaletteConditionsWithFilter(QVector<PaletteCondition>& conditions,
                                                    const QString& brandOwnerOID, const QString& substrateOID,
                                                    const QString& finishOID, const QString& printingConditionOID,
                                                    const QString& workflowOID) const
{
    conditions.clear();
    // With the brand owner filter "7" and the other four empty, each palette of brand owner "7"
    // passes, whatever its other OIDs.
    const auto matches = [](const QString& filter, const QString& field) {
        return filter.isEmpty() || filter == field;
    };
    for (const PaletteCondition& palette : Palettes) {
        if (matches(brandOwnerOID, palette.BrandOwnerOID) && matches(substrateOID, palette.SubstrateOID)
            && matches(finishOID, palette.FinishOID) && matches(printingConditionOID, palette.PrintingConditionOID)
            && matches(workflowOID, palette.WorkflowOID))
            conditions.append(palette);
    }
}
