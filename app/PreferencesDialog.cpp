/*
 * Moves the settings between a Preferences object and the form. The constructor loads them and
 * fills the fields, with the language list built from the translation files found on disk;
 * accept() checks the server address, copies the fields back, saves, and has the main window
 * change language before the dialog closes. Filling the language list also writes to the database,
 * as names the user profiles lack are added there. Edits live only in the widgets until accept(),
 * so cancelling needs no undo.
 */
#include "PreferencesDialog.h"

#include "ui_PreferencesDialog.h"

#include "DataAccessor.h"
#include "MainWindow.h"
#include "Prompt.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QTranslator>

namespace {

// Each translation file names its own language under this text.
const char* const LanguageNameContext = "PreferencesDialog";
// Serves both as the key looked up in each translation file and as the name shown when a file has
// no translation for it.
const char* const LanguageNameSource = QT_TRANSLATE_NOOP("PreferencesDialog", "English");
const QString EnglishFile = QStringLiteral("Ombrel_en.qm");

} // namespace

PreferencesDialog::PreferencesDialog(QWidget* parent, const QString& applicationFolder)
    : QDialog(parent)
    , m_MainWindow(parent)
    , m_ApplicationFolder(applicationFolder.isEmpty() ? QCoreApplication::applicationDirPath() : applicationFolder)
    , ui(new Ui::PreferencesDialog)
{
    ui->setupUi(this);
    // Set before the dialog is shown, because Qt does not apply a changed modality to a visible
    // window.
    setWindowModality(Qt::WindowModal);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    ui->serverLineEdit->setPlaceholderText(Preferences::DefaultKolvaneServer());
    // Needs the widgets that setupUi() creates, so it comes after it.
    Initialize();
}

PreferencesDialog::~PreferencesDialog()
{
    delete ui;
}

const QStringList& PreferencesDialog::ProfileOnlyLanguages()
{
    static const QStringList languages = {QStringLiteral("Dansk"), QStringLiteral("Nederlands"),
                                          QStringLiteral("Magyar"), QStringLiteral("Sloven\u0161\u010dina"),
                                          QStringLiteral("Svenska")};
    return languages;
}

void PreferencesDialog::Initialize()
{
    // Loaded before the lists are filled, since both select their current entry from
    // m_Preferences.
    m_Preferences.Load();
    PopulateLanguages();
    PopulateRegions();
    ui->updateSWCheckBox->setChecked(m_Preferences.m_CheckForSWUpdates);
    ui->updateFWCheckBox->setChecked(m_Preferences.m_CheckForFWUpdates);
    ui->userLineEdit->setText(m_Preferences.m_KolvaneUser);
    ui->passwordLineEdit->setText(m_Preferences.m_KolvanePassword);
    // The default service shows as the placeholder, not as typed text.
    const QString server = m_Preferences.m_KolvaneServer;
    ui->serverLineEdit->setText(server == Preferences::DefaultKolvaneServer() ? QString() : server);
}

