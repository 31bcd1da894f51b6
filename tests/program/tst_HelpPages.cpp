#include "AppExtensions.h"
#include "ColorLibrariesForm.h"
#include "FakeDataSource.h"
#include "FormListWidget.h"
#include "HelpBrowser.h"
#include "JobForm.h"
#include "JobLibrariesForm.h"
#include "ProfilesExtensions.h"
#include "ToolGridFixtures.h"
#include "ui_MainWindow.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QSignalBlocker>
#include <QStandardPaths>
#include <QTest>
#include <QTextDocumentFragment>
#include <QVBoxLayout>
#include <QXmlStreamReader>

#include <memory>

// The English help as the program ships it beside itself: every page the
// program opens by name is there, every link leads to a page (and an anchor)
// that is there, every page can be reached from the contents and keeps the
// help's frame, every page button of the main window has its help page, and
// every control, window and message a page names (its "ui" texts) is a text
// the program shows, and every menu a page describes (an element marked
// data-menu="<menu>", whose "ui" texts are the menu's commands) offers what
// the page names, no more and in that order: the main window's menus and the
// right-click menus of the list pages and of the tool tiles, built as the
// program builds them.
class tst_HelpPages : public QObject
{
    Q_OBJECT

private slots:
    void pagesTheProgramOpensExist_data();
    void pagesTheProgramOpensExist();
    void linksLeadToPages_data();
    void linksLeadToPages();
    void everyPageIsReachedFromTheContents_data();
    void everyPageIsReachedFromTheContents();
    void pagesKeepTheHelpsFrame_data();
    void pagesKeepTheHelpsFrame();
    void mainWindowPagesHaveTheirHelp_data();
    void mainWindowPagesHaveTheirHelp();
    void namedTextsAreTheProgramsOwn_data();
    void namedTextsAreTheProgramsOwn();
    void menusOfferWhatTheHelpSays_data();
    void menusOfferWhatTheHelpSays();
};

namespace {

const QString StartPage = QStringLiteral("index.html");

// The English documentation folder the help window reads.
QString helpFolder()
{
    return QFileInfo(HelpBrowser::PagePath(QCoreApplication::applicationDirPath(), QStringLiteral("en"), StartPage))
        .absolutePath();
}

QStringList pageNames()
{
    return QDir(helpFolder()).entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name);
}

QString pageText(const QString& name)
{
    QFile file(QDir(helpFolder()).filePath(name));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

QStringList captures(const QString& text, const QString& pattern, int group = 1)
{
    QStringList result;
    QRegularExpressionMatchIterator it =
        QRegularExpression(pattern, QRegularExpression::DotMatchesEverythingOption).globalMatch(text);
    while (it.hasNext())
        result << it.next().captured(group);
    return result;
}

// The targets of a page's links and of its style sheet, each once.
QStringList linksOf(const QString& html)
{
    QStringList links = captures(html, QStringLiteral("<(?:a|link)\\s[^>]*href=\"([^\"]*)\""));
    links.removeDuplicates();
    return links;
}

QStringList idsOf(const QString& html)
{
    return captures(html, QStringLiteral("\\sid=\"([^\"]*)\""));
}

QString firstCapture(const QString& html, const QString& pattern)
{
    const QStringList all = captures(html, pattern);
    return all.isEmpty() ? QString() : all.first();
}

// Markup to the text a reader sees: entities decoded, quotes and blanks plain.
QString plainText(const QString& markup)
{
    QString text = QTextDocumentFragment::fromHtml(markup).toPlainText();
    text.replace(QChar(0x201C), QLatin1Char('"')).replace(QChar(0x201D), QLatin1Char('"'));
    text.replace(QChar(0x2018), QLatin1Char('\'')).replace(QChar(0x2019), QLatin1Char('\''));
    return text.simplified();
}

// What the page names as the program's own: the elements of class "ui".
QStringList namedTexts(const QString& html)
{
    QStringList texts;
    for (const QString& inner :
         captures(html, QStringLiteral("<(span|td|th|li)\\b[^>]*class=\"ui\"[^>]*>(.*?)</\\1>"), 2))
        texts << plainText(inner);
    texts.removeDuplicates();
    return texts;
}

// Every text the program shows from its own sources (the translation source
// holds them all) and the texts of the standard dialog buttons. Placeholders
// such as "%1" stand for any text.
const QVector<QRegularExpression>& programTexts()
{
    static const QVector<QRegularExpression> texts = [] {
        QStringList sources;
        QFile file(QStringLiteral(OMBREL_SOURCE_DIR "/translations/Ombrel_en.ts"));
        if (file.open(QIODevice::ReadOnly)) {
            QXmlStreamReader reader(&file);
            while (!reader.atEnd()) {
                if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == QLatin1String("source"))
                    sources << reader.readElementText();
            }
        }
        QDialogButtonBox box;
        for (int button = QDialogButtonBox::FirstButton; button <= QDialogButtonBox::LastButton; button <<= 1) {
            if (QPushButton* made = box.addButton(QDialogButtonBox::StandardButton(button)))
                sources << made->text();
        }
        static const QRegularExpression mnemonic(QStringLiteral("&(?=[^&\\s])"));
        static const QRegularExpression placeholder(QStringLiteral("%\\d+"));
        QVector<QRegularExpression> result;
        for (QString source : qAsConst(sources)) {
            source = plainText(source.remove(mnemonic).toHtmlEscaped());
            if (source.isEmpty())
                continue;
            QString pattern;
            int from = 0;
            for (QRegularExpressionMatchIterator it = placeholder.globalMatch(source); it.hasNext();) {
                const QRegularExpressionMatch match = it.next();
                pattern += QRegularExpression::escape(source.mid(from, match.capturedStart() - from))
                           + QStringLiteral(".+");
                from = match.capturedEnd();
            }
            pattern += QRegularExpression::escape(source.mid(from));
            result << QRegularExpression(QRegularExpression::anchoredPattern(pattern));
        }
        return result;
    }();
    return texts;
}

