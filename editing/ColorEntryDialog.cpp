/*
 * Edits one library colour: its name, its measured or typed values per colour space, and up to a
 * fixed number of tolerances. The dialog works on its own copy in m_color; typing, measuring and
 * picking from a library or job change that copy, and then the swatch, the data tiles, the
 * tolerance tiles and the OK button are brought in line with it. Tiles are rebuilt from the colour
 * after a change rather than patched, and the tab order is set again after them. Initialize or
 * SetColorLibraryColor must run first, since several methods use m_color without a null check.
 * Accepting hands the colour to the m_store callback when one is set, and a refusal there keeps
 * the dialog open.
 */
#include "ColorEntryDialog.h"

#include "ColorDataViewButton.h"
#include "ColorLibrariesForm.h"
#include "DeltaDensityWidget.h"
#include "GeneralListItem.h"
#include "JobLibrariesForm.h"
#include "JobTemplateColor.h"
#include "ListItemRoles.h"
#include "ManualEntryDialog.h"
#include "MeasurementPoll.h"
#include "MeasurementReader.h"
#include "Prompt.h"
#include "ToleranceDialog.h"
#include "ToleranceSelectionDialog.h"
#include "ToleranceViewButton.h"
#include "WaitCursor.h"

#include "ui_ColorEntryDialog.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QUuid>
#include <QVBoxLayout>

namespace {

// The tiles of a layout, in layout order.
template <class Layout>
QList<DeleteableViewButton*> tilesOf(Layout* layout)
{
    // Spacers have no widget, and qobject_cast turns that null, or a widget of another class, into
    // null, so only tiles get into the result.
    QList<DeleteableViewButton*> tiles;
    for (int i = 0; i < layout->count(); ++i) {
        if (auto* tile = qobject_cast<DeleteableViewButton*>(layout->itemAt(i)->widget()))
            tiles << tile;
    }
    return tiles;
}

// Erases in place by equality. Pass a copy, not a reference to an element of the list itself,
// because std::remove moves elements while it still compares against the argument.
void removeEvery(QList<Tolerance>& list, const Tolerance& tolerance)
{
    list.erase(std::remove(list.begin(), list.end(), tolerance), list.end());
}

} // namespace

