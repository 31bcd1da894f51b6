/*
 * Drives the dialog through its own form widgets and then looks for the effects elsewhere: in
 * QSettings, in the database's language table and in a main window. A typical test seeds
 * QSettings, builds an application folder with languagesFolder(), constructs the dialog on it and
 * clicks OK or Cancel. The order matters, because the dialog has already filled its widgets from
 * both when its constructor returns. Settings are emptied before each test, but the database
 * singleton prepared in initTestCase() is shared by all of them and keeps what earlier dialogs
 * added.
 */
#include "AboutDialog.h"
#include "DataAccessor.h"
#include "DeploymentSettings.h"
#include "MainWindow.h"
#include "PreferencesDialog.h"
#include "Prompt.h"
#include "ScriptedPromptAnswerer.h"
#include "ui_AboutDialog.h"
#include "ui_MainWindow.h"
#include "ui_PreferencesDialog.h"

#include <QFile>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// The preferences dialog: the languages offered from the translation files
// present, the languages it teaches the database, what OK stores, and the
// switch of the whole program to the chosen language. This program runs from
// a folder whose "Languages" holds German and English fixtures and a stand-in
// for Qt's own German file.
class tst_PreferencesDialog : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls initTestCase() once before the tests, and init() and cleanup() around every
    // data row, not just around every test function.
    void initTestCase();
    void init();
    void cleanup();

    void languagesFromTranslationFiles_data();
    void languagesFromTranslationFiles();
    void shippedTranslations();
    void databaseLearnsEveryLanguageOnce_data();
    void databaseLearnsEveryLanguageOnce();
    void okStoresServer_data();
    void okStoresServer();
    void okStoresSettingsPasswordEnciphered();
    void cancelStoresNothing();
    void chosenLanguageSwitchesProgram();

private:
    // An application folder whose "Languages" holds copies of the fixtures
    // named in `files` (target name → fixture name); a fixture that does not
    // exist gives a file of junk.
    QString languagesFolder(const QList<QPair<QString, QString>>& files);
    static QString fixture(const QString& name);
    static QStringList entries(const QComboBox* combo, int role);
    static QByteArray settingsFileBytes();

    // Holds the numbered application folders and the changed deployment file; like m_data, it is
    // removed with the test object.
    QTemporaryDir m_dir;
    QTemporaryDir m_data;
    // Counts the folders made so far; languagesFolder() uses it as the name of the next one.
    int m_folders = 0;
};

void tst_PreferencesDialog::initTestCase()
{
    // Test mode moves the standard locations away from the user's own. The names set next decide
    // which store a default-constructed QSettings opens, so they have to be in place before the
    // first one is made; init() empties that store.
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("Morvex"));
    QCoreApplication::setApplicationName(QStringLiteral("Ombrel Manager"));
    // The blank at the end is deliberate input: it comes back as the double blank in "1.7  3814"
    // and "1.7  (build 3814)" in chosenLanguageSwitchesProgram().
    QCoreApplication::setApplicationVersion(QStringLiteral("1.7 "));
    QVERIFY(m_dir.isValid());
    QVERIFY(DeploymentSettings::passwordStoreKey() != 0);

    // A database of the program's own schema for the language table.
    DataAccessor* database = DataAccessor::Instance();
    // Both paths have to be set before prepareDatabase(): the scripts come from the program's
    // folder, while the database file goes to a temporary folder. On failure the reason becomes
    // the test's message.
    database->setScriptFolder(QStringLiteral(OMBREL_APP_DIR));
    database->setDatabasePath(m_data.filePath(QStringLiteral("db.sqlite")));
    QString reason;
    QVERIFY2(database->prepareDatabase(&reason), qPrintable(reason));
}

void tst_PreferencesDialog::init()
{
    QSettings().clear();
}

