// The job-template editor loading a large template: Initialize and one full
// refresh of a template with paper, 16 solids with 3 tints each, 40 overprints
// and 3 grey balances, every patch with a spectrum; beside building the same
// number of plain frames with three labels each into the same kinds of list
// and table widgets, plus the display colours of those patches, in the same
// run. Every action of the editor refreshes it whole, so this is the time of
// each click. Medians of interleaved rounds; aim: at most 2x. Offscreen
// unless another platform is asked for.

#include "BenchMedian.h"
#include "ColorDataDoubles.h"
#include "JobTemplate.h"
#include "JobTemplateColor.h"
#include "JobTemplateControlForm.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QTableWidget>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kSolids = 16;
constexpr int kOverprints = 40;
constexpr int kRounds = 15;
const QList<int> kTints = {25, 50, 75};
const QList<int> kGrays = {25, 50, 75};

QSharedPointer<Ombrel::ColorSpecification> specification()
{
    auto spec = QSharedPointer<Ombrel::ColorSpecification>::create();
    spec->setIllum(QStringLiteral("D50"));
    spec->setObserver(2);
    spec->setStartWL(400);
    spec->setIncrementWL(10);
    spec->setFilter(Ombrel::FilterM1);
    return spec;
}

Ombrel::JobTemplateColor* patch(Ombrel::Patch::EPatchType type, const QString& name, int seed)
{
    auto* color = new Ombrel::JobTemplateColor;
    color->setName(name);
    color->patch().patchType = type;
    color->patch().name = name;
    color->patch().patchColorType = type == Ombrel::Patch::PatchTypeSolid ? Ombrel::ColorTypeSpot : Ombrel::ColorTypeNone;
    QVector<double> spectrum;
    for (int i = 0; i < 31; ++i)
        spectrum << 0.05 + 0.9 * ((seed * 7 + i * (seed % 5 + 1)) % 31) / 31.0;
    auto data = std::make_unique<Ombrel::ColorLibraryColor::ColorDataDoubles>(spectrum);
    data->setSpecification(specification());
    color->setColorData(std::move(data), Ombrel::FilterM1, Ombrel::ColorSpaceSpectral);
    return color;
}

void fill(Ombrel::JobTemplate& jobTemplate)
{
    int seed = 0;
    jobTemplate.AddColor(patch(Ombrel::Patch::PatchTypePaper, QStringLiteral("Paper"), ++seed));
    QStringList solids;
    for (int s = 0; s < kSolids; ++s) {
        const QString name = QStringLiteral("Ink %1").arg(s + 1);
        solids << name;
        Ombrel::JobTemplateColor* solid = patch(Ombrel::Patch::PatchTypeSolid, name, ++seed);
        solid->patch().inkOne = name;
        for (int percentage : kTints) {
            Ombrel::JobTemplateColor* tint =
                patch(Ombrel::Patch::PatchTypeTint, QStringLiteral("%1_%2%").arg(name).arg(percentage), ++seed);
            tint->patch().inkOne = name;
            tint->patch().percentage = tint->patch().percentageNominal = percentage;
            solid->AddChildPatch(tint);
        }
        jobTemplate.AddColor(solid);
    }
    for (int o = 0; o < kOverprints; ++o) {
        Ombrel::JobTemplateColor* overprint = patch(Ombrel::Patch::PatchTypeOverprint, QStringLiteral("Over %1").arg(o), ++seed);
        overprint->patch().inkOne = solids.at(o % kSolids);
        overprint->patch().inkTwo = solids.at((o + 1 + o / kSolids) % kSolids);
        jobTemplate.AddColor(overprint);
    }
    for (int percentage : kGrays) {
        Ombrel::JobTemplateColor* gray =
            patch(Ombrel::Patch::PatchTypeGrayBalance, QStringLiteral("Gray_%1%").arg(percentage), ++seed);
        gray->patch().percentage = gray->patch().percentageNominal = percentage;
        jobTemplate.AddColor(gray);
    }
}

