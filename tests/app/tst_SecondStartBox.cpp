#include "SecondStartBox.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include <memory>

// The box of a refused second start stays on top of every window and takes
// the focus, so it never opens behind the running copy's window.
class tst_SecondStartBox : public QObject
{
    Q_OBJECT

private slots:
    void staysOnTopAndTakesTheFocus();
    void textReadsOnTheDarkGround();
};

void tst_SecondStartBox::staysOnTopAndTakesTheFocus()
{
    QWidget running;
    running.show();
    running.activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), &running);

    SecondStartBox box;
    QVERIFY(box.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QCOMPARE(box.text(), QStringLiteral("Can't start more than one instance of the application."));
    QCOMPARE(box.icon(), QMessageBox::Critical);
    QCOMPARE(box.standardButtons(), QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(box.defaultButton(), box.button(QMessageBox::Ok));

    box.show();
    QTRY_COMPARE(QApplication::activeWindow(), &box);
    QVERIFY(box.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

// Under the program's style sheet the box, which has no window of the
// program to belong to, shows its text light on its dark ground.
void tst_SecondStartBox::textReadsOnTheDarkGround()
{
    QFile style(QStringLiteral(OMBREL_APP_DIR "/ombrelmanager.qss"));
    QVERIFY(style.open(QIODevice::ReadOnly));
    qApp->setStyleSheet(QString::fromLatin1(style.readAll()));
    const std::unique_ptr<QObject, void (*)(QObject*)> restore(qApp, [](QObject*) { qApp->setStyleSheet(QString()); });

    SecondStartBox box;
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QLabel* text = nullptr;
    for (QLabel* label : box.findChildren<QLabel*>()) {
        if (label->text() == box.text())
            text = label;
    }
    QVERIFY(text);
    // The text as the box draws it: over the box's own ground.
    const QImage image = box.grab(QRect(text->mapTo(&box, QPoint(0, 0)), text->size())).toImage();
    int lightest = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            lightest = qMax(lightest, qGray(image.pixel(x, y)));
    }
    const int ground = qGray(box.grab().toImage().pixel(2, 2));
    QVERIFY2(ground < 80, qPrintable(QString::number(ground)));
    QVERIFY2(lightest > 180, qPrintable(QString::number(lightest)));
}

QTEST_MAIN(tst_SecondStartBox)
#include "tst_SecondStartBox.moc"
