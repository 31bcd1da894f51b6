/*
 * Checks which drags a list page or a group view takes, using hand-made drag events instead of a
 * real drag. A test fills a source page, takes the mime data its list would drag, and sets the
 * drag's origin with a DragOrigin::StandIn: a list for a drag within the program, null for one
 * from outside. The event then goes straight to a DropEventHandler or through the widget that
 * routes it. A page logs a finished copy in its events only once the event loop has run, so the
 * tests call processEvents before reading that log.
 */
#include "DataGroupView.h"
#include "DragOrigin.h"
#include "TestListPage.h"

#include <QCoreApplication>
#include <QMimeData>
#include <QStandardPaths>
#include <QtTest>

#include <memory>

namespace {

// One data source per side for the whole run: each data row builds new pages, but they share these
// objects. The name is what payloads carry and what the drop log shows.
FakeDataSource& database()
{
    static FakeDataSource source(QStringLiteral("Database"));
    return source;
}

FakeDataSource& instrument()
{
    static FakeDataSource source(QStringLiteral("Instrument"));
    return source;
}

// Two rows of different types, so a payload has to keep each name with its type. The job template
// page is filled with the same rows, so the pages are told apart by class, not by the rows
// dragged.
const QVector<FormListDragData::Item> TwoLibraries{{QStringLiteral("Blues"), GeneralListItem::E_ColorLibrary},
                                                   {QStringLiteral("Cloud"), GeneralListItem::E_KolvaneLibrary}};

// The drag a page of the test would start for two rows.
std::unique_ptr<QMimeData> itemDrag(TestListPage& from)
{
    // Refilled on each call, so the payload holds exactly these two rows in this order. The
    // selection decides what is dragged, hence selectAll below; the caller owns the result.
    FormListWidget* list = from.listWidget();
    list->clear();
    for (const FormListDragData::Item& item : TwoLibraries)
        list->addItem(GeneralListDetailform::CreateRow(GeneralListItem{item.name, QString(), item.type, false}, false));
    list->selectAll();
    return std::unique_ptr<QMimeData>(list->createDragData());
}

// True only when the handler accepts both the enter and the move after it. Both start out ignored,
// so acceptance can only come from the handler; if the answers differ, the result is false with a
// warning.
bool enterAccepted(DropEventHandler& handler, const QMimeData& data)
{
    QDragEnterEvent event(QPoint(1, 1), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    event.ignore();
    handler.internalDragEnterEvent(&event);
    const bool entered = event.isAccepted();
    QDragMoveEvent move(QPoint(2, 2), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    move.ignore();
    handler.internalDragMoveEvent(&move);
    if (move.isAccepted() != entered)
        qWarning("enter and move disagree");
    return entered && move.isAccepted();
}

} // namespace

class tst_DropEventHandler : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void itemDragAcceptance_data();
    void itemDragAcceptance();
    void payloadOfAnotherOriginReadsEmpty_data();
    void payloadOfAnotherOriginReadsEmpty();
    void fileDrags_data();
    void fileDrags();
    void listRoutesUrlsToTheFileTest_data();
    void listRoutesUrlsToTheFileTest();
    void groupViewPicksTheMatchingHandler_data();
    void groupViewPicksTheMatchingHandler();
};

void tst_DropEventHandler::initTestCase()
{
    // Switches QStandardPaths to its test locations before the first test, so that code using it
    // stays away from the user's own data and settings.
    QStandardPaths::setTestModeEnabled(true);
}

void tst_DropEventHandler::itemDragAcceptance_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("inside");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("same class, other side") << "instrument colour" << true << true;
    QTest::newRow("the page it came from") << "source" << true << true;
    QTest::newRow("other class, other kind") << "job template" << true << false;
    QTest::newRow("other class, same kind") << "lookalike" << true << false;
    QTest::newRow("from outside the program") << "instrument colour" << false << false;
}

void tst_DropEventHandler::itemDragAcceptance()
{
    QFETCH(QString, target);
    QFETCH(bool, inside);
    QFETCH(bool, accepted);

    TestListPage local(database());
    TestListPage remote(instrument());
    JobTemplateTestPage jobTemplates(instrument());
    LookalikeTestPage lookalike(instrument());
    const std::unique_ptr<QMimeData> data = itemDrag(local);

    // The name "instrument colour" is in no comparison and falls through to remote, as a misspelt
    // target would.
    DropEventHandler* handler = target == QLatin1String("source")          ? static_cast<DropEventHandler*>(&local)
                              : target == QLatin1String("job template")    ? &jobTemplates
                              : target == QLatin1String("lookalike")       ? &lookalike
                                                                             : &remote;
    DragOrigin::StandIn origin(inside ? local.listWidget() : nullptr);
    QCOMPARE(enterAccepted(*handler, *data), accepted);
}

