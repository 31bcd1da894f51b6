// The warning a person gets for a tool or profile file that cannot be read: a
// tool file whose first tool line is not of the tool form, shown through the
// one warning function every import uses.

#include "MainWindow.h"
#include "ScreenshotSupport.h"
#include "UserProfileFile.h"

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

class shot_ProfileFileWarning : public QObject
{
    Q_OBJECT

private slots:
    void badToolFile();
};

void shot_ProfileFileWarning::badToolFile()
{
    ScreenshotSupport::useProgramStyle();

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Press tools.qjbt"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[FileSettings]\n[ToolSettings]\nTool1=Label_Density_Type_3\n");
    file.close();

    QMap<int, Tool> tools;
    QMap<QString, QVariant> settings;
    QString name = path;
    UserProfileFile reader(path);
    QVERIFY(!reader.DidGetTools(name, tools, settings));

    QImage image;
    QTimer::singleShot(0, this, [&image] {
        QWidget* box = QApplication::activeModalWidget();
        if (!box)
            return;
        QTest::qWait(300);
        image = box->grab().toImage();
        if (auto* message = qobject_cast<QMessageBox*>(box))
            message->accept();
        else
            box->close();
    });
    reader.showError(nullptr, QStringLiteral("Import Tools"));
    QVERIFY(!image.isNull());
    QVERIFY(image.save(QStringLiteral(OMBREL_SCREENSHOT_DIR "/ProfileFileWarning.png")));
}

QTEST_MAIN(shot_ProfileFileWarning)
#include "shot_ProfileFileWarning.moc"
