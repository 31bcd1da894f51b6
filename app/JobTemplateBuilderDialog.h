#pragma once

#include <QDialog>

#include <functional>

class QString;

// The "Job Template Builder" dialog of the job-template page: it holds the
// job-template editor above OK and Cancel. OK (accept(), which the prompt
// seam calls as well) first runs the page's store step; the dialog closes
// only when the template was stored, so a failed store keeps it open with
// every edit, and the reason is shown. Cancel stores nothing.
class JobTemplateBuilderDialog : public QDialog
{
    Q_OBJECT

public:
    // Stores the edited template; false with a reason when it could not.
    using StoreStep = std::function<bool(QString& reason)>;

    explicit JobTemplateBuilderDialog(QWidget* parent = nullptr);

    // Puts `editor` above the buttons; the dialog takes it as a child.
    void setEditor(QWidget* editor);
    void setStoreStep(StoreStep store) { m_store = std::move(store); }

    void accept() override;

private:
    StoreStep m_store;
};
