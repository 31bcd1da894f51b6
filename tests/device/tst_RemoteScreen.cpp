/*
 * Drives ScreenCaptureDialog and the Screen inside it against a simulated instrument. A test sets
 * the instrument's state or overrides a reply through the fixture, triggers a capture, mouse event
 * or button click, and then compares the pixmap shown, the log of commands sent or the file
 * written. Dialogs that would wait for a person are answered by a scripted answerer, installed
 * before the click that opens them. ScreenBitmap is also tested directly on replies built in
 * memory. The fixture, the temporary folder and QSettings are shared between tests, so overrides
 * and answerers must be taken back after each one.
 */
#include "CommandChannel.h"
#include "DevicePageFixture.h"
#include "PicturePrinter.h"
#include "ReplyReader.h"
#include "Screen.h"
#include "ScreenBitmap.h"
#include "ScreenCaptureDialog.h"
#include "ScriptedPromptAnswerer.h"
#include "SpectroTestAccess.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPrintDialog>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTransform>

#include <cstring>
#include <vector>

namespace {

// Answers the print dialog as a person printing to a PDF file would.
class PrintToFileAnswerer : public ScriptedPromptAnswerer
{
public:
    // The script holds a single "Ok", enough for the one print prompt. The owner is kept by
    // reference and searched later, when the prompt arrives.
    PrintToFileAnswerer(QWidget& owner, const QString& file)
        : ScriptedPromptAnswerer({QStringLiteral("Ok")})
        , m_owner(owner)
        , m_file(file)
    {
    }

    bool answer(const QString& title, const QString& text, Answer& answer) override
    {
        // The print dialog is looked up among the owner's children at answer time, because it does
        // not exist yet when the answerer is built. Without one, the prompt simply gets the
        // scripted answer.
        if (auto* print = m_owner.findChild<QPrintDialog*>()) {
            // Must come before the printer list is used: until the dialog is shown, findText()
            // would have no entry to find and return -1, which leaves no printer selected.
            print->show();
            auto* printers = print->findChild<QComboBox*>(QStringLiteral("printers"));
            printers->setCurrentIndex(printers->findText(QStringLiteral("Print to File (PDF)")));
            // Set after the printer is chosen, so that the name goes to the file printer and not
            // to whichever entry was selected before.
            print->findChild<QLineEdit*>(QStringLiteral("filename"))->setText(m_file);
        }
        // The base class gives the scripted "Ok" and keeps the prompt for prompts(), which
        // printToPdf() checks afterwards.
        return ScriptedPromptAnswerer::answer(title, text, answer);
    }

private:
    // The referenced widget must outlive the answerer, so a test declares its dialog first.
    QWidget& m_owner;
    QString m_file;
};

} // namespace

// The remote screen on the simulated instrument: the picture it fetches and
// how it shows it, the touch commands of the mouse, the view's place on the
// instrument picture, and copy, save and print.
class tst_RemoteScreen : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls initTestCase() and cleanupTestCase() once, and init() and cleanup() around
    // each test function, once per data row. cleanup() runs after a failed check too, which is why
    // overrides are taken back there and not at the end of a test.
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void testPatternLandsTurned();
    // Qt Test finds the rows of a test by name: the slot with the suffix _data fills the table for
    // the slot without it, so the two must be renamed together.
    void uprightIsQtsTurnAndConversion();
    void handPreference_data();
    void handPreference();
    void automaticCapture();
    void untrustedHeader_data();
    void untrustedHeader();
    void replyLength_data();
    void replyLength();
    void cutReply_data();
    void cutReply();
    void mouse_data();
    void mouse();
    void tapOnATool();
    void fitting_data();
    void fitting();
    void save_data();
    void save();
    void printToPdf();
    void printerModuleMissing();
    void copy();
    void pageButtonsOpenTheDialog_data();
    void pageButtonsOpenTheDialog();