bool isProgramText(const QString& text)
{
    for (const QRegularExpression& known : programTexts()) {
        if (known.match(text).hasMatch())
            return true;
    }
    return false;
}

// --- Menus ---

// The menus the help describes: name -> the commands it names, in its order.
QMap<QString, QStringList> describedMenus()
{
    QMap<QString, QStringList> menus;
    for (const QString& page : pageNames()) {
        QRegularExpressionMatchIterator it =
            QRegularExpression(QStringLiteral("<(\\w+)\\b[^>]*\\bdata-menu=\"([^\"]*)\"[^>]*>(.*?)</\\1>"),
                               QRegularExpression::DotMatchesEverythingOption)
                .globalMatch(pageText(page));
        while (it.hasNext()) {
            const QRegularExpressionMatch match = it.next();
            menus.insert(match.captured(2), namedTexts(match.captured(3)));
        }
    }
    return menus;
}

QStringList actionTexts(const QList<QAction*>& actions)
{
    QStringList texts;
    for (const QAction* action : actions) {
        if (!action->isSeparator() && action->isVisible())
            texts << QString(action->text()).remove(QRegularExpression(QStringLiteral("&(?=[^&])")));
    }
    return texts;
}

// What both sides list: one item of every kind the menus tell apart.
class ListedItems : public FakeDataSource
{
public:
    explicit ListedItems(const QString& name)
        : FakeDataSource(name)
    {
        addColorLibrary(GeneralListItem{QStringLiteral("Reds"), QString(), GeneralListItem::E_ColorLibrary, false});
        addColorLibrary(GeneralListItem{QStringLiteral("Blues"), QString(), GeneralListItem::E_ColorLibrary, true});
        addColorLibrary(
            GeneralListItem{QStringLiteral("Cloud Greens"), QString(), GeneralListItem::E_KolvaneLibrary, true});
    }
    void getJobTemplateItems(QVector<GeneralListItem>& items) override
    {
        items = {GeneralListItem{QStringLiteral("Proof"), QString(), GeneralListItem::E_JobTemplate, false},
                 GeneralListItem{QStringLiteral("Proof Kept"), QString(), GeneralListItem::E_JobTemplate, true}};
    }
    void GetJobNames(QStringList& names) override { names = QStringList{QStringLiteral("Alpha")}; }
    void GetUserProfileNames(QStringList& names) override { names = QStringList{QStringLiteral("Press Room")}; }
};

// The pages of both sides as the main window makes them: each in the frame of
// its side, which decides what its menus offer.
class ProgramPages
{
public:
    ProgramPages()
    {
        installProfiles(m_extensions);
        m_extensions.localColorLibraries = ColorLibrariesForm::pageMaker(nullptr);
        m_extensions.deviceColorLibraries = ColorLibrariesForm::pageMaker(nullptr);
        m_extensions.localJobTemplates = JobLibrariesForm::pageMaker(JobTemplateEditorMaker());
        m_extensions.deviceJobTemplates = JobLibrariesForm::pageMaker(JobTemplateEditorMaker());
        m_extensions.localJobs = JobForm::pageMaker();
        m_extensions.deviceJobs = JobForm::pageMaker();
        m_local.setObjectName(QStringLiteral("ContextView1"));
        m_instrument.setObjectName(QStringLiteral("ContextView2"));
        for (QWidget* frame : {&m_local, &m_instrument}) {
            new QVBoxLayout(frame);
            frame->resize(1000, 700);
            frame->show();
        }
    }

