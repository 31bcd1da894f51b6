/*
 * Builds the profile pane, binds its widgets to the models of the profile source and reads the
 * widgets back when a new tool needs defaults. The constructor only arranges pages. Initialize()
 * must follow, since it fills the choice lists, stores both sources, prepares the tile containers
 * and attaches the mapper. From then on setViewData() switches profiles by asking the source to
 * refill the models already bound, then reloading the mapper. The two menu tabs load lazily: a
 * pair of loaded flags, reset on each switch, is shared between setViewData() and the tab-change
 * slot.
 */
#include "UserProfilesDetail.h"
#include "ui_UserProfilesDetail.h"

#include "ActiveFunctionsModel.h"
#include "ColorSettingsForm.h"
#include "ColorSettingsModel.h"
#include "CustomItemDelegate.h"
#include "DBSource.h"
#include "DataAccessor.h"
#include "DataSourceInterface.h"
#include "DeviceScreenWidget.h"
#include "FunctionSettingsForm.h"
#include "FunctionSettingsModel.h"
#include "InstrumentSource.h"
#include "InstrumentUserProfileColorSettingsModel.h"
#include "MainScreenLayout.h"
#include "ProfilesLog.h"
#include "Prompt.h"
#include "ScreenFitter.h"
#include "ToolBoxWidget.h"
#include "ToolFactoryDialog.h"
#include "ToolWidget.h"
#include "UserProfile.h"
#include "UserProfileFile.h"
#include "ui_ColorSettingsForm.h"
#include "ui_FunctionSettingsForm.h"

#include <QAbstractItemModel>
#include <QEvent>
#include <QLocale>
#include <QRegExpValidator>
#include <QRegularExpression>

namespace {

// The data of the current item (an invalid value without one).
QVariant currentData(const QComboBox* combo)
{
    return combo->currentIndex() < 0 ? QVariant() : combo->currentData();
}

// An invalid value converts to an empty string, so a combo box without a selection yields empty
// text rather than an error.
QString dataText(const QComboBox* combo)
{
    return currentData(combo).toString();
}

// Without a selection, or with data that is not a number, the result is 0. Callers that cast it to
// an enumeration then get the enumerator of value 0, so "nothing chosen" cannot be told apart from
// that choice.
int dataInt(const QComboBox* combo)
{
    return currentData(combo).toInt();
}

} // namespace

UserProfilesDetail::UserProfilesDetail(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::UserProfilesDetail)
    , m_mapper(this)
{
    // Besides creating the widgets, this connects the slots named on_<widget>_<signal>, such as
    // on_tabWidget_currentChanged. Renaming a widget in the form or a slot here breaks that link
    // without a compile error.
    ui->setupUi(this);
    // The pane's own ground and rounded border come from its style sheet.
    setAttribute(Qt::WA_StyledBackground);
    // Needs the widgets that setupUi() has just created. The language rows are the only list
    // filled this early; the others wait for Initialize().
    _initUI();

    // Each page is the direct content of its scroll area.
    ui->userScrollArea->setWidget(ui->userWidget);
    // setWidget() reparents the page to its scroll area, which owns and deletes it from then on.
    ui->languageScrollArea->setWidget(ui->languageWidget);
    ui->colorSettingsScrollArea->setWidget(ui->colorSettingsWidget);
    ui->functionSettingsScrollArea->setWidget(ui->functionSettingsWidget);
    ui->instrumentWidgetScrollArea->setWidget(ui->instrumentWidget);
    ui->ToolBoxScrollArea->setWidget(ui->toolBox);
    // The scroll area turns the box's background on; the editor's ground shows through.
    ui->toolBox->setAutoFillBackground(false);
    ui->ToolBoxScrollArea->viewport()->setAutoFillBackground(false);
    for (QScrollArea* area : {ui->userScrollArea, ui->languageScrollArea, ui->colorSettingsScrollArea,
                              ui->functionSettingsScrollArea, ui->instrumentWidgetScrollArea}) {
        // setWidget() switches the page's own background fill on, so this loop has to run after
        // the calls above; done earlier, its effect on the pages would be undone.
        area->viewport()->setAutoFillBackground(false);
        area->widget()->setAutoFillBackground(false);
        ScreenFitter::holdHandPlacedControls(area->widget());
    }

    // The defaults of a profile: every setting shown.
    ui->colorSettingsWidget->SetAvailableColorSettings(0xFFFFF);
    ui->functionSettingsWidget->SetAvailableFunctionSettings(0xFFFFFF, 0xFFFFFF);

    // The two main screens share the top row, one column each, and the tool box lies beneath them
    // across both columns. It is the scroll area that goes into the grid, because the tool box is
    // already its content.
    auto* layout = new MainScreenLayout(ui->mainMenuWidget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ui->screen1, 0, 0);
    layout->addWidget(ui->screen2, 0, 1);
    layout->addWidget(ui->ToolBoxScrollArea, 1, 0, 1, 2);

    // The quick menu is a round light spot on black, as on the instrument:
    // the editor's style sheet draws it (a palette would give way to the
    // program's style sheet).
    ui->quickToolsScreen->setAttribute(Qt::WA_StyledBackground);

    // If this changes the tab, the tab slot runs before any source is set. That has no effect,
    // since index 0 is not one of the two tabs that load tools.
    ui->tabWidget->setCurrentIndex(0);
}

