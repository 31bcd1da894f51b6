// One automatic refresh of the remote screen against the simulated instrument
// after the instrument's screen changed: two fetches of the bitmap, their
// comparison, the turn, the pixmap and the repaint of the scaled view. Beside
// it, in alternating rounds of the same run, the floor: the same two driver
// calls, each followed by a copy of the bitmap's bytes. Prints the medians
// per tick and their ratio; the aim is at most 1.5 (the refresh runs on the
// GUI thread every second).

#include "BenchMedian.h"
#include "BenchSimulatedInstrument.h"
#include "InstrumentSource.h"
#include "OmbrelSimControl.h"
#include "ReplyReader.h"
#include "Screen.h"
#include "ScreenBitmap.h"
#include "ScreenCaptureDialog.h"
#include "Spectro.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

namespace {

constexpr int kRounds = 61;
constexpr int kBitmapBytes = ScreenBitmap::ReplySize;

// Turns the instrument's tool menu a page on or back, so that the next
// refresh meets a changed screen.
void changeScreen(int round)
{
    ReplyReader::ask(round % 2 ? QStringLiteral("Screen Touch FlickRight 150 150")
                               : QStringLiteral("Screen Touch FlickLeft 150 150"));
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir dir;
    OmbrelSimControl sim;
    if (!BenchSimulatedInstrument::open(dir, sim))
        return 1;

    ScreenCaptureDialog dialog;
    dialog.show();
    auto* screen = dialog.findChild<Screen*>();
    screen->StopTimer();
    screen->ScreenCaptureManually();

    std::vector<qint64> refresh;
    std::vector<qint64> floor;
    QByteArray copy;
    QElapsedTimer timer;
    for (int round = 0; round < kRounds; ++round) {
        changeScreen(round);
        sim.ClearCommandLog();
        timer.start();
        screen->ScreenCaptureAutomatically();
        screen->repaint();
        refresh.push_back(timer.nsecsElapsed());
        if (QString::fromUtf8(sim.CommandLog()).count(QStringLiteral("Screen bitmap")) != 2) {
            std::fprintf(stderr, "a refresh did not fetch twice\n");
            return 1;
        }

        changeScreen(round + 1);
        timer.start();
        for (int fetch = 0; fetch < 2; ++fetch) {
            static const QByteArray command = QByteArrayLiteral("Screen bitmap");
            copy = ReplyReader::askBytes(command, kBitmapBytes, Screen::BitmapWait).value_or(QByteArray());
        }
        floor.push_back(timer.nsecsElapsed());
    }
    CommandChannel::disconnect();

    const double refreshMs = benchMedian(refresh) / 1e6;
    const double floorMs = benchMedian(floor) / 1e6;
    std::printf("remote screen, one automatic refresh after a change (median of %d ticks)\n", kRounds);
    std::printf("  refresh: two fetches, compare, turn, pixmap, scaled view  %8.3f ms\n", refreshMs);
    std::printf("  floor:   the two fetches through the reader, their bytes   %8.3f ms\n", floorMs);
    std::printf("  ratio refresh / floor: %.2f (aim: at most 1.50)\n", floorMs > 0 ? refreshMs / floorMs : -1.0);
    return 0;
}