    // The page that `maker` makes on the side of `frame`, its list read.
    GeneralListDetailform* page(const AppExtensions::PageMaker& maker, bool local)
    {
        QWidget& frame = local ? m_local : m_instrument;
        for (QWidget* shown : frame.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            shown->hide();
        GeneralListDetailform* page = maker(&frame, local ? &m_localItems : &m_instrumentItems, &m_localItems).list;
        frame.layout()->addWidget(page);
        page->show();
        page->list_changed();
        return page;
    }

    // The right-click menu of the row `name` of a page.
    QStringList rowMenu(const AppExtensions::PageMaker& maker, bool local, const QString& name)
    {
        GeneralListDetailform* shown = page(maker, local);
        auto* list = shown->findChild<FormListWidget*>(QStringLiteral("ListWidget"));
        const QList<QListWidgetItem*> rows = list->findItems(name, Qt::MatchExactly);
        if (rows.size() != 1 || !list->itemMenu())
            return {QStringLiteral("(no row %1)").arg(name)};
        const QPoint at = list->visualItemRect(rows.first()).center();
        {
            // The press chooses the row; its detail is not wanted here.
            const QSignalBlocker quiet(list);
            QTest::mousePress(list->viewport(), Qt::RightButton, Qt::NoModifier, at);
            QTest::mouseRelease(list->viewport(), Qt::RightButton, Qt::NoModifier, at);
        }
        list->itemMenu()->hide();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, list->viewport()->mapToGlobal(at));
        QApplication::sendEvent(list->viewport(), &event);
        const QStringList texts = list->itemMenu()->isVisible() ? actionTexts(list->itemMenu()->actions()) : QStringList();
        list->itemMenu()->hide();
        return texts;
    }

    // The right-click menu of a tool tile in the container `name` of the local
    // profile page's editor ("toolBox", "screen1", "quickToolsScreen").
    QStringList tileMenu(const QString& name)
    {
        GeneralListDetailform* profiles = page(m_extensions.localUserProfiles, true);
        auto* container = profiles->findChild<ToolContainerWidget*>(name);
        if (!container)
            return {QStringLiteral("(no container %1)").arg(name)};
        ToolWidget* tile = ToolGridFixtures::place(*container, 0, ToolGridFixtures::tool(1));
        const QPoint at = tile->rect().center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, tile->mapToGlobal(at));
        QApplication::sendEvent(tile, &event);
        const QStringList texts = tile->contextMenu()->isVisible() ? actionTexts(tile->contextMenu()->actions())
                                                                   : QStringList();
        tile->contextMenu()->hide();
        return texts;
    }

    AppExtensions& extensions() { return m_extensions; }

private:
    AppExtensions m_extensions;
    ListedItems m_localItems{QStringLiteral("Local Database")};
    ListedItems m_instrumentItems{QStringLiteral("Instrument")};
    QWidget m_local;
    QWidget m_instrument;
};

// Every menu the help describes, by the name the help gives it: a menu of
// the main window's menu bar, the right-click menu of a row of a list page
// (the page's maker, its side, the row) or of a tool tile (its container).
struct ProgramMenu
{
    const char* name;
    QMenu* Ui::MainWindow::*bar;
    AppExtensions::PageMaker AppExtensions::*page;
    bool local;
    const char* row;   // the row of the page, or the tile's container
};