UserProfilesDetail::~UserProfilesDetail()
{
    // Frees only the structure of widget pointers. The widgets themselves are children of the pane
    // and go with the QWidget base, after this body has run.
    delete ui;
}

const QStringList& UserProfilesDetail::instrumentLanguages()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The order matters to languageCodeOf(), where the first match wins.
    static const QStringList languages = {
        QStringLiteral("en_US"), QStringLiteral("cs_CS"), QStringLiteral("de_DE"), QStringLiteral("es_ES"),
        QStringLiteral("fi_FI"), QStringLiteral("fr_FR"), QStringLiteral("it_IT"), QStringLiteral("ja_JP"),
        QStringLiteral("ko_KR"), QStringLiteral("pl_PL"), QStringLiteral("pt_PT"), QStringLiteral("ru_RU"),
        QStringLiteral("tr_TR"), QStringLiteral("zh_CN"), QStringLiteral("zh_TW"), QStringLiteral("da_DK"),
        QStringLiteral("nl_NL"), QStringLiteral("hu_HU"), QStringLiteral("sl_SI"), QStringLiteral("sv_SE")};
    return languages;
}

// Tries the text as a locale name first and as a language name second. " de_DE " is trimmed and
// returned as "de_DE"; "german" is no locale name, fails for the entries before "de_DE" and
// matches there through the English name, giving "de_DE" as well.
QString UserProfilesDetail::languageCodeOf(const QString& text)
{
    const QString trimmed = text.trimmed();
    // This comparison is case-sensitive, unlike the one for language names below: "de_de" is not
    // accepted as a locale name.
    if (instrumentLanguages().contains(trimmed))
        return trimmed;
    if (trimmed.isEmpty())
        return QString();
    // A language named in words: by its own name ("Deutsch", "Svenska") or
    // its English one ("German"). Czech is "cs_CS" on the instrument.
    for (const QString& code : instrumentLanguages()) {
        // The substituted locale serves only to look up names; what is returned is still the
        // list's own code, "cs_CS".
        const QLocale locale(code == QLatin1String("cs_CS") ? QStringLiteral("cs_CZ") : code);
        // The English name carries no country, so entries that share a language share it too:
        // "Chinese" gives "zh_CN", because that entry stands before "zh_TW".
        const QStringList names = {locale.nativeLanguageName(), QLocale::languageToString(locale.language())};
        for (const QString& name : names) {
            if (!name.isEmpty() && name.compare(trimmed, Qt::CaseInsensitive) == 0)
                return code;
        }
    }
    return QString();
}

