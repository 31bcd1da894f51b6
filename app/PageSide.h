#pragma once

class QWidget;

// The side of the main window a list page sits on: the page's parent is one of
// the two context frames, "ContextView1" (the local database) or
// "ContextView2" (the instrument). A page anywhere else (the picker of the
// colour entry dialog) is on neither side.
namespace PageSide {

enum Side { None, Local, Instrument };

Side of(const QWidget* page);

} // namespace PageSide