const ProgramMenu ProgramMenus[] = {
    {"File", &Ui::MainWindow::menuFile, nullptr, true, nullptr},
    {"Help", &Ui::MainWindow::menuHelp, nullptr, true, nullptr},
    {"local colour library", nullptr, &AppExtensions::localColorLibraries, true, "Reds"},
    {"local read-only colour library", nullptr, &AppExtensions::localColorLibraries, true, "Blues"},
    {"Kolvane colour library", nullptr, &AppExtensions::localColorLibraries, true, "Cloud Greens"},
    {"instrument colour library", nullptr, &AppExtensions::deviceColorLibraries, false, "Reds"},
    {"local job template", nullptr, &AppExtensions::localJobTemplates, true, "Proof"},
    {"local read-only job template", nullptr, &AppExtensions::localJobTemplates, true, "Proof Kept"},
    {"instrument job template", nullptr, &AppExtensions::deviceJobTemplates, false, "Proof"},
    {"local job", nullptr, &AppExtensions::localJobs, true, "Alpha"},
    {"instrument job", nullptr, &AppExtensions::deviceJobs, false, "Alpha"},
    {"local user profile", nullptr, &AppExtensions::localUserProfiles, true, "Press Room"},
    {"instrument user profile", nullptr, &AppExtensions::deviceUserProfiles, false, "Press Room"},
    {"tool box tile", nullptr, nullptr, true, "toolBox"},
    {"main-screen tile", nullptr, nullptr, true, "screen1"},
    {"quick tool tile", nullptr, nullptr, true, "quickToolsScreen"},
};

// The commands the program's menu offers, in its order.
QStringList commandsOf(const ProgramMenu& menu, ProgramPages& pages)
{
    if (menu.bar) {
        QMainWindow window;
        Ui::MainWindow form;
        form.setupUi(&window);
        return actionTexts((form.*menu.bar)->actions());
    }
    if (menu.page)
        return pages.rowMenu(pages.extensions().*menu.page, menu.local, QLatin1String(menu.row));
    return pages.tileMenu(QLatin1String(menu.row));
}

const ProgramMenu* programMenu(const QString& name)
{
    for (const ProgramMenu& menu : ProgramMenus) {
        if (name == QLatin1String(menu.name))
            return &menu;
    }
    return nullptr;
}

} // namespace

void tst_HelpPages::pagesTheProgramOpensExist_data()
{
    QTest::addColumn<QString>("page");
    QTest::newRow("Help menu of the main window") << StartPage;
    QTest::newRow("F1 in the job-template builder") << QStringLiteral("ld_jobtemplates.html");
}

void tst_HelpPages::pagesTheProgramOpensExist()
{
    QFETCH(QString, page);
    const QString path = HelpBrowser::PagePath(QCoreApplication::applicationDirPath(), QStringLiteral("en"), page);
    QVERIFY2(QFile::exists(path), qPrintable(path));
}

void tst_HelpPages::linksLeadToPages_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("link");
    QVERIFY2(!pageNames().isEmpty(), qPrintable(helpFolder()));
    for (const QString& page : pageNames()) {
        for (const QString& link : linksOf(pageText(page)))
            QTest::addRow("%s -> %s", qPrintable(page), qPrintable(link)) << page << link;
    }
}

void tst_HelpPages::linksLeadToPages()
{
    QFETCH(QString, page);
    QFETCH(QString, link);
    const QUrl url(link);
    // The help works without a network and never leaves its folder.
    QVERIFY(url.isRelative());
    QVERIFY(url.host().isEmpty());
    const QString file = url.path().isEmpty() ? page : url.path();
    const QString path = QDir::cleanPath(QDir(helpFolder()).filePath(file));
    QVERIFY2(path.startsWith(helpFolder() + QLatin1Char('/')), qPrintable(path));
    QVERIFY2(QFile::exists(path), qPrintable(path));
    if (url.hasFragment())
        QVERIFY2(idsOf(pageText(QFileInfo(path).fileName())).contains(url.fragment()), qPrintable(url.fragment()));
}

void tst_HelpPages::everyPageIsReachedFromTheContents_data()
{
    QTest::addColumn<QString>("page");
    for (const QString& page : pageNames())
        QTest::newRow(qPrintable(page)) << page;
}

void tst_HelpPages::everyPageIsReachedFromTheContents()
{
    QFETCH(QString, page);
    QSet<QString> reached{StartPage};
    QStringList pending{StartPage};
    while (!pending.isEmpty()) {
        for (const QString& link : linksOf(pageText(pending.takeFirst()))) {
            const QString target = QUrl(link).path();
            if (target.endsWith(QLatin1String(".html")) && !reached.contains(target)) {
                reached.insert(target);
                pending << target;
            }
        }
    }
    QVERIFY(reached.contains(page));
}

void tst_HelpPages::pagesKeepTheHelpsFrame_data()
{
    QTest::addColumn<QString>("page");
    for (const QString& page : pageNames())
        QTest::newRow(qPrintable(page)) << page;
}