void UserProfilesDetail::_initUI()
{
    // Each row carries the locale it stands for, whatever its place in the list.
    const QStringList languages = DataAccessor::Instance()->getSupportedLanguages();
    for (const QString& language : languages) {
        const QString code = languageCodeOf(language);
        // A row whose language is not recognised is still listed, but with an invalid value as its
        // data instead of an empty string.
        ui->languageComboBox->addItem(language, code.isEmpty() ? QVariant() : QVariant(code));
    }

    // Accepts zero to ten digits, so an empty password passes and leading zeros are kept as typed;
    // a letter or an eleventh digit is rejected while typing. The pane is the validator's parent
    // because setValidator() does not take ownership.
    m_passwordValidator = new QRegExpValidator(QRegExp(QStringLiteral("^[0-9]{0,10}$")), this);
    ui->loginPwEdit->setValidator(m_passwordValidator);
}

// The slider value is a position in an uneven scale and not a duration: 3 stands for 5 minutes, 8
// for 90 minutes and 9 for 2 hours. A new step needs a case here as well as a wider slider range.
// The texts are translated at call time, in the language then installed.
QString UserProfilesDetail::powerModeText(int value)
{
    switch (value) {
    case 0: return tr("1 Minute");
    case 1: return tr("2 Minutes");
    case 2: return tr("3 Minutes");
    case 3: return tr("5 Minutes");
    case 4: return tr("10 Minutes");
    case 5: return tr("20 Minutes");
    case 6: return tr("40 Minutes");
    case 7: return tr("60 Minutes");
    case 8: return tr("90 Minutes");
    case 9: return tr("2 Hours");
    case 10: return tr("3 Hours");
    default: return QString();
    }
}

// Runs for a value loaded through the mapper as well as for a drag by the user, so the label needs
// no separate update when another profile is shown.
void UserProfilesDetail::on_powerModeSlider_valueChanged(int value)
{
    ui->powerLabel->setText(powerModeText(value));
}

// Rows are created with data but no text; _TranslateComboBoxes() then names them by row number.
// The row order here and the text order there must therefore be changed together. Calling this
// twice would add a second set of rows.
void UserProfilesDetail::_fillComboBoxes()
{
    ui->securityLevelComboBox->insertItem(0, QString(), int(UserProfile::LevelOff));
    ui->securityLevelComboBox->insertItem(1, QString(), int(UserProfile::LevelLow));
    ui->securityLevelComboBox->insertItem(2, QString(), int(UserProfile::LevelHigh));
    // The labels follow the stored value: 0 is left-handed, 1 right-handed.
    ui->handPrefComboBox->insertItem(0, QString(), int(UserProfile::RightHanded));
    ui->handPrefComboBox->insertItem(1, QString(), int(UserProfile::LeftHanded));
    ui->beeperVolumeComboBox->insertItem(0, QString(), int(UserProfile::LevelOff));
    ui->beeperVolumeComboBox->insertItem(1, QString(), int(UserProfile::LevelLow));
    ui->beeperVolumeComboBox->insertItem(2, QString(), int(UserProfile::LevelHigh));
    const char* const icons[] = {":/Images/Images/blue_icon.png",   ":/Images/Images/pink_icon.png",
                                 ":/Images/Images/orange_icon.png", ":/Images/Images/cyan_icon.png",
                                 ":/Images/Images/red_icon.png",    ":/Images/Images/green_icon.png"};
    // The avatar's data is its row number, 0 to 5, so moving an icon in the array changes which
    // picture a stored number stands for. Row 1, for instance, pairs the pink icon with the text
    // "Magenta".
    for (int i = 0; i < 6; ++i)
        ui->avatarComboBox->addItem(QIcon(QString::fromLatin1(icons[i])), QString(), i);
    _TranslateComboBoxes();
}

void UserProfilesDetail::_TranslateComboBoxes()
{
    // Changes only the texts, so the data and the current selection survive a language change. The
    // double bound makes it harmless on a list that is still empty, as when the language changes
    // before Initialize() has filled the rows.
    const auto setTexts = [](QComboBox* combo, const QStringList& texts) {
        for (int i = 0; i < texts.size() && i < combo->count(); ++i)
            combo->setItemText(i, texts.at(i));
    };
    setTexts(ui->securityLevelComboBox,
             {tr("Off", "security level"), tr("Low", "security level"), tr("High", "security level")});
    setTexts(ui->handPrefComboBox, {tr("Right Handed"), tr("Left Handed")});
    setTexts(ui->beeperVolumeComboBox,
             {tr("Off", "audio volume"), tr("Low", "audio volume"), tr("High", "audio volume")});
    setTexts(ui->avatarComboBox, {tr("Blue"), tr("Magenta"), tr("Orange"), tr("Cyan"), tr("Red"), tr("Green")});
}

