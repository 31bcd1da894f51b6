#include "SqlTruth.h"

QString SqlTruth::isTrue(const QString& column)
{
    // lower() folds ASCII letters only, as ofText does.
    return QStringLiteral("(CASE WHEN %1 IS NULL THEN 0 WHEN typeof(%1) IN ('integer', 'real') THEN %1 <> 0 "
                          "ELSE CAST(%1 AS TEXT) NOT IN ('', '0') AND lower(CAST(%1 AS TEXT)) <> 'false' END)")
        .arg(column);
}

bool SqlTruth::of(const QVariant& value)
{
    if (value.isNull())
        return false;
    switch (value.userType()) {
    case QMetaType::QString:
        return ofText(value.toString());
    case QMetaType::QByteArray: {
        // Every byte, as SQL's CAST reads a blob: a zero byte does not end
        // it (X'00' and "false\0" are texts of their own, not '' and 'false').
        const QByteArray bytes = value.toByteArray();
        return ofText(QString::fromUtf8(bytes.constData(), bytes.size()));
    }
    case QMetaType::Bool:
        return value.toBool();
    default:
        return value.toDouble() != 0.0;
    }
}

bool SqlTruth::ofText(QStringView text)
{
    if (text.isEmpty() || text == QLatin1String("0"))
        return false;
    // "false" with its letters in any case; only ASCII letters fold, as in SQL's lower().
    const char* const word = "false";
    if (text.size() != 5)
        return true;
    for (int i = 0; i < 5; ++i) {
        const ushort unit = text.at(i).unicode();
        const ushort folded = unit >= 'A' && unit <= 'Z' ? ushort(unit - 'A' + 'a') : unit;
        if (folded != ushort(word[i]))
            return true;
    }
    return false;
}
