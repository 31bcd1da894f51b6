#include "ColorDataViewButton.h"
#include "ColorEntryDialog.h"
#include "ColorLibrary.h"
#include "ColorPatch.h"
#include "DBSource.h"
#include "JobTemplateColor.h"
#include "JobTemplate.h"
#include "JobTemplateColorEntryDialog.h"
#include "JobTemplateConfig.h"
#include "LocalContent.h"
#include "SwatchColors.h"

#include <QRegularExpression>
#include <QtTest>

#include <memory>

using namespace Ombrel;

// A colour stored in the local database shows, when reopened, the swatch its
// library's list shows: in the colour entry dialog, on its tile, and as a
// job template's paper in the patch dialog, on the paper tile and in the
// template's list.
class tst_SwatchInEditors : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void reopenedColourShowsTheListedSwatch_data();
    void reopenedColourShowsTheListedSwatch();

private:
    std::unique_ptr<LocalContent::TestDatabase> m_database;
};

namespace {

// The colour a swatch's style sheet paints.
QColor painted(const ColorPatch* patch)
{
    static const QRegularExpression rgba(QStringLiteral("background-color:rgba\\((\\d+), (\\d+), (\\d+), (\\d+)\\)"));
    const QRegularExpressionMatch match = patch ? rgba.match(patch->styleSheet()) : QRegularExpressionMatch();
    if (!match.hasMatch())
        return QColor();
    return QColor(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
}

QString listedSwatch(QAbstractItemModel& model)
{
    // The colour cell: red in the lowest byte.
    const qlonglong packed = model.rowCount() == 1 ? model.index(0, 6).data().toLongLong() : 0;
    return QColor(int(packed & 0xff), int((packed >> 8) & 0xff), int((packed >> 16) & 0xff)).name();
}

} // namespace

void tst_SwatchInEditors::initTestCase()
{
    m_database.reset(new LocalContent::TestDatabase);
    QVERIFY(m_database->open());
}

void tst_SwatchInEditors::reopenedColourShowsTheListedSwatch_data()
{
    SwatchColors::addRows();
}

void tst_SwatchInEditors::reopenedColourShowsTheListedSwatch()
{
    QFETCH(SwatchColors::DataSets, sets);
    const QString colorName = QStringLiteral("Brand Red");
    ColorLibrary library;
    QVERIFY(library.AddColor(new ColorLibraryColor(SwatchColors::makeColor(colorName, sets))));
    DBSource source;
    QString name = QString::fromLatin1(QTest::currentDataTag());
    QVERIFY(source.DidSetColorLibrary(library, name));
    // The data source keeps its list model.
    QAbstractItemModel* list = source.itemModelForColorLibraryWithName(name, GeneralListItem::E_ColorLibrary, FilterNone);
    QVERIFY(list);
    const QString listed = listedSwatch(*list);
    QVERIFY(listed != QLatin1String("#000000"));

    ColorLibraryColor reopened;
    QVERIFY(source.DidGetColorLibraryColorWithName(reopened, name, colorName));
    ColorEntryDialog dialog;
    dialog.SetColorLibraryColor(reopened);
    QCOMPARE(painted(dialog.findChild<ColorPatch*>(QStringLiteral("colorPatch"))).name(), listed);

    ColorDataViewButton tile;
    tile.InitializeColor(reopened);
    QCOMPARE(painted(tile.findChild<ColorPatch*>()).name(), listed);

    // The same data as a job template's paper.
    JobTemplateColor paper;
    paper.setName(QStringLiteral("Paper"));
    paper.patch().patchType = Patch::PatchTypePaper;
    paper.patch().patchColorType = ColorTypeSubstrate;
    SwatchColors::fill(paper, sets);
    QCOMPARE(QColor(int(paper.RGBValue() & 0xff), int((paper.RGBValue() >> 8) & 0xff),
                    int((paper.RGBValue() >> 16) & 0xff)).name(),
             listed);
    ColorDataViewButton paperTile;
    paperTile.InitializeColor(paper);
    QCOMPARE(painted(paperTile.findChild<ColorPatch*>()).name(), listed);
    JobTemplateConfig config;
    JobTemplateColorEntryDialog paperDialog(config);
    paperDialog.SetJobTemplateColorPaper(paper);
    QCOMPARE(painted(paperDialog.findChild<ColorPatch*>(QStringLiteral("colorPatch"))).name(), listed);

    // Stored in a job template: its list and its reopened paper tile.
    JobTemplate jobTemplate;
    QVERIFY(jobTemplate.AddColor(paper.clone()));
    QVERIFY(source.DidSetJobTemplate(jobTemplate, name));
    QAbstractItemModel* templateList = source.itemModelForJobTemplateWithName(name, false, FilterNone);
    QVERIFY(templateList);
    QCOMPARE(listedSwatch(*templateList), listed);
    JobTemplate reopenedTemplate;
    QVERIFY(source.DidGetJobTemplate(reopenedTemplate, name));
    QCOMPARE(reopenedTemplate.patches().size(), 1);
    ColorDataViewButton reopenedPaperTile;
    reopenedPaperTile.InitializeColor(*reopenedTemplate.patches().first());
    QCOMPARE(painted(reopenedPaperTile.findChild<ColorPatch*>()).name(), listed);
}

QTEST_MAIN(tst_SwatchInEditors)
#include "tst_SwatchInEditors.moc"