ColorEntryDialog::ColorEntryDialog(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::ColorEntryDialog)
{
    // Creates the widgets used by the rest of the constructor, and connects the
    // on_<widget>_<signal> slots by name, which is why no connect call for them appears below.
    ui->setupUi(this);
    ui->mainGridLayout->setColumnStretch(0, 2);
    // The data tiles sit in the dialog; the tolerance tiles in the scroll
    // area, whose transparent background would cover theirs from a farther sheet.
    DeleteableViewButton::styleTilesIn(this);
    DeleteableViewButton::styleTilesIn(ui->toleranceScrollAreaWidgetContents);
    m_toleranceGrid = new QGridLayout(ui->toleranceScrollAreaWidgetContents);
    m_toleranceGrid->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    // At least one whole row of tolerance tiles shows, also for tiles added
    // after the dialog opened without any.
    const QMargins margins = m_toleranceGrid->contentsMargins();
    // The height is one tile plus its shadow plus the top and bottom margins of the grid; leaving
    // out the shadow or the margins would cut off the first row.
    ui->tolerancesScrollArea->setMinimumHeight(ToleranceViewButton::TileHeight + ToleranceViewButton::ShadowOffset
                                               + margins.top() + margins.bottom());

    // The casts give the braced list a single element type, which the range loop needs. These
    // widgets stay hidden in this dialog but still take part in fixTabOrder.
    for (QWidget* hidden : {static_cast<QWidget*>(ui->inkColorTypeComboBox), static_cast<QWidget*>(ui->inkColorTypeLabel),
                            static_cast<QWidget*>(ui->overPrintWidget),
                            static_cast<QWidget*>(ui->targetValueIncreaseLabel),
                            static_cast<QWidget*>(ui->targetValueIncreaseDoubleSpinBox),
                            static_cast<QWidget*>(ui->waveLengthLabel), static_cast<QWidget*>(ui->waveLengthSpinBox),
                            static_cast<QWidget*>(ui->manOvrCheckBox), static_cast<QWidget*>(ui->addFromButton)})
        hidden->hide();
    // No colour is set yet, so this also leaves the Enter Values button disabled until
    // refreshFromColor runs.
    setTexts();
    // QDialog::accept is virtual, so this connection ends in the accept below, with its name check
    // and its store call.
    connect(ui->buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(ui->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);

    m_typingColorSpaces = {Ombrel::ColorSpaceLab, Ombrel::ColorSpaceLch, Ombrel::ColorSpaceDensity,
                           Ombrel::ColorSpaceSpectralDensity, Ombrel::ColorSpaceSpectral};
    m_solidToleranceKinds = {Tolerance::ToleranceDE,     Tolerance::ToleranceDE00,     Tolerance::ToleranceDE94,
                             Tolerance::ToleranceDEcmc,  Tolerance::ToleranceDLab,     Tolerance::ToleranceDLCh,
                             Tolerance::ToleranceDDensity, Tolerance::ToleranceDSpectralDensity};
    // The longer lists start as copies of the eight solid kinds, so a kind added there reaches
    // them too. Tints get three more and come to eleven; with the grey kind they come to twelve.
    m_tintToleranceKinds = m_solidToleranceKinds;
    m_tintToleranceKinds << Tolerance::ToleranceDTV << Tolerance::ToleranceDTVI << Tolerance::ToleranceSpread;
    m_overprintToleranceKinds = m_solidToleranceKinds;
    m_overprintToleranceKinds << Tolerance::ToleranceDTrapping;
    m_solidWithGreyToleranceKinds = m_solidToleranceKinds;
    m_solidWithGreyToleranceKinds << Tolerance::ToleranceG7Gray;
    m_tintWithGreyToleranceKinds = m_tintToleranceKinds;
    m_tintWithGreyToleranceKinds << Tolerance::ToleranceG7Gray;
    m_illuminantObserverTexts = IlluminantObserverTexts();
    m_measurementConditions = {Ombrel::FilterM0, Ombrel::FilterM1, Ombrel::FilterM2, Ombrel::FilterM3};
    m_whiteBases = {Ombrel::WhiteBaseAbsolute, Ombrel::WhiteBasePaper};
    m_typingDensityStatuses = {Ombrel::DensityStatusA, Ombrel::DensityStatusE, Ombrel::DensityStatusG,
                               Ombrel::DensityStatusI, Ombrel::DensityStatusT};
    // Tolerances accept the five typing statuses and the spectral one as a sixth, which is not
    // offered when values are typed.
    m_toleranceDensityStatuses = m_typingDensityStatuses;
    m_toleranceDensityStatuses << Ombrel::DensityStatusSpectral;

    setWindowModality(Qt::ApplicationModal);
    // With m_color still null this only paints the empty swatch.
    _ClearColorPatch();
    adjustAddToleranceButton();

    // The signals are connected before start, so that no label text or measurement of the poll is
    // missed. A measurement that arrives before a colour is set is dropped by measurementReady.
    m_measurePoll = new MeasurementPoll(this);
    connect(m_measurePoll, &MeasurementPoll::labelChanged, ui->measureLabel, &QLabel::setText);
    connect(m_measurePoll, &MeasurementPoll::measurementReady, this, &ColorEntryDialog::measurementReady);
    m_measurePoll->start();
}

ColorEntryDialog::~ColorEntryDialog() = default;

QStringList ColorEntryDialog::IlluminantObserverTexts()
{
    // Ten illuminants with two observers each give twenty texts, in the order A/10, A/2, C/10, C/2
    // and so on.
    QStringList texts;
    for (const char* illuminant : {"A", "C", "D50", "D55", "D65", "D75", "F11", "F12", "F2", "F7"}) {
        texts << QStringLiteral("%1/10").arg(QLatin1String(illuminant))
              << QStringLiteral("%1/2").arg(QLatin1String(illuminant));
    }
    return texts;
}

void ColorEntryDialog::setTexts()
{
    // The poll's first tick fills the label.
    ui->measureLabel->setText(tr("no instrument"));
    ui->enterValuesButton->setEnabled(m_color && !m_color->isCloudColor());
}

void ColorEntryDialog::changeEvent(QEvent* event)
{
    // retranslateUi puts the form's own texts back, so the texts set by code, including the
    // warning beside the OK button, have to be written again after it.
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        setTexts();
        _AdjustOkButton();
    }
}

// --- The colour -------------------------------------------------------------

void ColorEntryDialog::Initialize()
{
    // Frees the previous colour, to which existing data tiles still point; the update below
    // replaces those tiles before control returns to the event loop.
    m_color.reset(new Ombrel::ColorLibraryColor);
    m_shownTolerances.clear();
    _UpdateColorLibraryColor();
}

void ColorEntryDialog::SetColorLibraryColor(const Ombrel::ColorLibraryColor& color)
{
    // The dialog owns the clone, so edits do not reach the caller's colour, and Cancel has nothing
    // to undo.
    m_color.reset(color.clone());
    m_shownTolerances.clear();
    _UpdateColorLibraryColor();
}

void ColorEntryDialog::_UpdateColorLibraryColor()
{
    // The colour was set from outside, not picked, so its own tolerances are shown and no question
    // is asked.
    refreshFromColor(false);
}

