#include "JobTemplateDBReadAccessor.h"

#include "DataAccessor.h"
#include "DatabaseLog.h"
#include "JobTemplate.h"
#include "JobTemplateColor.h"
#include "JobTemplateTableSet.h"
#include "RepeatedSolidNames.h"

#include <QHash>

JobTemplateDBReadAccessor::JobTemplateDBReadAccessor(QObject* parent)
    : LibraryDBReadAccessor(new JobTemplateTableSet, parent)
{
}

bool JobTemplateDBReadAccessor::DidGetLibrary(Ombrel::JobTemplate& jobTemplate, const QString& name,
                                              const ColorName& colorName)
{
    const DataAccessor::Operation operation("a library read");
    if (operation.refused())
        return false;
    jobTemplate.setTemplateType(0);
    bool read = _DidPrepareGetLibrary(jobTemplate, name, colorName) && _DidGetPatchTypes(name)
        && _DidGetColors(jobTemplate, name, colorName);
    if (read) {
        const auto query = run(
            QStringLiteral("SELECT templateType, IsReadOnly FROM job_templates WHERE name = :libraryName"), name,
            std::nullopt);
        read = query && query->next();
        if (read) {
            jobTemplate.setTemplateType(query->intValue(0));
            jobTemplate.setReadOnly(query->boolValue(1));
            query->reset();
        }
    }
    emit sgProgressReset();
    return read;
}

bool JobTemplateDBReadAccessor::_DidGetPatchTypes(const QString& name)
{
    const auto query = run(QStringLiteral("SELECT pt.inkOne, pt.inkTwo, pt.inkThree, pt.patchType, "
                                          "pt.patchColorType, pt.percentage, pt.percentageNominal, pt.targetDotArea, "
                                          "pt.color_id, pt.SpectralWavelength, pt.SpectralWavelengthManOvr "
                                          "FROM job_templates jt JOIN job_templates_colors jtc ON jt.id = jtc.job_id "
                                          "JOIN patch_types pt ON jtc.id = pt.color_id WHERE jt.name = :libraryName "
                                          "ORDER BY pt.patchType"),
                           name, std::nullopt);
    if (!query)
        return false;
    // Solids come first: each enters its ink's colour response for the tints
    // and overprints that use the ink.
    QHash<QString, QString> inkResponses;
    while (query->next()) {
        Ombrel::Patch patch;
        patch.inkOne = query->textValue(0);
        patch.inkTwo = query->textValue(1);
        patch.inkThree = query->textValue(2);
        patch.patchType = static_cast<Ombrel::Patch::EPatchType>(query->intValue(3));
        patch.patchColorType = static_cast<Ombrel::EColorType>(query->intValue(4));
        patch.percentage = query->intValue(5);
        patch.percentageNominal = query->intValue(6);
        patch.targetDotArea = query->doubleValue(7);
        patch.spectralWavelength = query->intValue(9);
        patch.spectralWavelengthManOvr = query->boolValue(10);

        switch (patch.patchType) {
        case Ombrel::Patch::PatchTypeSolid:
            switch (patch.patchColorType) {
            case Ombrel::ColorTypeSpot:
                patch.inkOneColorResponse = QString::number(patch.spectralWavelength);
                inkResponses.insert(patch.inkOne, patch.inkOneColorResponse);
                break;
            case Ombrel::ColorTypeProcessCyan: inkResponses.insert(patch.inkOne, QStringLiteral("C")); break;
            case Ombrel::ColorTypeProcessMagenta: inkResponses.insert(patch.inkOne, QStringLiteral("M")); break;
            case Ombrel::ColorTypeProcessYellow: inkResponses.insert(patch.inkOne, QStringLiteral("Y")); break;
            case Ombrel::ColorTypeProcessBlack: inkResponses.insert(patch.inkOne, QStringLiteral("K")); break;
            default: break;
            }
            break;
        case Ombrel::Patch::PatchTypeTint:
            patch.inkOneColorResponse = inkResponses.value(patch.inkOne, QLatin1String(""));
            break;
        case Ombrel::Patch::PatchTypeOverprint:
            patch.inkOneColorResponse = inkResponses.value(patch.inkOne, QLatin1String(""));
            patch.inkTwoColorResponse = inkResponses.value(patch.inkTwo, QLatin1String(""));
            break;
        default:
            break;
        }
        _patches.insert(query->intValue(8), patch);
    }
    return !query->failed();
}

void JobTemplateDBReadAccessor::_PostProcessSingleColorGet(Ombrel::ColorLibraryColor* color, int colorId)
{
    LibraryDBReadAccessor::_PostProcessSingleColorGet(color, colorId);
    if (auto* patch = dynamic_cast<Ombrel::JobTemplateColor*>(color))
        patch->setPatch(_patches.value(colorId));
}

void JobTemplateDBReadAccessor::_PostProcessColorMap(Ombrel::ColorLibrary& library,
                                                     const QList<Ombrel::ColorLibraryColor*>& colors)
{
    auto& jobTemplate = static_cast<Ombrel::JobTemplate&>(library);
    // A template stored before solid names were made unique may hold several
    // solids of one name, its tints stored after their own solid: a tint goes
    // under the nearest solid of its ink before it, the first one when none
    // precedes it.
    QHash<QString, Ombrel::JobTemplateColor*> firstSolids;
    for (Ombrel::ColorLibraryColor* color : colors) {
        auto* patch = static_cast<Ombrel::JobTemplateColor*>(color);
        if (patch->patch().patchType == Ombrel::Patch::PatchTypeSolid && !firstSolids.contains(patch->name()))
            firstSolids.insert(patch->name(), patch);
    }
    QHash<QString, Ombrel::JobTemplateColor*> nearestSolids;
    for (Ombrel::ColorLibraryColor* color : colors) {
        auto* patch = static_cast<Ombrel::JobTemplateColor*>(color);
        if (patch->patch().patchType == Ombrel::Patch::PatchTypeSolid)
            nearestSolids.insert(patch->name(), patch);
        if (patch->patch().patchType == Ombrel::Patch::PatchTypeTint) {
            const QString& ink = patch->patch().inkOne;
            Ombrel::JobTemplateColor* solid = nearestSolids.value(ink, firstSolids.value(ink));
            if (solid && solid->AddChildPatch(patch))
                continue;
            // A tint whose ink names no solid stays a patch of the template,
            // as it does when the template comes from the instrument: nothing
            // stored is dropped.
            qCInfo(lcDatabase) << "Job template" << jobTemplate.name() << "keeps the tint" << patch->name()
                               << "of ink" << ink << "at its top level: no solid of that name";
        }
        jobTemplate.AddColor(patch);
    }
    // A template stored before tint names were made unique under one solid
    // may hold two tints of one name there: the later ones are renamed as an
    // import renames them, so that each keeps its place and measurements.
    // The stored rows stay as they are until the template is stored again.
    for (const Ombrel::JobTemplateColor* patch : jobTemplate.patches()) {
        for (const Ombrel::RepeatedSolidNames::Renaming& renaming :
             Ombrel::RepeatedSolidNames::makeTintNamesUnique(*patch)) {
            qCInfo(lcDatabase) << "Job template" << jobTemplate.name() << "holds the tint" << renaming.name
                               << "twice under" << renaming.solid << "; the later one is read as" << renaming.unique;
        }
    }
}

Ombrel::ColorLibraryColor* JobTemplateDBReadAccessor::_CreateColor()
{
    return new Ombrel::JobTemplateColor;
}
