/*
 * Builds the dialog's form and replaces two of its labels with text made at run time: the version
 * line and the brand notice. The constructor and a language change both go through setTexts, which
 * ends in fitNotice, so the fixed window size follows the text. A font or style change calls
 * fitNotice alone, since the words stay the same.
 */
#include "AboutDialog.h"

#include "ui_AboutDialog.h"

#include "OmbrelVersion.h"

#include <QCoreApplication>
#include <QEvent>

namespace {

const QChar CopyrightSign(0x00A9);
const QChar TrademarkSign(0x2122);
// The space kept below the notice, as above the form's first line.
constexpr int BottomMargin = 19;

// %1 is the copyright sign, %2 the trade-mark sign.
const char* const BrandNoticeText = QT_TRANSLATE_NOOP(
    "QDialog",
    "Colours shown on screen may not match the printed Kolvane colour standards. Check each colour against a "
    "current Kolvane colour guide before it is used in production. Kolvane%2 and the other Kolvane marks are "
    "trademarks of Morvex. Copyright %1 Morvex. ");

} // namespace

AboutDialog::AboutDialog(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::AboutDialog()) // value-initialised: no widget before setupUi
{
    // Registers the images explicitly, which Qt needs when resources are linked from a static
    // library. It comes before setupUi so that the form can find them.
    Q_INIT_RESOURCE(images);
    ui->setupUi(this);
    setTexts();
    setModal(false);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
}

AboutDialog::~AboutDialog()
{
    // Frees only the struct of pointers; the widgets are children of the dialog and go with it.
    delete ui;
}

QString AboutDialog::VersionLine()
{
    // The three values are filled in by one arg call, so a percent sign with a digit inside the
    // version is not taken for a placeholder.
    return QStringLiteral("Morvex Ombrel%1 Manager %2 (build %3)")
        .arg(QString(TrademarkSign), QCoreApplication::applicationVersion(), QString::fromUtf8(OmbrelVersion::Build));
}

QString AboutDialog::BrandNotice()
{
    // The context "QDialog" must equal the one in QT_TRANSLATE_NOOP, or the translation is not
    // found.
    return QCoreApplication::translate("QDialog", BrandNoticeText).arg(QString(CopyrightSign), QString(TrademarkSign))
        + tr("All rights reserved. ");
}

void AboutDialog::setTexts()
{
    ui->ApplicationLabel->setText(VersionLine());
    ui->licenceTextLabel->setText(BrandNotice());
    fitNotice();
}

void AboutDialog::fitNotice()
{
    QLabel* notice = ui->licenceTextLabel;
    notice->ensurePolished();   // the style sheet's font
    notice->resize(notice->width(), qMax(notice->height(), notice->heightForWidth(notice->width())));
    // bottom() is the last row inside the label, hence the 1: a notice at y 200 and 100 high has
    // bottom 299, so the dialog becomes at least 319 high. setFixedSize also raises minimumHeight,
    // so a later call never makes the dialog shorter.
    const int height = qMax(minimumHeight(), notice->geometry().bottom() + 1 + BottomMargin);
    setFixedSize(width(), height);
}

void AboutDialog::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        // This can put the form's own texts back into the labels, so setTexts has to follow it.
        ui->retranslateUi(this);
        setTexts();
    } else if ((event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
               && ui->licenceTextLabel) {
        fitNotice();
    }
}