// okStoresServer() points this variable to a deployment file of its own. Putting it back here
// rather than at the end of that test also covers a failed check, which leaves the test function
// early.
void tst_PreferencesDialog::cleanup()
{
    qputenv("OMBREL_DEPLOYMENT_FILE", QByteArray(OMBREL_APP_DIR "/deployment.ini"));
}

QString tst_PreferencesDialog::fixture(const QString& name)
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/Languages/") + name;
}

// Returns the new folder "1", "2" and so on below m_dir. An empty list still creates "Languages",
// so a dialog can be built on a folder that offers no language.
QString tst_PreferencesDialog::languagesFolder(const QList<QPair<QString, QString>>& files)
{
    const QString application = m_dir.filePath(QString::number(++m_folders));
    QDir().mkpath(application + QStringLiteral("/Languages"));
    for (const auto& file : files) {
        const QString target = application + QStringLiteral("/Languages/") + file.first;
        // copy() fails if the fixture is missing, and would also fail on an existing target. Since
        // the folder is new for each call, a failure here normally means a missing fixture, and
        // junk is written under the target's name.
        if (!QFile::copy(fixture(file.second), target)) {
            QFile junk(target);
            if (junk.open(QIODevice::WriteOnly))
                junk.write("not a translation");
        }
    }
    return application;
}

// Qt::DisplayRole gives the names the user sees, Qt::UserRole the locale names that OK stores.
QStringList tst_PreferencesDialog::entries(const QComboBox* combo, int role)
{
    QStringList result;
    for (int i = 0; i < combo->count(); ++i)
        result << combo->itemData(i, role).toString();
    return result;
}

// sync() writes pending changes first, so that the bytes read are current. A file that cannot be
// opened gives an empty array; callers should therefore look for something that must be there
// before they check that something is absent.
QByteArray tst_PreferencesDialog::settingsFileBytes()
{
    QSettings settings;
    settings.sync();
    QFile file(settings.fileName());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// "stored" is the language setting before the dialog opens, and "selected" is the index expected
// in the list, -1 when the list is empty.
void tst_PreferencesDialog::languagesFromTranslationFiles_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("locales");
    QTest::addColumn<int>("selected");

    const QStringList three = {"Ombrel_de.qm", "Ombrel_en.qm", "qt_de.qm"};
    // English first, then each file's own name for its language; Qt's own file is no language of ours.
    QTest::newRow("German stored") << three << "de_DE" << QStringList{"English", "Deutsch"}
                                   << QStringList{"en_US", "de_DE"} << 1;
    QTest::newRow("English stored") << three << "en_US" << QStringList{"English", "Deutsch"}
                                    << QStringList{"en_US", "de_DE"} << 0;
    // Without a translation file the program speaks English, and English is shown.
    QTest::newRow("no file for the stored language") << three << "fr_FR" << QStringList{"English", "Deutsch"}
                                                     << QStringList{"en_US", "de_DE"} << 0;
    QTest::newRow("system locale C") << three << "C" << QStringList{"English", "Deutsch"}
                                     << QStringList{"en_US", "de_DE"} << 0;
    // A file that is no translation still gets its entry, named "English".
    QTest::newRow("unreadable file") << QStringList{"Ombrel_en.qm", "Ombrel_xx_broken.qm"} << "en_US"
                                     << QStringList{"English", "English"} << QStringList{"en_US", "C"} << 0;
    QTest::newRow("no Languages content") << QStringList() << "en_US" << QStringList() << QStringList() << -1;
}

