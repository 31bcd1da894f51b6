#include "ColorDataLabLch.h"
#include "ColorLibrary.h"
#include "ColorLibraryColor.h"
#include "InstrumentSource.h"
#include "Preferences.h"
#include "ReplyReader.h"
#include "SimulatedContent.h"
#include "SimulatedInstrument.h"
#include "UserProfile.h"
#include "Utilities.h"

#include <QStandardPaths>
#include <QtTest>

#include <functional>

using Ombrel::ColorLibraryColor;

// Names of every kind the program sends to the instrument (libraries and their
// colours, jobs, job templates, user profiles) written, listed and deleted on
// the simulated instrument: a name that spells an escape, holds ";" or a
// backslash arrives, lists and goes exactly as it was written.
class tst_InstrumentNames : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void namesRoundTripExactly_data();
    void namesRoundTripExactly();

private:
    OmbrelSimControl m_sim;
};

namespace {

// One kind of named item: how the program writes, lists and deletes it, and
// the section of the instrument's state that holds it.
struct Kind
{
    QString section;
    std::function<bool(InstrumentSource&, const QString&)> write;
    std::function<QStringList(InstrumentSource&)> list;
    std::function<bool(InstrumentSource&, const QString&)> exists; // null: the kind has no such check
    std::function<bool(InstrumentSource&, const QString&)> remove;
};

QStringList itemNames(const QVector<GeneralListItem>& items)
{
    QStringList names;
    for (const GeneralListItem& item : items)
        names << item.name;
    return names;
}

Kind kind(const QString& which, const OmbrelSimControl& sim)
{
    if (which == QLatin1String("library")) {
        return Kind{
            QStringLiteral("libraries"),
            [](InstrumentSource& source, const QString& name) {
                Ombrel::ColorLibrary library;
                library.setName(name);
                auto* color = new ColorLibraryColor;
                color->setName(name); // the colour's name travels the same way
                color->setColorData(ColorLibraryColor::ColorDataLabLch(QVector<double>{50, 10, -20}),
                                    Ombrel::FilterM1, Ombrel::ColorSpaceLab);
                library.AddColor(color);
                QString written;
                return source.DidSetColorLibrary(library, written) && written == name;
            },
            [](InstrumentSource& source) {
                QVector<GeneralListItem> items;
                source.getColorLibraryItems(items);
                return itemNames(items);
            },
            [](InstrumentSource& source, const QString& name) { return source.doesColorLibraryExist(name); },
            [](InstrumentSource& source, const QString& name) {
                return source.deleteColorLibrary(GeneralListItem{name, {}, GeneralListItem::E_ColorLibrary, true});
            },
        };
    }
    if (which == QLatin1String("job")) {
        return Kind{
            QStringLiteral("jobs"),
            [](InstrumentSource& source, const QString& name) { return source.addJob(name); },
            [](InstrumentSource& source) {
                QStringList names;
                source.GetJobNames(names);
                return names;
            },
            nullptr,
            [](InstrumentSource& source, const QString& name) { return source.deleteJob(name); },
        };
    }
    if (which == QLatin1String("job template")) {
        // Job templates arrive in transfer files; the program sends their names
        // when it selects, checks and deletes them.
        return Kind{
            QStringLiteral("jobTemplates"),
            [&sim](InstrumentSource&, const QString& name) {
                return SimulatedContent::setList(sim, QStringLiteral("jobTemplates"),
                                                 {QJsonObject{{"name", name}, {"readOnly", true}}})
                    && SimulatedInstrument::connect();
            },
            [](InstrumentSource& source) {
                QVector<GeneralListItem> items;
                source.getJobTemplateItems(items);
                // Listed as read-only only when selecting it by its name worked.
                QStringList names;
                for (const GeneralListItem& item : items)
                    names << (item.readOnly ? item.name : QStringLiteral("(not selected) ") + item.name);
                return names;
            },
            [](InstrumentSource& source, const QString& name) { return source.doesJobTemplateExist(name); },
            [](InstrumentSource& source, const QString& name) { return source.deleteJobTemplate(name); },
        };
    }
    return Kind{
        QStringLiteral("profiles"),
        [](InstrumentSource& source, const QString& name) {
            UserProfile profile;
            profile.setDefaultForRegion(Preferences::Americas);
            profile.setLanguage(QStringLiteral("en_US"));
            profile.setName(name);
            QVariant id(name);
            return source.DidCreateUserProfile(id, profile);
        },
        [](InstrumentSource& source) {
            QStringList names;
            source.GetUserProfileNames(names);
            return names;
        },
        nullptr,
        [](InstrumentSource& source, const QString& name) { return source.deleteUserProfile(name); },
    };
}

} // namespace

void tst_InstrumentNames::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QString error;
    QVERIFY2(SimulatedInstrument::load(m_sim, &error), qPrintable(error));
}

void tst_InstrumentNames::init()
{
    m_sim.Reset();
    QVERIFY(SimulatedInstrument::connect());
    m_sim.ClearCommandLog();
}

void tst_InstrumentNames::cleanupTestCase()
{
    spectro.FreeDLL();
}

void tst_InstrumentNames::namesRoundTripExactly_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("name");
    const QStringList names{
        QStringLiteral("back\\u0041slash;x"), // a literal backslash: not the letter A
        QStringLiteral("AddLibrary;"),
        QStringLiteral("C:\\Temp\\"),
    };
    for (const char* kind : {"library", "job", "job template", "profile"}) {
        for (const QString& name : names)
            QTest::addRow("%s %s", kind, qPrintable(name)) << QString::fromLatin1(kind) << name;
    }
}

void tst_InstrumentNames::namesRoundTripExactly()
{
    QFETCH(QString, kind);
    QFETCH(QString, name);
    const Kind k = ::kind(kind, m_sim);
    InstrumentSource source(nullptr);

    QVERIFY(k.write(source, name));
    // The instrument holds the name as it was meant...
    QVERIFY2(SimulatedContent::names(m_sim, k.section).contains(name),
             qPrintable(SimulatedContent::names(m_sim, k.section).join(QLatin1String(" | "))));
    // ...and lists it so.
    QVERIFY2(k.list(source).contains(name), qPrintable(k.list(source).join(QLatin1String(" | "))));
    if (k.exists)
        QVERIFY(k.exists(source, name));
    if (kind == QLatin1String("library")) {
        QVERIFY(ReplyReader::ask(QStringLiteral("LIBRARY SELECT"), name).answered());
        QVERIFY(ReplyReader::ask(QStringLiteral("STANDARD SELECT 1 INDEX")).answered());
        QCOMPARE(Utilities::ucn2wcs(ReplyReader::ask(QStringLiteral("STANDARD GET NAME")).text()), name);
    }

    QVERIFY(k.remove(source, name));
    QVERIFY(!SimulatedContent::names(m_sim, k.section).contains(name));
    QVERIFY(!k.list(source).contains(name));

    // No ";" of a name reached a command line, where the instrument could take it
    // for the end of an argument.
    for (const QString& line : SimulatedInstrument::commands(m_sim))
        QVERIFY2(!line.contains(QLatin1Char(';')), qPrintable(line));
}

QTEST_GUILESS_MAIN(tst_InstrumentNames)
#include "tst_InstrumentNames.moc"
