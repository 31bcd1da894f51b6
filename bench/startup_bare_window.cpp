// The baseline of the start-up benchmark: the least a Qt Widgets program does
// to show a window, ending as soon as it is shown. Built twice, once linked
// with the web engine as well, to show what loading that library costs.
#include <QApplication>
#include <QTimer>
#include <QMainWindow>

#ifdef STARTUP_WITH_WEB_ENGINE
#include <QWebEngineView>
#endif

int main(int argc, char* argv[])
{
#ifdef STARTUP_WITH_WEB_ENGINE
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
#endif
    QApplication app(argc, argv);
#ifdef STARTUP_WITH_WEB_ENGINE
    // Never true: keeps the library linked without making a view.
    if (argc > 1000)
        new QWebEngineView;
#endif
    QMainWindow window;
    window.resize(1418, 821);
    window.show();
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
    return app.exec();
}