// Brings the whole dialog in line with m_color, which must not be null. With `picked` true,
// m_prePick must already hold the colour as it was before the pick, because takePickedTolerances
// compares the two.
void ColorEntryDialog::refreshFromColor(bool picked)
{
    ui->enterValuesButton->setEnabled(!m_color->isCloudColor());
    // Must come before setText: a line edit cuts a text longer than its maximum length, and a long
    // stored name would lose its end.
    adjustNameLimit();
    {
        // Without the blocker, setText would call the textChanged slot, which writes the name back
        // into the colour and adjusts the limit in the middle of the refresh.
        const QSignalBlocker quiet(ui->designationLineEdit);
        ui->designationLineEdit->setText(m_color->name());
    }
    _UpdateColorPatch();
    _UpdateColorDataViewButtons();
    if (picked)
        takePickedTolerances();
    else
        _UpdateTolerances();
    _AdjustOkButton();
}

void ColorEntryDialog::adjustNameLimit()
{
    // A stored name longer than the typing limit is shown whole; typing
    // shortens the limit back towards 25, never beyond what is there.
    const int length = m_color ? m_color->name().size() : 0;
    // The text still in the field counts too, because lowering the maximum below its length would
    // cut it. With a limit of 25, a stored name of 40 characters and 10 in the field, the result
    // is 40.
    const int shown = ui->designationLineEdit->text().size();
    ui->designationLineEdit->setMaxLength(std::max(NameLength, std::max(length, shown)));
}

void ColorEntryDialog::on_designationLineEdit_textChanged(const QString& text)
{
    if (!m_color)
        return;
    // The colour follows each keystroke, so the OK button and accept can judge the name from the
    // colour alone.
    m_color->setName(text);
    // With a limit of 25, a name of 40 characters shortened to 39 sets the maximum to 39, so the
    // removed character cannot be typed back; from 25 characters down the maximum stays at 25.
    ui->designationLineEdit->setMaxLength(std::max(NameLength, int(text.size())));
    _AdjustOkButton();
}

void ColorEntryDialog::on_designationLineEdit_editingFinished()
{
    // Running the same step again is harmless: it sets the same name and the same limit.
    on_designationLineEdit_textChanged(ui->designationLineEdit->text());
}

// Writes `message` only when it returns false, so callers must not read it after success. A
// missing colour counts as incomplete.
bool ColorEntryDialog::_IsComplete(QString& message)
{
    if (m_color && !m_color->name().isEmpty())
        return true;
    message = tr("Please enter name");
    return false;
}

void ColorEntryDialog::_AdjustOkButton()
{
    // The button and the warning come from one check, so a disabled OK always has its reason
    // beside it.
    QString message;
    const bool complete = _IsComplete(message);
    ui->buttonBox->button(QDialogButtonBox::Ok)->setEnabled(complete);
    ui->warningLabel->setText(complete ? QString() : message);
}

void ColorEntryDialog::accept()
{
    QString message;
    // Checked here as well as on the button, because accept can also be called without a click on
    // OK.
    if (!m_color || !_IsComplete(message))
        return;
    // Without a callback the dialog simply closes as accepted. With one, it closes only after the
    // callback returns true; otherwise `reason` is shown to the user.
    if (m_store) {
        QString reason;
        if (!m_store(*m_color, reason)) {
            // The dialog stays open with every change; Cancel discards them.
            Prompt::warning(this, tr("Warning"), reason);
            return;
        }
    }
    QDialog::accept();
}

// Gives the colour an identity once it holds data. An existing guid is kept, so a colour that is
// edited remains the same colour. m_color must not be null.
void ColorEntryDialog::_assignGuid()
{
    if (m_color->guid().isEmpty())
        m_color->setGuid(QUuid::createUuid().toString(QUuid::WithoutBraces));
}

// --- Measuring -------------------------------------------------------------

void ColorEntryDialog::ResetInstrumentConnection()
{
    MeasurementPoll::resetConnection();
}

bool ColorEntryDialog::_SwitchPosition()
{
    return MeasurementPoll::switchPosition();
}

bool ColorEntryDialog::_IsKZFilmDevice()
{
    return MeasurementPoll::isKZFilmDevice();
}

void ColorEntryDialog::_CheckForData()
{
    m_measurePoll->check();
}

// Runs a child dialog with the measurement poll stopped; otherwise a reading taken meanwhile would
// change the colour and rebuild the tiles behind the child. The poll restarts only if it was
// running, so a poll already stopped by someone else stays stopped.
int ColorEntryDialog::_execChild(QDialog& child)
{
    const bool polling = m_measurePoll->isActive();
    m_measurePoll->stop();
    const int result = Prompt::exec(child);
    if (polling)
        m_measurePoll->start();
    return result;
}

