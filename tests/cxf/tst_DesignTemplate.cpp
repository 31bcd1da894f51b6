/*
 * Passes texts of "key=value" items separated by semicolons to
 * JobTemplateFile::ParseDesignTemplate, together with wrapped objects, and compares the fields of
 * the DesignTemplateValues that come back. The objects are needed because ink lists hold numbers:
 * the number n means the object with the id "R" followed by n, and its name is what gets stored.
 * The last test goes one step further and gives the parsed values and each object to _readPatches,
 * which fills a JobTemplateColor and its child tints. Everything is built in memory.
 */
#include "CxF3ObjectWrapper.h"
#include "JobTemplateColor.h"
#include "JobTemplateFile.h"

#include <QtTest>

#include <clocale>

using namespace Ombrel;

// Quality-control design templates: the parse of the design-template text into
// DesignTemplateValues, and the patches built from those values.

namespace {

using Objects = std::vector<std::shared_ptr<const CxF3ObjectWrapper>>;

// Builds file information with a single tag. The tag's name is a parameter so that a test can also
// give one that must not be taken for a design template.
cc::FileInformation information(const QString& firstTagName, const QString& text)
{
    cc::FileInformation info;
    cc::Tag& tag = info.append_Tag();
    tag.set_Name(firstTagName.toStdWString());
    tag.set_Value(text.toStdWString());
    return info;
}

// The defaults make a plain standard. A null colorType leaves the attribute out and a
// densityFilter of 0 adds no density; a process ink needs both, since its colour type is taken
// from the density's filter.
std::shared_ptr<const CxF3ObjectWrapper> wrapped(const QString& id, const QString& name,
                                                 const wchar_t* type = L"Standard",
                                                 const wchar_t* colorType = nullptr, int densityFilter = 0)
{
    cc::Object object;
    object.set_Id(id.toStdWString());
    object.set_Name(name.toStdWString());
    object.set_ObjectType(type);
    if (colorType) {
        cc::CustomAttributeString& attribute = object.get_PhysicalAttributes().append_CustomAttributeString();
        attribute.set_Name(L"Color Type");
        attribute.set_Value(colorType);
    }
    if (densityFilter) {
        cc::ColorDensity& density = object.get_ColorValues().append_inner_ColorValues().select_ColorDensity();
        density.setenum_Filter(static_cast<cc::EDensityFilter>(densityFilter));
        density.set_Density(1.0);
    }
    return std::make_shared<const CxF3ObjectWrapper>(object);
}

// The ids matter here, not the places in the list: ink 1 is found as R1 and gives "A", ink 2 as R2
// and gives "B". Any other number finds nothing.
Objects inkObjects()
{
    return {wrapped(QStringLiteral("R1"), QStringLiteral("A")), wrapped(QStringLiteral("R2"), QStringLiteral("B"))};
}

DesignTemplateValues parse(const QString& text)
{
    return JobTemplateFile::ParseDesignTemplate(information(QStringLiteral("DesignTemplate"), text), inkObjects());
}

using StringMap = QMap<QString, QString>;

} // namespace

// Needed for the column of file information. The macro specialises a template of Qt's and
// therefore has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(cc::FileInformation)

class tst_DesignTemplate : public QObject
{
    Q_OBJECT

private slots:
    void notADesignTemplate_data();
    void notADesignTemplate();
    void itemKeys_data();
    void itemKeys();
    void numberedKeys_data();
    void numberedKeys();
    void numbersIgnoreTheLocale();
    void patchesFromValues();
};

// The design text is looked for in the first tag only, and the tag's name is compared with its
// exact case. The last row has a well-formed tag, but in second place, so it is not read.
void tst_DesignTemplate::notADesignTemplate_data()
{
    QTest::addColumn<cc::FileInformation>("info");
    QTest::newRow("no tags") << cc::FileInformation();
    QTest::newRow("other case") << information(QStringLiteral("designTemplate"), QStringLiteral("KSVdesignID=X"));
    cc::FileInformation second = information(QStringLiteral("FileType"), QStringLiteral("Job Template"));
    cc::Tag& tag = second.append_Tag();
    tag.set_Name(L"DesignTemplate");
    tag.set_Value(L"KSVdesignID=X");
    QTest::newRow("second position") << second;
}

