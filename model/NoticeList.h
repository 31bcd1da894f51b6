#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>

namespace Ombrel {

// The list of lines a notice box names, kept to what a screen holds: the first
// ShownLines lines, then "… and N more"; every line left out goes to the log
// ("ombrel.model", info) after `logPrefix`. The renaming notices of colour
// libraries and job templates share it.
class NoticeList
{
    Q_DECLARE_TR_FUNCTIONS(NoticeList)

public:
    static constexpr int ShownLines = 10;

    static QString join(const QStringList& lines, const char* logPrefix);
};

} // namespace Ombrel