void ColorEntryDialog::_MeasureColorPatch()
{
    MeasurementReader reader;
    reader.readLibraryColor(*m_color);
    // One stored value is enough for a guid, even if the reader also reports a problem, which is
    // shown afterwards.
    if (reader.stored() > 0)
        _assignGuid();
    if (!reader.problem().isEmpty())
        Prompt::warning(this, tr("Warning"), reader.problem());
}

void ColorEntryDialog::measurementReady()
{
    // The poll starts in the constructor, before there is a colour to take the reading.
    if (!m_color)
        return;
    // The job-template dialog reads its patch its own way.
    _MeasureColorPatch();
    _UpdateColorDataViewButtons();
    _UpdateColorPatch();
    _AdjustOkButton();
}

// --- Swatch and data tiles ----------------------------------------------------

void ColorEntryDialog::_ClearColorPatch()
{
    // Removes the data of every colour space, not just the display colour. The swatch then shows
    // black at an opacity of 30 out of 255, a faint grey.
    if (m_color)
        m_color->clearColorData();
    ui->colorPatch->SetColor(QColor(0, 0, 0, 30));
}

void ColorEntryDialog::_UpdateColorPatch()
{
    QColor shown;
    // Without a display colour the swatch shows as before any data.
    if (!m_color || !m_color->DidGetRGBColor(shown))
        shown = QColor(0, 0, 0, 30);
    ui->colorPatch->SetColor(shown);
}

// Drops the data tiles and builds one for each colour space that holds data, in enum order. Call
// it after the colour object is replaced as well as after its data change, because the tiles keep
// a pointer to *m_color.
void ColorEntryDialog::_UpdateColorDataViewButtons()
{
    emptyLayout(ui->colorLayout);
    const bool cloud = m_color->isCloudColor();
    // Walks the enum by number, with ColorSpaceTrapping as the last value looked at; a space
    // numbered above it would get no tile.
    for (int value = 0; value <= Ombrel::ColorSpaceTrapping; ++value) {
        const auto space = Ombrel::EColorSpace(value);
        if (!m_color->HasDataType(space))
            continue;
        auto* tile = new ColorDataViewButton(this);
        // The data of a cloud colour cannot be deleted; _DeleteColorData checks the same flag
        // again.
        if (cloud)
            tile->SetDeleteable(false);
        tile->InitializeMeasurement(space, *m_color);
        tile->setFixedSize(200, 50);
        connect(tile, &DeleteableViewButton::sgDeleteTriggered, this, &ColorEntryDialog::_DeleteColorData);
        // The same test as in InitializeMeasurement, which disables the tile in that case; keep
        // the two in step. The Lab tile of a cloud colour does not open the typing dialog, while
        // its density tile does.
        const bool fixed = space == Ombrel::ColorSpaceSpectral || space == Ombrel::ColorSpaceLab
            || space == Ombrel::ColorSpaceLch;
        if (!(cloud && fixed))
            connect(tile, &DeleteableViewButton::sgConfigurationTriggered, this,
                    &ColorEntryDialog::_ConfigureColorData);
        ui->colorLayout->addWidget(tile);
    }
    // New tiles would otherwise come last in the tab order, behind the dialog's buttons.
    fixTabOrder();
}

void ColorEntryDialog::_DeleteColorData(DeleteableViewButton* tile)
{
    auto* dataTile = qobject_cast<ColorDataViewButton*>(tile);
    if (!dataTile || !m_color || !dataTile->IsDeleteable())
        return;
    // Clears the space for all measurement conditions at once, as one tile stands for all of them.
    // The rebuild that follows also discards the tile that sent the signal, which emptyLayout
    // allows for.
    m_color->clearColorData(dataTile->colorSpace);
    _UpdateColorDataViewButtons();
    _UpdateColorPatch();
    _AdjustOkButton();
}

void ColorEntryDialog::_ConfigureColorData(DeleteableViewButton* tile)
{
    auto* dataTile = qobject_cast<ColorDataViewButton*>(tile);
    if (!dataTile || !m_color)
        return;
    // The colour space goes by value, so it stays valid when the tile is replaced after the edit.
    runManualEntry(dataTile->colorSpace);
}

void ColorEntryDialog::on_enterValuesButton_clicked()
{
    // ColorSpaceUnknown below stands for a new entry, not for the editing of an existing space.
    if (!m_color || m_color->isCloudColor())
        return;
    runManualEntry(Ombrel::ColorSpaceUnknown);
}

void ColorEntryDialog::prepareTyping(ManualEntryDialog& typing, Ombrel::EColorSpace editedSpace)
{
    // An edit passes the colour and its space so that the dialog can start from them; a new entry
    // passes neither.
    if (editedSpace != Ombrel::ColorSpaceUnknown) {
        typing.Initialize(this, m_color.get(), editedSpace, Ombrel::ColorTypeNone, Ombrel::ContainerColorLibrary,
                          m_measurementConditions, m_measurementConditions, m_whiteBases, m_typingDensityStatuses,
                          m_illuminantObserverTexts, m_typingColorSpaces, 0);
    } else {
        typing.Initialize(this, Ombrel::ColorTypeNone, Ombrel::ContainerColorLibrary, m_measurementConditions,
                          m_measurementConditions, m_whiteBases, m_typingDensityStatuses, m_illuminantObserverTexts,
                          m_typingColorSpaces, 0);
    }
}