void tst_DesignTemplate::notADesignTemplate()
{
    QFETCH(cc::FileInformation, info);
    const DesignTemplateValues values = JobTemplateFile::ParseDesignTemplate(info, inkObjects());
    // An empty id tells the caller that there was no design template. A template that merely lacks
    // its id gets InvalidDesignTemplate instead, as the "no id" row below shows.
    QVERIFY(values.designId.isEmpty());
    QCOMPARE(values.tintPercentages, (std::array<int, 6>{}));
}

void tst_DesignTemplate::itemKeys_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("designId");
    QTest::addColumn<int>("processTints");
    QTest::addColumn<int>("tint1");
    QTest::addColumn<float>("substrateDE");
    QTest::addColumn<QVector<float>>("substrateLab");
    QTest::addColumn<QString>("deltaEType");

    const QString invalid = JobTemplateFile::InvalidDesignTemplate;
    const QVector<float> none{0, 0, 0};
    // A missing id does not stop the parse: the id reads as invalid, yet tints=3 is still counted.
    QTest::newRow("no id") << "tints=3" << invalid << 3 << 0 << 0.f << none << "";
    // The word "tints" inside the id must not be taken for the key; the count 2 comes from the
    // item after the semicolon.
    QTest::newRow("keyword in a value") << "KSVdesignID=Coated tints;tints=2" << "Coated tints" << 2 << 0 << 0.f
                                        << none << "";
    QTest::newRow("capital Tints") << "KSVdesignID=D;Tints=3" << "D" << 0 << 0 << 0.f << none << "";
    // Items are applied in text order, so the later value replaces the earlier one and the count
    // is 3.
    QTest::newRow("repeated key") << "KSVdesignID=D;tints=2;tints=3" << "D" << 3 << 0 << 0.f << none << "";
    // What follows a second equals sign is dropped, so "25=x" reads as 25.
    QTest::newRow("second =") << "KSVdesignID=D;tint1=25=x" << "D" << 0 << 25 << 0.f << none << "";
    QTest::newRow("not a number") << "KSVdesignID=D;tint1=abc" << "D" << 0 << 0 << 0.f << none << "";
    QTest::newRow("blanks around a number") << "KSVdesignID=D;tint1= 40 " << "D" << 0 << 40 << 0.f << none << "";
    // The number of parts chooses the target: one part is the overall tolerance, three parts are
    // the Lab tolerances, and two parts fill neither.
    QTest::newRow("subsDEtol one") << "KSVdesignID=D;subsDEtol=1.5" << "D" << 0 << 0 << 1.5f << none << "";
    QTest::newRow("subsDEtol three") << "KSVdesignID=D;subsDEtol=1 0.5 0.5" << "D" << 0 << 0 << 0.f
                                     << QVector<float>{1, 0.5f, 0.5f} << "";
    QTest::newRow("subsDEtol two") << "KSVdesignID=D;subsDEtol=1 0.5" << "D" << 0 << 0 << 0.f << none << "";
    // The text is cut at every single blank, so "1  0.5" has three parts with an empty one in the
    // middle. It therefore counts as a Lab triple and gives 1, 0 and 0.5.
    QTest::newRow("subsDEtol double blank") << "KSVdesignID=D;subsDEtol=1  0.5" << "D" << 0 << 0 << 0.f
                                            << QVector<float>{1, 0, 0.5f} << "";
    QTest::newRow("DEtype beside a keyword") << "KSVdesignID=D;spotDEtype=dE00" << "D" << 0 << 0 << 0.f << none
                                             << "dE00";
    // An id that is present but empty stays empty and is not replaced by InvalidDesignTemplate.
    QTest::newRow("empty id") << "tints=1;KSVdesignID=" << "" << 1 << 0 << 0.f << none << "";
    // The bare word "tints" is passed over without ending the parse, so tint1=5 behind it is still
    // read.
    QTest::newRow("item without =") << "KSVdesignID=D;tints;tint1=5" << "D" << 0 << 5 << 0.f << none << "";
}

void tst_DesignTemplate::itemKeys()
{
    QFETCH(QString, text);
    const DesignTemplateValues values = parse(text);
    QTEST(values.designId, "designId");
    QTEST(values.processTintCount, "processTints");
    QTEST(values.tintPercentages[0], "tint1");
    QTEST(values.substrateDeltaETolerance, "substrateDE");
    QFETCH(QVector<float>, substrateLab);
    // The tolerances are copied into a QVector so that their type matches the column's, as
    // QCOMPARE needs the same type on both sides.
    QCOMPARE(QVector<float>(values.substrateLabTolerances.cbegin(), values.substrateLabTolerances.cend()),
             substrateLab);
    QTEST(values.deltaETypeName, "deltaEType");
}

