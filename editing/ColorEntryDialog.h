#pragma once

#include "ColorLibraryColor.h"
#include "DBSource.h"
#include "MeasurementEnums.h"
#include "Tolerance.h"

#include <QDialog>
#include <QList>
#include <QMap>
#include <QStringList>

#include <functional>
#include <memory>

class DeleteableViewButton;
class GeneralLibrariesForm;
class ManualEntryDialog;
class MeasurementPoll;
class QGridLayout;
class QLayout;
class ToleranceViewButton;

namespace Ui {
class ColorEntryDialog;
}

// The "Color Entry" dialog: one colour of a colour library, its name, its
// colour data per measurement condition and colour space, and up to eight
// tolerances. Data come from a colour picked from a local or cloud library or
// a job template (and, with their dialogs, from typed values and from the
// instrument). The dialog keeps ownership of the colour it edits.
//
// OK runs the caller's store step (setStoreStep): the dialog closes only when
// the colour was stored, so a refused or failed store keeps every change on
// screen with the reason in a box.
class ColorEntryDialog : public QDialog
{
    Q_OBJECT

public:
    // Stores the edited colour; false with the reason to show.
    using StoreStep = std::function<bool(const Ombrel::ColorLibraryColor& color, QString& reason)>;
    // Colour data by condition and colour space, as the typing dialog returns them (not owned).
    using ColorDataMap = QMap<Ombrel::EFilter, QMap<Ombrel::EColorSpace, Ombrel::ColorLibraryColor::ColorData*>>;

    // A colour or patch holds at most this many tolerances.
    static constexpr int MaxTolerances = 8;
    // The longest name that can be typed; a longer stored name is shown whole.
    static constexpr int NameLength = 25;

    explicit ColorEntryDialog(QWidget* parent = nullptr);
    ~ColorEntryDialog() override;

    // The 20 illuminant/observer texts the editors offer, in list order:
    // "A/10", "A/2", "C/10", ... "F7/2".
    static QStringList IlluminantObserverTexts();

    // A new, empty colour.
    virtual void Initialize();
    // A copy of `color` (of its own dynamic type), shown whole.
    void SetColorLibraryColor(const Ombrel::ColorLibraryColor& color);
    // The colour as the operator left it; owned by the dialog.
    Ombrel::ColorLibraryColor* editedColor() const { return m_color.get(); }

    void setStoreStep(StoreStep store) { m_store = std::move(store); }

    // OK: the store step, then the dialog closes; a refusal keeps it open.
    void accept() override;

    // Typed colour data of one colour space. `wholeSpace`: the data replace
    // that colour space in every condition (an edit of a data tile, which
    // shows every condition); otherwise only in the conditions the map holds
    // (new values typed, which leave measured conditions alone). An empty
    // map changes nothing. Then the tiles, swatch, identity and OK follow.
    void applyTypedData(const ColorDataMap& data, Ombrel::EColorSpace space, bool wholeSpace);
    // A tolerance added, or one replaced by its edit (every equal one goes),
    // then the tolerance tiles are rebuilt; nothing is asked.
    void addTolerance(const Tolerance& tolerance);
    void replaceTolerance(const Tolerance& old, const Tolerance& edited);
    // Whether one more tolerance may be added (fewer than eight held).
    bool canAddTolerance() const;

    // Connects the instrument driver when it is not connected and lets go of
    // a measurement it still reports from before: called just before the
    // dialog runs, which takes only what is measured while it is open (the
    // dialog itself never connects).
    static void ResetInstrumentConnection();
    // Runs a child dialog through the prompt seam with the instrument poll
    // stopped: a measurement taken meanwhile stays ready and lands at the next
    // tick, never under a child that may hold a tile or data it replaces.
    int _execChild(QDialog& child);

    // The tiles shown now, in layout order.
    QList<DeleteableViewButton*> dataTiles() const;
    QList<DeleteableViewButton*> toleranceTiles() const;

public slots:
    void on_designationLineEdit_textChanged(const QString& text);
    void on_designationLineEdit_editingFinished();
    virtual void on_enterValuesButton_clicked();
    void on_colorLibrariesButton_clicked();
    void on_jobTemplatesButton_clicked();
    virtual void on_addToleranceButton_clicked();
    virtual void _ConfigureTolerance(DeleteableViewButton* tile);
    void _DeleteTolerance(DeleteableViewButton* tile);
    virtual void _ConfigureColorData(DeleteableViewButton* tile);
    void _DeleteColorData(DeleteableViewButton* tile);
    void _AdjustOkButton();
    // One tick of the instrument poll (every 500 ms): the measure label and,
    // when the instrument reports a new measurement, its reading.
    void _CheckForData();

protected:
    void changeEvent(QEvent* event) override;

