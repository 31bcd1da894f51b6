/*
 * Parses a job-template transfer file, made of bracketed section headings and key lines, into a
 * JobTemplate. The bytes are decoded and checked as text, then each line either opens a section,
 * which appends an empty record, or sets a field of the record opened last. Inks must therefore
 * come before patches, and colour spaces and tolerances after the patch they belong to. At the end
 * the declared patch and ink counts are compared with what was read, and only a file that passes
 * is copied to the caller.
 */
#include "TemplateTransferReader.h"

#include "NameCodec.h"

#include <QStringList>
#include <QTextCodec>

#include <cmath>

namespace OmbrelSim {

namespace {

// None serves twice: as the state before the first heading and as the answer for a heading that is
// not known.
enum class Section { None, Header, JobTemplate, Ink, Patch, ColorSpace, Tolerance };

Section sectionOf(const QString& word)
{
    static const QList<QPair<QString, Section>> sections{
        {QStringLiteral("HEADER"), Section::Header},        {QStringLiteral("JOBTEMPLATE"), Section::JobTemplate},
        {QStringLiteral("INK"), Section::Ink},              {QStringLiteral("PATCH"), Section::Patch},
        {QStringLiteral("COLORSPACE"), Section::ColorSpace}, {QStringLiteral("TOLERANCE"), Section::Tolerance},
    };
    for (const auto& s : sections) {
        if (s.first.compare(word, Qt::CaseInsensitive) == 0)
            return s.second;
    }
    return Section::None;
}

// The instrument's word for a colour-space type; empty for one it does not know.
QString colorSpaceType(const QString& word)
{
    static const QStringList words{QStringLiteral("LAB"), QStringLiteral("LCH"), QStringLiteral("DENSITY"),
                                   QStringLiteral("TV"),  QStringLiteral("TVI"), QStringLiteral("TRAPPING")};
    for (const QString& w : words) {
        if (w.compare(word, Qt::CaseInsensitive) == 0)
            return w;
    }
    return QString();
}

// Blank-separated finite numbers; false when any entry is not one.
bool numbers(const QString& text, QVector<double>* out)
{
    // Clearing first makes a repeated key replace the earlier list instead of extending it. Text
    // without any entry gives an empty list and counts as success, so callers that need a certain
    // length check it themselves.
    out->clear();
    for (const QString& part : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        bool ok = false;
        const double value = part.toDouble(&ok);
        if (!ok || !std::isfinite(value))
            return false;
        out->append(value);
    }
    return true;
}

bool integer(const QString& text, int* out)
{
    // Blanks around the number are allowed. On failure toInt() yields 0, so the target is
    // overwritten even then and the result must be checked.
    bool ok = false;
    *out = text.trimmed().toInt(&ok);
    return ok;
}

bool integers(const QString& text, QList<int>* out)
{
    out->clear();
    for (const QString& part : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        int value = 0;
        if (!integer(part, &value))
            return false;
        out->append(value);
    }
    return true;
}

// Reads one file per object: the section, the counts and the half-built template live in members,
// and nothing resets them between reads.
class Reader
{
public:
    bool read(const QByteArray& content, JobTemplateState::JobTemplate* out, QString* error)
    {
        // Undecodable bytes turn into null characters, which the test below refuses together with
        // nulls that stand in the file itself. Characters remaining after the conversion mean that
        // the file stops in the middle of a multi-byte character.
        QTextCodec::ConverterState state(QTextCodec::ConvertInvalidToNull);
        const QString text = QTextCodec::codecForName("UTF-8")->toUnicode(content.constData(), content.size(), &state);
        if (state.invalidChars > 0 || state.remainingChars > 0 || text.contains(QChar(0)))
            return fail(error, QStringLiteral("The transfer file is not text"));
        // A file cut off inside a line lacks the final line break; an empty file is refused here
        // too. A cut exactly between two lines passes and is left to the counts at the end.
        if (!text.endsWith(QLatin1Char('\n')))
            return fail(error, QStringLiteral("The transfer file ends early"));
        const QStringList lines = text.split(QLatin1Char('\n'));
        // Splitting after the final line break leaves one empty piece, which the loop skips: two
        // lines give three pieces. Empty lines are passed over but still counted, so the number in
        // the message matches the file.
        for (int i = 0; i < lines.size() - 1; ++i) {
            QString line = lines.at(i);
            if (line.endsWith(QLatin1Char('\r')))
                line.chop(1);
            if (!line.isEmpty() && !readLine(line)) {
                *error = QStringLiteral("Transfer file line %1: %2").arg(i + 1).arg(m_problem);
                return false;
            }
        }
        // A template heading alone is not enough; its section must also give a name that is not
        // empty.
        if (!m_seenTemplate || m_template.name.isEmpty())
            return fail(error, QStringLiteral("The transfer file holds no job template"));
        // A patch count is required, since m_size starts at -1, whereas the ink count may be
        // absent if there are no inks. A file that declares SIZE=3 and holds two patches is
        // refused as cut short.
        if (m_size < 0 || m_size != m_template.patches.size() || m_inkCount != m_template.inks.size())
            return fail(error, QStringLiteral("The transfer file ends early"));
        *out = m_template;
        return true;
    }

private:
    static bool fail(QString* error, const QString& text)
    {
        *error = text;
        return false;
    }
    // Always returns false, so that a key handler can write a check followed by || problem(...)
    // and both record the reason and fail in one expression. read() adds the line number.
    bool problem(const QString& text)
    {
        m_problem = text;
        return false;
    }

