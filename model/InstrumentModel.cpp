/*
 * Compares a reply with the enumerator names Qt's meta-object holds, so renaming an enumerator
 * changes which reply is recognised.
 */
#include "InstrumentModel.h"

#include <QMetaEnum>

namespace Ombrel {

int InstrumentModel::fromKey(const QString& reply)
{
    const QMetaEnum models = QMetaEnum::fromType<InstrumentModels>();
    for (int i = 0; i < models.keyCount(); ++i) {
        if (reply == QLatin1String(models.key(i)))
            return models.value(i);
    }
    return -1;
}

} // namespace Ombrel