void UserProfilesDetail::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::LanguageChange)
        return;
    // Restores the texts set in the form. Rows added by code are unknown to it, which is why the
    // combo boxes are translated separately afterwards.
    ui->retranslateUi(this);
    ui->powerLabel->clear();
    _TranslateComboBoxes();
}

ToolContainerWidget* UserProfilesDetail::quickToolsScreen() const
{
    return ui->quickToolsScreen;
}

void UserProfilesDetail::Initialize(DataSourceInterface* profileSource, DataSourceInterface* toolBoxSource)
{
    // The rows must exist before the mapper is bound, or the first values loaded would find no row
    // to select.
    _fillComboBoxes();
    m_profileDataSource = profileSource;
    m_toolBoxDataSource = toolBoxSource;
    // Comes after both sources are stored, since the containers take their validators and tile
    // marks from them. The tool box is filled last, once its grid, mark and signals are in place.
    // Without a profile source the mapper is skipped, while the remaining steps still run.
    _initializeContainers();
    if (m_profileDataSource)
        InitializeMapper(m_profileDataSource->UserProfilesDetailItemModel(QVariant(0)));
    _connectToolSignals();
    LoadToolBoxTools();
}

void UserProfilesDetail::_initializeContainers()
{
    // The data sources are themselves the validators: the screens and the quick menu get the
    // profile source, the tool box gets its own.
    CopyToolValidator* profileValidator = m_profileDataSource;
    CopyToolValidator* toolBoxValidator = m_toolBoxDataSource;
    ui->screen1->Initialize(3, 2, this, profileValidator, true, true);
    ui->screen2->Initialize(3, 2, this, profileValidator, true, true);
    ui->toolBox->Initialize(6, 4, this, toolBoxValidator);
    ui->quickToolsScreen->Initialize(3, 2, this, profileValidator, false, false);
    // The two screens are set up alike, and the page number is what distinguishes them.
    ui->screen1->page = 1;
    ui->screen2->page = 2;
    // Tiles are marked by the source that holds them.
    const auto profileKind = ToolWidget::EToolWidgetDataSource(_tileSourceOf(m_profileDataSource));
    ui->screen1->dataSource = profileKind;
    ui->screen2->dataSource = profileKind;
    ui->quickToolsScreen->dataSource = profileKind;
    ui->toolBox->dataSource = ToolWidget::EToolWidgetDataSource(_tileSourceOf(m_toolBoxDataSource));
}

