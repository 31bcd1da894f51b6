#include "ColorDataViewButton.h"

#include "ColorData.h"
#include "ColorLibraryColor.h"
#include "ColorPatch.h"
#include "DeleteButton.h"
#include "ElidedLabel.h"
#include "JobTemplateColor.h"
#include "KolvaneController.h"
#include "PlainToolTip.h"

#include <QEvent>
#include <QFont>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPixmapCache>
#include <QVariant>

namespace {

const QString NotesIcon = QStringLiteral(":/Images/Images/COM_ICN_STD_NOTES_30px_DEFAULT.png");
const QString ToleranceIcon = QStringLiteral(":/Images/Images/COM_ICN_STD_TOL_30px_SELECTED.png");
const QString DeviceIcon = QStringLiteral(":/Images/Images/Device_Profile_button.png");

const QList<Ombrel::EColorSpace> UpToSpectralDensity = {
    Ombrel::ColorSpaceSpectral, Ombrel::ColorSpaceLab, Ombrel::ColorSpaceLch, Ombrel::ColorSpaceDensity,
    Ombrel::ColorSpaceSpectralDensity};
const QList<Ombrel::EColorSpace> UpToToneValueIncrease = UpToSpectralDensity
    + QList<Ombrel::EColorSpace>{Ombrel::ColorSpaceToneValue, Ombrel::ColorSpaceToneValueIncrease};

bool namesDevice(const Ombrel::ColorLibraryColor::ColorData* data)
{
    return data && data->specification() && !data->specification()->deviceModel().isEmpty();
}

// Whether any data of the colour (of `space` only, unless it is 0) name a device.
bool deviceFlag(const Ombrel::ColorLibraryColor& color, Ombrel::EColorSpace space)
{
    bool named = false;
    color.forEachColorData([&](Ombrel::EFilter, Ombrel::EColorSpace s, const Ombrel::ColorLibraryColor::ColorData* d) {
        if ((space == Ombrel::ColorSpaceUnknown || s == space) && namesDevice(d))
            named = true;
    });
    return named;
}

QString firstCharacter(const Ombrel::JobTemplateColor* ink)
{
    // A missing ink (or one without a name) shows as a question mark.
    return ink && !ink->name().isEmpty() ? ink->name().left(1) : QStringLiteral("?");
}

} // namespace

ColorDataViewButton::ColorDataViewButton(QWidget* parent)
    : DeleteableViewButton(parent)
{
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(5);
    shadow->setOffset(4, 4);
    setGraphicsEffect(shadow);
    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(10, 0, 10, 0);
    // The delete button repaints inside the shadow as the elements do.
    deleteButton()->installEventFilter(this);
}

ColorDataViewButton::~ColorDataViewButton() = default;

void ColorDataViewButton::Clear()
{
    while (QLayoutItem* item = m_layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->setParent(nullptr);
            widget->removeEventFilter(this);
            widget->deleteLater();
        }
        delete item;
    }
    color = nullptr;
    colorSpace = Ombrel::ColorSpaceUnknown;
}

void ColorDataViewButton::addElement(QWidget* element)
{
    element->setAttribute(Qt::WA_TransparentForMouseEvents);
    element->installEventFilter(this);
    m_layout->addWidget(element);
}

bool ColorDataViewButton::eventFilter(QObject* watched, QEvent* event)
{
    // The tile is drawn through its drop shadow. The toolkit repaints a widget
    // with a graphics effect over the bounding rectangle of its dirty part,
    // while beneath it only the dirty part itself is painted afresh. Each
    // child that shows repaints itself on its own a moment later, and a
    // layout moves its children one by one: when the elements of a tile on
    // screen were replaced (the paper tile, refilled whenever a patch is
    // added or changed), the places of two elements were dirty without the
    // space between them, and the translucent face was drawn again over
    // itself there, in lighter grey blocks. The whole tile repainted is one
    // rectangle, painted afresh beneath as well.
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::UpdateLater:
    case QEvent::StyleChange:
    case QEvent::PaletteChange:
    case QEvent::FontChange:
    case QEvent::EnabledChange:
        if (watched->isWidgetType() && static_cast<QWidget*>(watched)->parentWidget() == this)
            update();
        break;
    default:
        break;
    }
    return DeleteableViewButton::eventFilter(watched, event);
}

