#pragma once

#include <QObject>

// Text forms (the key names) of the additional objects of a job template.
class DataSourceJobTemplateValues : public QObject
{
    Q_OBJECT

public:
    enum JobTemplateAdditionalObjectTypes { Substrate = 0, Standard = 1 };
    Q_ENUM(JobTemplateAdditionalObjectTypes)

    using QObject::QObject;
};