// Binds once to the models returned for identifier 0. Later switches do not come back here:
// setViewData() has the source load another profile and ignores the returned pointers. A source
// must therefore keep refilling the same model objects, or the widgets would go on showing the old
// ones.
void UserProfilesDetail::InitializeMapper(QAbstractItemModel* model)
{
    // Nothing at all is bound when either is null, including the two settings forms. Further down,
    // a missing function or colour model leaves only its own form unbound.
    if (!m_profileDataSource || !model)
        return;
    QAbstractItemModel* functionModel =
        m_profileDataSource->UserProfilesDefaultFunctionSettingsModelForUser(QVariant(0));
    QAbstractItemModel* colorModel = m_profileDataSource->UserProfilesDefaultColorSettingsModelForUser(QVariant(0));
    if (functionModel)
        ui->functionSettingsWidget->InitializeMapper(functionModel);
    if (colorModel)
        ui->colorSettingsWidget->InitializeMapper(colorModel);

    // With this policy, Qt's mapper does not write a value by itself when a widget loses focus;
    // values reach the model only through an explicit submit.
    m_mapper.setSubmitPolicy(QDataWidgetMapper::ManualSubmit);
    // Must come before the mappings, because setting a different model clears the existing ones.
    m_mapper.setModel(model);
    // The mapper does not own its delegate, hence the parent. It is set ahead of addMapping(),
    // which installs the current delegate as event filter on the widget being mapped.
    m_mapper.setItemDelegate(new CustomItemDelegate(this));
    // The numbers are model columns and must agree with the source's model. Column 0 is not bound
    // to a widget.
    m_mapper.addMapping(ui->loginPwEdit, 1);
    m_mapper.addMapping(ui->securityLevelComboBox, 2);
    m_mapper.addMapping(ui->handPrefComboBox, 3);
    m_mapper.addMapping(ui->blueToothCheckBox, 4);
    m_mapper.addMapping(ui->beeperVolumeComboBox, 5);
    m_mapper.addMapping(ui->powerModeSlider, 6);
    m_mapper.addMapping(ui->languageComboBox, 7);
    m_mapper.addMapping(ui->avatarComboBox, 8);
    m_mapper.loadOnSelected(model);
    // Has to be set before errors are marked below, since _settingErrorSources() reads it. For any
    // other kind of source it stays null and the profile's colour model is not watched.
    if (qobject_cast<InstrumentSource*>(m_profileDataSource))
        m_profileColorModel = qobject_cast<InstrumentUserProfileColorSettingsModel*>(colorModel);
    setSettingErrorsMarked(true);
}

// Gathers the profile's colour model, when there is one, and the tool colour model of each source
// that is an instrument. The cast gives null for a null source or another kind, which skips it. A
// model reached twice is listed once, for example when both sources are the same instrument.
QList<InstrumentUserProfileColorSettingsModel*> UserProfilesDetail::_settingErrorSources() const
{
    QList<InstrumentUserProfileColorSettingsModel*> models;
    if (m_profileColorModel)
        models << m_profileColorModel;
    for (DataSourceInterface* source : {m_profileDataSource, m_toolBoxDataSource}) {
        if (auto* instrument = qobject_cast<InstrumentSource*>(source)) {
            if (!models.contains(instrument->toolColorSettingsModel()))
                models << instrument->toolColorSettingsModel();
        }
    }
    return models;
}

void UserProfilesDetail::setSettingErrorsMarked(bool marked)
{
    // The same member-function pointers both ways: a disconnect by signature
    // text would not find a connection made this way.
    for (InstrumentUserProfileColorSettingsModel* model : _settingErrorSources()) {
        // A repeated call with the same value is harmless: the unique connection is not made a
        // second time, so a refusal is marked once, and disconnecting what is not connected does
        // nothing.
        if (marked)
            connect(model, &InstrumentUserProfileColorSettingsModel::settingError, ui->colorSettingsWidget,
                    &ColorSettingsForm::setSelectionError, Qt::UniqueConnection);
        else
            disconnect(model, &InstrumentUserProfileColorSettingsModel::settingError, ui->colorSettingsWidget,
                       &ColorSettingsForm::setSelectionError);
    }
}

// The name and identifier are stored before any loading starts, so that the loaders work for the
// new profile. Clearing both screens removes the previous profile's tiles, which would otherwise
// stay until the menu tab is opened.
void UserProfilesDetail::setViewData(int id, QString name)
{
    m_userToolsLoaded = false;
    m_quickToolsLoaded = false;
    m_userName = name;
    m_userId = id;
    ui->screen1->Clear();
    ui->screen2->Clear();
    // When a menu tab is already in front, no tab change will follow to trigger its loading, so it
    // is loaded here. Otherwise the reset flags leave the work to on_tabWidget_currentChanged().
    const int tab = ui->tabWidget->currentIndex();
    if (tab == 5)
        _LoadUserTools();
    else if (tab == 6)
        _LoadQuickTools();
    if (m_profileDataSource) {
        // The instrument's profile is selected by its name, as every write to
        // it is: its slot is its place in a list read at one moment, which
        // after a delete or a drop may be another profile's.
        const QVariant key = qobject_cast<InstrumentSource*>(m_profileDataSource) ? QVariant(name) : QVariant(id);
        // These three calls are made for their effect, loading the chosen profile into the bound
        // models; the results are not needed.
        m_profileDataSource->UserProfilesDetailItemModel(key);
        m_profileDataSource->UserProfilesDefaultFunctionSettingsModelForUser(key);
        m_profileDataSource->UserProfilesDefaultColorSettingsModelForUser(key);
    }
    // Reads the first row into the mapped widgets even if the mapper already stands there, which
    // is what makes the new profile's values appear. It has to follow the model calls above.
    m_mapper.toFirst();
    update();
}

