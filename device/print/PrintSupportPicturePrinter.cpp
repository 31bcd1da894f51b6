// The picture printer on Qt's print support, in a module of its own that the
// remote screen loads with its first print: a start of the program never maps
// the print support library.

#include "PicturePrinter.h"

#include <QPainter>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>

namespace {

class PrintSupportPicturePrinter : public PicturePrinter
{
public:
    PrintSupportPicturePrinter()
        : m_printer(QPrinter::ScreenResolution)
    {
    }

    QDialog* createPrintDialog(QWidget* parent) override { return new QPrintDialog(&m_printer, parent); }

    void print(const QPixmap& picture) override
    {
        QPainter painter(&m_printer);
        const QRect viewport = painter.viewport();
        const QSize size = picture.size().scaled(viewport.size(), Qt::KeepAspectRatio);
        painter.setViewport(viewport.x(), viewport.y(), size.width(), size.height());
        painter.setWindow(picture.rect());
        painter.drawPixmap(0, 0, picture);
    }

private:
    QPrinter m_printer;
};

} // namespace

extern "C" Q_DECL_EXPORT PicturePrinter* OmbrelCreatePicturePrinter()
{
    return new PrintSupportPicturePrinter;
}
