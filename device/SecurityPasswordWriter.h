#pragma once

#include <QString>

class QLineEdit;
class QWidget;

// Writes the security password typed in the device page's field to the
// instrument. The password is a secret: it is sent without the command
// channel's failure logging, never written to a log line, and the field is
// cleared once the instrument has taken it (its placeholder then says that a
// password is set).
class SecurityPasswordWriter
{
public:
    // 0 to 10 decimal digits; nothing else is ever sent.
    static bool isAcceptable(const QString& password);

    static void write(QWidget* parent, QLineEdit* field);
};