// Indices 5 and 6 are the main-screen and quick-menu tabs, so reordering tabs in the form means
// changing the numbers here and in setViewData(). The flags spare a second read when the user
// returns to a tab for the same profile.
void UserProfilesDetail::on_tabWidget_currentChanged(int index)
{
    if (index == 5 && !m_userToolsLoaded)
        _LoadUserTools();
    else if (index == 6 && !m_quickToolsLoaded)
        _LoadQuickTools();
}

// Reads the whole profile first and creates the file object only after that succeeds, so a failed
// read never gets as far as writing. `reason` is left untouched on success and may be null.
bool UserProfilesDetail::setExport(const QString& name, const QString& path, QString* reason)
{
    UserProfile profile;
    if (!m_profileDataSource || !m_profileDataSource->DidGetUserProfile(profile, name)) {
        QString why = tr("The user profile \"%1\" could not be read.").arg(name);
        // The cast also covers a missing source, giving null. For an instrument, its last transfer
        // error follows the general sentence after a space, provided there is one.
        if (auto* instrument = qobject_cast<InstrumentSource*>(m_profileDataSource)) {
            if (!instrument->lastTransferError().isEmpty())
                why += QLatin1Char(' ') + instrument->lastTransferError();
        }
        if (reason)
            *reason = why;
        return false;
    }
    UserProfileFile file(path);
    // A local copy is handed over, which keeps the caller's constant name out of reach of the
    // call.
    QString fileName = name;
    if (!file.DidSetUserProfile(profile, fileName)) {
        if (reason)
            *reason = file.errorString();
        return false;
    }
    return true;
}

// --- Default settings of new tools