// Decides what happens to conditions that are missing from an edited result: true drops them,
// false leaves them as they were. It has no effect on new entries.
bool ColorEntryDialog::editReplacesWholeSpace() const
{
    return true;
}

void ColorEntryDialog::runManualEntry(Ombrel::EColorSpace editedSpace)
{
    ManualEntryDialog typing(this);
    const bool edit = editedSpace != Ombrel::ColorSpaceUnknown;
    prepareTyping(typing, editedSpace);
    if (_execChild(typing) != QDialog::Accepted)
        return;
    // Must outlive applyTypedData, because the map built below holds plain pointers to the objects
    // owned here.
    ManualEntryDialog::ColorDataResult typed;
    typing.GetColorData(typed);
    // The result owns the objects; the colour takes copies.
    ColorDataMap data;
    for (const auto& condition : typed) {
        for (const auto& space : condition.second)
            data[condition.first][space.first] = space.second.get();
    }
    // Only the colour space selected in the typing dialog is stored; values for other spaces in
    // the map are passed over.
    applyTypedData(data, typing.SelectedColorSpace(), edit && editReplacesWholeSpace());
}

void ColorEntryDialog::applyTypedData(const ColorDataMap& data, Ombrel::EColorSpace space, bool wholeSpace)
{
    // Leaves before anything is cleared, so an accepted but empty entry does not erase existing
    // data.
    if (data.isEmpty())
        return;
    // Say the colour holds Lab for M0 and M1 and only M0 was typed. With wholeSpace the M1 values
    // go too; without it only M0 is cleared and replaced in the loop, and M1 stays.
    if (wholeSpace)
        m_color->clearColorData(space);
    for (auto condition = data.cbegin(); condition != data.cend(); ++condition) {
        const Ombrel::ColorLibraryColor::ColorData* values = condition.value().value(space, nullptr);
        if (!values)
            continue;
        if (!wholeSpace)
            m_color->clearColorData(space, condition.key());
        m_color->setColorData(*values, condition.key(), space);
    }
    _UpdateColorDataViewButtons();
    _UpdateColorPatch();
    _assignGuid();
    _AdjustOkButton();
}

// --- Picking a colour --------------------------------------------------------

bool ColorEntryDialog::_DidSelectColor(QDialog* dialog, GeneralLibrariesForm* page)
{
    // Takes over this dialog's window flags, less the help button in the title bar.
    dialog->setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    dialog->resize(800, 500);
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(page);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, dialog);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    // The page keeps working on m_localSource while the picker runs; the source is a member, so it
    // outlasts the picker.
    page->Initialize(&m_localSource, false, false);
    page->setViewMode(GeneralListDetailform::DetailView);
    page->setListData();
    // Arrows move through the libraries and their colours, Enter takes the
    // colour, Esc cancels.
    page->detailTable()->setObjectName(QStringLiteral("detailTable"));
    page->detailTable()->setFocusPolicy(Qt::StrongFocus);
    // The list is found by its object name, as in the two slots that read the pick; renaming it
    // would break all three places.
    if (auto* list = page->findChild<QListWidget*>(QStringLiteral("ListWidget"))) {
        list->setFocus();
        // The page reads a library's colours only while it is on screen; a
        // scripted pick chooses before the picker shows.
        connect(list, &QListWidget::currentItemChanged, page, [page](QListWidgetItem* item) {
            if (item && !page->isVisible())
                page->setDetailData(item->text(),
                                    GeneralListItem::EListItemType(item->data(ListItemRoles::Type).toInt()));
        });
    }
    // The picker is only hidden at this point. The caller owns it and must keep it alive while it
    // reads the selection from the page.
    return _execChild(*dialog) == QDialog::Accepted;
}