void PreferencesDialog::PopulateLanguages()
{
    const QString folder = m_ApplicationFolder + QStringLiteral("/Languages");
    QStringList entries = QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries, QDir::Name | QDir::IgnoreCase);
    // English leads the list whatever the sort order; the other entries stay sorted by file name,
    // not by the language name shown.
    if (entries.removeOne(EnglishFile))
        entries.prepend(EnglishFile);

    // The user profiles' language table learns every language found. The list
    // is kept current while names are added, so a name is added only once.
    DataAccessor* database = DataAccessor::Instance();
    QStringList known = database->getSupportedLanguages();
    auto learn = [database, &known](const QString& name) {
        if (known.contains(name))
            return;
        database->setUserProfileLang(name);
        known.append(name);
    };

    ui->LanguageComboBox->clear();
    for (const QString& entry : qAsConst(entries)) {
        if (!entry.contains(QLatin1String(".qm")) || !entry.contains(QLatin1String("Ombrel_")))
            continue;
        // Loaded but never installed, so reading a file's language name leaves the program's own
        // language as it is.
        QTranslator translator;
        QString name;
        if (translator.load(entry, folder))
            name = translator.translate(LanguageNameContext, LanguageNameSource);
        if (name.isEmpty())
            name = QString::fromLatin1(LanguageNameSource);
        QString code = entry;
        code.remove(QLatin1String("Ombrel_")).remove(QLatin1String(".qm"));
        // QLocale brings the code to the form that m_Language.name() has, which findData()
        // compares below: "Ombrel_de.qm" gives "de", stored as "de_DE".
        ui->LanguageComboBox->addItem(name, QLocale(code).name());
        learn(name);
    }
    for (const QString& name : ProfileOnlyLanguages())
        learn(name);

    // A language without a translation file (the system's "C" among them) is
    // the one the program then speaks: English.
    int current = ui->LanguageComboBox->findData(m_Preferences.m_Language.name());
    if (current < 0)
        current = ui->LanguageComboBox->findData(QLocale(QLocale::English).name());
    // With no match for English either, the index is -1 and nothing is selected;
    // on_buttonBox_accepted() then reads an empty language.
    ui->LanguageComboBox->setCurrentIndex(current);
}

void PreferencesDialog::PopulateRegions()
{
    ui->RegionComboBox->clear();
    for (int region = 0; region < Preferences::RegionCount; ++region)
        ui->RegionComboBox->addItem(Preferences::RegionLabel(region), region);
    // Selected by the stored number, not the label, so the choice does not depend on the language
    // the labels are in.
    ui->RegionComboBox->setCurrentIndex(ui->RegionComboBox->findData(m_Preferences.m_Region));
}

// Not declared as a slot, so setupUi() does not connect it by its name; accept() calls it, and the
// settings are stored once per acceptance.
void PreferencesDialog::on_buttonBox_accepted()
{
    // Only a language of the list is stored; with none listed the language stays.
    const QString language = ui->LanguageComboBox->currentData().toString();
    if (!language.isEmpty())
        m_Preferences.m_Language = QLocale(language);
    m_Preferences.m_Region = ui->RegionComboBox->currentData().toInt();
    m_Preferences.m_CheckForSWUpdates = ui->updateSWCheckBox->isChecked();
    m_Preferences.m_CheckForFWUpdates = ui->updateFWCheckBox->isChecked();
    m_Preferences.m_KolvaneUser = ui->userLineEdit->text();
    m_Preferences.m_KolvanePassword = ui->passwordLineEdit->text();
    m_Preferences.SetKolvaneServer(ui->serverLineEdit->text());
    m_Preferences.Save();
    // With a parent that is not a MainWindow the cast gives null: the language is stored but not
    // switched.
    if (auto* window = qobject_cast<MainWindow*>(m_MainWindow))
        window->ChangeLanguage(m_Preferences.m_Language);
}

void PreferencesDialog::accept()
{
    // An address the cloud client would refuse is named and nothing is
    // stored; the dialog stays open with what was typed.
    const QString server = ui->serverLineEdit->text();
    // A blank field, or one with only spaces, skips the check, since empty is how the default
    // service is shown.
    if (!server.trimmed().isEmpty()) {
        const QString problem = Preferences::KolvaneServerProblem(server);
        if (!problem.isEmpty()) {
            Prompt::warning(this, windowTitle(), problem);
            ui->serverLineEdit->setFocus();
            return;
        }
    }
    // Stores before QDialog::accept(), so the new settings are saved by the time the dialog
    // reports its result.
    on_buttonBox_accepted();
    QDialog::accept();
}

void PreferencesDialog::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        // The region labels are added by code and are not part of the form, so retranslateUi()
        // does not renew them; the list is rebuilt instead.
        PopulateRegions();
    }
}