private:
    Screen* screenOf(ScreenCaptureDialog& dialog) { return dialog.findChild<Screen*>(); }
    // Counts log entries equal to the whole command since the log was last cleared. A test that
    // expects an exact number clears the log right before the capture.
    int bitmapFetches() const { return f.commands().count(QStringLiteral("Screen bitmap")); }
    // Resizes the shown dialog so that the area under its buttons takes that size.
    static bool fitArea(ScreenCaptureDialog& dialog, const QSize& area)
    {
        // Shown first so that the layout has given the widgets their real sizes. The difference
        // between dialog and area is then what the buttons and margins take, and adding it to the
        // wanted area gives the dialog size. The result is false when the layout does not grant
        // that area, for example because of a minimum size.
        dialog.show();
        auto* space = dialog.findChild<QWidget*>(QStringLiteral("TotalSpaceWidget"));
        const QSize around = dialog.size() - space->size();
        dialog.resize(area + around);
        return space->size() == area;
    }
    // One fixed format makes two pictures comparable by their pixels, whatever format the pixmap
    // uses. A null pixmap gives a null image, so tests check isNull() where a picture is required.
    QImage shown(Screen* screen) { return screen->currentPixmap().toImage().convertToFormat(QImage::Format_RGB32); }

    // Shared by all tests; init() starts it anew before each one.
    DevicePageFixture f;
    // Holds the simulator's state file and the printed PDF, serves as a folder without a printer
    // module, and is deleted with the test object.
    QTemporaryDir m_folder;
};

void tst_RemoteScreen::initTestCase()
{
    // QSettings() without arguments takes its location from these two names, so they must be set
    // before the first test touches the settings.
    QCoreApplication::setOrganizationName(QStringLiteral("Morvex"));
    QCoreApplication::setApplicationName(QStringLiteral("Ombrel Manager"));
    QVERIFY(m_folder.isValid());
    // Set before load(), so that the simulator finds the variable from its start and keeps its
    // state in the temporary folder.
    qputenv("OMBREL_SIM_STATE", QFile::encodeName(m_folder.filePath(QStringLiteral("instrument.json"))));
    QString error;
    QVERIFY2(f.load(&error), qPrintable(error));
}

void tst_RemoteScreen::init()
{
    f.start();
}

void tst_RemoteScreen::cleanup()
{
    // Answerers are locals of the test functions and already destroyed here. Dropping the pointer
    // keeps the next test's prompts from reaching a dead object.
    Prompt::setAnswerer(nullptr);
    f.sim.FailCommands(nullptr, 0);
    f.sim.AnswerCommands(nullptr, nullptr);
}

void tst_RemoteScreen::cleanupTestCase()
{
    // The page goes first, while the connection it works on is still there. The command channel is
    // closed only if the instrument's own disconnect succeeds.
    f.page.reset();
    if (SpectroTestAccess::Disconnect(spectro))
        CommandChannel::disconnect();
}

void tst_RemoteScreen::testPatternLandsTurned()
{
    QVERIFY(f.setState({{"screen", QJsonObject{{"testPattern", true}}}}));
    ScreenCaptureDialog dialog;
    Screen* screen = screenOf(dialog);
    screen->ScreenCaptureManually();

    // The four corner pixels are enough to tell the orientation: a half turn would put white at
    // (0, 0), and a mirrored picture would swap red and green.
    const QImage picture = shown(screen);
    QCOMPARE(picture.size(), QSize(320, 240));
    // The instrument draws red, green, blue and white quarters, upright.
    QCOMPARE(QColor(picture.pixel(0, 0)), QColor(Qt::red));
    QCOMPARE(QColor(picture.pixel(319, 0)), QColor(Qt::green));
    QCOMPARE(QColor(picture.pixel(0, 239)), QColor(Qt::blue));
    QCOMPARE(QColor(picture.pixel(319, 239)), QColor(Qt::white));
}