void ColorEntryDialog::on_colorLibrariesButton_clicked()
{
    QDialog dialog(this);
    auto* page = new ColorLibrariesForm(&dialog);
    if (!_DidSelectColor(&dialog, page))
        return;
    // Read while `dialog` still exists, since the page, the list and its current item go with it.
    // Without a selected colour nothing changes.
    QList<GeneralLibrariesForm::DetailItem> picked;
    auto* list = page->findChild<QListWidget*>(QStringLiteral("ListWidget"));
    const QListWidgetItem* current = list ? list->currentItem() : nullptr;
    if (!current || !page->DidGetSelectedDetailItems(picked) || picked.isEmpty())
        return;
    const QString library = current->text();
    const int type = current->data(ListItemRoles::Type).toInt();
    const WaitCursor wait;
    // Held in a local first, so that a failed read leaves both the colour and m_prePick as they
    // were.
    const Ombrel::ColorLibraryColor before(*m_color);
    Ombrel::ColorLibraryColor read;
    bool ok = false;
    const GeneralLibrariesForm::DetailItem& colour = picked.first();
    // A library of an older database or a cloud palette may hold two colours
    // of one name: the row picked is the one read.
    if (type == GeneralListItem::E_ColorLibrary && colour.rowId > 0)
        ok = m_localSource.DidGetColorLibraryColor(read, library, colour.name, colour.rowId);
    else if (type == GeneralListItem::E_ColorLibrary)
        ok = m_localSource.DidGetColorLibraryColorWithName(read, library, colour.name);
    else if (type == GeneralListItem::E_KolvaneLibrary && colour.rowId > 0)
        ok = m_localSource.DidGetKVColorLibraryColor(read, library, colour.name, colour.rowId);
    else if (type == GeneralListItem::E_KolvaneLibrary)
        ok = m_localSource.DidGetKVColorLibraryColorWithName(read, library, colour.name);
    // The type of the library chooses the reader, and a row above 0 chooses the reading by row; a
    // library of another type ends here without a change.
    if (!ok)
        return;
    // Set before the refresh, which needs it to weigh the earlier tolerances against the new ones.
    // The assignment below keeps the colour object at its address, so the old tiles stay valid
    // until they are rebuilt.
    m_prePick = before;
    *m_color = read;
    refreshFromColor(true);
}

void ColorEntryDialog::on_jobTemplatesButton_clicked()
{
    QDialog dialog(this);
    auto* page = new JobLibrariesForm(&dialog, false);
    if (!_DidSelectColor(&dialog, page))
        return;
    const WaitCursor wait;
    QList<GeneralLibrariesForm::DetailItem> items;
    auto* list = page->findChild<QListWidget*>(QStringLiteral("ListWidget"));
    const QListWidgetItem* current = list ? list->currentItem() : nullptr;
    bool picked = false;
    if (current && page->DidGetSelectedDetailItems(items)) {
        const Ombrel::ColorLibraryColor before(*m_color);
        Ombrel::JobTemplateColor read;
        // Patches of one name (tints of two solids, overprints) are read by their row.
        if (m_localSource.DidGetJobTemplateColorWithName(read, current->text(), items.first().name,
                                                         items.first().rowId)) {
            // Only the library colour part of the patch is taken over; what JobTemplateColor adds
            // to it is dropped by the cast.
            m_prePick = before;
            *m_color = static_cast<const Ombrel::ColorLibraryColor&>(read);
            picked = true;
        }
    }
    // Runs after a failed read too. `picked` is then false, so the unchanged colour is shown again
    // with its own tolerances.
    refreshFromColor(picked);
}

// --- Tolerances --------------------------------------------------------------

bool ColorEntryDialog::canAddTolerance() const
{
    // Counts entries of the colour's list, not tiles. The test is strict: with a maximum of eight,
    // seven entries let one more in and eight do not.
    return m_color && m_color->tolerances().size() < MaxTolerances;
}

void ColorEntryDialog::adjustAddToleranceButton()
{
    ui->addToleranceButton->setEnabled(canAddTolerance());
}

// Spectral data are enough on their own. Density data count only together with Lab or LCh, so
// density alone, or Lab alone, gives false. m_color must not be null.
bool ColorEntryDialog::_IsDensityToleranceAllowed()
{
    const auto holds = [this](Ombrel::EColorSpace space) { return m_color->HasDataType(space); };
    return holds(Ombrel::ColorSpaceSpectral)
        || (holds(Ombrel::ColorSpaceDensity) && (holds(Ombrel::ColorSpaceLab) || holds(Ombrel::ColorSpaceLch)));
}

void ColorEntryDialog::on_addToleranceButton_clicked()
{
    if (!canAddTolerance())
        return;
    Tolerance added;
    // A null first argument asks for a new tolerance instead of an edit.
    if (runToleranceDialog(nullptr, added))
        addTolerance(added);
}

void ColorEntryDialog::_ConfigureTolerance(DeleteableViewButton* tile)
{
    auto* toleranceTile = qobject_cast<ToleranceViewButton*>(tile);
    if (!toleranceTile || !m_color)
        return;
    // The tile may go while the dialog runs; its tolerance is kept here.
    const Tolerance old = toleranceTile->tolerance;
    Tolerance edited;
    if (runToleranceDialog(&old, edited))
        replaceTolerance(old, edited);
}

