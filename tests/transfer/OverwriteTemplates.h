#pragma once

#include "DBSource.h"
#include "InstrumentSource.h"
#include "JobTemplate.h"
#include "JobTemplateColor.h"
#include "LibraryContent.h"

// The job templates of the overwrite tests.
namespace OverwriteTemplates {

// The old template `name` on the instrument, sent from the local database,
// and the new template of that name in the local database, whose paper is
// named "New paper". False, with the instrument's reason in `error`, when
// they cannot be made.
inline bool setUp(InstrumentSource& instrument, DBSource& local, const QString& name, QString* error)
{
    Ombrel::JobTemplate jobTemplate;
    LibraryContent::fillTemplate(jobTemplate);
    jobTemplate.setReadOnly(false);
    jobTemplate.setName(name);
    QString sent = name;
    if (!local.replaceJobTemplate(jobTemplate, name)
        || !instrument.copyJobLibraryFromDataSource(sent, &local, GeneralListItem::E_JobTemplate)) {
        *error = instrument.lastTransferError();
        return false;
    }
    jobTemplate.patches().first()->setName(QStringLiteral("New paper"));
    return local.replaceJobTemplate(jobTemplate, name);
}

} // namespace OverwriteTemplates