void tst_PreferencesDialog::languagesFromTranslationFiles()
{
    QFETCH(QStringList, files);
    QFETCH(QString, stored);
    QFETCH(QStringList, names);
    QFETCH(QStringList, locales);
    QFETCH(int, selected);

    // Any file that is no translation stands for an unreadable one.
    QList<QPair<QString, QString>> copies;
    // The target keeps its name: "Ombrel_xx_broken.qm" still looks like one of the program's
    // translations in the folder, and only its content comes from another source.
    for (const QString& file : files)
        copies.append({file, file.contains(QLatin1String("broken")) ? QStringLiteral("qt_de.ts.unused") : file});
    const QString application = languagesFolder(copies);
    QSettings().setValue(QStringLiteral("Language"), stored);

    PreferencesDialog dialog(nullptr, application);
    const QComboBox* combo = dialog.form()->LanguageComboBox;
    QCOMPARE(entries(combo, Qt::DisplayRole), names);
    QCOMPARE(entries(combo, Qt::UserRole), locales);
    QCOMPARE(combo->currentIndex(), selected);

    // OK stores a language of the list only.
    dialog.form()->buttonBox->button(QDialogButtonBox::Ok)->click();
    // In the "fr_FR" row entry 0 is shown, so OK replaces the stored value with "en_US". With an
    // empty list nothing is selected and the stored language has to survive.
    const QString kept = QSettings().value(QStringLiteral("Language")).toString();
    QCOMPARE(kept, selected < 0 ? stored : locales.at(selected));
}

void tst_PreferencesDialog::shippedTranslations()
{
    // The program's own folder: the build compiled the English translation.
    PreferencesDialog dialog(nullptr, QStringLiteral(OMBREL_APP_DIR));
    const QComboBox* combo = dialog.form()->LanguageComboBox;
    // The count is a lower bound, so that further translations can be added without touching this
    // test; English must stay first.
    QVERIFY(combo->count() >= 1);
    QCOMPARE(combo->itemText(0), QStringLiteral("English"));
    QCOMPARE(combo->itemData(0).toString(), QStringLiteral("en_US"));
}

void tst_PreferencesDialog::databaseLearnsEveryLanguageOnce_data()
{
    QTest::addColumn<bool>("twoGermanFiles");
    QTest::addColumn<int>("germanEntries");
    QTest::newRow("one file per language") << false << 1;
    QTest::newRow("two files of one name") << true << 2;
}

// Two German files give two entries in the dialog, but the database must still hold the name once.
// The table is not emptied between rows, so names may already be there at the start, and the
// checks compare with that state instead of assuming an empty table.
void tst_PreferencesDialog::databaseLearnsEveryLanguageOnce()
{
    QFETCH(bool, twoGermanFiles);
    QFETCH(int, germanEntries);

    DataAccessor* database = DataAccessor::Instance();
    QList<QPair<QString, QString>> files = {{"Ombrel_de.qm", "Ombrel_de.qm"}, {"Ombrel_en.qm", "Ombrel_en.qm"}};
    // The second file is a copy of the German fixture under another name, so it also calls its
    // language "Deutsch".
    if (twoGermanFiles)
        files.append(qMakePair(QStringLiteral("Ombrel_de_AT.qm"), QStringLiteral("Ombrel_de.qm")));
    const QString application = languagesFolder(files);

    const QStringList before = database->getSupportedLanguages();
    QStringList expected = {"English", "Deutsch"};
    expected += PreferencesDialog::ProfileOnlyLanguages();
    // Two languages from the files and five from the profiles; the number guards against a change
    // of the profile list that would go unnoticed here.
    QCOMPARE(expected.size(), 7);

    // A second scan adds nothing more.
    for (int scan = 0; scan < 2; ++scan) {
        PreferencesDialog dialog(nullptr, application);
        QCOMPARE(entries(dialog.form()->LanguageComboBox, Qt::DisplayRole).count(QStringLiteral("Deutsch")),
                 germanEntries);
        // The five profile languages are the database's, not the program's.
        QVERIFY(dialog.form()->LanguageComboBox->findText(QStringLiteral("Svenska")) < 0);
        const QStringList languages = database->getSupportedLanguages();
        for (const QString& name : expected)
            QVERIFY2(languages.count(name) == 1, qPrintable(name));
        // What was there before stays, in its place.
        QCOMPARE(languages.mid(0, before.size()), before);
    }
    // Pins the position and the two accented letters, which a wrong source encoding would spoil.
    QCOMPARE(PreferencesDialog::ProfileOnlyLanguages().at(3), QStringLiteral("Sloven\u0161\u010dina"));
}

