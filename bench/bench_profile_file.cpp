// The profile and tool files: write and read of a profile with 20 tools, and
// read of the largest tool file the reader accepts (1,000 tools), each beside
// splitting the same file's lines into a QMap in the same run (reading the
// file, decoding it, and key=value into the map: the least any reader does).
// Alternating rounds; the medians are compared and printed as ratios (aim: at
// most 3). The write also against writing its bytes through QSaveFile, whose
// disk sync outweighs everything else on most disks.

#include "BenchMedian.h"
#include "UserProfile.h"
#include "UserProfileFile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTextCodec>

#include <cstdio>
#include <vector>

namespace {

constexpr int kRounds = 21;

Tool benchTool(int id)
{
    ColorSettingsModel color;
    color.setDefaultForRegion(Preferences::Europe);
    color.setDe2000L(1.0 + id / 100.0);
    FunctionSettingsModel functions;
    functions.setDefaultForRegion(Preferences::Europe);
    functions.setBlackYN(1.15f + float(id) / 100.0f);
    return Tool(id, Tool::E_Basic, QStringLiteral("Tool %1").arg(id), color, functions,
                ActiveFunctionsModel(Tool::E_Basic));
}

// The baseline: the file's lines split at "=" into a map.
int splitLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray bytes = file.readAll();
    const QString text = QTextCodec::codecForName("UTF-8")->toUnicode(bytes);
    QMap<QString, QVariant> map;
    for (const QStringRef& line : text.splitRef(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const int equals = line.indexOf(QLatin1Char('='));
        if (equals >= 0)
            map.insert(line.left(equals).toString(), line.mid(equals + 1).toString());
    }
    return map.size();
}

// A second baseline for the write: the same bytes written whole through
// QSaveFile (the disk sync of a replace-when-complete write).
bool saveBytes(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

template <class Work>
qint64 timed(Work work)
{
    QElapsedTimer timer;
    timer.start();
    if (!work())
        return -1;
    return timer.nsecsElapsed();
}

void report(const char* what, const std::vector<qint64>& ours, const std::vector<qint64>& baseline)
{
    const double oursNs = benchMedian(ours);
    const double baselineNs = benchMedian(baseline);
    std::printf("%-38s %8.2f ms   split into a map: %8.2f ms   ratio %.2f (aim: at most 3)\n", what, oursNs / 1e6,
                baselineNs / 1e6, baselineNs > 0 ? oursNs / baselineNs : -1.0);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    // The login password is enciphered under the deployment's key; the bench brings its own.
    const QString deployment = dir.filePath(QStringLiteral("deployment.ini"));
    QFile ini(deployment);
    if (!ini.open(QIODevice::WriteOnly) || ini.write("[Cipher]\nPasswordStoreKey=0x1122334455667788\n") < 0)
        return 1;
    ini.close();
    qputenv("OMBREL_DEPLOYMENT_FILE", QFile::encodeName(deployment));

    UserProfile profile;
    profile.colorSettings.setDefaultForRegion(Preferences::Europe);
    profile.functionSettings.setDefaultForRegion(Preferences::Europe);
    profile.setLanguage(QStringLiteral("de_DE"));
    profile.setLoginPw(QStringLiteral("1234"));
    for (int position = 0; position < UserProfileFile::MenuPositions; ++position)
        profile.tools.insert(position, benchTool(position));
    const QString profilePath = dir.filePath(QStringLiteral("bench.qjb"));

    QList<Tool> tools;
    for (int i = 0; i < UserProfileFile::MaximumToolEntries; ++i)
        tools << benchTool(i);
    const QString toolPath = dir.filePath(QStringLiteral("bench.qjbt"));
    QString error;
    if (!UserProfileFile::writeToolFile(toolPath, tools, &error)) {
        std::fprintf(stderr, "tool file not written: %s\n", qPrintable(error));
        return 1;
    }

    QString name = QStringLiteral("Bench");
    UserProfileFile first(profilePath);
    if (!first.DidSetUserProfile(profile, name))
        return 1;
    QFile written(profilePath);
    if (!written.open(QIODevice::ReadOnly))
        return 1;
    const QByteArray profileBytes = written.readAll();
    const QString savedPath = dir.filePath(QStringLiteral("saved.qjb"));

    std::vector<qint64> writes, saves, reads, profileSplits, toolReads, toolSplits;
    for (int round = 0; round < kRounds; ++round) {
        writes.push_back(timed([&] {
            QString name = QStringLiteral("Bench");
            UserProfileFile file(profilePath);
            return file.DidSetUserProfile(profile, name);
        }));
        saves.push_back(timed([&] { return saveBytes(savedPath, profileBytes); }));
        reads.push_back(timed([&] {
            UserProfile read;
            UserProfileFile file(profilePath);
            return file.DidGetUserProfile(read, QStringLiteral("Bench")) && read.tools.size() == 20;
        }));
        profileSplits.push_back(timed([&] { return splitLines(profilePath) > 0; }));
        toolReads.push_back(timed([&] {
            QMap<int, Tool> read;
            QMap<QString, QVariant> settings;
            QString path = toolPath;
            UserProfileFile file(toolPath);
            return file.DidGetTools(path, read, settings) && read.size() == UserProfileFile::MaximumToolEntries;
        }));
        toolSplits.push_back(timed([&] { return splitLines(toolPath) > 0; }));
    }
    for (const auto* series : {&writes, &reads, &toolReads}) {
        for (qint64 ns : *series) {
            if (ns < 0) {
                std::fprintf(stderr, "a profile or tool file operation failed\n");
                return 1;
            }
        }
    }
    std::printf("profile file %lld bytes (20 tools), tool file %lld bytes (%d tools); medians of %d rounds\n",
                QFileInfo(profilePath).size(), QFileInfo(toolPath).size(), UserProfileFile::MaximumToolEntries,
                kRounds);
    report("write of a profile with 20 tools", writes, profileSplits);
    std::printf("%-38s %8.2f ms   the same bytes through QSaveFile: %.2f ms   ratio %.2f (the disk sync is the "
                "rest)\n",
                "write of a profile with 20 tools", benchMedian(writes) / 1e6, benchMedian(saves) / 1e6,
                benchMedian(saves) > 0 ? benchMedian(writes) / benchMedian(saves) : -1.0);
    report("read of a profile with 20 tools", reads, profileSplits);
    report("read of a tool file of 1,000 tools", toolReads, toolSplits);
    return 0;
}
