#pragma once

#include <QWidget>

#include <functional>

class DataSourceInterface;

namespace Ombrel {
class JobTemplate;
class JobTemplateConfig;
} // namespace Ombrel

// The job-template editor as the job-template page hosts it: a widget that the
// page puts into its "Job Template Builder" dialog, fills with one stored
// template and reads back after the dialog was accepted. The editor itself
// comes with the editing pages; the program installs its maker.
class JobTemplateEditor : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;
    ~JobTemplateEditor() override;

    // Shows `jobTemplate` (its patches and its configuration); the editor may
    // read further data from `source`, the page's data source.
    virtual void Initialize(Ombrel::JobTemplate& jobTemplate, DataSourceInterface* source) = 0;
    // The edited template and configuration; they stay the editor's.
    virtual Ombrel::JobTemplate& editedTemplate() = 0;
    virtual const Ombrel::JobTemplateConfig& editedConfiguration() const = 0;
};

// Makes an editor with the given parent.
using JobTemplateEditorMaker = std::function<JobTemplateEditor*(QWidget* parent)>;
