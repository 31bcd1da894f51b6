// The list page with one row of each item kind, in the list-plus-detail mode
// and in the grid mode, and with an item just made with + (highlighted, its
// detail shown).

#include "ScriptedPromptAnswerer.h"
#include "TestListPage.h"

#include <QDir>
#include <QStandardPaths>
#include <QtTest>

// Renders a list page over a fake data source and saves one picture per data row. initTestCase()
// prepares the paths once, grab_data() gives the view mode, the file name and whether an item is
// made, and Qt Test then runs grab() for each row with a fresh source, frame and page. The picture
// is checked for a spread of colours before it is saved, so a blank page fails the test.
class shot_GeneralListDetailform : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void grab_data();
    void grab();
};

void shot_GeneralListDetailform::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    // QImage::save() creates no folders, so the target must exist before grab(). mkpath() also
    // succeeds when the folder is already there.
    QVERIFY(QDir().mkpath(QStringLiteral(OMBREL_SCREENSHOT_DIR)));
}

void shot_GeneralListDetailform::grab_data()
{
    // The mode travels as a plain int, which needs no metatype registration, and grab() casts it
    // back to ViewMode. QFETCH finds columns by name and type, so both must match there.
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("created"); // the first row highlighted, else one made with +
    QTest::newRow("detail") << int(GeneralListDetailform::DetailView) << "GeneralListDetailform-detail.png" << false;
    QTest::newRow("grid") << int(GeneralListDetailform::GridView) << "GeneralListDetailform-grid.png" << false;
    QTest::newRow("created") << int(GeneralListDetailform::DetailView) << "GeneralListDetailform-created.png"
                             << true;
}

void shot_GeneralListDetailform::grab()
{
    QFETCH(int, mode);
    QFETCH(QString, file);
    QFETCH(bool, created);

    // Declared before the frame and so destroyed after it, together with the page built on this
    // source.
    FakeDataSource source(QStringLiteral("Database"));
    // Colour libraries and job templates appear twice, with the last flag off and on, so both
    // looks are in the picture.
    source.colorLibraries = {
        {QStringLiteral("Brand Colours"), QStringLiteral("Corporate palette"), GeneralListItem::E_ColorLibrary, false},
        {QStringLiteral("Archive 2024"), QStringLiteral("Frozen reference set"), GeneralListItem::E_ColorLibrary, true},
        {QStringLiteral("Cloud Inks"), QStringLiteral("Subscribed palette"), GeneralListItem::E_KolvaneLibrary, true},
        {QStringLiteral("Cloud Pastels"), QStringLiteral("Not downloaded"), GeneralListItem::E_KolvaneLibraryMissing, false},
        {QStringLiteral("Label Press"), QStringLiteral("Job template"), GeneralListItem::E_JobTemplate, false},
        {QStringLiteral("Locked Template"), QStringLiteral("Job template"), GeneralListItem::E_JobTemplate, true},
        {QStringLiteral("Morning Run"), QStringLiteral("Job"), GeneralListItem::E_Job, false},
        {QStringLiteral("Operator"), QStringLiteral("User profile"), GeneralListItem::E_UserProfile, false},
    };

    // The main window's local frame, in the program's dark look.
    QWidget frame;
    // The style sheet's #ContextView1 selector matches this object name; without it the frame
    // loses its dark background.
    frame.setObjectName(QStringLiteral("ContextView1"));
    frame.setStyleSheet(QStringLiteral("#ContextView1 { background: #2b3138; } QPushButton { background: #3a424b; "
                                       "border: 1px solid #56606b; border-radius: 3px; } QLabel { color: white; }"));
    frame.setAttribute(Qt::WA_StyledBackground);
    auto* layout = new QVBoxLayout(&frame);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* page = new TestListPage(source, &frame);
    layout->addWidget(page);
    page->Initialize(false);
    frame.resize(743, 450);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    page->setListData();
    page->setViewMode(GeneralListDetailform::ViewMode(mode));
    page->listWidget()->setCurrentRow(0);
    if (created) {
        // The name prompt is answered from this script, so createItem() does not wait for a user.
        ScriptedPromptAnswerer answerer({QStringLiteral("Ok|New Swatches")});
        Prompt::setAnswerer(&answerer);
        QVERIFY(page->createItem());
        Prompt::setAnswerer(nullptr);
    }
    // Grid mode is requested again after the row selection, so it is the last mode set before the
    // picture.
    if (mode == GeneralListDetailform::GridView)
        page->setViewMode(GeneralListDetailform::GridView);
    QCoreApplication::processEvents();

    const QImage image = frame.grab().toImage();
    QVERIFY(!image.isNull());
    // Not one flat colour: the page and its rows were drawn.
    QSet<QRgb> colours;
    // Every third pixel in both directions is enough: 743 by 450 pixels give 248 by 150 samples.
    // At least 21 different colours must turn up among them.
    for (int y = 0; y < image.height(); y += 3) {
        for (int x = 0; x < image.width(); x += 3)
            colours.insert(image.pixel(x, y));
    }
    QVERIFY2(colours.size() > 20, qPrintable(QString::number(colours.size())));
    QVERIFY(image.save(QDir(QStringLiteral(OMBREL_SCREENSHOT_DIR)).filePath(file)));
}

QTEST_MAIN(shot_GeneralListDetailform)
#include "shot_GeneralListDetailform.moc"
