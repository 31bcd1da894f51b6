#pragma once

// What every screenshot program does: it dresses the application in the
// program's own style sheet, keeps its windows within the screen as the
// program does, and saves a window as a PNG once the window system has shown
// it.

#include "MainWindow.h"
#include "ScreenFitter.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <QWidget>

namespace ScreenshotSupport {

// Makes the screenshot folder, applies resources/ombrelmanager.qss and fits
// every window to the screen, as the program does at start.
inline void useProgramStyle()
{
    ScreenFitter::install();
    QVERIFY(QDir().mkpath(QStringLiteral(OMBREL_SCREENSHOT_DIR)));
    QFile style(QStringLiteral(OMBREL_SOURCE_DIR "/resources/ombrelmanager.qss"));
    QVERIFY(style.open(QIODevice::ReadOnly));
    qApp->setStyleSheet(MainWindow::styleSheetText(style.readAll()));
}

// Shows the window, lets it settle and writes it to the screenshot folder.
inline void save(QWidget* window, const QString& name)
{
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QTest::qWait(200);
    const QImage image = window->grab().toImage();
    QVERIFY(!image.isNull());
    QVERIFY(image.save(QStringLiteral(OMBREL_SCREENSHOT_DIR "/") + name));
}

// Writes a widget that is already on screen as it is now, after the events
// waiting to be handled (a box or dialog in the middle of a run).
inline void saveAsShown(QWidget& widget, const QString& name)
{
    QCoreApplication::processEvents();
    const QImage image = widget.grab().toImage();
    QVERIFY(!image.isNull());
    QVERIFY(image.save(QStringLiteral(OMBREL_SCREENSHOT_DIR "/") + name));
}

// Writes a window as the screen shows it once the events waiting have been
// handled: the pixels of its backing store, not a fresh rendering of its
// widgets, so that what a partial repaint left behind shows as well.
inline void saveFromScreen(QWidget& window, const QString& name)
{
    for (int pass = 0; pass < 4; ++pass)
        QCoreApplication::processEvents();
    QTest::qWait(200);
    const QImage image = window.screen()->grabWindow(window.winId()).toImage();
    QVERIFY(!image.isNull());
    QVERIFY(image.save(QStringLiteral(OMBREL_SCREENSHOT_DIR "/") + name));
}

// Writes a window with its window-modal dialog drawn where the window system
// put it, as a person sees them (the dialog is a window of its own).
inline void saveWithDialog(QWidget& window, QWidget& dialog, const QString& name)
{
    QCoreApplication::processEvents();
    QImage composed = window.grab().toImage();
    QPainter painter(&composed);
    painter.drawPixmap(window.mapFromGlobal(dialog.mapToGlobal(QPoint(0, 0))), dialog.grab());
    painter.end();
    QVERIFY(composed.save(QStringLiteral(OMBREL_SCREENSHOT_DIR "/") + name));
}

} // namespace ScreenshotSupport
