// The help window's web view, in a module of its own that the help window
// opens when it shows its first page: the web engine is a large library, and
// a program that never opens the help never loads it.

#include <QWebEngineView>

extern "C" Q_DECL_EXPORT QWidget* OmbrelCreateHelpView(QWidget* parent)
{
    return new QWebEngineView(parent);
}
