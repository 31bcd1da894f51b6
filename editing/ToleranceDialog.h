#pragma once

#include "JobTemplateConfig.h"
#include "MeasurementEnums.h"
#include "Patch.h"
#include "Tolerance.h"

#include <QDialog>
#include <QList>
#include <QMap>
#include <QStringList>
#include <QWidget>

class QComboBox;
class QDialogButtonBox;
class QDoubleSpinBox;
class QGridLayout;
class QLabel;
class QStackedLayout;

// The "Tolerance Editing" dialog: one tolerance of a colour-library colour or
// of a job-template patch. The operator picks its kind (the function type),
// the measurement condition it applies to and its limits on the page of that
// kind. The caller builds it on its stack, calls one Initialize form (and
// SetJobTemplateConfig for a job-template patch), runs it and, when it was
// accepted, reads the result with GetTolerance.
class ToleranceDialog : public QDialog
{
    Q_OBJECT

public:
    // A page of the dialog: the fields of one family of tolerance kinds. The
    // dialog sets the kind and the measurement condition of what a page
    // returns; a page fills in everything else.
    class TolerancePageWidget : public QWidget
    {
    public:
        ~TolerancePageWidget() override;

        // A new tolerance from the page's fields.
        virtual Tolerance GetTolerance() = 0;
        // Fills the page's fields from a tolerance.
        virtual void SetTolerance(const Tolerance& tolerance) = 0;
        // Selects an illuminant/observer text ("D65/10") in the page; pages
        // without an illuminant/observer list ignore it.
        virtual void SelectIllumObs(const QString& illumObs);
        // The illuminant/observer text that pages without a list of their
        // own put into the tolerances they build.
        virtual void SetIllumObs(const QString& illumObs);

        Tolerance::EToleranceType toleranceType() const { return m_type; }
        QString illumObs() const { return m_illumObs; }

    protected:
        explicit TolerancePageWidget(Tolerance::EToleranceType type);

        // The object name of one of the page's fields: the kind's text and
        // the field's role, unique within the dialog ("dE00_limit").
        QString fieldName(const char* role) const;
        // The page's grid: flush with the dialog's form, its rows kept at the
        // top when a larger page sets the height of the stack.
        QGridLayout* newGrid();
        // A limit field with the toolkit's range (0 to 99.99, two decimals).
        QDoubleSpinBox* newLimitField(const char* role);
        // The illuminant/observer list: one entry per text, shown with the
        // degree sign, the text as its data; "D50/2" selected, no entry when
        // the list lacks it.
        QComboBox* newIllumObsCombo(const QStringList& texts, bool editable);
        // The density-status list: the statuses' display names, each status as data.
        QComboBox* newDensityStatusCombo(const QList<Ombrel::EDensitySts>& statuses, bool editable);
        // Selects the entry whose data is `data`; else the first entry, or none.
        static void selectData(QComboBox* combo, const QVariant& data, bool firstWhenMissing);
        // The illuminant/observer text of a combo's current entry; empty without one.
        static QString currentIllumObs(const QComboBox* combo);
        // The status of a combo's current entry; 0 without one.
        static Ombrel::EDensitySts currentDensityStatus(const QComboBox* combo);

        // The limit values of the page: value index -> field, the one place
        // where a page maps its fields to the tolerance and back.
        using ValueFields = QList<QPair<int, QDoubleSpinBox*>>;
        static void writeValues(const ValueFields& fields, Tolerance& tolerance);
        static void readValues(const ValueFields& fields, const Tolerance& tolerance);

    private:
        Tolerance::EToleranceType m_type;
        QString m_illumObs;
    };

    explicit ToleranceDialog(QWidget* parent = nullptr);
    ~ToleranceDialog() override;

    // Builds the form for a new tolerance. `caller` has no effect: the form is
    // laid out on this dialog. Kinds outside 1 to 13, kind 8 and (without
    // `densityAllowed`) kind 7 are left out; each kind at most once.
    // `editable` enables the measurement conditions and the pages'
    // illuminant/observer, white-base and density-status lists.
    void Initialize(QWidget* caller, const QList<Ombrel::EFilter>& filters,
                    const QList<Ombrel::EWhiteBase>& whiteBases, const QList<Ombrel::EDensitySts>& densityStatuses,
                    const QStringList& illumObsTexts, const QList<Tolerance::EToleranceType>& toleranceTypes,
                    Ombrel::EColorType colorType, Ombrel::Patch::EPatchType patchType, const QString& firstInkLabel,
                    const QString& secondInkLabel, bool densityAllowed, bool editable);
    // The same, then the tolerance's kind, condition and fields preselected;
    // a tolerance of a kind without a page leaves the first entry current.
    void Initialize(QWidget* caller, const Tolerance& tolerance, const QList<Ombrel::EFilter>& filters,
                    const QList<Ombrel::EWhiteBase>& whiteBases, const QList<Ombrel::EDensitySts>& densityStatuses,
                    const QStringList& illumObsTexts, const QList<Tolerance::EToleranceType>& toleranceTypes,
                    Ombrel::EColorType colorType, Ombrel::Patch::EPatchType patchType, const QString& firstInkLabel,
                    const QString& secondInkLabel, bool densityAllowed, bool editable);
    // A job-template patch: the template's configuration; its
    // illuminant/observer goes to the pages and the measurement condition
    // follows the current kind at once.
    void SetJobTemplateConfig(const Ombrel::JobTemplateConfig& config);

    // The tolerance as entered: the current page's fields, the kind of the
    // current entry, the current measurement condition (M0 when none).
    Tolerance GetTolerance() const;

    // The text of a kind's entry ("ΔE00"); empty for a kind never offered.
    static QString toleranceTypeText(Tolerance::EToleranceType type);

    // The page of a kind; null when it has none.
    TolerancePageWidget* page(Tolerance::EToleranceType type) const { return m_pages.value(type, nullptr); }

protected:
    void changeEvent(QEvent* event) override;

private slots:
    void setCurrentDeviceFilter(int index);

private:
    void _retranslateUi();
    TolerancePageWidget* newPage(Tolerance::EToleranceType type, const QList<Ombrel::EWhiteBase>& whiteBases,
                                 const QList<Ombrel::EDensitySts>& densityStatuses, const QStringList& illumObsTexts,
                                 Ombrel::EColorType colorType, Ombrel::Patch::EPatchType patchType,
                                 const QString& firstInkLabel, const QString& secondInkLabel, bool editable);

    QLabel* m_functionTypeLabel = nullptr;
    QComboBox* m_functionTypeCombo = nullptr;
    QLabel* m_conditionLabel = nullptr;
    QComboBox* m_conditionCombo = nullptr;
    QStackedLayout* m_pageStack = nullptr;
    QDialogButtonBox* m_buttons = nullptr;
    QMap<int, TolerancePageWidget*> m_pages;
    Ombrel::JobTemplateConfig m_config;
};
