#include "SecurityPasswordWriter.h"

#include "ReplyReader.h"
#include "Prompt.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QWidget>

bool SecurityPasswordWriter::isAcceptable(const QString& password)
{
    // Anchored at the text's very end: "$" would also match before a final line feed.
    static const QRegularExpression digits(QRegularExpression::anchoredPattern(QStringLiteral("[0-9]{0,10}")));
    return digits.match(password).hasMatch();
}

void SecurityPasswordWriter::write(QWidget* parent, QLineEdit* field)
{
    const QString password = field->text();
    if (password.isEmpty()) {
        Prompt::warning(parent, QWidget::tr("Security password setting"),
                        QWidget::tr("You must enter a security password"), QMessageBox::Ok);
        return;
    }
    // The field's validator admits digits only; anything else (text set from
    // code) is not sent.
    if (!isAcceptable(password))
        return;

    // A secret: nothing of the line is logged.
    const ReplyReader::Answer reply =
        ReplyReader::askQuietly(QStringLiteral("Access Set SecurityPassword %1").arg(password));
    // Only the instrument's confirmation says the password was written: a
    // garbled reply is no more an update than a refusal.
    if (!reply.confirms()) {
        // A lost connection is told by the main window; a refusal or a reply
        // that makes no sense leaves the password unknown.
        if (!reply.refused() || ReplyReader::isConnected())
            Prompt::warning(parent, QWidget::tr("Set security password"),
                            QWidget::tr("The instrument did not confirm the new security password: it may not have "
                                        "been changed."),
                            QMessageBox::Ok);
        return;
    }
    field->clear();
    field->setPlaceholderText(QWidget::tr("(set)"));
    Prompt::information(parent, QWidget::tr("Set security password"), QWidget::tr("Security password updated"),
                        QMessageBox::Ok);
}
