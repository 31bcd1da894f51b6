#pragma once

// The colour-library pages on real parts: a temporary SQLite database as the
// local side, the simulated instrument through the driver interface as the
// other, small in-memory libraries to put on either, and reads of what each
// side holds afterwards.

#include "ColorDataDoubles.h"
#include "ColorDataLabLch.h"
#include "ColorLibrariesForm.h"
#include "ColorLibrary.h"
#include "ColorLibraryColor.h"
#include "ColorSpecification.h"
#include "GeneralListDetailform.h"
#include "DBSource.h"
#include "DatabaseFixture.h"
#include "InstrumentSource.h"
#include "ScriptedPromptAnswerer.h"
#include "SimulatedContent.h"
#include "SimulatedInstrument.h"
#include "TransferLibraryProvider.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QListWidget>
#include <QTableView>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUuid>

#include <memory>

namespace ColorLibraryPageFixture {

// A library of L*a*b* colours (M0, D50/2) with the given names.
inline void fill(Ombrel::ColorLibrary& library, const QString& name, const QStringList& colors, bool readOnly = false)
{
    library.setName(name);
    library.setReadOnly(readOnly);
    const auto spec = Ombrel::DefaultColorSpecification(Ombrel::FilterM0);
    library.colorSpecifications().AddSpecification(spec);
    for (int i = 0; i < colors.size(); ++i) {
        auto* color = new Ombrel::ColorLibraryColor;
        color->setName(colors.at(i));
        color->setGuid(QUuid::createUuid().toString(QUuid::WithoutBraces));
        Ombrel::ColorLibraryColor::ColorDataLabLch lab(QVector<double>{40.0 + i, 10.0 * i, -5.0 * i});
        lab.setSpecification(spec);
        color->setColorData(lab, Ombrel::FilterM0, Ombrel::ColorSpaceLab);
        library.AddColor(color);
    }
}

// A library of spectral colours (M0): each colour's reflectance is its value
// at every wavelength, 400 nm included; names may repeat.
inline void fillSpectral(Ombrel::ColorLibrary& library, const QString& name,
                         const QVector<QPair<QString, double>>& colors)
{
    library.setName(name);
    const auto spec = Ombrel::DefaultColorSpecification(Ombrel::FilterM0);
    library.colorSpecifications().AddSpecification(spec);
    for (const auto& entry : colors) {
        auto* color = new Ombrel::ColorLibraryColor;
        color->setName(entry.first);
        color->setGuid(QUuid::createUuid().toString(QUuid::WithoutBraces));
        Ombrel::ColorLibraryColor::ColorDataDoubles spectrum(QVector<double>(31, entry.second));
        spectrum.setSpecification(spec);
        color->setColorData(spectrum, Ombrel::FilterM0, Ombrel::ColorSpaceSpectral);
        library.AddColor(color);
    }
}

// "<name>|<M0 reflectance at 400 nm>" of each colour of a library as a data
// source reads it, sorted; empty when it cannot be read.
inline QStringList spectraAt400(DataSourceInterface& source, const QString& name)
{
    Ombrel::ColorLibrary library;
    QStringList colors;
    if (!source.DidGetColorLibrary(library, name))
        return colors;
    for (const Ombrel::ColorLibraryColor* color : library.colors()) {
        const auto* spectrum = color->colorData(Ombrel::FilterM0, Ombrel::ColorSpaceSpectral);
        const auto* values = dynamic_cast<const Ombrel::ColorLibraryColor::ColorDataDoubles*>(spectrum);
        colors << color->name() + QLatin1Char('|')
                + (values && !values->values().isEmpty() ? QString::number(values->values().first()) : QString());
    }
    colors.sort();
    return colors;
}

// The colour names of a library as a data source reads it; empty when it cannot be read.
inline QStringList colorNames(DataSourceInterface& source, const QString& name)
{
    Ombrel::ColorLibrary library;
    QStringList names;
    if (!source.DidGetColorLibrary(library, name))
        return names;
    for (const Ombrel::ColorLibraryColor* color : library.colors())
        names << color->name();
    return names;
}

// The standards' names of a library in the simulator's state; empty when it holds none of that name.
inline QStringList standardNames(const OmbrelSimControl& sim, const QString& library)
{
    QStringList names;
    for (const QJsonValue& entry : SimulatedContent::list(sim, QStringLiteral("libraries"))) {
        const QJsonObject object = entry.toObject();
        if (object.value(QStringLiteral("name")).toString() != library)
            continue;
        for (const QJsonValue& standard : object.value(QStringLiteral("standards")).toArray())
            names << standard.toObject().value(QStringLiteral("name")).toString();
    }
    return names;
}

// Both sides, built once per test program and emptied before each test.
class Sides
{
public:
    bool open(QString* error)
    {
        QStandardPaths::setTestModeEnabled(true);
        if (!m_folder.isValid() || !DatabaseFixture::openNewDatabase(m_folder.filePath(QStringLiteral("db.sqlite")))) {
            *error = QStringLiteral("no database");
            return false;
        }
        if (!SimulatedInstrument::load(sim, error))
            return false;
        instrument.setLibraryProvider(&m_provider);
        return true;
    }