void UserProfilesDetail::GetColorSettingsModel(ColorSettingsModel& model)
{
    // Reaches into the form's own widgets, so renaming a control in the colour form affects this
    // method too.
    const Ui::ColorSettingsForm* form = ui->colorSettingsWidget->ui;
    model.setPassFail(form->passFailCheckBox->isChecked());
    model.setAutoStandard(form->autoStandardCheckBox->isChecked());
    model.setSampleAvg(form->sampleAvgCheckBox->isChecked());
    model.setSampleAvgTot(form->sampleAvgSpinBox->value());
    model.setSampleStg(form->sampleStgCheckBox->isChecked());
    model.setSubstrateCompensation(form->substrateCompensationCheckBox->isChecked());
    model.setWhiteBase(dataText(form->whiteBaseComboBox));
    // The two radio buttons are passed on separately; the model is not left to derive one from the
    // other.
    model.setDensityPrecisionNormal(form->densityPrecisionNormalRadio->isChecked());
    model.setDensityPrecisionHigh(form->densityPrecisionHighRadio->isChecked());
    model.setDe2000L(form->de2000LEdit->value());
    model.setDe2000C(form->de2000CEdit->value());
    model.setDe2000H(form->de2000HEdit->value());
    model.setDe94L(form->de94LEdit->value());
    model.setDe94C(form->de94CEdit->value());
    model.setDe94H(form->de94HEdit->value());
    model.setDecmcL(form->decmcLEdit->value());
    model.setDecmcC(form->decmcCEdit->value());
    model.setCifValue(dataText(form->colorIllumFilterComboBox));
    model.setDeMethodValue(dataText(form->deMethodComboBox));
    model.setDifValue(dataText(form->densityIllumFilterComboBox));
    model.setDsValue(dataText(form->densityStatusComboBox));
    model.setIllumObsValue(dataText(form->illumObsComboBox));
    model.setInkOrder1stInk(dataText(form->InkOrder1ComboBox));
    model.setInkOrder2ndInk(dataText(form->InkOrder2ComboBox));
    model.setInkOrder3rdInk(dataText(form->InkOrder3ComboBox));
    model.setInkOrder4thInk(dataText(form->InkOrder4ComboBox));
    model.setDensityWhiteBase(dataText(form->DensityWhiteBaseComboBox));
    model.setAllDensitiesWhiteBase(dataText(form->AllDensityWhiteBaseComboBox));
    model.setDensityTrendWhiteBase(dataText(form->DensityTrendWhiteBaseComboBox));
    model.setDensityLabWhiteBase(dataText(form->DensityLabWhiteBaseComboBox));
    model.setDensityLchWhiteBase(dataText(form->DensityLchWhiteBaseComboBox));
    model.setCMYBalanceWhiteBase(dataText(form->CMYBalanceWhiteBaseComboBox));
    model.setContrastWhiteBase(dataText(form->ContrastWhiteBaseComboBox));
    model.setHueErrorGraynessWhitebase(dataText(form->HueErrorWhiteBaseComboBox));
    model.setInkQCWhitebase(dataText(form->InkQCWhiteBaseComboBox));
    model.setGrayBalanceWhiteBase(dataText(form->GrayBalanceWhiteBaseComboBox));
    model.setBestMatchWhiteBase(dataText(form->BestMatchWhiteBaseComboBox));
    // Without a selection this becomes the enumerator of value 0. The limits below are copied
    // whichever tolerance type is chosen, so those of the other types keep their values as well.
    model.setDefaultTolerance(ColorSettingsModel::EDefaultTolerance(dataInt(form->defaultTolTypeComboBox)));
    model.setDefaultToleranceDLABLLimit(form->dLABLdoubleSpinBox->value());
    model.setDefaultToleranceDLABALimit(form->dLABAdoubleSpinBox->value());
    model.setDefaultToleranceDLABBLimit(form->dLABBdoubleSpinBox->value());
    model.setDefaultToleranceDLCHLLimit(form->dLCHLdoubleSpinBox->value());
    model.setDefaultToleranceDLCHCLimit(form->dLCHCdoubleSpinBox->value());
    model.setDefaultToleranceDLCHHLimit(form->dLCHHdoubleSpinBox->value());
    model.setDefaultToleranceCURDELimit(form->currentdEdoubleSpinBox->value());
    model.setDefaultToleranceDDENSITYCLimit(form->cProcessdoubleSpinBox->value());
}