// "stored" is the raw setting and "readBack" what Preferences makes of it. They differ in the
// "empty" row alone, where an empty setting reads as the default service. In the refused rows both
// stay at the earlier address.
void tst_PreferencesDialog::okStoresServer_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("readBack");
    QTest::addColumn<QString>("refused");   // the address the box names; empty: OK closes the dialog

    // An emptied field means the default service, never a bare "https://".
    QTest::newRow("empty") << "" << "" << "https://cloud.example" << QString();
    QTest::newRow("host") << "example.test" << "https://example.test" << "https://example.test" << QString();
    QTest::newRow("blanks around the host") << " example.test " << "https://example.test" << "https://example.test"
                                            << QString();
    // The cloud client sends nothing to these: they are named and nothing is stored.
    const QString earlier = QStringLiteral("https://earlier.example");
    QTest::newRow("blank in the host") << "bad host.example" << earlier << earlier << "bad host.example";
    QTest::newRow("http") << "http://x" << earlier << earlier << "http://x";
    QTest::newRow("no host") << "https://" << earlier << earlier << "https://";
    QTest::newRow("user information not shown") << "http://user:secret@x" << earlier << earlier << "http://x";
}

void tst_PreferencesDialog::okStoresServer()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QFETCH(QString, readBack);
    QFETCH(QString, refused);

    // All rows use the same file name and QFile::copy() does not overwrite, so the copy of the
    // previous row is removed first.
    const QString deployment = m_dir.filePath(QStringLiteral("deployment-cloud.ini"));
    QFile::remove(deployment);
    QVERIFY(QFile::copy(QStringLiteral(OMBREL_APP_DIR "/deployment.ini"), deployment));
    // The temporary QSettings writes its change when it is destroyed at the end of this statement,
    // before the dialog reads the deployment.
    QSettings(deployment, QSettings::IniFormat).setValue(QStringLiteral("Cloud/Server"), QStringLiteral("cloud.example"));
    qputenv("OMBREL_DEPLOYMENT_FILE", deployment.toLocal8Bit());
    // Address and region are seeded with values that differ from those entered below, so that a
    // refused OK can be told from one that stored something.
    QSettings().setValue(QStringLiteral("Kolvane/KV Server"), QStringLiteral("https://earlier.example"));
    QSettings().setValue(QStringLiteral("Region"), int(Preferences::UK));

    PreferencesDialog dialog(nullptr, languagesFolder({}));
    QCOMPARE(dialog.form()->serverLineEdit->placeholderText(), QStringLiteral("https://cloud.example"));
    QCOMPARE(dialog.form()->serverLineEdit->text(), QStringLiteral("https://earlier.example"));
    dialog.form()->serverLineEdit->setText(typed);
    dialog.form()->RegionComboBox->setCurrentIndex(dialog.form()->RegionComboBox->findData(int(Preferences::Asia)));
    // Answers a message box that the click may raise, which would otherwise wait for a user inside
    // click(). In the accepted rows the answer stays unused and prompts() is empty.
    ScriptedPromptAnswerer answerer({QStringLiteral("Ok")});
    Prompt::setAnswerer(&answerer);
    // Without this the dialog would never be visible, and isVisible() could not tell whether OK
    // closed it.
    dialog.show();
    dialog.form()->buttonBox->button(QDialogButtonBox::Ok)->click();
    // The answerer is a local object, so it is taken out before the first check that could leave
    // the function and destroy it.
    Prompt::setAnswerer(nullptr);
    QCOMPARE(QSettings().value(QStringLiteral("Kolvane/KV Server")).toString(), stored);
    QCOMPARE(Preferences().m_KolvaneServer, readBack);
    if (!refused.isEmpty()) {
        QCOMPARE(answerer.prompts(),
                 QStringList{QStringLiteral("Preferences | The Kolvane server address \"%1\" is not an https address.")
                                 .arg(refused)});
        // Nothing else is stored either; the dialog stays open with what was typed.
        QCOMPARE(Preferences().m_Region, int(Preferences::UK));
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.form()->serverLineEdit->text(), typed);
        return;
    }
    QCOMPARE(answerer.prompts(), QStringList());
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(Preferences().m_Region, int(Preferences::Asia));

    // Opened again, the default service shows as the placeholder only.
    PreferencesDialog again(nullptr, languagesFolder({}));
    QCOMPARE(again.form()->serverLineEdit->text(), typed.isEmpty() ? QString() : readBack);
}

