#include "AccessLevelNotice.h"

#include "Prompt.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>

namespace {

// The object name of the box: the open boxes are found among the windows.
const QString NoticeName = QStringLiteral("accessLevelNotice");

} // namespace

void AccessLevelNotice::tell(QWidget* parent, const QString& report)
{
    if (report.isEmpty())
        return;
    // The box is made here, not by Prompt::warning, so that a new connection
    // can close it while it is up.
    QMessageBox box(QMessageBox::Warning, QCoreApplication::translate("AccessLevelNotice", "Instrument Access Level"),
                    QString(), QMessageBox::Ok, parent);
    box.setObjectName(NoticeName);
    box.setTextFormat(Qt::PlainText);
    box.setText(report);
    Prompt::exec(box);
}

void AccessLevelNotice::connectionStarted()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(window);
        if (box && box->objectName() == NoticeName && box->isVisible())
            box->done(QMessageBox::Ok);
    }
}
