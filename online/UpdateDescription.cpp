/*
 * Turns the XML of an update description into a plain UpdateDescription in one forward pass.
 * read() walks the document until it meets a Body or Error element and hands over to the matching
 * method, which consumes that element up to its end tag and fills m_result. As nothing is read
 * twice, the order of elements can matter: release notes are looked up by the version already
 * stored. namesLatestVersion() judges the filled result.
 */
#include "UpdateDescription.h"

#include <QRegularExpression>
#include <QXmlStreamReader>

namespace {

class Reader
{
public:
    Reader(QIODevice* device, UpdateDescription::Content content, const QString& language,
           const QString& installedVersion)
        : m_xml(device)
        , m_content(content)
        , m_language(language)
        , m_installedVersion(installedVersion)
    {
    }

    UpdateDescription read()
    {
        while (!m_xml.atEnd()) {
            if (m_xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            // Any other element is entered: Body and Error may sit below a root of any name.
            if (m_xml.name() == QLatin1String("Body"))
                readBody();
            else if (m_xml.name() == QLatin1String("Error"))
                readError();
        }
        // A parse error makes atEnd() true, so the loop also ends on malformed input.
        if (m_xml.hasError())
            m_result.xmlError = m_xml.errorString();
        return m_result;
    }

private:
    // Leaves the reader on the element's end tag, as the calling loops need; nested elements are
    // dropped instead of raising an error.
    QString text() { return m_xml.readElementText(QXmlStreamReader::SkipChildElements); }

    void readBody()
    {
        // readNextStartElement() returns false at the end tag of the current element. Each child
        // must be consumed whole, or the loop would step into it and take its end tag for that of
        // Body.
        while (m_xml.readNextStartElement()) {
            const auto name = m_xml.name();
            if (m_content == UpdateDescription::Everything && name == QLatin1String("Latest_Version"))
                readLatestVersion();
            else if (m_content == UpdateDescription::Everything && name == QLatin1String("Release_Notes"))
                readReleaseNotes();
            else if (name == QLatin1String("Files_Needed"))
                readFilesNeeded();
            else
                m_xml.skipCurrentElement();
        }
    }

    void readLatestVersion()
    {
        while (m_xml.readNextStartElement()) {
            const auto name = m_xml.name();
            if (name == QLatin1String("Version"))
                m_result.version = text();
            else if (name == QLatin1String("Build"))
                m_result.build = text();
            else if (name == QLatin1String("Date"))
                m_result.date = QDate::fromString(text(), QStringLiteral("MM/dd/yyyy"));
            else
                m_xml.skipCurrentElement();
        }
    }

    // The notes of the version read so far; a Release_Notes before
    // Latest_Version therefore finds none.
    void readReleaseNotes()
    {
        const QString versionElement = QLatin1Char('v') + m_result.version;
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() != versionElement) {
                m_xml.skipCurrentElement();
                continue;
            }
            while (m_xml.readNextStartElement()) {
                const auto name = m_xml.name();
                // The language asked for overwrites an address taken from "en", while "en" is
                // taken only if none is stored. With "de" asked for, the "de" address wins
                // whichever of the two comes first.
                if (name == m_language)
                    m_result.notesAddress = text();
                else if (m_result.notesAddress.isEmpty() && name == QLatin1String("en"))
                    m_result.notesAddress = text();
                else
                    m_xml.skipCurrentElement();
            }
        }
    }

    void readFilesNeeded()
    {
        while (m_xml.readNextStartElement()) {
            const auto name = m_xml.name();
            const bool forThisVersion = name == m_installedVersion;
            if (forThisVersion || (m_result.filesNeeded.isEmpty() && name == QLatin1String("Default"))) {
                // The attributes must be read before text(), which moves the reader on to the end
                // tag.
                const QString digest = m_xml.attributes().value(QLatin1String("sha256")).toString();
                m_result.filesNeeded = text();
                // Replaced together with the address, even by an empty string, so that a digest
                // from an earlier element is never paired with this payload.
                m_result.sha256 = isDigest(digest) ? digest.toLower() : QString();
            } else {
                m_xml.skipCurrentElement();
            }
        }
    }

    void readError()
    {
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() == QLatin1String("ErrorCode"))
                m_result.errorCodes.append(text());
            else
                m_xml.skipCurrentElement();
        }
    }

    static bool isDigest(const QString& text)
    {
        static const QRegularExpression pattern(QStringLiteral("^[0-9A-Fa-f]{64}$"));
        return pattern.match(text).hasMatch();
    }

    QXmlStreamReader m_xml;
    UpdateDescription::Content m_content;
    QString m_language;
    QString m_installedVersion;
    UpdateDescription m_result;
};

} // namespace

UpdateDescription UpdateDescription::read(QIODevice* device, Content content, const QString& language,
                                          const QString& installedVersion)
{
    return Reader(device, content, language, installedVersion).read();
}

bool UpdateDescription::namesLatestVersion() const
{
    // Version "1.8" with build "3900" passes; "1.", "1.8b" or an empty build does not. Surrounding
    // blanks are ignored here but stay in the fields.
    static const QRegularExpression versionPattern(QStringLiteral("^[0-9]+(\\.[0-9]+)*$"));
    static const QRegularExpression buildPattern(QStringLiteral("^[0-9]+$"));
    return versionPattern.match(version.trimmed()).hasMatch() && buildPattern.match(build.trimmed()).hasMatch();
}