// Reading the password back through Preferences must give the typed text, while the bytes of the
// settings file must not contain it.
void tst_PreferencesDialog::okStoresSettingsPasswordEnciphered()
{
    const QString password = QStringLiteral("Secret-Passw0rd");
    PreferencesDialog dialog(nullptr, languagesFolder({{"Ombrel_en.qm", "Ombrel_en.qm"}, {"Ombrel_de.qm", "Ombrel_de.qm"}}));
    Ui::PreferencesDialog* form = dialog.form();
    QCOMPARE(form->passwordLineEdit->echoMode(), QLineEdit::Password);
    QVERIFY(!(dialog.windowFlags() & Qt::WindowContextHelpButtonHint));
    QCOMPARE(dialog.windowModality(), Qt::WindowModal);
    // Entry 1 is German although its file comes second in no guaranteed order: English is listed
    // first. Regions are found by their data instead, since their texts change with the language.
    form->LanguageComboBox->setCurrentIndex(1);
    form->RegionComboBox->setCurrentIndex(form->RegionComboBox->findData(int(Preferences::Japan)));
    form->updateSWCheckBox->setChecked(false);
    form->updateFWCheckBox->setChecked(true);
    form->userLineEdit->setText(QStringLiteral("operator"));
    form->passwordLineEdit->setText(password);
    form->buttonBox->button(QDialogButtonBox::Ok)->click();

    const Preferences stored;
    QCOMPARE(stored.m_Language.name(), QStringLiteral("de_DE"));
    QCOMPARE(stored.m_Region, int(Preferences::Japan));
    QVERIFY(!stored.m_CheckForSWUpdates);
    QVERIFY(stored.m_CheckForFWUpdates);
    QCOMPARE(stored.m_KolvaneUser, QStringLiteral("operator"));
    QCOMPARE(stored.m_KolvanePassword, password);
    const QByteArray file = settingsFileBytes();
    // Finding the user name shows that the file was really read; without it, an empty result would
    // pass the next check.
    QVERIFY(file.contains("operator"));
    QVERIFY(!file.contains(password.toUtf8()));
}

// The user name was cleared by init(), so an empty value afterwards means that Cancel did not
// store the typed one. The region checks the same for a setting that had a value.
void tst_PreferencesDialog::cancelStoresNothing()
{
    QSettings().setValue(QStringLiteral("Region"), int(Preferences::UK));
    PreferencesDialog dialog(nullptr, languagesFolder({{"Ombrel_en.qm", "Ombrel_en.qm"}}));
    QComboBox* regions = dialog.form()->RegionComboBox;
    QCOMPARE(regions->count(), Preferences::RegionCount);
    QCOMPARE(regions->currentData().toInt(), int(Preferences::UK));
    regions->setCurrentIndex(regions->findData(int(Preferences::Asia)));
    dialog.form()->userLineEdit->setText(QStringLiteral("typed"));
    dialog.form()->buttonBox->button(QDialogButtonBox::Cancel)->click();
    QCOMPARE(Preferences().m_Region, int(Preferences::UK));
    QVERIFY(Preferences().m_KolvaneUser.isEmpty());
    // The widgets keep what was typed for the next opening.
    QCOMPARE(dialog.form()->userLineEdit->text(), QStringLiteral("typed"));
}