void ColorDataViewButton::addStretch()
{
    m_layout->addStretch(0);
}

void ColorDataViewButton::_addText(const QString& text)
{
    addElement(new QLabel(QStringLiteral("%1").arg(text), this));
}

void ColorDataViewButton::addName(const QString& name)
{
    // The whole name, ended by "…" where the tile is too narrow for it; the
    // pointer over the tile shows it whole.
    addElement(new ElidedLabel(name, this));
    setToolTip(PlainToolTip::of(name));
}

void ColorDataViewButton::_addIcon(const QString& path)
{
    auto* label = new QLabel(this);
    const int side = int(m_elementSize / 1.5);
    // Every tile shows the same few icons: scale each once.
    const QString key = QStringLiteral("tile-icon:%1:%2").arg(path).arg(side);
    QPixmap icon;
    if (!QPixmapCache::find(key, &icon)) {
        icon = QPixmap(path).scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        QPixmapCache::insert(key, icon);
    }
    label->setPixmap(icon);
    label->setAlignment(Qt::AlignCenter);
    label->setProperty("iconPath", path);
    addElement(label);
}

void ColorDataViewButton::_addKolvaneIcon(const Ombrel::ColorLibraryColor& shown)
{
    KolvaneController* controller = KolvaneController::_Instance;
    const bool cached = controller && controller->ColorLibraryColor(shown.guid());
    _addIcon(cached ? QStringLiteral(":/Images/Images/Kolvane logo-tiny-30px.png")
                    : QStringLiteral(":/Images/Images/Kolvane logo-BW.png"));
}

void ColorDataViewButton::_addColorPatch(const QColor& value)
{
    auto* patch = new ColorPatch(false, this);
    // SetColor sets the sheet: the base and the background together.
    patch->baseStyleSheet = QStringLiteral("ColorPatch{border: 1px solid white; border-radius: 2px;color: lightgray;}");
    patch->SetColor(value);
    const int side = int(m_elementSize / 1.8);
    patch->setFixedSize(side, side);
    addElement(patch);
}

void ColorDataViewButton::_addColorSpace(Ombrel::EColorSpace space)
{
    switch (space) {
    case Ombrel::ColorSpaceSpectral:
        _addIcon(QStringLiteral(":/Images/Images/SpectralIcon.png"));
        break;
    case Ombrel::ColorSpaceLab:
    case Ombrel::ColorSpaceLch:
        _addIcon(QStringLiteral(":/Images/Images/LabIcon.png"));
        break;
    case Ombrel::ColorSpaceDensity:
        _addText(QStringLiteral("D"));
        break;
    case Ombrel::ColorSpaceToneValue:
        _addText(tr("TV"));
        break;
    case Ombrel::ColorSpaceToneValueIncrease:
        _addText(tr("TVI"));
        break;
    default:
        break;
    }
}

void ColorDataViewButton::addSwatchOrLogo(const Ombrel::ColorLibraryColor& shown, const QColor& swatch)
{
    if (shown.isCloudColor())
        _addKolvaneIcon(shown);
    else
        _addColorPatch(swatch);
}

void ColorDataViewButton::addPatchKind(const Ombrel::JobTemplateColor& patch,
                                       const QList<Ombrel::EColorSpace>& preferred)
{
    if (deviceFlag(patch, Ombrel::ColorSpaceUnknown)) {
        _addColorSpace(patch.BestDataType(preferred));
        return;
    }
    if (patch.colorDataMap().isEmpty()) {
        // The swatch then shows a colour computed from other patches.
        auto* label = new QLabel(QStringLiteral("<pre>%1</pre>").arg(QChar(0x2248)), this);
        label->setFont(QFont(QStringLiteral("DejaVu Sans Mono"), 16));
        addElement(label);
        return;
    }
    _addIcon(NotesIcon);
}

void ColorDataViewButton::addToleranceElement(const Ombrel::ColorLibraryColor& shown)
{
    if (!shown.tolerances().isEmpty())
        _addIcon(ToleranceIcon);
    else
        m_layout->addSpacing(int(m_elementSize / 1.5));
}