void tst_RemoteScreen::uprightIsQtsTurnAndConversion()
{
    // Every 16-bit value (the unused top bit too), each at several places.
    QByteArray reply(ScreenBitmap::HeaderSize + ScreenBitmap::PixelBytes, '\0');
    // Seven characters without the terminator: the buffer was filled with zeros, so the text is
    // already ended. replyLength() fills its buffer differently and has to copy eight.
    std::memcpy(reply.data(), "240x320", 7);
    auto* pixels = reinterpret_cast<uchar*>(reply.data() + ScreenBitmap::HeaderSize);
    for (int i = 0; i < ScreenBitmap::PixelBytes / 2; ++i) {
        // The cast wraps the sum at 65536: i = 9198 gives 64386 + 1149 = 65535, and i = 9199 gives
        // 65542, stored as 6. The shifted term makes every eighth step 8 instead of 7, so
        // neighbouring pixels differ by uneven amounts.
        const quint16 value = static_cast<quint16>(i * 7 + (i >> 3));
        // Copied bytewise, so the pixel data needs no particular alignment behind the header.
        std::memcpy(pixels + 2 * i, &value, sizeof value);
    }
    // Compares addresses: pixels() has to point into the reply, just behind the header, and not at
    // a copy.
    QCOMPARE(ScreenBitmap::pixels(reply.constData(), reply.size()), static_cast<const uchar*>(pixels));

    // The reference result, built from Qt's own steps. The fast transformation moves pixels
    // without blending them, so the two pictures can be compared for exact equality; a smooth one
    // could change colours.
    const QImage expected = ScreenBitmap::decode(reply.constData(), reply.size())
                                .transformed(QTransform().rotate(270), Qt::FastTransformation)
                                .convertToFormat(QImage::Format_RGB32);
    const QImage upright = ScreenBitmap::upright(pixels);
    QCOMPARE(upright.format(), QImage::Format_RGB32);
    QCOMPARE(upright.size(), QSize(320, 240));
    QVERIFY(upright == expected);
}

void tst_RemoteScreen::handPreference_data()
{
    // An instrument that does not reply is treated like one set to 0: the picture stays
    // unmirrored.
    QTest::addColumn<QString>("reply");
    QTest::addColumn<bool>("mirrored");
    QTest::newRow("right-handed: 1") << QStringLiteral("1") << true;
    QTest::newRow("left-handed: 0") << QStringLiteral("0") << false;
    QTest::newRow("no reply") << QString() << false;
}

void tst_RemoteScreen::handPreference()
{
    QFETCH(QString, reply);
    QFETCH(bool, mirrored);
    // The reply must be in place before the dialog is built, since the constructor already asks
    // for the preference, as the log check below shows.
    SimulatedInstrument::answer(f.sim, "HandPreference", reply);
    ScreenCaptureDialog dialog;
    QVERIFY(f.commands().contains(QStringLiteral("PARAM Get HandPreference")));

    const QImage frame = dialog.findChild<QLabel*>(QStringLiteral("DeviceFrame"))->pixmap(Qt::ReturnByValue).toImage();
    const QImage original(QStringLiteral(":/Images/Images/ksv.png"));
    QCOMPARE(frame.size(), QSize(889, 385));
    // The two comparisons are opposites, so each row proves both that the right picture is shown
    // and that the other is not. Converting to the frame's format leaves only the pixels to
    // differ.
    QCOMPARE(frame == original.mirrored(true, false).convertToFormat(frame.format()), mirrored);
    QCOMPARE(frame == original.convertToFormat(frame.format()), !mirrored);

    // At the picture's own size the scale is 1, so the view's place can be checked in picture
    // pixels. Mirrored, the left edge is 889 - 324 - 112 = 453.
    QVERIFY(fitArea(dialog, QSize(889, 385)));
    // The display window of the picture: at 112 from the left, or from the right when mirrored.
    QCOMPARE(screenOf(dialog)->geometry(), QRect(mirrored ? 889 - 324 - 112 : 112, 73, 324, 240));
}