// Shows the tolerance dialog for a new tolerance when `edited` is null, else for a change of the
// one given. `result` is written only when the dialog is accepted, so callers must test the return
// value first.
bool ColorEntryDialog::runToleranceDialog(const Tolerance* edited, Tolerance& result)
{
    ToleranceDialog dialog(this);
    const QString& libraryInk = DeltaDensityWidget::LibraryInkLabel;
    const bool density = _IsDensityToleranceAllowed();
    if (edited)
        dialog.Initialize(this, *edited, m_measurementConditions, m_whiteBases, m_toleranceDensityStatuses,
                          m_illuminantObserverTexts, m_solidToleranceKinds, Ombrel::ColorTypeNone,
                          Ombrel::Patch::PatchTypeNone, libraryInk, QString(), density, true);
    else
        dialog.Initialize(this, m_measurementConditions, m_whiteBases, m_toleranceDensityStatuses,
                          m_illuminantObserverTexts, m_solidToleranceKinds, Ombrel::ColorTypeNone,
                          Ombrel::Patch::PatchTypeNone, libraryInk, QString(), density, true);
    if (_execChild(dialog) != QDialog::Accepted)
        return false;
    result = dialog.GetTolerance();
    return true;
}

void ColorEntryDialog::addTolerance(const Tolerance& tolerance)
{
    // Repeats the check of the button's slot, so the limit also holds for other callers.
    if (!canAddTolerance())
        return;
    m_color->addTolerance(tolerance);
    _UpdateTolerances();
}

// Needs no check of the limit, since the old entry leaves before the edited one is added. The
// edited tolerance goes to the end of the list, so its tile moves to the last place.
void ColorEntryDialog::replaceTolerance(const Tolerance& old, const Tolerance& edited)
{
    removeEvery(m_color->tolerances(), old);
    m_color->addTolerance(edited);
    _UpdateTolerances();
}

void ColorEntryDialog::_DeleteTolerance(DeleteableViewButton* tile)
{
    auto* toleranceTile = qobject_cast<ToleranceViewButton*>(tile);
    if (!toleranceTile || !m_color)
        return;
    // Every equal tolerance leaves the list; the tiles are rebuilt from it,
    // so that no other tile still shows one of them (and Add Tolerance
    // follows the eight rule at once).
    const Tolerance deleted = toleranceTile->tolerance;
    // Removal goes by value through the local copy, not by the tile's position, which need not
    // match the position in the list.
    removeEvery(m_color->tolerances(), deleted);
    _UpdateTolerances();
    update();
}

void ColorEntryDialog::emptyLayout(QLayout* layout)
{
    // The tiles go on the next pass of the event loop: one of them may be
    // the sender of the signal being handled.
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // Takes the tile off the dialog at once, while the object itself lives on until the
            // event loop deletes it. Deleting the layout item does not delete its widget, so both
            // are needed.
            widget->setParent(nullptr);
            widget->deleteLater();
        }
        delete item;
    }
}

// Makes a tile for each tolerance with a type and rewrites `source` as it goes, so the caller's
// list ends up holding the tolerances as shown. The grid must be empty beforehand, because placing
// starts at the first cell.
void ColorEntryDialog::buildToleranceTiles(QList<Tolerance>& source)
{
    const Ombrel::EColorType colorType = toleranceColorType();
    // The loop walks this copy because `source` is changed inside it. Each entry is removed and
    // appended again, so [A, B] becomes [B, A] and then [A, B], and the order is kept.
    const QList<Tolerance> walked = source;
    int placed = 0;
    for (const Tolerance& read : walked) {
        // Such an entry gets no tile but stays in the list, and so still counts towards the limit.
        if (read.GetToleranceType() == Tolerance::ToleranceNone)
            continue;
        // A tolerance shown here takes the colour type of what is edited.
        Tolerance tolerance = read;
        if (colorType != Ombrel::ColorTypeNone)
            tolerance.SetToleranceColorType(colorType);
        auto* tile = new ToleranceViewButton(this);
        tile->Initialize(tolerance);
        labelToleranceTile(*tile);
        // Two tiles to a row: the fourth one, with placed at 3, goes to row 1, column 1. Skipped
        // entries do not advance the count and leave no gap.
        m_toleranceGrid->addWidget(tile, placed / 2, placed % 2);
        ++placed;
        // Equal tolerances merge into one entry.
        removeEvery(source, read);
        // Changing the colour type can make the tolerance equal to another entry, so the changed
        // form is removed as well before it is appended once.
        removeEvery(source, tolerance);
        source.append(tolerance);
        connect(tile, &DeleteableViewButton::sgDeleteTriggered, this, &ColorEntryDialog::_DeleteTolerance);
        connect(tile, &DeleteableViewButton::sgConfigurationTriggered, this, &ColorEntryDialog::_ConfigureTolerance);
    }
}

// Called for each new tolerance tile after its Initialize, so a label set here is not overwritten
// by it. Nothing is added for a library colour.
void ColorEntryDialog::labelToleranceTile(ToleranceViewButton&) const {}