void ColorDataViewButton::InitializeMeasurement(Ombrel::EColorSpace space, Ombrel::ColorLibraryColor& shown)
{
    Clear();
    color = &shown;
    colorSpace = space;
    _addColorSpace(space);
    const bool fixed = space == Ombrel::ColorSpaceSpectral || space == Ombrel::ColorSpaceLab
        || space == Ombrel::ColorSpaceLch;
    if (fixed && shown.isCloudColor())
        SetButtonDisabled();
    QStringList conditions;
    for (const Ombrel::EFilter filter : shown.filters()) {
        if (shown.HasDataTypeForFilter(space, filter))
            conditions << Ombrel::FilterName(filter);
    }
    _addText(conditions.join(QLatin1Char(' ')));
    _addIcon(deviceFlag(shown, space) ? DeviceIcon : NotesIcon);
}

void ColorDataViewButton::InitializeColor(Ombrel::ColorLibraryColor& shown)
{
    Clear();
    color = &shown;
    QColor swatch(0, 0, 0, 255);
    shown.DidGetRGBColor(swatch);
    addStretch();
    addSwatchOrLogo(shown, swatch);
    addStretch();
    _addColorSpace(shown.BestDataType(UpToSpectralDensity));
    addStretch();
    if (!shown.tolerances().isEmpty())
        _addIcon(ToleranceIcon);
    addStretch();
}

void ColorDataViewButton::InitializeAddition(const QString& text)
{
    Clear();
    addStretch();
    _addIcon(QStringLiteral(":/Images/Images/PlusSign.png"));
    _addText(text);
    addStretch();
}

void ColorDataViewButton::InitializeStandard(Ombrel::ColorLibraryColor& shown)
{
    Clear();
    color = &shown;
    QColor swatch(0, 0, 0, 255);
    shown.DidGetRGBColor(swatch);
    addStretch();
    addSwatchOrLogo(shown, swatch);
    addStretch();
    addName(shown.name());
    addStretch();
    _addColorSpace(shown.BestDataType(UpToSpectralDensity));
    addStretch();
    addToleranceElement(shown);
    addStretch();
}

void ColorDataViewButton::InitializeTint(Ombrel::JobTemplateColor& tint, Ombrel::JobTemplateColor* solid,
                                         Ombrel::JobTemplateColor* paper)
{
    Clear();
    color = &tint;
    QColor swatch(0, 0, 0, 0);
    tint.DidGetRGBForTintColor(swatch, solid, paper);
    addStretch();
    addSwatchOrLogo(tint, swatch);
    addStretch();
    addPatchKind(tint, UpToToneValueIncrease);
    addStretch();
    addToleranceElement(tint);
    addStretch();
}

void ColorDataViewButton::InitializeGrayBalance(Ombrel::JobTemplateColor& patch, Ombrel::JobTemplateColor* reference)
{
    Clear();
    color = &patch;
    QColor swatch(0, 0, 0, 0);
    patch.DidGetRGBForGrayBalanceColor(swatch, reference);
    addStretch();
    addSwatchOrLogo(patch, swatch);
    addStretch();
    const int percentage = patch.patch().percentage >= 1 ? patch.patch().percentage : patch.patch().percentageNominal;
    _addText(QStringLiteral("%1%").arg(percentage));
    addStretch();
    addPatchKind(patch, UpToSpectralDensity);
    addStretch();
    addToleranceElement(patch);
    addStretch();
}

void ColorDataViewButton::InitializeOverprint(Ombrel::JobTemplateColor& overprint, Ombrel::JobTemplateColor* ink1,
                                              Ombrel::JobTemplateColor* ink2)
{
    Clear();
    color = &overprint;
    QColor swatch(0, 0, 0, 0);
    overprint.DidGetRGBForOverprint(swatch, ink1, ink2);
    addStretch();
    addSwatchOrLogo(overprint, swatch);
    addStretch();
    _addText(QStringLiteral("%1+%2").arg(firstCharacter(ink1), firstCharacter(ink2)));
    addStretch();
    addPatchKind(overprint, UpToSpectralDensity);
    addStretch();
    addToleranceElement(overprint);
    addStretch();
}