QFrame* plainFrame(const QColor& colour)
{
    auto* frame = new QFrame;
    auto* layout = new QHBoxLayout(frame);
    auto* swatch = new QLabel;
    swatch->setFixedSize(20, 20);
    swatch->setStyleSheet(QStringLiteral("background-color: %1;").arg(colour.name()));
    layout->addWidget(swatch);
    layout->addWidget(new QLabel(QStringLiteral("50%")));
    layout->addWidget(new QLabel(QStringLiteral("*")));
    frame->resize(110, 30);
    return frame;
}

// The same number of frames into the same kinds of views, with the display
// colour of each patch.
void plainViews(const Ombrel::JobTemplate& jobTemplate, QListWidget& solids, QTableWidget& tints,
                QListWidget& overprints, QListWidget& grays)
{
    solids.clear();
    tints.clear();
    overprints.clear();
    grays.clear();
    tints.setColumnCount(kTints.size());
    tints.setRowCount(kSolids);
    int row = 0;
    const auto add = [](QListWidget& list, const Ombrel::JobTemplateColor& color) {
        QColor colour;
        color.DidGetRGBColor(colour);
        QFrame* frame = plainFrame(colour);
        auto* item = new QListWidgetItem;
        item->setSizeHint(frame->size() + QSize(10, 10));
        list.addItem(item);
        list.setItemWidget(item, frame);
    };
    for (const Ombrel::JobTemplateColor* color : jobTemplate.patches()) {
        switch (color->patch().patchType) {
        case Ombrel::Patch::PatchTypeSolid: {
            add(solids, *color);
            int column = 0;
            for (const Ombrel::JobTemplateColor* tint : color->childPatches()) {
                QColor colour;
                tint->DidGetRGBColor(colour);
                tints.setCellWidget(row, column++, plainFrame(colour));
            }
            ++row;
            break;
        }
        case Ombrel::Patch::PatchTypeOverprint:
            add(overprints, *color);
            break;
        case Ombrel::Patch::PatchTypeGrayBalance:
        case Ombrel::Patch::PatchTypePaper:
            add(grays, *color);
            break;
        default:
            break;
        }
    }
}

template <class Work>
qint64 timed(Work work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    // Paint, and delete the tiles the views let go, as the event loop does.
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return timer.nsecsElapsed();
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Ombrel::JobTemplate jobTemplate;
    fill(jobTemplate);

    // A new editor each round, as the page makes one for each edit.
    std::unique_ptr<JobTemplateControlForm> editor;
    QWidget plain;
    QListWidget solids(&plain), overprints(&plain), grays(&plain);
    QTableWidget tints(&plain);
    plain.show();

    // The number of rounds may be given as the first argument.
    const int rounds = argc > 1 ? qMax(1, QByteArray(argv[1]).toInt()) : kRounds;
    std::vector<qint64> ours, baseline;
    for (int round = 0; round < rounds; ++round) {
        editor.reset(new JobTemplateControlForm);
        editor->resize(1161, 705);
        editor->show();
        QApplication::processEvents();
        ours.push_back(timed([&] {
            editor->Initialize(jobTemplate, nullptr);
            editor->_UpdatePanels();
        }));
        baseline.push_back(timed([&] {
            plainViews(jobTemplate, solids, tints, overprints, grays);
            plainViews(jobTemplate, solids, tints, overprints, grays);
        }));
    }
    if (editor->solids().size() != kSolids || editor->tintOwners().size() != kSolids * kTints.size()) {
        std::fprintf(stderr, "the editor did not show the template (%d solids, %d tints)\n", int(editor->solids().size()),
                     int(editor->tintOwners().size()));
        return 1;
    }
    const double oursMs = benchMedian(ours) / 1e6;
    const double baselineMs = benchMedian(baseline) / 1e6;
    std::printf("job-template editor, Initialize + one refresh (16 solids x 3 tints, 40 overprints, 3 grey "
                "balances, spectra): %.2f ms\n",
                oursMs);
    std::printf("plain frames with three labels, the same views, twice, with display colours:          %.2f ms\n",
                baselineMs);
    std::printf("ratio %.2fx (aim: at most 2x), medians of %d rounds\n", baselineMs > 0 ? oursMs / baselineMs : -1.0,
                rounds);
    return 0;
}
