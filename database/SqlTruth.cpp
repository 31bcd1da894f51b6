#include "SqlTruth.h"

QString SqlTruth::isTrue(const QString& column)
{
    return QStringLiteral("(%1 = 1 OR lower(%1) = 'true')").arg(column);
}