    // No library on either side, no failures, a connected instrument, an empty
    // command log, no prompt answers.
    bool empty()
    {
        answers({});
        sim.Reset();
        if (!SimulatedInstrument::connect() || !SimulatedContent::setList(sim, QStringLiteral("libraries"), {}))
            return false;
        for (const char* trigger : {"fail_colour_insert", "fail_colour_delete"})
            DatabaseFixture::exec(QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(QLatin1String(trigger)));
        sim.ClearCommandLog();
        return DatabaseFixture::exec(QStringLiteral("DELETE FROM color_libraries"))
            && DatabaseFixture::exec(QStringLiteral("DELETE FROM KV_color_libraries"));
    }

    // Stores a library on the local side; false when the database refused it.
    bool addLocal(const QString& name, const QStringList& colors, bool readOnly = false)
    {
        Ombrel::ColorLibrary library;
        fill(library, name, colors, readOnly);
        QString stored = name;
        return local.DidSetColorLibrary(library, stored) && stored == name;
    }

    bool addOnInstrument(const QString& name, const QStringList& colors)
    {
        Ombrel::ColorLibrary library;
        fill(library, name, colors);
        QString stored = name;
        return instrument.DidSetColorLibrary(library, stored);
    }

    // Makes the database refuse colour rows of that name, or their deletion.
    static bool refuseColorInsert(const QString& color)
    {
        return DatabaseFixture::exec(QStringLiteral("CREATE TEMP TRIGGER fail_colour_insert BEFORE INSERT ON colors "
                                                    "WHEN NEW.name = '%1' BEGIN SELECT RAISE(ABORT, 'refused'); END")
                                         .arg(color));
    }
    static bool refuseColorDelete(const QStringList& colors)
    {
        return DatabaseFixture::exec(QStringLiteral("CREATE TEMP TRIGGER fail_colour_delete BEFORE DELETE ON colors "
                                                    "WHEN OLD.name IN ('%1') BEGIN SELECT RAISE(ABORT, 'refused'); END")
                                         .arg(colors.join(QStringLiteral("', '"))));
    }

    static int localLibrariesNamed(const QString& name)
    {
        return DatabaseFixture::value(QStringLiteral("SELECT COUNT(*) FROM color_libraries WHERE name = '%1'").arg(name))
            .toInt();
    }

    // After each test: prompts back to the person, no failing commands.
    void finish()
    {
        Prompt::setAnswerer(nullptr);
        sim.FailCommands(nullptr, 0);
    }

    // Answers the next prompts with these lines (see ScriptedPromptAnswerer).
    void answers(const QStringList& lines)
    {
        m_answerer.reset(new ScriptedPromptAnswerer(lines));
        Prompt::setAnswerer(m_answerer.get());
    }
    // "<title> | <text>" of every prompt since the last answers().
    QStringList prompts() const { return m_answerer ? m_answerer->prompts() : QStringList(); }

    // A colour-library page on one side as the main window makes it, its list read.
    std::unique_ptr<ColorLibrariesForm> page(DataSourceInterface& source)
    {
        auto form = std::make_unique<ColorLibrariesForm>();
        form->Initialize(&source, true, true);
        form->setLocalSource(&local);
        form->setListData();
        return form;
    }

    // A colour-library page as the colour entry dialog shows it: a picker,
    // without button bars, its list read.
    std::unique_ptr<ColorLibrariesForm> picker(DataSourceInterface& source)
    {
        auto form = std::make_unique<ColorLibrariesForm>();
        form->Initialize(&source, false, false);
        form->setListData();
        return form;
    }

    // The local page showing the detail of its first library, with that colour entry.
    std::unique_ptr<ColorLibrariesForm> localPageWithDetail(ColorEntry* entry)
    {
        auto form = page(local);
        form->setColorEntry(entry);
        form->resize(900, 500);
        form->show();
        form->setViewMode(GeneralListDetailform::DetailView);
        form->findChild<QListWidget*>(QStringLiteral("ListWidget"))->setCurrentRow(0);
        form->DisplayDetail();
        return form;
    }
    // The detail row that shows the colour of that name.
    static QModelIndex detailRow(ColorLibrariesForm& form, const QString& color)
    {
        QAbstractItemModel* model = form.detailTable()->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            if (model->index(row, 1).data().toString() == color)
                return model->index(row, 1);
        }
        return QModelIndex();
    }

    QString folder() const { return m_folder.path(); }

    OmbrelSimControl sim;
    DBSource local;
    InstrumentSource instrument{nullptr};

private:
    QTemporaryDir m_folder;
    TransferLibraryProvider m_provider;
    std::unique_ptr<ScriptedPromptAnswerer> m_answerer;
};

} // namespace ColorLibraryPageFixture