void tst_RemoteScreen::automaticCapture()
{
    ScreenCaptureDialog dialog;
    Screen* screen = screenOf(dialog);
    // Building the dialog already sends commands; they must not count as fetches of the test.
    f.sim.ClearCommandLog();

    // The first capture is shown at once: there is nothing to compare with.
    screen->ScreenCaptureAutomatically();
    QCOMPARE(bitmapFetches(), 1);
    const QImage menu = shown(screen);
    QVERIFY(!menu.isNull());

    // Another picture (A, then B): fetched again at once, and shown once it is the same twice.
    QVERIFY(f.setState({{"screen", QJsonObject{{"testPattern", true}}}}));
    f.sim.ClearCommandLog();
    screen->ScreenCaptureAutomatically();
    // The first fetch differs from the picture shown, so a second follows in the same tick. Both
    // agree, and the new picture is taken over.
    QCOMPARE(bitmapFetches(), 2);
    const QImage pattern = shown(screen);
    QVERIFY(pattern != menu);
    QCOMPARE(QColor(pattern.pixel(0, 0)), QColor(Qt::red));

    // A picture that changes every frame: two fetches a tick, and nothing new shown.
    QVERIFY(f.setState({{"screen", QJsonObject{{"testPattern", false}, {"animation", true}}}}));
    // Several ticks show that disagreeing frames never add up to a match: the old pattern stays on
    // view however long the animation runs.
    for (int tick = 0; tick < 3; ++tick) {
        f.sim.ClearCommandLog();
        screen->ScreenCaptureAutomatically();
        QCOMPARE(bitmapFetches(), 2);
        QCOMPARE(shown(screen), pattern);
    }

    // Settled again: shown on the next tick.
    QVERIFY(f.setState({{"screen", QJsonObject{{"animation", false}}}}));
    f.sim.ClearCommandLog();
    screen->ScreenCaptureAutomatically();
    QCOMPARE(bitmapFetches(), 2);
    QCOMPARE(shown(screen), menu);

    // A manual capture is shown without comparison.
    QVERIFY(f.setState({{"screen", QJsonObject{{"animation", true}}}}));
    f.sim.ClearCommandLog();
    screen->ScreenCaptureManually();
    // One fetch, where a tick on a changed picture takes two. The animation is running, so a
    // comparison would have kept the menu on view.
    QCOMPARE(bitmapFetches(), 1);
    QVERIFY(shown(screen) != menu);
}

void tst_RemoteScreen::untrustedHeader_data()
{
    QTest::addColumn<QString>("reply");
    // Only 240x320 is accepted. "240x32" is that text cut by one character, and "320x240" names
    // the same number of pixels, so a check of the product alone would let it through.
    QTest::newRow("too large") << QStringLiteral("9999x9999");
    QTest::newRow("too short") << QStringLiteral("240x32");
    QTest::newRow("no x") << QStringLiteral("240 320");
    QTest::newRow("turned the other way") << QStringLiteral("320x240");
    QTest::newRow("no reply") << QString();
}

void tst_RemoteScreen::untrustedHeader()
{
    QFETCH(QString, reply);
    ScreenCaptureDialog dialog;
    Screen* screen = screenOf(dialog);
    SimulatedInstrument::answer(f.sim, "Screen bitmap", reply);
    // Both ways of capturing are tried on an empty view, where even the first automatic capture,
    // normally shown at once, must leave it empty.
    screen->ScreenCaptureManually();
    screen->ScreenCaptureAutomatically();
    QVERIFY(screen->currentPixmap().isNull());

    // The view keeps its last picture.
    f.sim.AnswerCommands(nullptr, nullptr);
    // Both kinds of override are lifted, as in cleanup(), so that the next capture brings a real
    // picture to compare with.
    f.sim.FailCommands(nullptr, 0);
    screen->ScreenCaptureManually();
    const QImage before = shown(screen);
    QVERIFY(!before.isNull());
    SimulatedInstrument::answer(f.sim, "Screen bitmap", reply);
    screen->ScreenCaptureManually();
    QCOMPARE(shown(screen), before);
}

void tst_RemoteScreen::replyLength_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("decoded");
    QTest::newRow("the header alone") << ScreenBitmap::HeaderSize << false;
    QTest::newRow("the header and one row") << ScreenBitmap::HeaderSize + ScreenBitmap::Width * 2 << false;
    // The length must match ReplySize exactly: one byte more is refused just like one byte less.
    QTest::newRow("one byte short") << ScreenBitmap::ReplySize - 1 << false;
    QTest::newRow("one byte more") << ScreenBitmap::ReplySize + 1 << false;
    QTest::newRow("the whole picture") << ScreenBitmap::ReplySize << true;
}

// A reply with a valid header is decoded only when its length holds the whole
// picture; the buffer has exactly that length, so a read past it is a read
// past the allocation.
void tst_RemoteScreen::replyLength()
{
    QFETCH(int, length);
    QFETCH(bool, decoded);
    // The filler is not zero, so the header's end has to be written explicitly: the copy below
    // takes eight bytes, the seven characters and the terminator. The shortest row is the header
    // alone, so HeaderSize must be at least 8.
    std::vector<char> reply(static_cast<size_t>(length), '\x1f');
    std::memcpy(reply.data(), "240x320", 8);
    // pixels() and decode() are checked together because they must agree on which lengths they
    // accept.
    QCOMPARE(ScreenBitmap::pixels(reply.data(), length) != nullptr, decoded);
    QCOMPARE(ScreenBitmap::decode(reply.data(), length).isNull(), !decoded);
}

