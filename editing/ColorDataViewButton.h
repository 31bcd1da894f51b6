#pragma once

#include "DeleteableViewButton.h"
#include "MeasurementEnums.h"

class QHBoxLayout;

class QColor;

namespace Ombrel {
class ColorLibraryColor;
class JobTemplateColor;
} // namespace Ombrel

// The tile that summarises a colour or patch in one row of small elements: a
// swatch (or the cloud logo for a cloud colour), a short text, the kind of its
// colour data and marker icons. Each Initialize operation replaces every
// element. The tile does not own the colour; the owner keeps it alive while
// the tile shows it.
class ColorDataViewButton : public DeleteableViewButton
{
    Q_OBJECT

public:
    explicit ColorDataViewButton(QWidget* parent = nullptr);
    ~ColorDataViewButton() override;

    // Removes every element; colour null, colour space 0.
    void Clear();

    // One kind of data of a colour: the conditions that hold it and whether
    // its data name a measuring device.
    void InitializeMeasurement(Ombrel::EColorSpace space, Ombrel::ColorLibraryColor& color);
    void InitializeColor(Ombrel::ColorLibraryColor& color);
    void InitializeStandard(Ombrel::ColorLibraryColor& color);
    void InitializeTint(Ombrel::JobTemplateColor& tint, Ombrel::JobTemplateColor* solid,
                        Ombrel::JobTemplateColor* paper);
    void InitializeGrayBalance(Ombrel::JobTemplateColor& patch, Ombrel::JobTemplateColor* reference);
    void InitializeOverprint(Ombrel::JobTemplateColor& overprint, Ombrel::JobTemplateColor* ink1,
                             Ombrel::JobTemplateColor* ink2);
    // A tile that adds what it names when clicked: a plus sign and `text`.
    void InitializeAddition(const QString& text);

    QHBoxLayout* elementLayout() const { return m_layout; }

    // The colour last shown (not owned) and the kind of data of a measurement tile.
    Ombrel::ColorLibraryColor* color = nullptr;
    Ombrel::EColorSpace colorSpace = Ombrel::ColorSpaceUnknown;

protected:
    // Repaints the whole tile whenever one of its elements (or the delete
    // button) shows, hides, moves, changes size or asks for a repaint of its
    // own: the tile's drop shadow takes no repaint in parts.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void _addColorSpace(Ombrel::EColorSpace space);
    void _addText(const QString& text);
    // A name that shrinks with the tile, and the tile's tool tip.
    void addName(const QString& name);
    void _addIcon(const QString& path);
    void _addKolvaneIcon(const Ombrel::ColorLibraryColor& color);
    void _addColorPatch(const QColor& color);
    // The swatch, or the cloud logo for a cloud colour.
    void addSwatchOrLogo(const Ombrel::ColorLibraryColor& color, const QColor& swatch);
    // The kind element of a patch tile: its best colour space when its data
    // name a device, the almost-equal sign without data, else the notes icon.
    void addPatchKind(const Ombrel::JobTemplateColor& patch, const QList<Ombrel::EColorSpace>& preferred);
    // The tolerance icon, or a spacing where the colour holds none.
    void addToleranceElement(const Ombrel::ColorLibraryColor& color);
    void addStretch();
    void addElement(QWidget* element);

    const int m_elementSize = 30;
    QHBoxLayout* m_layout = nullptr;   // the tile's own layout
};
