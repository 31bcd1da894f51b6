#include "TransferSweepContent.h"

namespace TransferSweepContent {

using namespace LibraryContent;

// Colours with one spectrum each, few commands.
void smallLibrary(Ombrel::ColorLibrary& library, const QString& prefix, int colors, const QString& name)
{
    auto m1 = Ombrel::DefaultColorSpecification(Ombrel::FilterM1);
    library.colorSpecifications().AddSpecification(m1);
    for (int i = 0; i < colors; ++i) {
        auto* color = new ColorLibraryColor;
        color->setName(prefix + QString::number(i + 1));
        setSpectrum(*color, Ombrel::FilterM1, spectrum(0.5 + 0.1 * i), m1);
        library.AddColor(color);
    }
    library.setName(name);
}

// A colour with everything a standard holds besides its spectrum: L*a*b*,
// L*C*h and a density under M2 and D65/10, L*a*b* under M1 and F11/2 (not
// the instrument's defaults, so that a condition not written shows, and
// each its own, so that one read for another shows), tolerances under each,
// and a GUID.
void addFullColor(Ombrel::ColorLibrary& library, const QString& name, double level)
{
    auto m0 = Ombrel::DefaultColorSpecification(Ombrel::FilterM0);
    auto m2 = Ombrel::DefaultColorSpecification(Ombrel::FilterM2);
    m2->setIllum(QStringLiteral("D65"));
    m2->setObserver(10);
    auto m1 = Ombrel::DefaultColorSpecification(Ombrel::FilterM1);
    m1->setIllum(QStringLiteral("F11"));
    m1->setObserver(2);
    library.colorSpecifications().AddSpecification(m0);
    library.colorSpecifications().AddSpecification(m1);
    library.colorSpecifications().AddSpecification(m2);
    auto* color = new ColorLibraryColor;
    color->setName(name);
    setSpectrum(*color, Ombrel::FilterM0, spectrum(level), m0);
    setSpectrum(*color, Ombrel::FilterM2, spectrum(level * 0.9), m2);
    setLab(*color, Ombrel::FilterM2, Ombrel::ColorSpaceLab, {level * 50, 3.25, -7.5}, m2);
    setLab(*color, Ombrel::FilterM2, Ombrel::ColorSpaceLch, {level * 50, 12.5, 270.25}, m2);
    setLab(*color, Ombrel::FilterM1, Ombrel::ColorSpaceLab, {level * 48, -4.75, 6.5}, m1);
    ColorLibraryColor::ColorDataDensity density;
    density.setSpecification(m2);
    density.setDensityValue(1.45);
    density.setDensityStatus(Ombrel::DensityStatusT);
    density.setWhiteBase(Ombrel::WhiteBaseAbsolute);
    density.setDensityColor(ColorLibraryColor::ColorDataDensity::DensityColorSpot);
    density.setSingleWaveLength(450);
    color->setColorData(density, Ombrel::FilterM2, Ombrel::ColorSpaceDensity);
    Tolerance dE = tolerance(Tolerance::ToleranceDE00, 0.5);
    dE.FilterCategory = Ombrel::FilterM2;
    dE.IllumObs = QStringLiteral("D65/10");
    color->addTolerance(dE);
    color->addTolerance(tolerance(Tolerance::ToleranceDLab, 1.5));
    Tolerance dE94 = tolerance(Tolerance::ToleranceDE94, 2.5);
    dE94.FilterCategory = Ombrel::FilterM1;
    dE94.IllumObs = QStringLiteral("F11/2");
    dE94.DensityStatus = Ombrel::DensityStatusI;
    color->addTolerance(dE94);
    color->setGuid(QStringLiteral("6f0c2b1e-8d4a-4f4e-9a51-3c2d7e9b0a%1").arg(int(level * 10) % 100, 2, 10,
                                                                               QLatin1Char('0')));
    library.AddColor(color);
}

// The job template of the runs: a paper, a spot solid with a tint, a second
// spot solid with a tint of its own under a name beyond ASCII, and a
// process solid: five patches, each with data under M0 and M2, so that one
// patch's data read or written for another's shows.
void jobTemplate(Ombrel::JobTemplate& jobTemplate, const QString& name)
{
    auto m0 = Ombrel::DefaultColorSpecification(Ombrel::FilterM0);
    auto m2 = Ombrel::DefaultColorSpecification(Ombrel::FilterM2);
    jobTemplate.colorSpecifications().AddSpecification(m0);
    jobTemplate.colorSpecifications().AddSpecification(m2);
    jobTemplate.setTemplateType(2);
    jobTemplate.setReadOnly(false);
    jobTemplate.setName(name);
    jobTemplate.AddColor(patch(QStringLiteral("Paper"), Ombrel::Patch::PatchTypePaper, Ombrel::ColorTypeSubstrate,
                               QString(), 1.0, m0, m2));
    const QString other = QStringLiteral("Łódź é 中");
    for (const QString& ink : {QStringLiteral("Spot"), other}) {
        const double level = ink == other ? 0.3 : 0.5;
        auto* solid = patch(ink, Ombrel::Patch::PatchTypeSolid, Ombrel::ColorTypeSpot, ink, level, m0, m2);
        solid->AddChildPatch(patch(ink + QStringLiteral(" 50"), Ombrel::Patch::PatchTypeTint, Ombrel::ColorTypeSpot,
                                   ink, level + 0.2, m0, m2));
        jobTemplate.AddColor(solid);
    }
    jobTemplate.AddColor(patch(QStringLiteral("Cyan"), Ombrel::Patch::PatchTypeSolid, Ombrel::ColorTypeProcessCyan,
                               QStringLiteral("Cyan"), 0.4, m0, m2));
}

} // namespace TransferSweepContent