// Follows a language change from the OK button to the windows that are already built, then back
// again. The language has to be stored before the main window is constructed, because its title is
// checked right after.
void tst_PreferencesDialog::chosenLanguageSwitchesProgram()
{
    QSettings().setValue(QStringLiteral("Language"), QStringLiteral("en_US"));
    QSettings().setValue(QStringLiteral("Region"), int(Preferences::Europe));
    MainWindow window;
    QVERIFY(window.form()->actionPreferences->isEnabled());
    QVERIFY(window.form()->actionAbout->isEnabled());
    const QString englishTitle = QStringLiteral("Morvex Ombrel\u2122 Manager - 1.7  3814");
    QCOMPARE(window.windowTitle(), englishTitle);
    const QString versionLine = QStringLiteral("Morvex Ombrel\u2122 Manager 1.7  (build 3814)");
    QCOMPARE(window.aboutDialog()->form()->ApplicationLabel->text(), versionLine);

    // The program's folder is this test's: the German fixture is offered.
    PreferencesDialog& dialog = window.preferencesDialog();
    // The window hands out the same dialog on every call, so the reference and the form widgets
    // taken from it stay usable through both language changes.
    QCOMPARE(&window.preferencesDialog(), &dialog);
    QComboBox* languages = dialog.form()->LanguageComboBox;
    QCOMPARE(entries(languages, Qt::DisplayRole), QStringList({"English", "Deutsch"}));
    languages->setCurrentIndex(1);
    dialog.form()->buttonBox->button(QDialogButtonBox::Ok)->click();
    QCoreApplication::processEvents();   // the windows hear of the new language

    QCOMPARE(window.language().name(), QStringLiteral("de_DE"));
    QCOMPARE(window.windowTitle(), QStringLiteral("Morvex Ombrel\u2122 Verwaltung - 1.7  3814"));
    // Without a name findChild() returns the first push button it meets, here the one whose German
    // text means cancel.
    QCOMPARE(window.progressDialog().findChild<QPushButton*>()->text(), QStringLiteral("Abbrechen"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Einstellungen"));
    // The region names follow the language; the stored region stays selected.
    QCOMPARE(dialog.form()->RegionComboBox->currentText(), QStringLiteral("Europa"));
    // The text has changed from "Europe" to "Europa", but the entry's data has not; code that
    // looks for a region should compare the data.
    QCOMPARE(dialog.form()->RegionComboBox->currentData().toInt(), int(Preferences::Europe));
    // The language list is not rebuilt.
    QCOMPARE(languages->currentIndex(), 1);
    // About keeps its version line and its logos.
    AboutDialog* about = window.aboutDialog();
    QCOMPARE(about->windowTitle(), QStringLiteral("\u00dcber"));
    QCOMPARE(about->form()->ApplicationLabel->text(), versionLine);
    // A QLabel holds either text or a pixmap, and setting a text drops the pixmap, so translating
    // a form anew could wipe a logo. The version line is at similar risk, as the code fills it in
    // with the version and build.
    QVERIFY(!about->form()->label_2->pixmap(Qt::ReturnByValue).isNull());
    QVERIFY(!about->form()->label_3->pixmap(Qt::ReturnByValue).isNull());

    // And back to English.
    languages->setCurrentIndex(0);
    dialog.form()->buttonBox->button(QDialogButtonBox::Ok)->click();
    QCoreApplication::processEvents();
    QCOMPARE(window.language().name(), QStringLiteral("en_US"));
    QCOMPARE(window.windowTitle(), englishTitle);
    QCOMPARE(dialog.form()->RegionComboBox->currentText(), QStringLiteral("Europe"));
}

// The main function made here creates the application object that the widgets need. The moc output
// is included after it because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(tst_PreferencesDialog)
#include "tst_PreferencesDialog.moc"