void tst_RemoteScreen::cutReply_data()
{
    QTest::addColumn<qint64>("count");
    QTest::newRow("nothing") << qint64(0);
    QTest::newRow("the header alone") << qint64(ScreenBitmap::HeaderSize);
    QTest::newRow("one byte short") << qint64(ScreenBitmap::ReplySize - 1);
    QTest::newRow("a negative count") << qint64(-1);
}

// The driver reports less than the whole picture: the view keeps its last
// picture, and shows the next whole one.
void tst_RemoteScreen::cutReply()
{
    QFETCH(qint64, count);
    ScreenCaptureDialog dialog;
    Screen* screen = screenOf(dialog);
    // Without the timer no automatic capture can use up the forced count, which applies to one
    // fetch only.
    screen->StopTimer();
    screen->ScreenCaptureManually();
    const QImage before = shown(screen);
    QVERIFY(!before.isNull());

    // The instrument now draws something else, so a cut reply shown by mistake would differ from
    // the picture before it.
    QVERIFY(f.setState({{"screen", QJsonObject{{"testPattern", true}}}}));
    f.sim.ForceNextBinaryCount(count);
    screen->ScreenCaptureManually();
    QCOMPARE(shown(screen), before);

    // No override is lifted here: the forced count was used up by the capture above, and this one
    // gets the whole picture.
    screen->ScreenCaptureManually();
    QCOMPARE(QColor(shown(screen).pixel(0, 0)), QColor(Qt::red));
}

void tst_RemoteScreen::mouse_data()
{
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<QPoint>("move");
    QTest::addColumn<QPoint>("release");
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("sent");

    const int left = Qt::LeftButton;
    // The test gives the view 200x100 pixels for a screen of 320x240. A click at (100, 50) is
    // therefore sent as 100 * 320 / 200 = 160 and 50 * 240 / 100 = 120.
    QTest::newRow("click") << QPoint(100, 50) << QPoint(100, 50) << QPoint(100, 50) << left
                           << "Screen Touch Click 160 120";
    // A drag becomes a flick from 6 pixels on; the next row, with 5, is still a click. The longer
    // axis gives the direction, and a flick is sent with 150 150 wherever it took place.
    QTest::newRow("6 right, 4 down: flick") << QPoint(50, 50) << QPoint(56, 54) << QPoint(56, 54) << left
                                            << "Screen Touch FlickRight 150 150";
    // The click is sent for the point of release, with fractions cut off: 55 * 1.6 = 88 and 54 *
    // 2.4 = 129.6, sent as 129.
    QTest::newRow("5 right, 4 down: click") << QPoint(50, 50) << QPoint(55, 54) << QPoint(55, 54) << left
                                            << "Screen Touch Click 88 129";
    QTest::newRow("to the left") << QPoint(150, 50) << QPoint(100, 60) << QPoint(90, 60) << left
                                 << "Screen Touch FlickLeft 150 150";
    // With 6 pixels on both axes the vertical direction wins.
    QTest::newRow("equal, upwards") << QPoint(50, 50) << QPoint(44, 44) << QPoint(44, 44) << left
                                    << "Screen Touch FlickUp 150 150";
    QTest::newRow("equal, downwards") << QPoint(50, 50) << QPoint(56, 56) << QPoint(56, 56) << left
                                      << "Screen Touch FlickDown 150 150";
    // A drag that left the view is still a flick.
    QTest::newRow("out of the view") << QPoint(20, 50) << QPoint(-30, 52) << QPoint(-40, 52) << left
                                     << "Screen Touch FlickLeft 150 150";
    // The right button's press is ignored, its release taps.
    QTest::newRow("right button") << QPoint(10, 10) << QPoint(60, 40) << QPoint(100, 50)
                                  << static_cast<int>(Qt::RightButton) << "Screen Touch Click 160 120";
}

