#pragma once

#include <QDialog>

#include <memory>

class PicturePrinter;

class Screen;
class Ui_ScreenCaptureDialog;

// The remote screen: the instrument's display, live, inside a picture of the
// instrument (mirrored for a right-handed instrument), with buttons to copy,
// save and print the picture shown. The device page opens it modally.
class ScreenCaptureDialog : public QDialog
{
    Q_OBJECT

public:
    explicit ScreenCaptureDialog(QWidget* parent = nullptr);
    ~ScreenCaptureDialog() override;

    // Prints the picture shown, after the print dialog (the printer is
    // loaded with the first print).
    void Print();

    // The settings key of the folder the last capture was saved to.
    static const QString DirectoryKey;

    // The instrument picture and where its display window lies, as shares of
    // the picture: the view is laid over that window.
    static constexpr double FrameAspect = 889.0 / 385.0;
    static constexpr double WindowLeft = 112.0 / 889.0;
    static constexpr double WindowWidth = 324.0 / 889.0;
    static constexpr double WindowTop = 73.0 / 385.0;
    static constexpr double WindowHeight = 240.0 / 385.0;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private slots:
    void on_printButton_clicked();
    void on_copyButton_clicked();
    void on_saveButton_clicked();

private:
    Ui_ScreenCaptureDialog* ui = nullptr;
    std::unique_ptr<PicturePrinter> _printer;   // from the first print on
    Screen* _screen = nullptr;
    bool _mirrored = false;
};