void tst_DesignTemplate::numberedKeys_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<StringMap>("overprintNames");
    QTest::addColumn<StringMap>("overprintInks");
    QTest::addColumn<StringMap>("grayBalanceNames");
    QTest::addColumn<StringMap>("grayBalanceValues");

    // Inks 1 and 2 become "A,B"; 7 has no object R7 and is left out without spoiling the others.
    QTest::newRow("inks resolved") << "KSVdesignID=D;OP1=Red;OP1Inks=1,2,7" << StringMap{{"OP1", "Red"}}
                                   << StringMap{{"OP1Inks", "A,B"}} << StringMap{} << StringMap{};
    // If no ink can be resolved, the map gets no entry at all, not an entry with an empty text.
    QTest::newRow("no ink known") << "KSVdesignID=D;OP1=Red;OP1Inks=7" << StringMap{{"OP1", "Red"}} << StringMap{}
                                  << StringMap{} << StringMap{};
    // Ink numbers are not trimmed. " 2" with its blank matches no object and only "A" remains,
    // while "tint1= 40 " above does read as 40. The inks may also come before the name they belong
    // to.
    QTest::newRow("blank kept") << "KSVdesignID=D;OP1Inks=1, 2;OP1=Red" << StringMap{{"OP1", "Red"}}
                                << StringMap{{"OP1Inks", "A"}} << StringMap{} << StringMap{};
    // OP10 is not kept, and its text must not end up under OP1, whose name is a prefix of it.
    QTest::newRow("OP10 before OP1") << "KSVdesignID=D;OP10=Late;OP1=Early" << StringMap{{"OP1", "Early"}}
                                     << StringMap{} << StringMap{} << StringMap{};
    // The value may precede its name: GB1Value is filed as the value and is not mistaken for GB1.
    // Values stay texts in this map.
    QTest::newRow("GB1Value before GB1") << "KSVdesignID=D;GB1Value=50;GB1=Gray" << StringMap{} << StringMap{}
                                         << StringMap{{"GB1", "Gray"}} << StringMap{{"GB1Value", "50"}};
    QTest::newRow("last item without ;") << "KSVdesignID=D;GB2=Mid gray" << StringMap{} << StringMap{}
                                         << StringMap{{"GB2", "Mid gray"}} << StringMap{};
}

void tst_DesignTemplate::numberedKeys()
{
    QFETCH(QString, text);
    const DesignTemplateValues values = parse(text);
    QTEST(values.overprintNames, "overprintNames");
    QTEST(values.overprintInks, "overprintInks");
    QTEST(values.grayBalanceNames, "grayBalanceNames");
    QTEST(values.grayBalanceValues, "grayBalanceValues");
}

void tst_DesignTemplate::numbersIgnoreTheLocale()
{
    // A decimal comma locale must not change how "0.5" reads.
    const QByteArray previous = std::setlocale(LC_ALL, nullptr);
    // The old locale's name was copied into a QByteArray first, because a further setlocale call
    // may overwrite the string it returned. If the German locale is missing, the test ends here
    // with nothing changed yet.
    QVERIFY2(std::setlocale(LC_ALL, "de_DE.UTF-8"), "locale de_DE.UTF-8 is missing");
    const QLocale previousQt;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const DesignTemplateValues values = parse(QStringLiteral("KSVdesignID=D;dottol=2.5;subsDEtol=1 0.5 0.25"));
    // Both locales are put back before the first comparison. A failing QCOMPARE returns at once
    // and would otherwise leave the decimal comma to the tests that follow.
    std::setlocale(LC_ALL, previous.constData());
    QLocale::setDefault(previousQt);
    QCOMPARE(values.dotTolerance, 2.5f);
    QCOMPARE(values.substrateLabTolerances[2], 0.25f);
}