void tst_RemoteScreen::mouse()
{
    QFETCH(QPoint, press);
    QFETCH(QPoint, move);
    QFETCH(QPoint, release);
    QFETCH(int, button);
    QFETCH(QString, sent);

    ScreenCaptureDialog dialog;
    Screen* screen = screenOf(dialog);
    // Set on a dialog that is never shown, so no layout pass moves the view back and the factors
    // 1.6 and 2.4 hold.
    screen->setGeometry(0, 0, 200, 100);
    f.sim.ClearCommandLog();

    const auto b = static_cast<Qt::MouseButton>(button);
    // The events are built by hand and sent straight to the view, so a point outside it, such as x
    // = -30, arrives too. As in real events, a move names no button of its own but carries the
    // held one, and a release no longer lists it as held.
    QMouseEvent down(QEvent::MouseButtonPress, press, b, b, Qt::NoModifier);
    QCoreApplication::sendEvent(screen, &down);
    QMouseEvent moved(QEvent::MouseMove, move, Qt::NoButton, b, Qt::NoModifier);
    QCoreApplication::sendEvent(screen, &moved);
    QMouseEvent up(QEvent::MouseButtonRelease, release, b, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(screen, &up);

    // sendEvent() returns after the event was handled, so the command is already logged. The exact
    // list also shows that press and move send nothing.
    QCOMPARE(f.commands(), QStringList{sent});
    // A quarter of a second later the view fetches the screen the touch left.
    QTRY_COMPARE_WITH_TIMEOUT(f.commands(), (QStringList{sent, QStringLiteral("Screen bitmap")}), 2000);
}

void tst_RemoteScreen::tapOnATool()
{
    ScreenCaptureDialog dialog;
    Screen* screen = screenOf(dialog);
    // At the instrument's own size, view points and screen points are the same, so (50, 50) is
    // sent unchanged.
    screen->setGeometry(0, 0, 320, 240);
    screen->ScreenCaptureManually();
    const QImage menu = shown(screen);

    // The first tool of the default profile sits top left under the status line.
    QTest::mouseClick(screen, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    QVERIFY(f.commands().contains(QStringLiteral("Screen Touch Click 50 50")));
    // No capture is asked for here: the view fetches by itself a moment after the touch, and the
    // macro keeps events running until then.
    QTRY_VERIFY_WITH_TIMEOUT(shown(screen) != menu, 2000);
    const QImage page = shown(screen);

    // A flick to the left shows the next tool's page, an upward one the menu again.
    QMouseEvent down(QEvent::MouseButtonPress, QPoint(200, 120), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(screen, &down);
    QMouseEvent moved(QEvent::MouseMove, QPoint(100, 120), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(screen, &moved);
    QMouseEvent up(QEvent::MouseButtonRelease, QPoint(100, 120), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(screen, &up);
    QTRY_VERIFY_WITH_TIMEOUT(shown(screen) != page, 2000);
    QVERIFY(shown(screen) != menu);

    // This flick bypasses the view, which therefore plans no fetch of its own; the manual capture
    // below brings the menu.
    QVERIFY(ReplyReader::ask(QStringLiteral("Screen Touch FlickUp 150 150")).answered());
    screen->ScreenCaptureManually();
    QCOMPARE(shown(screen), menu);
}

void tst_RemoteScreen::fitting_data()
{
    QTest::addColumn<QSize>("area");
    QTest::addColumn<bool>("mirrored");
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QRect>("view");

    // The height limits: 889 * 330 / 385 = 762 wide, leaving (1000 - 762) / 2 = 119 at each side.
    // The view lies inside the frame, so its place does not include the 119: 112 * 330 / 385 = 96
    // from the left, with fractions cut off.
    QTest::newRow("too wide") << QSize(1000, 330) << false << QRect(119, 0, 762, 330) << QRect(96, 62, 277, 205);
    // The mirrored left edge comes from the values already cut: 762 - 277 - 96 = 389. Scaling 453
    // directly would give 388.
    QTest::newRow("too wide, mirrored") << QSize(1000, 330) << true << QRect(119, 0, 762, 330)
                                        << QRect(389, 62, 277, 205);
    // The width limits: the height is 385 * 800 / 889 = 346.46, cut to 346, and the top is (500 -
    // 346.46) / 2 = 76.77, cut to 76.
    QTest::newRow("too tall") << QSize(800, 500) << false << QRect(0, 76, 800, 346) << QRect(100, 65, 291, 215);
    // Exactly the picture's aspect: the full width.
    QTest::newRow("exact aspect") << QSize(1778, 770) << false << QRect(0, 0, 1778, 770) << QRect(224, 146, 648, 480);
    // The view is scaled with the frame's cut height: 240 * 375 / 385 = 233.77 gives 233, while
    // the uncut 375.92 would give 234.
    QTest::newRow("the first size") << QSize(868, 376) << false << QRect(0, 0, 868, 375) << QRect(109, 71, 316, 233);
}

void tst_RemoteScreen::fitting()
{
    QFETCH(QSize, area);
    QFETCH(bool, mirrored);
    QFETCH(QRect, frame);
    QFETCH(QRect, view);
    SimulatedInstrument::answer(f.sim, "HandPreference", mirrored ? QStringLiteral("1") : QStringLiteral("0"));
    ScreenCaptureDialog dialog;
    // The expected rectangles hold for exactly this area, so a dialog that could not take the size
    // fails here first.
    QVERIFY(fitArea(dialog, area));

    QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("DeviceFrame"))->geometry(), frame);
    QCOMPARE(screenOf(dialog)->geometry(), view);
}

void tst_RemoteScreen::save_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("name");
    // The first bytes of the file show which format was really written, whatever its name says. An
    // empty value marks a row where the write must fail.
    QTest::addColumn<QByteArray>("magic");
    QTest::addColumn<QString>("saved"); // the file written: the name with the chosen filter's extension when it had none
    // The data is of the extension the name keeps, whichever filter was chosen.
    QTest::newRow("JPG chosen, .png typed") << QStringLiteral("JPG (*.jpg)") << QStringLiteral("screen.png")
                                            << QByteArray("\x89PNG", 4) << QStringLiteral("screen.png");
    QTest::newRow("PNG chosen, .jpg typed") << QStringLiteral("PNG (*.png)") << QStringLiteral("screen.jpg")
                                            << QByteArray("\xFF\xD8", 2) << QStringLiteral("screen.jpg");
    // The extension is recognised in any case and kept as typed.
    QTest::newRow("JPG chosen, .PNG typed") << QStringLiteral("JPG (*.jpg)") << QStringLiteral("screen.PNG")
                                            << QByteArray("\x89PNG", 4) << QStringLiteral("screen.PNG");
    QTest::newRow("PNG chosen, .Jpg typed") << QStringLiteral("PNG (*.png)") << QStringLiteral("screen.Jpg")
                                            << QByteArray("\xFF\xD8", 2) << QStringLiteral("screen.Jpg");
    QTest::newRow("PNG") << QStringLiteral("PNG (*.png)") << QStringLiteral("screen.png")
                         << QByteArray("\x89PNG", 4) << QStringLiteral("screen.png");
    // Without a filter in the answer, PNG is the default and its extension is added.
    QTest::newRow("no filter named: PNG") << QString() << QStringLiteral("screen") << QByteArray("\x89PNG", 4)
                                          << QStringLiteral("screen.png");
    QTest::newRow("JPG chosen, no extension typed") << QStringLiteral("JPG (*.jpg)") << QStringLiteral("screen")
                                                    << QByteArray("\xFF\xD8", 2) << QStringLiteral("screen.jpg");
    // The subfolder is never created, so the file cannot be opened for writing.
    QTest::newRow("unwritable folder") << QStringLiteral("PNG (*.png)") << QStringLiteral("missing/screen.png")
                                       << QByteArray() << QStringLiteral("missing/screen.png");
}

void tst_RemoteScreen::save()
{
    QFETCH(QString, filter);
    QFETCH(QString, name);
    QFETCH(QByteArray, magic);
    QFETCH(QString, saved);
    // Without a remembered folder the save dialog starts in the home directory, which the first
    // prompt is checked for. Also clears what an aborted run may have left.
    QSettings().remove(ScreenCaptureDialog::DirectoryKey);
    QTemporaryDir folder;
    const QString path = folder.filePath(name);
    // The first answer carries the path and, if the row has one, the filter. The second is for the
    // error message and is used only when the write fails.
    ScriptedPromptAnswerer answerer(
        {QStringLiteral("Ok|") + path + (filter.isEmpty() ? QString() : QLatin1Char('|') + filter),
         QStringLiteral("Ok")});
    Prompt::setAnswerer(&answerer);
    ScreenCaptureDialog dialog;
    screenOf(dialog)->ScreenCaptureManually();

    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("saveButton")), Qt::LeftButton);

    QCOMPARE(answerer.prompts().first(), QStringLiteral("Save screen capture file | ") + QDir::homePath());
    QFile file(folder.filePath(saved));
    if (magic.isEmpty()) {
        QVERIFY(!file.exists());
        QCOMPARE(answerer.prompts().size(), 2);
        // The message must name the full path that could not be written.
        QVERIFY2(answerer.prompts().at(1).contains(folder.filePath(saved)), qPrintable(answerer.prompts().at(1)));
    } else {
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.read(magic.size()), magic);
        QCOMPARE(answerer.prompts().size(), 1);
    }
    // The next save dialog opens in that folder.
    QCOMPARE(QSettings().value(ScreenCaptureDialog::DirectoryKey).toString(), QFileInfo(path).absolutePath());
    // The settings outlast the test. The folder is remembered in the failing row too, since the
    // check above applies to all rows.
    QSettings().remove(ScreenCaptureDialog::DirectoryKey);
}

