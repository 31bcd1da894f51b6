#pragma once

#include "DeleteableViewButton.h"
#include "Tolerance.h"

#include <QString>
#include <QStringList>

// The tile of one tolerance: a title line (kind, illuminant/observer or
// density settings, measurement condition) and one line per limit, over the
// look and signals of DeleteableViewButton.
class ToleranceViewButton : public DeleteableViewButton
{
    Q_OBJECT

public:
    // Every tolerance tile has this size; its shadow falls ShadowOffset
    // pixels right of and below it.
    static constexpr int TileWidth = 150;
    static constexpr int TileHeight = 120;
    static constexpr int ShadowOffset = 4;

    explicit ToleranceViewButton(QWidget* parent = nullptr);

    // Copies the tolerance and fixes the tile at TileWidth x TileHeight pixels.
    void Initialize(const Tolerance& tolerance);

    // The summary of a tolerance, one entry per line of the tile's layout (an
    // empty entry is an empty line); no entry for a tolerance of no known
    // type. `ink1` and `ink2` label the inks of a density tolerance (a spot
    // colour's wavelength, an overprint's inks).
    static QStringList summaryLines(const Tolerance& tolerance, const QString& ink1, const QString& ink2);
    // A limit value as the tile writes it: 6 significant digits, no trailing zeros.
    static QString valueText(double value);

    Tolerance tolerance;
    QString firstInkLabel;
    QString secondInkLabel;

protected:
    // A line too wide for the tile wraps into an empty line above it, else
    // is drawn smaller; one too wide even in the smallest letters ends in
    // "…", and the tile's tool tip then holds every such line whole.
    void paintEvent(QPaintEvent* event) override;
};