// Works like GetColorSettingsModel(), from the widgets of the function form. The enumerations are
// cast from item data without a range check, so the data in the form's lists must match the
// enumerators.
void UserProfilesDetail::GetFunctionSettingsModel(FunctionSettingsModel& model)
{
    using F = FunctionSettingsModel;
    const Ui::FunctionSettingsForm* form = ui->functionSettingsWidget->ui;
    model.setToneValueTintPatch2(form->tintPatch2CheckBox->isChecked());
    model.setToneValueTintPatch3(form->tintPatch3CheckBox->isChecked());
    // The percentages are copied whether or not their patch is ticked, so a disabled patch keeps
    // its value. Patch 1 has no tick box read here, unlike patches 2 and 3.
    model.setToneValueTintPatch1Percentage(form->tintPatch1spinBox->value());
    model.setToneValueTintPatch2Percentage(form->tintPatch2spinBox->value());
    model.setToneValueTintPatch3Percentage(form->tintPatch3spinBox->value());
    model.setIllum1Metamerism(dataText(form->metamerismSettingsIllum1ComboBox));
    model.setIllum2Metamerism(dataText(form->metamerismSettingsIllum2ComboBox));
    model.setIllum3Metamerism(dataText(form->metamerismSettingsIllum3ComboBox));
    model.setStrengthCalculationMethod(F::CalculationMethod(dataInt(form->strengthCalculationMethodComboBox)));
    model.setStrengthColorant(F::Colorant(dataInt(form->strengthColorantComboBox)));
    // The displayed text is the stored value here, unlike the neighbouring lists, which store item
    // data. Translating or rewording these rows would change what is saved.
    model.setPcswiValue(form->prtContrastStepWedgeComboBox->currentText());
    model.setToneValueCyan(dataText(form->toneValueSettingsCyanComboBox));
    model.setToneValueMagenta(dataText(form->toneValueSettingsMagentaComboBox));
    model.setToneValueYellow(dataText(form->toneValueSettingsYellowComboBox));
    model.setToneValueBlack(dataText(form->toneValueSettingsBlackComboBox));
    model.setToneValueSpot(dataText(form->toneValueSettingsSpotComboBox));
    model.setBlackYN(float(form->blackYNSpinBox->value()));
    model.setCyanYN(float(form->cyanYNSpinBox->value()));
    model.setMagentaYN(float(form->magentaYNSpinBox->value()));
    model.setYellowYN(float(form->yellowYNSpinBox_3->value()));
    model.setSpotYN(float(form->spotYNSpinBox_2->value()));
    model.setTrappingValue(dataText(form->trappingSettingsComboBox));
    model.setDensityFilter(dataText(form->DisplayComboBox));
    model.setBestMatchValue(dataText(form->bestMatchComboBox));
    model.setDensityAllSetting(dataText(form->DisplayComboBox));
    model.setReflectionGraphScale100(dataInt(form->ReflectionGraphSettingsComboBox));
    model.setGrayBalancePercentage1(form->GrayBalPatch1SpinBox->value());
    model.setGrayBalancePercentage2(form->GrayBalPatch2SpinBox->value());
    model.setGrayBalancePercentage3(form->GrayBalPatch3SpinBox->value());
    model.setGrayPatch2(form->GrayPatch2CheckBox->isChecked());
    model.setGrayPatch3(form->GrayPatch3CheckBox->isChecked());
    model.setDensityBalanceSetting(float(form->densityBalanceSpinBox->value()));
    model.setPrintingPlateSettings(float(form->printingPlateSpinBox->value()));
    // Each of the four indices is read from its own list, and one without a selection falls back
    // to the enumerator of value 0.
    model.setPaperIndex1(F::PaperIndex(dataInt(form->paperIndex1ComboBox)));
    model.setPaperIndex2(F::PaperIndex(dataInt(form->paperIndex2ComboBox)));
    model.setPaperIndex3(F::PaperIndex(dataInt(form->paperIndex3ComboBox)));
    model.setPaperIndex4(F::PaperIndex(dataInt(form->paperIndex4ComboBox)));
    model.setColorSpace(F::ColorSpace(dataInt(form->colorSpaceComboBox)));
    model.setSpread(F::Spread(dataInt(form->spreadComboBox)));
    model.setDensityTvSolids(F::DensityTvSolids(dataInt(form->solidsDensityTvComboBox)));
    model.setDensityTvTints(F::DensityTvTints(dataInt(form->tintsDensityTvComboBox)));
    model.setPrintingPress(F::PrintingPress(dataInt(form->printingPressComboBox)));
}

// This method and the three after it hand the filter straight to the colour form. A filter that is
// already listed, or is absent on removal, is not checked for here, so handling it is up to the
// form.
void UserProfilesDetail::addColorIllumFilterComboBoxEntry(Ombrel::EFilter filter)
{
    ui->colorSettingsWidget->addColorIllumFilterComboBoxEntry(filter);
}

void UserProfilesDetail::removeColorIllumFilterComboBoxEntry(Ombrel::EFilter filter)
{
    ui->colorSettingsWidget->removeColorIllumFilterComboBoxEntry(filter);
}

void UserProfilesDetail::addDensityIllumFilterComboBoxEntry(Ombrel::EFilter filter)
{
    ui->colorSettingsWidget->addDensityIllumFilterComboBoxEntry(filter);
}

void UserProfilesDetail::removeDensityIllumFilterComboBoxEntry(Ombrel::EFilter filter)
{
    ui->colorSettingsWidget->removeDensityIllumFilterComboBoxEntry(filter);
}
