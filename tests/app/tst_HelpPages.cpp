#include "HelpBrowser.h"
#include "ui_MainWindow.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QTextDocumentFragment>
#include <QXmlStreamReader>

// The English help as the program ships it beside itself: every page the
// program opens by name is there, every link leads to a page (and an anchor)
// that is there, every page can be reached from the contents and keeps the
// help's frame, every page button of the main window has its help page, and
// every control, window and message a page names (its "ui" texts) is a text
// the program shows.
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

QTEST_MAIN(tst_HelpPages)
#include "tst_HelpPages.moc"