void tst_RemoteScreen::printToPdf()
{
    // The print dialog fills its printer list when it is shown: the answer
    // shows it, chooses printing to a PDF file and names the file.
    const QString pdf = m_folder.filePath(QStringLiteral("screen.pdf"));
    ScreenCaptureDialog dialog;
    // Declared after the dialog it refers to, so it is destroyed before it.
    PrintToFileAnswerer answerer(dialog, pdf);
    Prompt::setAnswerer(&answerer);
    screenOf(dialog)->ScreenCaptureManually();

    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("printButton")), Qt::LeftButton);

    QCOMPARE(answerer.prompts(), QStringList{QStringLiteral("Print | ")});
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.size() > 1000);
    QCOMPARE(file.read(5), QByteArray("%PDF-"));
}

void tst_RemoteScreen::printerModuleMissing()
{
    // The module sits beside the program; a folder without it gives no
    // printer and says why.
    QString error;
    QVERIFY(!PicturePrinter::load(&error, m_folder.path()));
    QVERIFY2(error.contains(QStringLiteral("libOmbrelPicturePrinter.so")), qPrintable(error));
    // Loading from the default place works after the failure, so a failed attempt must not be
    // remembered.
    QVERIFY(PicturePrinter::load(&error));
}

void tst_RemoteScreen::copy()
{
    // The clipboard may hold an image from elsewhere, which would spoil the check that nothing was
    // copied.
    QApplication::clipboard()->clear();
    ScreenCaptureDialog dialog;
    // No picture yet: nothing on the clipboard.
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("copyButton")), Qt::LeftButton);
    QVERIFY(QApplication::clipboard()->image().isNull());

    screenOf(dialog)->ScreenCaptureManually();
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("copyButton")), Qt::LeftButton);
    // The size expected is that of the upright instrument picture.
    QCOMPARE(QApplication::clipboard()->image().size(), QSize(320, 240));
}

void tst_RemoteScreen::pageButtonsOpenTheDialog_data()
{
    QTest::addColumn<QString>("button");
    QTest::newRow("the instrument picture") << QStringLiteral("deviceButton");
    QTest::newRow("Remote Control") << QStringLiteral("RemoteControlButton");
}

void tst_RemoteScreen::pageButtonsOpenTheDialog()
{
    QFETCH(QString, button);
    // Cancel closes the dialog at once, so the click returns and the checks below can run.
    ScriptedPromptAnswerer answerer({QStringLiteral("Cancel")});
    Prompt::setAnswerer(&answerer);
    QTest::mouseClick(f.child<QPushButton>(button.toLatin1().constData()), Qt::LeftButton);
    QCOMPARE(answerer.prompts(), QStringList{QStringLiteral("Remote Control | ")});
    // The page must not keep closed dialogs as children, or they would pile up with each click.
    QVERIFY(f.page->findChildren<ScreenCaptureDialog*>().isEmpty());
}

// Provides main() with a QApplication, which widgets need. The .moc include below is required
// because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(tst_RemoteScreen)
#include "tst_RemoteScreen.moc"