    virtual bool _IsComplete(QString& message);
    virtual void _UpdateColorPatch();
    virtual bool _IsDensityToleranceAllowed();
    // Reads the new measurement into the colour; a set it could not store is said in one box.
    virtual void _MeasureColorPatch();
    static bool _SwitchPosition();
    static bool _IsKZFilmDevice();

    void _UpdateColorLibraryColor();
    void _UpdateColorDataViewButtons();
    // The tolerance tiles of the colour's tolerances as they stand.
    virtual void _UpdateTolerances();
    // The tolerance tiles after a pick: when the colour before the pick and
    // the picked one both hold tolerances, the operator chooses the picked
    // ones ("import"), the earlier ones ("standard") or none; a picked colour
    // without tolerances keeps the earlier ones. Asked for a pick only.
    void takePickedTolerances();
    // Gives a tolerance tile its ink labels before it shows; nothing here.
    virtual void labelToleranceTile(ToleranceViewButton& tile) const;
    // The colour type the tolerances shown in this dialog take; none here
    // (each keeps its own).
    virtual Ombrel::EColorType toleranceColorType() const;
    // Add Tolerance (and what goes with it) under the eight rule.
    virtual void adjustAddToleranceButton();
    // The colour's tolerances whose tiles show now.
    void setShownTolerances(const QList<Tolerance>& shown) { m_shownTolerances = shown; }
    static void emptyLayout(QLayout* layout);
    // Name, data tiles, source buttons, tolerance tiles, OK and Cancel.
    void fixTabOrder();
    // The tolerance dialog for a new tolerance (`edited` null) or an edit;
    // whether it was accepted, with its tolerance in `result`.
    virtual bool runToleranceDialog(const Tolerance* edited, Tolerance& result);
    // Sets up the typing dialog for a new entry (`editedSpace` 0) or the
    // edit of one colour space's data.
    virtual void prepareTyping(ManualEntryDialog& typing, Ombrel::EColorSpace editedSpace);
    // Whether the edit of a data tile replaces its colour space in every
    // condition (the tile shows them all) or only in those typed.
    virtual bool editReplacesWholeSpace() const;
    void _ClearColorPatch();
    void _assignGuid();
    // Prepares and runs a picker; whether it was accepted.
    bool _DidSelectColor(QDialog* dialog, GeneralLibrariesForm* page);

    std::unique_ptr<Ombrel::ColorLibraryColor> m_color;
    // The colour as it was just before the last pick.
    Ombrel::ColorLibraryColor m_prePick;
    DBSource m_localSource;

    QList<Ombrel::EColorSpace> m_typingColorSpaces;
    QList<Tolerance::EToleranceType> m_solidToleranceKinds;
    QList<Tolerance::EToleranceType> m_tintToleranceKinds;
    QList<Tolerance::EToleranceType> m_overprintToleranceKinds;
    QList<Tolerance::EToleranceType> m_solidWithGreyToleranceKinds;
    QList<Tolerance::EToleranceType> m_tintWithGreyToleranceKinds;
    QStringList m_illuminantObserverTexts;
    QList<Ombrel::EFilter> m_measurementConditions;
    QList<Ombrel::EFilter> m_colorimetricConditions;
    QList<Ombrel::EFilter> m_densityConditions;
    QList<Ombrel::EWhiteBase> m_whiteBases;
    QList<Ombrel::EDensitySts> m_typingDensityStatuses;
    QList<Ombrel::EDensitySts> m_toleranceDensityStatuses;

    std::unique_ptr<Ui::ColorEntryDialog> ui;
    QGridLayout* m_toleranceGrid = nullptr;

private:
    // The tolerance tiles as they stand: the tolerances shown, so that a
    // declined choice puts them back into the colour.
    void buildToleranceTiles(QList<Tolerance>& source);
    // Name, data, tolerances (under the choice rule after a pick) and OK.
    void refreshFromColor(bool picked);
    void adjustNameLimit();
    void setTexts();
    // Runs "Enter Values" for a new entry (`editedSpace` 0) or the edit of
    // one colour space's data, and applies what it returns.
    void runManualEntry(Ombrel::EColorSpace editedSpace);

    // Reads a new measurement, then rebuilds the data tiles and the swatch.
    void measurementReady();

    StoreStep m_store;
    QList<Tolerance> m_shownTolerances;
    MeasurementPoll* m_measurePoll = nullptr;
};
