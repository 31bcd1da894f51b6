#pragma once

// The user-profile pages on real parts: a new SQLite database per test as the
// local side, the simulated instrument through the driver interface as the
// other, profile files in a temporary folder, and scripted prompt answers.

#include "DBSource.h"
#include "DatabaseFixture.h"
#include "InstrumentSource.h"
#include "ScriptedPromptAnswerer.h"
#include "SimulatedInstrument.h"
#include "Tool.h"
#include "UserProfile.h"
#include "UserProfileFile.h"
#include "UserProfilesForm.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>

namespace ProfilePagesFixture {

// The labels of a stored profile's tools, in order, joined by commas; "-"
// when the profile cannot be read.
inline QString toolLabels(DataSourceInterface& source, const QString& name)
{
    UserProfile profile;
    if (!source.DidGetUserProfile(profile, name))
        return QStringLiteral("-");
    QStringList labels;
    for (const Tool& tool : profile.tools)
        labels << tool.getLabel();
    return labels.join(QLatin1Char(','));
}

class Sides
{
public:
    // Once per test program: the deployment's password key (profile files
    // carry the login password enciphered), the simulator's state in memory.
    bool open(QString* error)
    {
        QStandardPaths::setTestModeEnabled(true);
        if (!m_folder.isValid() || !m_state.isValid()) {
            *error = QStringLiteral("no temporary folder");
            return false;
        }
        QFile deployment(m_folder.filePath(QStringLiteral("deployment.ini")));
        if (!deployment.open(QIODevice::WriteOnly)
            || deployment.write("[Cipher]\nPasswordStoreKey=0x0badc0de12345678\nProfilePasswordKey=0x1122334455667788\n") < 0) {
            *error = QStringLiteral("no deployment file");
            return false;
        }
        deployment.close();
        qputenv("OMBREL_DEPLOYMENT_FILE", QFile::encodeName(deployment.fileName()));
        qputenv("OMBREL_SIM_STATE", QFile::encodeName(m_state.filePath(QStringLiteral("instrument.json"))));
        if (!SimulatedInstrument::load(sim, error))
            return false;
        instrument.setProgressPollInterval(0);
        return true;
    }

    // A new database, the simulator's default content ("Default" and "Press
    // Room"), a connected instrument, an empty command log, no answers.
    bool fresh()
    {
        answers({});
        sim.Reset();
        sim.FailCommands(nullptr, 0);
        sim.AnswerCommands(nullptr, nullptr);
        const QString database = m_folder.filePath(QStringLiteral("db%1.sqlite").arg(++m_databases));
        if (!DatabaseFixture::openNewDatabase(database) || !connect())
            return false;
        sim.ClearCommandLog();
        return true;
    }

    // A new connection to the instrument, with the feature bitmap read on it
    // as the window's connection reads it: the bitmap is kept per connection,
    // and without it the instrument's side accepts no tool type.
    bool connect()
    {
        if (!SimulatedInstrument::connect())
            return false;
        instrument.ReadFeatures();
        return true;
    }

    void finish()
    {
        Prompt::setAnswerer(nullptr);
        sim.FailCommands(nullptr, 0);
        sim.AnswerCommands(nullptr, nullptr);
    }

    void answers(const QStringList& lines)
    {
        m_answerer.reset(new ScriptedPromptAnswerer(lines));
        Prompt::setAnswerer(m_answerer.get());
    }
    QStringList prompts() const { return m_answerer ? m_answerer->prompts() : QStringList(); }

    // A page on one side as the main window makes it, its list read.
    std::unique_ptr<UserProfilesForm> page(DataSourceInterface& source)
    {
        auto form = std::make_unique<UserProfilesForm>();
        form->Initialize(&source, &local);
        form->setListData();
        return form;
    }

    // The instrument or the local database.
    DataSourceInterface& side(bool instrumentSide)
    {
        return instrumentSide ? static_cast<DataSourceInterface&>(instrument) : static_cast<DataSourceInterface&>(local);
    }

    // A page on one side shown with its detail, as in the window.
    std::unique_ptr<UserProfilesForm> shownPage(DataSourceInterface& source)
    {
        std::unique_ptr<UserProfilesForm> form = page(source);
        form->resize(1000, 700);
        form->show();
        form->setViewMode(GeneralListDetailform::DetailView);
        return form;
    }

    static QStringList names(DataSourceInterface& source)
    {
        QStringList list;
        source.GetUserProfileNames(list);
        return list;
    }

    // The tool types of a stored profile, by position; empty when it cannot be read.
    static QList<int> toolTypes(DataSourceInterface& source, const QString& name)
    {
        UserProfile profile;
        QList<int> types;
        if (!source.DidGetUserProfile(profile, name))
            return types;
        for (const Tool& tool : profile.tools)
            types << int(tool.getToolType());
        return types;
    }

    // A profile file of the instrument's profile `name` at `path`, with the
    // tools of the types given (none given: the profile's own).
    bool writeProfileFile(const QString& path, const QString& name, const QList<int>& keepTypes = {})
    {
        UserProfile profile;
        if (!instrument.DidGetUserProfile(profile, name))
            return false;
        if (!keepTypes.isEmpty()) {
            QMap<int, Tool> kept;
            for (auto it = profile.tools.cbegin(); it != profile.tools.cend(); ++it)
                if (keepTypes.contains(int(it.value().getToolType())))
                    kept.insert(it.key(), it.value());
            profile.tools = kept;
        }
        QString fileName = QFileInfo(path).completeBaseName();
        UserProfileFile file(path);
        return file.DidSetUserProfile(profile, fileName);
    }

    QString path(const QString& name) const { return m_folder.filePath(name); }

    OmbrelSimControl sim;
    DBSource local;
    InstrumentSource instrument{nullptr};

private:
    QTemporaryDir m_folder;
    QTemporaryDir m_state{QDir(QFileInfo::exists(QStringLiteral("/dev/shm")) ? QStringLiteral("/dev/shm")
                                                                             : QDir::tempPath())
                              .filePath(QStringLiteral("profile-pages-XXXXXX"))};
    int m_databases = 0;
    std::unique_ptr<ScriptedPromptAnswerer> m_answerer;
};

} // namespace ProfilePagesFixture