void tst_HelpPages::pagesKeepTheHelpsFrame()
{
    QFETCH(QString, page);
    const QString html = pageText(page);
    QVERIFY(html.startsWith(QLatin1String("<!DOCTYPE html>")));
    QVERIFY(html.contains(QLatin1String("<meta charset=\"utf-8\">")));
    QVERIFY(html.contains(QLatin1String("<link rel=\"stylesheet\" href=\"help.css\">")));
    // The same navigation bar on every page.
    const QString navigation = QStringLiteral("<nav>(.*?)</nav>");
    QVERIFY(!firstCapture(html, navigation).isEmpty());
    QCOMPARE(firstCapture(html, navigation), firstCapture(pageText(StartPage), navigation));
    // The window shows the page's heading with the help's name.
    const QString heading = plainText(firstCapture(html, QStringLiteral("<h1>(.*?)</h1>")));
    const QString title = plainText(firstCapture(html, QStringLiteral("<title>(.*?)</title>")));
    const QString help = QStringLiteral("Ombrel Manager Help");
    QVERIFY(!heading.isEmpty());
    QCOMPARE(title, heading == help ? help : heading + QStringLiteral(" - ") + help);
}

void tst_HelpPages::mainWindowPagesHaveTheirHelp_data()
{
    QTest::addColumn<QString>("button");
    QMainWindow window;
    Ui::MainWindow form;
    form.setupUi(&window);
    QStringList texts;
    for (QWidget* side : {static_cast<QWidget*>(form.LocalGroup), static_cast<QWidget*>(form.DeviceGroup)}) {
        for (QPushButton* button : side->findChildren<QPushButton*>())
            texts << button->text();
    }
    texts.removeDuplicates();
    QVERIFY(!texts.isEmpty());
    for (const QString& text : qAsConst(texts))
        QTest::newRow(qPrintable(text)) << text;
}

void tst_HelpPages::mainWindowPagesHaveTheirHelp()
{
    QFETCH(QString, button);
    // The button's row of the main window's page, with its link.
    QString row;
    for (const QString& candidate : captures(pageText(QStringLiteral("main-window.html")), QStringLiteral("<tr>(.*?)</tr>"))) {
        if (candidate.startsWith(QStringLiteral("<td class=\"ui\">%1</td>").arg(button.toHtmlEscaped())))
            row = candidate;
    }
    QVERIFY2(!row.isEmpty(), "no row for the button");
    const QString link = firstCapture(row, QStringLiteral("<a\\s[^>]*href=\"([^\"#]*)"));
    QVERIFY2(!link.isEmpty(), "no help page named");
    QVERIFY2(pageNames().contains(link), qPrintable(link));
}

void tst_HelpPages::namedTextsAreTheProgramsOwn_data()
{
    QTest::addColumn<QString>("text");
    QVERIFY(!programTexts().isEmpty());
    for (const QString& page : pageNames()) {
        for (const QString& text : namedTexts(pageText(page))) {
            // A menu command as "File > Import Tools".
            for (const QString& part : text.split(QStringLiteral(" > ")))
                QTest::addRow("%s: %s", qPrintable(page), qPrintable(part)) << part;
        }
    }
}

void tst_HelpPages::namedTextsAreTheProgramsOwn()
{
    QFETCH(QString, text);
    // The plus and minus buttons of the list pages show their sign as a picture.
    if (text == QLatin1String("+") || text == QLatin1String("-"))
        return;
    QVERIFY2(isProgramText(text), qPrintable(text));
}

void tst_HelpPages::menusOfferWhatTheHelpSays_data()
{
    QTest::addColumn<QString>("menu");
    QSet<QString> names;
    for (const QString& name : describedMenus().keys())
        names.insert(name);
    for (const ProgramMenu& known : ProgramMenus)
        names.insert(QLatin1String(known.name));
    QStringList sorted = names.values();
    sorted.sort();
    for (const QString& name : qAsConst(sorted))
        QTest::newRow(qPrintable(name)) << name;
}

void tst_HelpPages::menusOfferWhatTheHelpSays()
{
    QFETCH(QString, menu);
    const QMap<QString, QStringList> described = describedMenus();
    QVERIFY2(described.contains(menu), "the help does not describe this menu");
    const ProgramMenu* known = programMenu(menu);
    QVERIFY2(known, "the help describes a menu this test does not know");
    QStandardPaths::setTestModeEnabled(true);
    ProgramPages pages;
    QCOMPARE(commandsOf(*known, pages), described.value(menu));
}

QTEST_MAIN(tst_HelpPages)
#include "tst_HelpPages.moc"
