#include "FreeNames.h"

namespace Ombrel {

FreeNames::FreeNames(const QSet<QString>& taken)
    : m_taken(taken)
{
}

QString FreeNames::takeFreeName(const QString& name)
{
    for (int n = 2;; ++n) {
        // One pass over both: a name that holds "%2" stays as it is.
        const QString candidate = QStringLiteral("%1 (%2)").arg(name, QString::number(n));
        if (!m_taken.contains(candidate)) {
            m_taken.insert(candidate);
            return candidate;
        }
    }
}

} // namespace Ombrel