void tst_DesignTemplate::patchesFromValues()
{
    // The ids start at R0, so ink numbers and places in this vector agree: ink 1 is Cyan, 2 is
    // Magenta and 3 is Orange.
    const Objects objects{
        wrapped(QStringLiteral("R0"), QStringLiteral("Paper"), L"Substrate", L"Spot Color"),
        wrapped(QStringLiteral("R1"), QStringLiteral("Cyan"), L"Standard", L"Process Color", cc::DensityFilter_Cyan),
        wrapped(QStringLiteral("R2"), QStringLiteral("Magenta"), L"Standard", L"Process Color",
                cc::DensityFilter_Magenta),
        wrapped(QStringLiteral("R3"), QStringLiteral("Orange"), L"Standard", L"Spot Color"),
        wrapped(QStringLiteral("R4"), QStringLiteral("Blue"), L"Standard", L"Overprint"),
        wrapped(QStringLiteral("R5"), QStringLiteral("Gray"), L"Standard", L"Graybalance"),
        wrapped(QStringLiteral("R6"), QStringLiteral("Lonely"), L"Standard", L"Overprint"),
    };
    // tint2=0 leaves a gap among the process tints, and each area belongs to the tint of the same
    // number. OP1Inks lists four inks for a patch that has three ink fields.
    DesignTemplateValues values = JobTemplateFile::ParseDesignTemplate(
        information(QStringLiteral("DesignTemplate"),
                    QStringLiteral("KSVdesignID=Coated;tints=3;tint1=25;tint2=0;tint3=75;area1=27;area3=78;tint4=40;"
                                   "area4=44;OP1=Blue;OP1Inks=1,2,3,1;GB1=Gray;GB1Inks=1,2")),
        objects);

    JobTemplateFile file{QString()};
    std::vector<JobTemplateColor> patches(objects.size());
    for (std::size_t i = 0; i < objects.size(); ++i) {
        patches[i].setName(objects[i]->GetName());
        QVERIFY(file._readPatches(&patches[i], objects[i], values));
    }
    // Puts a patch on one line: patch type, colour type, three inks, nominal percentage,
    // percentage and target dot area.
    auto describe = [](const JobTemplateColor& p) {
        const Patch& d = p.patch();
        return QStringLiteral("%1/%2/%3,%4,%5/%6/%7/%8")
            .arg(d.patchType).arg(d.patchColorType).arg(d.inkOne, d.inkTwo, d.inkThree)
            .arg(d.percentageNominal).arg(d.percentage).arg(d.targetDotArea);
    };
    // The object type outweighs the attribute: the paper says "Spot Color", yet as a substrate it
    // becomes patch type 1 with colour type 4.
    QCOMPARE(describe(patches[0]), QStringLiteral("1/4/,,/0/0/0"));
    QCOMPARE(describe(patches[1]), QStringLiteral("2/5/Cyan,,/0/0/0"));
    // Three process tints were counted, but the one of 0 percent makes no patch, so only 25 and 75
    // remain.
    QCOMPARE(patches[1].childPatches().size(), 2);
    QCOMPARE(patches[1].childPatches().at(0)->name(), QStringLiteral("Cyan_25%"));
    QCOMPARE(describe(*patches[1].childPatches().at(0)), QStringLiteral("3/5/Cyan,,/25/25/27"));
    QCOMPARE(patches[1].childPatches().at(1)->name(), QStringLiteral("Cyan_75%"));
    // The second child takes area3, 78, and not area2: the area follows the number of the tint,
    // not the place of the child.
    QCOMPARE(patches[1].childPatches().at(1)->patch().targetDotArea, 78.0);
    QCOMPARE(patches[2].childPatches().at(0)->name(), QStringLiteral("Magenta_25%"));
    // Spot colours take tints 4 to 6.
    QCOMPARE(patches[3].childPatches().size(), 1);
    // Of the tints 4 to 6 only tint4 is given, hence one child, with 40 percent and the area 44.
    QCOMPARE(describe(*patches[3].childPatches().at(0)), QStringLiteral("3/1/Orange,,/40/40/44"));
    // Four inks: the first, the second and the last.
    QCOMPARE(describe(patches[4]), QStringLiteral("4/2/Cyan,Magenta,Cyan/0/0/0"));
    // A grey balance without a value entry keeps its inks.
    QCOMPARE(describe(patches[5]), QStringLiteral("5/3/Cyan,Magenta,/0/0/0"));
    // An overprint no entry names stays undescribed.
    QCOMPARE(describe(patches[6]), QStringLiteral("0/0/,,/0/0/0"));
}

QTEST_GUILESS_MAIN(tst_DesignTemplate)
#include "tst_DesignTemplate.moc"