// ColorTypeNone tells buildToleranceTiles to leave the colour type of each tolerance as it is.
Ombrel::EColorType ColorEntryDialog::toleranceColorType() const
{
    return Ombrel::ColorTypeNone;
}

void ColorEntryDialog::_UpdateTolerances()
{
    // The colour's own tolerances, as added, changed or deleted: no choice.
    emptyLayout(m_toleranceGrid);
    // Works on the colour's own list, so the copy for m_shownTolerances has to be taken after it
    // to include merged entries.
    buildToleranceTiles(m_color->tolerances());
    m_shownTolerances = m_color->tolerances();
    adjustAddToleranceButton();
    fixTabOrder();
}

// Settles which tolerances a freshly picked colour keeps, from the number it brings (n) and the
// number held before (p). With n=2 and p=3 the user is asked; n=2 and p=0 takes the new ones; n=0
// and p=3 keeps the earlier ones; with none on either side the grid is just emptied.
void ColorEntryDialog::takePickedTolerances()
{
    enum class Choice { Undecided, Import, Standard, None };
    const int n = m_color->tolerances().size();
    const int p = m_prePick.tolerances().size();
    Choice choice = Choice::Undecided;
    if (n > 0 && p > 0) {
        ToleranceSelectionDialog question(this);
        if (_execChild(question) == QDialog::Accepted) {
            // If the question is accepted with no option set, the choice stays Undecided and is
            // handled like a declined one.
            if (question.IsImportTolerances())
                choice = Choice::Import;
            else if (question.IsStandardTolerances())
                choice = Choice::Standard;
            else if (question.IsNoTolerances())
                choice = Choice::None;
        }
        if (choice == Choice::Undecided) {
            // A declined choice keeps the tolerances shown, in the colour too.
            m_color->setTolerances(m_shownTolerances);
            // Returns before the grid is emptied, so the tiles on screen stay and match the list
            // just put back into the colour.
            adjustAddToleranceButton();
            return;
        }
    } else if (n > 0) {
        choice = Choice::Import;
    } else if (p > 0) {
        // The picked colour has none: the earlier ones stay.
        choice = Choice::Standard;
    }

    emptyLayout(m_toleranceGrid);
    if (choice == Choice::None) {
        m_color->tolerances().clear();
    } else if (choice == Choice::Import) {
        buildToleranceTiles(m_color->tolerances());
    } else if (choice == Choice::Standard) {
        // A copy, because building the tiles rewrites the list. The colour gets the rewritten
        // list, and m_prePick stays as it was.
        QList<Tolerance> earlier = m_prePick.tolerances();
        buildToleranceTiles(earlier);
        m_color->setTolerances(earlier);
    }
    // Remembered for a later pick whose question is declined.
    m_shownTolerances = m_color->tolerances();
    adjustAddToleranceButton();
    fixTabOrder();
}

QList<DeleteableViewButton*> ColorEntryDialog::dataTiles() const
{
    return tilesOf(ui->colorLayout);
}

QList<DeleteableViewButton*> ColorEntryDialog::toleranceTiles() const
{
    // The grid is emptied and refilled as a whole, so the index order is the order of placing: row
    // by row, left before right.
    QList<DeleteableViewButton*> tiles;
    for (int i = 0; i < m_toleranceGrid->count(); ++i) {
        if (auto* tile = qobject_cast<DeleteableViewButton*>(m_toleranceGrid->itemAt(i)->widget()))
            tiles << tile;
    }
    return tiles;
}

// Rebuilds the keyboard order as name, patch widgets, data tiles, entry buttons, tolerance tiles,
// add buttons and dialog buttons. It must run after each change of tiles, since it links the
// widgets that exist at that moment.
void ColorEntryDialog::fixTabOrder()
{
    // The patch widgets of a job template's dialog follow the name; hidden
    // ones are passed over.
    QList<QWidget*> chain{ui->designationLineEdit, ui->inkColorTypeComboBox, ui->waveLengthSpinBox,
                          ui->manOvrCheckBox,      ui->solidComboBox1,       ui->solidComboBox2,
                          ui->targetValueIncreaseDoubleSpinBox};
    for (DeleteableViewButton* tile : dataTiles())
        chain << tile;
    chain << ui->enterValuesButton << ui->colorLibrariesButton << ui->jobTemplatesButton;
    for (DeleteableViewButton* tile : toleranceTiles())
        chain << tile;
    chain << ui->addToleranceButton << ui->addFromButton << ui->buttonBox;
    // The pairs are linked from front to back, because setTabOrder moves the second widget behind
    // the first; another order of calls would pull finished links apart.
    for (int i = 1; i < chain.size(); ++i)
        setTabOrder(chain.at(i - 1), chain.at(i));
}
