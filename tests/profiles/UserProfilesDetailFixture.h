#pragma once

// The two profile editors of the main window over real parts: the local page's
// (the local database for profiles and tool box) and the instrument page's
// (the simulated instrument for profiles, the local database for the tool
// box), connected as the window connects them, on a temporary database.

#include "DBSource.h"
#include "DataAccessor.h"
#include "InstrumentSource.h"
#include "Prompt.h"
#include "SimulatedInstrument.h"
#include "ToolContainerWidget.h"
#include "ToolFactoryDialog.h"
#include "ToolWidget.h"
#include "UserProfile.h"
#include "UserProfilesDetail.h"

#include <QApplication>
#include <QFile>
#include <QLayout>
#include <QMouseEvent>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

namespace UserProfilesDetailFixture {

// Runs one statement on the program's connection; false when it fails.
inline bool exec(const QString& statement, const QVariantList& values = {})
{
    QSqlQuery query;
    if (!query.prepare(statement))
        return false;
    for (const QVariant& value : values)
        query.addBindValue(value);
    return query.exec();
}

inline QVariant value(const QString& statement, const QVariantList& values = {})
{
    QSqlQuery query;
    query.prepare(statement);
    for (const QVariant& v : values)
        query.addBindValue(v);
    return query.exec() && query.next() ? query.value(0) : QVariant();
}

// Writes the deployment file with the ciphers' keys and points the program at it.
inline bool useDeployment(const QTemporaryDir& dir)
{
    QFile deployment(dir.filePath(QStringLiteral("deployment.ini")));
    if (!deployment.open(QIODevice::WriteOnly))
        return false;
    deployment.write("[Cipher]\nPasswordStoreKey=0x0badc0de12345678\nProfilePasswordKey=0x1122334455667788\n");
    deployment.close();
    qputenv("OMBREL_DEPLOYMENT_FILE", QFile::encodeName(deployment.fileName()));
    return true;
}

inline bool useDatabase(const QTemporaryDir& dir, QString* reason)
{
    DataAccessor* database = DataAccessor::Instance();
    database->setScriptFolder(QStringLiteral(OMBREL_APP_DIR));
    database->setDatabasePath(dir.filePath(QStringLiteral("db.sqlite")));
    return database->prepareDatabase(reason);
}

inline Tool tool(Tool::EToolType type, const QString& label)
{
    return Tool(0, type, label, ColorSettingsModel(), FunctionSettingsModel(), ActiveFunctionsModel(type));
}

// Answers the "New Tool" palette by releasing the mouse on the preset at
// `position` (in the palette's grid), as a person would click it.
class PaletteClicker : public PromptAnswerer
{
public:
    explicit PaletteClicker(int position)
        : m_position(position)
    {
    }

    bool answer(const QString& title, const QString& text, Answer& answer) override
    {
        m_prompts << title + QStringLiteral(" | ") + text;
        if (title != QLatin1String("New Tool")) {
            answer.button = QStringLiteral("Ok");
            return true;
        }
        ToolFactoryDialog* dialog = nullptr;
        for (QWidget* widget : QApplication::allWidgets()) {
            if (auto* found = qobject_cast<ToolFactoryDialog*>(widget))
                dialog = found;
        }
        if (!dialog)
            return false;
        dialog->layout()->activate();
        ToolContainerWidget& palette = dialog->palette();
        const QPoint centre = palette.mapTo(dialog, palette.gridGeometry().rectForPosition(m_position).center());
        QMouseEvent release(QEvent::MouseButtonRelease, centre, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(dialog, &release);
        if (!dialog->SelectedToolWidget())
            return false;
        answer.button = QStringLiteral("Ok");
        return true;
    }

    QStringList m_prompts;

private:
    int m_position;
};

} // namespace UserProfilesDetailFixture
