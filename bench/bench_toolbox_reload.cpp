// Reloading the tool box of a profile editor: LoadToolBoxTools with 200 tools
// in the local database (read, tiles updated or made and laid out, painted), beside
// reading the same tools with DidGetToolsForUser alone, in alternating rounds
// of the same run. The medians are printed with their ratio (aim: at most 2;
// every tool-box change reloads the boxes of both profile pages). Runs
// offscreen unless another platform is asked for.

#include "BenchDatabase.h"
#include "ActiveFunctionsModel.h"
#include "BenchMedian.h"
#include "ColorSettingsModel.h"
#include "DBSource.h"
#include "FunctionSettingsModel.h"
#include "ToolBoxWidget.h"
#include "UserProfilesDetail.h"
#include "ui_UserProfilesDetail.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QStandardPaths>

#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kTools = 200;
constexpr int kRounds = 15;

qint64 timed(const std::function<bool()>& work)
{
    QElapsedTimer timer;
    timer.start();
    const bool ok = work();
    const qint64 ns = timer.nsecsElapsed();
    return ok ? ns : -1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Never the user's own database.
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir dir;
    if (!dir.isValid() || !BenchDatabase::prepare(dir))
        return 1;

    DBSource source;
    QMap<int, Tool> tools;
    const Tool::EToolType types[] = {Tool::E_Basic, Tool::E_Compare, Tool::E_Search, Tool::E_AutoPatch};
    for (int i = 0; i < kTools; ++i) {
        const Tool::EToolType type = types[i % 4];
        tools.insert(i, Tool(0, type, QStringLiteral("Tool %1").arg(i), ColorSettingsModel(), FunctionSettingsModel(),
                             ActiveFunctionsModel(type)));
    }
    if (!source.DidSetTools(tools))
        return 1;

    UserProfilesDetail editor;
    editor.Initialize(&source, &source);
    editor.resize(1014, 670);
    editor.ui->tabWidget->setCurrentIndex(5);
    editor.show();
    QApplication::processEvents();

    // A reload after a change keeps the tiles of the squares still taken; a
    // first load (an empty box) makes every tile. Both include the event
    // processing they cause (layouts, the deletion of replaced tiles).
    std::vector<qint64> reloads, firstLoads, reads;
    for (int round = 0; round < kRounds; ++round) {
        reloads.push_back(timed([&] {
            editor.LoadToolBoxTools();
            editor.ui->toolBox->repaint();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
            return editor.ui->toolBox->toolWidgets().size() == kTools;
        }));
        editor.ui->toolBox->Clear();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        firstLoads.push_back(timed([&] {
            editor.LoadToolBoxTools();
            editor.ui->toolBox->repaint();
            QCoreApplication::processEvents();
            return editor.ui->toolBox->toolWidgets().size() == kTools;
        }));
        reads.push_back(timed([&] {
            QMap<int, Tool> read;
            return source.DidGetToolsForUser(read, nullptr) && read.size() == kTools;
        }));
    }
    for (const auto* series : {&reloads, &firstLoads, &reads}) {
        for (qint64 ns : *series) {
            if (ns < 0) {
                std::fprintf(stderr, "a tool-box load failed\n");
                return 1;
            }
        }
    }
    const double reload = benchMedian(reloads);
    const double firstLoad = benchMedian(firstLoads);
    const double read = benchMedian(reads);
    std::printf("tool box of %d tools, medians of %d rounds\n", kTools, kRounds);
    std::printf("LoadToolBoxTools %8.2f ms   DidGetToolsForUser alone %8.2f ms   ratio %.2f (aim: at most 2)\n",
                reload / 1e6, read / 1e6, read > 0 ? reload / read : -1.0);
    std::printf("first load into an empty box %8.2f ms   ratio %.2f (every tile made)\n", firstLoad / 1e6,
                read > 0 ? firstLoad / read : -1.0);
    return 0;
}
