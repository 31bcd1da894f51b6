#pragma once

#include <QString>

#include <memory>

class QDialog;
class QPixmap;
class QWidget;

// A printer for one picture, remembered between prints (the printer and page
// the user chose). It lives in the module libOmbrelPicturePrinter.so beside
// the program, loaded with the first print, so that a start never maps the
// print support library; the module stays loaded for the rest of the run.
class PicturePrinter
{
public:
    virtual ~PicturePrinter() = default;

    // The print dialog for this printer, a child of `parent`; the caller runs
    // it and deletes it.
    virtual QDialog* createPrintDialog(QWidget* parent) = 0;
    // Prints `picture` on one page, as large as the page allows with its
    // proportions kept.
    virtual void print(const QPixmap& picture) = 0;

    // A new printer from the module in `folder` (the application folder by
    // default); null with `error` set when the module cannot be loaded.
    static std::unique_ptr<PicturePrinter> load(QString* error, const QString& folder = QString());
};
