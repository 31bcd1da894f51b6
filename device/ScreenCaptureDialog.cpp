/*
 * Lays a live view of the instrument's display over a picture of the instrument and keeps the two
 * aligned as the dialog is resized. Whether the picture is mirrored is asked once, at
 * construction, and both the picture and the view's position depend on it. Copy, save and print
 * share one pattern: stop the view's refresh timer, work on a copy of the current pixmap, start
 * the timer again.
 */
#include "ScreenCaptureDialog.h"

#include "ReplyReader.h"
#include "PicturePrinter.h"
#include "Prompt.h"
#include "SaveFileSuffix.h"
#include "Screen.h"
#include "ui_ScreenCaptureDialog.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QSettings>

const QString ScreenCaptureDialog::DirectoryKey = QStringLiteral("ScreenCaptureDirectory");

ScreenCaptureDialog::ScreenCaptureDialog(QWidget* parent)
    : QDialog(parent)
{
    // Registers the compiled-in images explicitly, which Qt needs when they are linked from a
    // static library; the ":/Images" path below relies on it.
    Q_INIT_RESOURCE(images);
    ui = new Ui_ScreenCaptureDialog;
    // A right-handed instrument ("1") is held the other way round.
    _mirrored = ReplyReader::ask(QStringLiteral("PARAM Get HandPreference")).integer(0, 1) == 1;
    ui->setupUi(this);
    // Created after setupUi, which makes DeviceFrame. As its child, the view takes its geometry in
    // the frame's coordinates.
    _screen = new Screen(ui->DeviceFrame);
    setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::WindowMaximizeButtonHint);
    ui->printButton->setEnabled(true);

    QPixmap picture(QStringLiteral(":/Images/Images/ksv.png"));
    if (_mirrored)
        picture = QPixmap::fromImage(picture.toImage().mirrored(true, false));
    ui->DeviceFrame->setPixmap(picture);
}

ScreenCaptureDialog::~ScreenCaptureDialog()
{
    // Deleting a child widget removes it from its parent, so the frame does not delete it a second
    // time.
    delete _screen;
    delete ui;
}

void ScreenCaptureDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    const int w = ui->TotalSpaceWidget->width();
    const int h = ui->TotalSpaceWidget->height();
    // The height is a divisor below.
    if (h <= 0)
        return;
    QRect frame;
    // Fits the largest frame of the picture's aspect into the space and centres it. A space of
    // 1000 x 400 has the ratio 2.5, above about 2.31, so the height decides: the frame is 923 wide
    // and starts at x = 38.
    if (double(w) / h > FrameAspect)
        frame = QRect(static_cast<int>((w - h * FrameAspect) * 0.5), 0, static_cast<int>(h * FrameAspect), h);
    else
        frame = QRect(0, static_cast<int>((h - w / FrameAspect) * 0.5), w, static_cast<int>(w / FrameAspect));
    ui->DeviceFrame->setGeometry(frame);

    const int fw = frame.width();
    const int fh = frame.height();
    int left = static_cast<int>(fw * WindowLeft);
    const int width = static_cast<int>(fw * WindowWidth);
    const int top = static_cast<int>(fh * WindowTop);
    const int height = static_cast<int>(fh * WindowHeight);
    // Mirroring swaps the side margins: in a frame 923 wide the window is 336 wide, and its left
    // edge moves from 116 to 923 - 336 - 116 = 471.
    if (_mirrored)
        left = fw - width - left;
    _screen->setGeometry(left, top, width, height);
}

void ScreenCaptureDialog::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange && ui)
        ui->retranslateUi(this);
}

void ScreenCaptureDialog::on_copyButton_clicked()
{
    _screen->StopTimer();
    const QPixmap picture = _screen->currentPixmap();
    if (QApplication::clipboard() && !picture.isNull()) {
        QApplication::clipboard()->setPixmap(picture, QClipboard::Clipboard);
        QApplication::beep();
    }
    // Reached on every path; a return before it would leave the view without its periodic refresh.
    _screen->StartTimer();
}

void ScreenCaptureDialog::on_saveButton_clicked()
{
    _screen->StopTimer();
    const QPixmap picture = _screen->currentPixmap();
    if (!picture.isNull()) {
        QSettings settings;
        const QString folder = settings.value(DirectoryKey, QDir::homePath()).toString();
        QString filter = QStringLiteral("PNG (*.png)");
        const QString filters = QStringLiteral("PNG (*.png);;JPG (*.jpg)");
        const QString file =
            Prompt::getSaveFileName(this, tr("Save screen capture file"), folder, filters, &filter);
        if (!file.isEmpty()) {
            // Stored before the picture is written, so the folder is remembered even when saving
            // fails.
            settings.setValue(DirectoryKey, QFileInfo(file).absolutePath());
            // The extension the name keeps decides the format: "shot.png" is a
            // PNG picture whichever filter was chosen.
            const QString chosen = SaveFileSuffix::chosenFilter(filters, filter);
            QString format = SaveFileSuffix::offeredExtension(file, chosen, filters);
            // A name without an offered extension falls back to the suffix of the chosen filter.
            if (format.isEmpty())
                format = SaveFileSuffix::defaultSuffix(chosen);
            if (!picture.save(file, format.toUpper().toLatin1().constData()))
                Prompt::warning(this, tr("Save screen capture file"),
                                tr("The screen capture could not be saved to %1.").arg(QDir::toNativeSeparators(file)));
        }
    }
    _screen->StartTimer();
}

void ScreenCaptureDialog::on_printButton_clicked()
{
    Print();
}

void ScreenCaptureDialog::Print()
{
    _screen->StopTimer();
    const QPixmap picture = _screen->currentPixmap();
    if (!picture.isNull()) {
        QString error;
        // A failed load leaves the pointer null, so the next print tries again; a loaded printer
        // is kept for the dialog's lifetime.
        if (!_printer)
            _printer = PicturePrinter::load(&error);
        if (!_printer) {
            Prompt::warning(this, tr("Print"), tr("Printing is not available: %1").arg(error));
        } else {
            // Owned here despite its parent, so each print dialog goes away after use instead of
            // piling up until this one closes.
            const std::unique_ptr<QDialog> dialog(_printer->createPrintDialog(this));
            if (Prompt::exec(*dialog) == QDialog::Accepted)
                _printer->print(picture);
        }
    }
    _screen->StartTimer();
}