void tst_DropEventHandler::payloadOfAnotherOriginReadsEmpty_data()
{
    QTest::addColumn<QString>("payload");
    QTest::addColumn<bool>("inside");
    QTest::addColumn<bool>("read");
    QTest::newRow("this process, the source's data source") << "own" << true << true;
    QTest::newRow("a drag from outside") << "own" << false << false;
    // From here on the origin is a list of this program, so the refusal has to come from the
    // payload itself.
    QTest::newRow("another process") << "other process" << true << false;
    // Instrument is a known data source, even the target's own, but the list the drag came from
    // belongs to Database.
    QTest::newRow("names another data source") << "other source" << true << false;
    QTest::newRow("names no known data source") << "unknown source" << true << false;
    QTest::newRow("not a payload") << "garbage" << true << false;
}

void tst_DropEventHandler::payloadOfAnotherOriginReadsEmpty()
{
    QFETCH(QString, payload);
    QFETCH(bool, inside);
    QFETCH(bool, read);

    TestListPage local(database());
    TestListPage remote(instrument());
    std::unique_ptr<QMimeData> data = itemDrag(local);
    const qint64 pid = QCoreApplication::applicationPid();
    // setData replaces the payload under the same mime type and leaves the rest of the drag alone.
    // With pid + 1, only the process id differs from what a drag of this program carries.
    if (payload == QLatin1String("other process"))
        data->setData(FormListDragData::mimeType(), FormListDragData::encode(QStringLiteral("Database"), pid + 1, TwoLibraries));
    else if (payload == QLatin1String("other source"))
        data->setData(FormListDragData::mimeType(), FormListDragData::encode(QStringLiteral("Instrument"), pid, TwoLibraries));
    else if (payload == QLatin1String("unknown source"))
        data->setData(FormListDragData::mimeType(), FormListDragData::encode(QStringLiteral("Elsewhere"), pid, TwoLibraries));
    else if (payload == QLatin1String("garbage"))
        data->setData(FormListDragData::mimeType(), QByteArray::fromHex("0000000500") + QByteArray(8, '\x7f'));

    DragOrigin::StandIn origin(inside ? local.listWidget() : nullptr);
    QDropEvent drop(QPointF(1, 1), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    drop.ignore();
    remote.internalDropEvent(&drop);
    QCOMPARE(drop.isAccepted(), read);
    // The rows are copied after the drop, from what was read during it.
    QVERIFY(remote.events.isEmpty());
    // The mime data is destroyed before the event loop runs, so a pending copy that kept a pointer
    // to it, instead of the rows, would read freed memory.
    data.reset();
    QCoreApplication::processEvents();
    QCOMPARE(remote.events, read ? QStringList{QStringLiteral("drop from Database: Blues,Cloud")} : QStringList());
}

void tst_DropEventHandler::fileDrags_data()
{
    QTest::addColumn<QList<QUrl>>("urls");
    QTest::addColumn<bool>("accepted");
    const auto file = [](const char* path) { return QUrl::fromLocalFile(QString::fromUtf8(path)); };
    QTest::newRow("a .cxf file") << QList<QUrl>{file("/data/Reds.cxf")} << true;
    // The match is on ".cxf" within the path and minds case: this path passes although the file
    // ends in .txt, while Reds.CXF in the next row fails.
    QTest::newRow(".cxf in a folder name") << QList<QUrl>{file("/data/old.cxf.d/notes.txt")} << true;
    QTest::newRow("capital extension") << QList<QUrl>{file("/data/Reds.CXF")} << false;
    QTest::newRow("one match among others") << QList<QUrl>{file("/data/a.txt"), file("/data/b.cxf")} << true;
    QTest::newRow("another extension") << QList<QUrl>{file("/data/a.job")} << false;
    QTest::newRow("not a local file") << QList<QUrl>{QUrl(QStringLiteral("https://example.org/Reds.cxf"))} << false;
    QTest::newRow("no urls") << QList<QUrl>{} << false;
}

void tst_DropEventHandler::fileDrags()
{
    QFETCH(QList<QUrl>, urls);
    QFETCH(bool, accepted);
    TestListPage page(database());
    QMimeData data;
    data.setUrls(urls);
    QDragEnterEvent event(QPoint(1, 1), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // Starts accepted, the reverse of the item tests: the refused rows pass only if the handler
    // ignores the event itself.
    event.accept();
    page.externalDragEnterEvent(&event);
    QCOMPARE(event.isAccepted(), accepted);
}

void tst_DropEventHandler::listRoutesUrlsToTheFileTest_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("withItemText");
    QTest::addColumn<bool>("accepted");
    // File managers add the paths as text: URLs always go to the file test.
    QTest::newRow("matching file with its path as text") << "/data/Reds.cxf" << false << true;
    // Text and token alone would let this drag in as items, as the next row shows, so the refusal
    // means that the URL was judged instead.
    QTest::newRow("other file with item text and token") << "/data/Reds.txt" << true << false;
    QTest::newRow("items without urls") << QString() << true << true;
}

void tst_DropEventHandler::listRoutesUrlsToTheFileTest()
{
    QFETCH(QString, file);
    QFETCH(bool, withItemText);
    QFETCH(bool, accepted);

    TestListPage local(database());
    TestListPage remote(instrument());
    remote.resize(743, 450);
    remote.show();
    const std::unique_ptr<QMimeData> data = itemDrag(local);
    if (!withItemText)
        data->setText(file);
    if (!file.isEmpty())
        data->setUrls({QUrl::fromLocalFile(file)});

    DragOrigin::StandIn origin(local.listWidget());
    QWidget* viewport = remote.listWidget()->viewport();
    QDragEnterEvent event(viewport->rect().center(), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    // Sent to the viewport, which receives the drag events of a scroll area and passes them to the
    // list, so the list's own routing is tested.
    QCoreApplication::sendEvent(viewport, &event);
    QCOMPARE(event.isAccepted(), accepted);
}

void tst_DropEventHandler::groupViewPicksTheMatchingHandler_data()
{
    QTest::addColumn<QStringList>("order");
    QTest::addColumn<QString>("drag");
    QTest::addColumn<QString>("chosen");
    const QStringList all{"colour", "job template", "user profile"};
    QTest::newRow("colour first") << all << "colour" << "colour";
    // The order is that of registration. With colour first, last and in the middle, a view that
    // just asked its first or last handler would fail one of these rows.
    QTest::newRow("colour last") << QStringList{"user profile", "job template", "colour"} << "colour" << "colour";
    QTest::newRow("colour in the middle") << QStringList{"job template", "colour", "user profile"} << "colour"
                                          << "colour";
    QTest::newRow("job template") << all << "job template" << "job template";
    QTest::newRow("no matching handler") << QStringList{"job template", "user profile"} << "colour" << QString();
    // The colour page accepts this file when asked directly, yet the group view has to refuse it.
    QTest::newRow("files") << all << "files" << QString();
    QTest::newRow("from outside") << all << "outside" << QString();
}

void tst_DropEventHandler::groupViewPicksTheMatchingHandler()
{
    QFETCH(QStringList, order);
    QFETCH(QString, drag);
    QFETCH(QString, chosen);

    // The instrument side's pages, and the local pages the drags start from.
    TestListPage colour(instrument());
    JobTemplateTestPage jobTemplates(instrument());
    UserProfileTestPage profiles(instrument());
    TestListPage localColour(database());
    JobTemplateTestPage localJobTemplates(database());
    const QMap<QString, TestListPage*> pages{
        {QStringLiteral("colour"), &colour},
        {QStringLiteral("job template"), &jobTemplates},
        {QStringLiteral("user profile"), &profiles},
    };
    // Declared after the pages whose pointers it is given, so it is destroyed before them.
    DataGroupView group;
    for (const QString& name : order)
        group.AddDropEventHandler(pages.value(name));

    std::unique_ptr<QMimeData> data;
    QObject* source = nullptr;
    if (drag == QLatin1String("files")) {
        data.reset(new QMimeData);
        data->setUrls({QUrl::fromLocalFile(QStringLiteral("/data/Reds.cxf"))});
        data->setText(QStringLiteral("/data/Reds.cxf"));
    } else {
        TestListPage& from = drag == QLatin1String("job template") ? localJobTemplates : localColour;
        data = itemDrag(from);
        source = drag == QLatin1String("outside") ? nullptr : from.listWidget();
    }

    DragOrigin::StandIn origin(source);
    QDragEnterEvent enter(QPoint(1, 1), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&group, &enter);
    QCOMPARE(enter.isAccepted(), !chosen.isEmpty());

    // Sent even when the enter was refused, which Qt would not do in a real drag: with no handler
    // chosen, nothing may be copied.
    QDropEvent drop(QPointF(1, 1), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&group, &drop);
    QCoreApplication::processEvents();   // the copy follows the drop
    // All three pages are looked at, registered or not. An empty chosen equals no key, so in the
    // refusing rows none of them may have a copy.
    for (auto it = pages.cbegin(); it != pages.cend(); ++it) {
        const bool dropped = !it.value()->events.filter(QStringLiteral("drop from Database")).isEmpty();
        QCOMPARE(dropped, it.key() == chosen);
    }
    // The choice ends with the drop.
    colour.events.clear();
    // No enter precedes this drop. Where colour was chosen before, a view still holding that
    // choice would copy again, and colour would log it.
    QDropEvent again(QPointF(1, 1), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&group, &again);
    QCoreApplication::processEvents();
    QVERIFY(colour.events.isEmpty());
}

QTEST_MAIN(tst_DropEventHandler)
#include "tst_DropEventHandler.moc"