    bool readLine(const QString& line)
    {
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']')))
            return openSection(sectionOf(line.mid(1, line.size() - 2)));
        // A result of -1 means no equals sign and 0 an empty key; both are refused. Only the first
        // sign divides the line, so a value may contain others.
        const int equals = line.indexOf(QLatin1Char('='));
        if (equals <= 0)
            return problem(QStringLiteral("not a key line"));
        const QString key = line.left(equals).toUpper();
        const QString value = line.mid(equals + 1);
        switch (m_section) {
        case Section::None:
            return problem(QStringLiteral("a key outside any section"));
        case Section::Header:
            // Header lines must have the form of key lines, but their content is not used.
            return true;
        case Section::JobTemplate:
            return templateKey(key, value);
        case Section::Ink:
            return inkKey(key, value);
        case Section::Patch:
        case Section::ColorSpace:
        case Section::Tolerance:
            // The calibration standard and the spectra belong to the patch
            // wherever they stand within it.
            if (key == QLatin1String("CALSTD") || key == QLatin1String("REFL"))
                return patchKey(key, value);
            if (m_section == Section::Patch)
                return patchKey(key, value);
            return m_section == Section::ColorSpace ? colorSpaceKey(key, value) : toleranceKey(key, value);
        }
        return true;
    }

    // Checks that a section may stand here and appends its record. The key handlers call last() on
    // these lists without a test of their own, so a section must not become current before its
    // record exists.
    bool openSection(Section section)
    {
        switch (section) {
        case Section::None:
            return problem(QStringLiteral("an unknown section"));
        case Section::Header:
            break;
        case Section::JobTemplate:
            if (m_seenTemplate)
                return problem(QStringLiteral("a second job template"));
            m_seenTemplate = true;
            break;
        case Section::Ink:
            // Once a patch has been read no further ink is accepted, so the ink list is complete
            // before the first patch.
            if (!m_seenTemplate || !m_template.patches.isEmpty())
                return problem(QStringLiteral("an ink out of place"));
            m_template.inks.append(JobTemplateState::Ink());
            break;
        case Section::Patch:
            if (!m_seenTemplate)
                return problem(QStringLiteral("a patch before the job template"));
            if (m_template.patches.size() >= JobTemplateState::MaxPatches)
                return problem(QStringLiteral("too many patches"));
            m_template.patches.append(JobTemplateState::Patch());
            break;
        case Section::ColorSpace:
            if (m_template.patches.isEmpty())
                return problem(QStringLiteral("a colour space before any patch"));
            // The limit counts per patch, as patch() is the one opened last; a new patch starts
            // again with no slots used.
            if (patch().colorSpaces.size() >= JobTemplateState::MaxColorSpaceSlots)
                return problem(QStringLiteral("more than %1 colour spaces in a patch")
                                   .arg(JobTemplateState::MaxColorSpaceSlots));
            patch().colorSpaces.append(JobTemplateState::ColorSpace());
            break;
        case Section::Tolerance:
            if (m_template.patches.isEmpty())
                return problem(QStringLiteral("a tolerance before any patch"));
            if (patch().tolerances.size() >= JobTemplateState::MaxToleranceSlots)
                return problem(QStringLiteral("too many tolerances in a patch"));
            patch().tolerances.append(JobTemplateState::Tolerance());
            break;
        }
        // Set only after the checks above have passed, since each refusal returns earlier.
        m_section = section;
        return true;
    }

    // Needs at least one patch. openSection() ensures that by refusing a colour space or tolerance
    // before the first patch and by appending one for a patch heading.
    JobTemplateState::Patch& patch() { return m_template.patches.last(); }

    // Sets one field of the template. A key that matches none of the names is accepted and
    // ignored, as in the other handlers, so additional keys do not make a file unreadable. SIZE
    // and NUMINKS go to the reader's own counters, not into the template.
    bool templateKey(const QString& key, const QString& value)
    {
        JobTemplateState::JobTemplate& t = m_template;
        if (key == QLatin1String("NAME"))
            t.name = NameCodec::decode(value);
        else if (key == QLatin1String("READONLY"))
            t.readOnly = value.trimmed() == QLatin1String("1");
        else if (key == QLatin1String("ILLUMOBS"))
            t.illumObs = value;
        else if (key == QLatin1String("DENSITYSTATUS"))
            t.densityStatus = value;
        else if (key == QLatin1String("WHITEBASE"))
            t.whiteBase = value;
        else if (key == QLatin1String("COLORMEASCONDITION"))
            return integer(value, &t.colorMeasCondition) || problem(QStringLiteral("not a number"));
        else if (key == QLatin1String("DENSITYMEASCONDITION"))
            return integer(value, &t.densityMeasCondition) || problem(QStringLiteral("not a number"));
        else if (key == QLatin1String("SIZE"))
            return (integer(value, &m_size) && m_size >= 0) || problem(QStringLiteral("not a patch count"));
        else if (key == QLatin1String("PROCESSTOOLTYPE"))
            t.processToolType = value.toUpper();
        else if (key == QLatin1String("TINT"))
            return integers(value, &t.tints) || problem(QStringLiteral("not a list of numbers"));
        else if (key == QLatin1String("GRAYBALANCE"))
            return integers(value, &t.grayBalances) || problem(QStringLiteral("not a list of numbers"));
        else if (key == QLatin1String("NUMINKS"))
            return (integer(value, &m_inkCount) && m_inkCount >= 0) || problem(QStringLiteral("not an ink count"));
        return true;
    }

    bool inkKey(const QString& key, const QString& value)
    {
        JobTemplateState::Ink& ink = m_template.inks.last();
        if (key == QLatin1String("INKNAME"))
            ink.name = NameCodec::decode(value);
        else if (key == QLatin1String("INKGUID"))
            ink.guid = value;
        else if (key == QLatin1String("COLORRESPONSE"))
            ink.colorResponse = value;
        return true;
    }

    bool patchKey(const QString& key, const QString& value)
    {
        JobTemplateState::Patch& p = patch();
        if (key == QLatin1String("NAME")) {
            p.name = NameCodec::decode(value);
        } else if (key == QLatin1String("GUID")) {
            p.guid = value;
        } else if (key == QLatin1String("FILETYPE")) {
            p.fileType = value.toUpper();
        } else if (key == QLatin1String("PATCHTYPE")) {
            p.patchType = value;
        } else if (key == QLatin1String("WHITEBASE")) {
            p.whiteBase = value;
        } else if (key == QLatin1String("TINTPERCENT")) {
            return integer(value, &p.tintPercent) || problem(QStringLiteral("not a number"));
        } else if (key == QLatin1String("BALANCEPERCENT")) {
            return integer(value, &p.balancePercent) || problem(QStringLiteral("not a number"));
        } else if (key == QLatin1String("INKONE") || key == QLatin1String("INKTWO") || key == QLatin1String("INKTHREE")) {
            // The three ink keys may come in any order. INKTHREE on its own pads the list to three
            // entries with the first two empty, and a later INKONE then fills entry 0.
            const int slot = key == QLatin1String("INKONE") ? 0 : key == QLatin1String("INKTWO") ? 1 : 2;
            while (p.inks.size() <= slot)
                p.inks.append(QString());
            p.inks[slot] = NameCodec::decode(value);
        } else if (key == QLatin1String("CALSTD")) {
            // The first standard that is not empty wins, because the key may come again in the
            // patch's colour-space and tolerance sections.
            if (p.calibrationStandard.isEmpty())
                p.calibrationStandard = value;
        } else if (key == QLatin1String("REFL")) {
            // The value is a condition, a blank and then the numbers, as in "M1 0.05 0.06 ...".
            // Without a blank the condition would be the whole value, but the test below refuses
            // that case before it is used.
            const int blank = value.indexOf(QLatin1Char(' '));
            const QString condition = value.left(blank).toUpper();
            QVector<double> values;
            if (blank < 0 || !numbers(value.mid(blank + 1), &values)
                || values.size() != JobTemplateState::ReflectanceCount)
                return problem(QStringLiteral("a reflectance that is not %1 numbers")
                                   .arg(JobTemplateState::ReflectanceCount));
            static const QStringList conditions{QStringLiteral("M0"), QStringLiteral("M1"), QStringLiteral("M2"),
                                                QStringLiteral("M3")};
            if (!conditions.contains(condition))
                return problem(QStringLiteral("a reflectance without a measurement condition"));
            // Spectra are kept by condition, so a patch can hold one for each of M0 to M3, and a
            // second one for the same condition replaces the first.
            p.reflectance.insert(condition, values);
        }
        return true;
    }

    bool colorSpaceKey(const QString& key, const QString& value)
    {
        JobTemplateState::ColorSpace& c = patch().colorSpaces.last();
        if (key == QLatin1String("TYPE")) {
            // Stores the listed upper-case spelling, so lab becomes LAB. The empty result for an
            // unknown word fails the file, unlike an unknown key, which is ignored.
            c.type = colorSpaceType(value);
            if (c.type.isEmpty())
                return problem(QStringLiteral("an unknown colour-space type"));
        } else if (key == QLatin1String("ILLUMFILTER")) {
            c.illumFilter = value;
        } else if (key == QLatin1String("ILLUMOBS")) {
            c.illumObs = value;
        } else if (key == QLatin1String("DENSITYSTATUS")) {
            c.densityStatus = value;
        } else if (key == QLatin1String("DATA")) {
            return (numbers(value, &c.data) && c.data.size() <= 8) || problem(QStringLiteral("data that are no numbers"));
        }
        return true;
    }

    bool toleranceKey(const QString& key, const QString& value)
    {
        // The type is taken as it stands, without the word check that a colour space gets. Each of
        // the three number lists may hold up to eight entries, and their lengths are not compared
        // with one another.
        JobTemplateState::Tolerance& t = patch().tolerances.last();
        if (key == QLatin1String("TYPE"))
            t.type = value;
        else if (key == QLatin1String("ILLUMFILTER"))
            t.illumFilter = value;
        else if (key == QLatin1String("ILLUMOBS"))
            t.illumObs = value;
        else if (key == QLatin1String("DENSITYSTATUS"))
            t.densityStatus = value;
        else if (key == QLatin1String("HIGH"))
            return (numbers(value, &t.high) && t.high.size() <= 8) || problem(QStringLiteral("limits that are no numbers"));
        else if (key == QLatin1String("LOW"))
            return (numbers(value, &t.low) && t.low.size() <= 8) || problem(QStringLiteral("limits that are no numbers"));
        else if (key == QLatin1String("COEF"))
            return (numbers(value, &t.coefficients) && t.coefficients.size() <= 8)
                || problem(QStringLiteral("coefficients that are no numbers"));
        return true;
    }

    JobTemplateState::JobTemplate m_template;
    Section m_section = Section::None;
    bool m_seenTemplate = false;
    // -1 means that no SIZE key has been read, which keeps a missing count apart from a declared
    // count of 0.
    int m_size = -1;
    int m_inkCount = 0;
    QString m_problem;
};

} // namespace

bool TemplateTransferReader::read(const QByteArray& content, JobTemplateState::JobTemplate* jobTemplate,
                                  QString* error)
{
    // A fresh reader for each call starts with empty members, so nothing carries over from a file
    // that failed.
    return Reader().read(content, jobTemplate, error);
}

} // namespace OmbrelSim
