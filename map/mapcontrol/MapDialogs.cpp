// The map control's dialog object: adding and removing layers, printing,
// and the settings dialogs of the map dialogs library.
#include "map/mapcontrol/MapControl.h"
#include "map/mapcontrol/MapBoxes.h"

#include "map/dialogs/CommonMapDialogs.h"
#include "map/dialogs/FileDialogs.h"

#include "forms/Application.h"
#include "forms/CommonDialogs.h"
#include "forms/Printers.h"
#include "forms/Prompts.h"
#include "gdi/Gdi.h"

#include <QPrinter>

namespace mapcontrol {

// Runs the user-facing dialogs of one map control and carries out their results on that control's
// layers, legends and map. The two settings methods hand their work to a shared dialog object
// obtained through facade(), while adding, removing and printing use the forms prompts directly.
// Adding and removing both end with Rebox and then Redraw, so the map's bounds follow the changed
// layer list before the picture is made again. A cancelled prompt returns before layers are
// changed or a page is started.
MapDialogs::MapDialogs(MapControl& control) : control_(control) {}
MapDialogs::~MapDialogs() = default;

// Made on first use and then kept in facade_. Title, language and map are handed over on every
// call, not just the first, so a language set on the control between two dialogs reaches the
// second one. Callers should therefore go through this method and not use facade_ directly.
ovnmdlg::CCommonMapDialogs& MapDialogs::facade()
{
    if (!facade_) facade_ = std::make_shared<ovnmdlg::CCommonMapDialogs>();
    // The dialogs keep their places under the program's name.
    facade_->setRegistryKey(forms::App().Title());
    facade_->setLanguage(control_.Language());
    facade_->setCallBack(control_.Map());
    return *facade_;
}

void MapDialogs::AnnotationSettings(const QString& text, const QVariant& option)
{
    (void)option;
    facade().ShowLegends(control_.Legends(), 0, text, forms::vbModal, &control_);
}

// The layer index and page are accepted but have no effect: the dialog opens for the whole map,
// modal to the control.
void MapDialogs::LayerSettings(int32_t index, const QString& text, int32_t page, const QVariant& option)
{
    (void)index, (void)page, (void)option;
    facade().Show(control_.Map(), 0, text, forms::vbModal, &control_);
}

namespace {

// The add-layer dialog's filter, its two own entries translated.
QString addLayersFilter(const QString& layers, const QString& all)
{
    // First every file the layer factory opens, vector, image, grid, tile
    // list or map document; then the kinds as the map settings offer them.
    static const QString patterns = QStringLiteral("*.mpl;*.mpt;*.shp;*.bna;*.dxf;*.mif;*.mos;"
                                                   "*.bmp;*.gif;*.jpg;*.imt;*.ecw;*.sid;"
                                                   "*.asc;*.bil;*.bip;*.bsq;*.dem;*.flt;*.lan;*.gis;*.grt;"
                                                   "*.lst;*.map");
    // The filter is a chain of label|patterns pairs, so the patterns appear twice: once in the
    // readable label, once as the part that selects files. The result reads "Kaartlagen
    // (*.mpl;...)|*.mpl;...|", then the library's own pairs, then "Alle bestanden (*.*)|*.*". An
    // odd number of parts would shift every later pair.
    return layers + QStringLiteral(" (") + patterns + QStringLiteral(")|") + patterns + QLatin1Char('|')
           + ovnmdlg::fileFilter(ovnmdlg::LayerFiles) + QLatin1Char('|') + all + QStringLiteral(" (*.*)|*.*");
}

} // namespace

// One file that fails doesn't stop the others: refused names are gathered and told together after
// the map is redrawn.
void MapDialogs::AddLayers(int32_t hWnd, bool multiple)
{
    (void)hWnd; // the dialog belongs to this control anyway
    forms::FileDialogRequest request;
    request.title = control_.tr(QStringLiteral("Kaartlaag toevoegen"));
    request.filter = addLayersFilter(control_.tr(QStringLiteral("Kaartlagen")), control_.tr(QStringLiteral("Alle bestanden")));
    request.initDir = control_.FolderProposal(MapControl::FileUse::Layers);
    QStringList files;
    if (multiple) {
        const auto chosen = forms::ShowOpenMultiple(request);
        if (!chosen) return;
        files = *chosen;
    } else {
        const auto chosen = forms::ShowOpen(request);
        if (!chosen) return;
        files << *chosen;
    }
    // The folder is remembered from the first file before anything is loaded, so it is kept even
    // when every file is refused.
    if (!files.isEmpty()) control_.RememberFolder(MapControl::FileUse::Layers, files.first());
    QStringList refused;
    for (const QString& file : files) {
        // A refusal can come as a vb::Error or as a null layer; both end as null here and are
        // listed once. Other exception types pass through to the caller.
        std::shared_ptr<ILayer> layer;
        try {
            layer = control_.Layers()->Add(file);
        } catch (const vb::Error&) {
            layer = nullptr;
        }
        if (!layer) refused << file;
    }
    control_.Map()->Rebox();
    control_.Redraw();
    ovnmdlg::tellLayerFilesNotAdded(refused, [this](const QString& text) { return control_.tr(text); });
}

// Layer numbers count from 1 in the list shown, in Item() and in Remove(), so the number typed
// needs no conversion.
void MapDialogs::RemoveLayer()
{
    const auto layers = control_.Layers();
    if (layers->Count() < 1) return;
    // A layer whose file could not be read is listed too, marked: the user
    // can remove it (its section then goes from the document).
    QString list;
    for (int32_t i = 1; i <= layers->Count(); ++i) {
        const auto layer = layers->Item(i);
        list += QStringLiteral("\n%1  %2").arg(i).arg(layer->Name());
        if (ovnMap::isUnavailable(layer.get()))
            list += QStringLiteral(" (") + control_.tr(QStringLiteral("niet beschikbaar")) + QChar(')');
    }
    const auto answer = forms::InputBoxOrCancel(control_.tr(QStringLiteral("Welke kaartlaag verwijderen (nummer of naam)?")) + list,
                                                control_.tr(QStringLiteral("Verwijder kaartlaag")));
    if (!answer || answer->trimmed().isEmpty()) return;
    const QString wanted = answer->trimmed();
    bool isNumber = false;
    // A number goes before a name: "2" takes the second layer even if another layer is called "2".
    // Text that toInt cannot convert, including a number too large for an int, is looked up as a
    // name.
    int32_t index = wanted.toInt(&isNumber);
    if (!isNumber) {
        index = 0;
        // The loop stops at the first match, so of two layers with the same name the lower number
        // is taken. Without a match index stays 0, which the range check below turns into the same
        // message as a typed 0 or a number above the count.
        for (int32_t i = 1; i <= layers->Count() && index == 0; ++i)
            if (layers->Item(i)->Name().compare(wanted, Qt::CaseInsensitive) == 0) index = i;
    }
    if (index < 1 || index > layers->Count()) {
        forms::MsgBox(control_.tr(QStringLiteral("Deze kaartlaag bestaat niet.")), forms::vbExclamation);
        return;
    }
    layers->Remove(index);
    control_.Map()->Rebox();
    control_.Redraw();
}

void MapDialogs::Print()
{
    const forms::PrinterObject target = forms::Printer();
    auto printer = target.createQPrinter();
    // Only PDF output asks for a file. This happens before the device context is created, so
    // cancelling leaves nothing to release.
    if (target.isPdf()) {
        forms::FileDialogRequest request;
        request.title = control_.tr(QStringLiteral("Kaart afdrukken naar PDF"));
        request.filter = QStringLiteral("PDF (*.pdf)|*.pdf");
        request.defaultExt = QStringLiteral("pdf");
        request.initDir = control_.FolderProposal(MapControl::FileUse::Output);
        request.mustExist = false;
        const auto file = forms::ShowSave(request);
        if (!file) return;
        control_.RememberFolder(MapControl::FileUse::Output, *file);
        printer->setOutputFileName(*file);
    }
    // Set before the page rectangle is read below, since the orientation decides its width and
    // height. A control of 640 x 480 gives landscape, and so does a square one.
    printer->setPageOrientation(control_.width() >= control_.height() ? QPageLayout::Landscape : QPageLayout::Portrait);
    const int32_t hdc = gdi::CreatePaintDeviceDC(*printer);
    const auto shown = control_.Extent();
    double xMin = shown->xMin(), yMin = shown->yMin(), xMax = shown->xMax(), yMax = shown->yMax();
    // The printable area in device pixels: 8 by 10 inches at 300 dpi gives 2400 x 3000. Only its
    // size is used; the map and the boxes are both placed from (0, 0).
    const QRect page = printer->pageLayout().paintRectPixels(printer->resolution());
    double left = 0, top = 0, width = page.width(), height = page.height();
    const bool printed = control_.Map()->PrintMap(hdc, xMin, yMin, xMax, yMax, left, top, width, height);
    // The page carries what the screen shows over the map: legend, title
    // and info boxes.
    if (printed) {
        const TRectDouble printedExtent{xMin, yMin, xMax, yMax};
        DrawMapBoxes(*control_.Map(), hdc, {0, 0, page.width(), page.height()}, &printedExtent);
    }
    // Released whether or not the map was printed, and before the message box waits for the user.
    gdi::DeleteDC(hdc);
    if (!printed) forms::MsgBox(control_.tr(QStringLiteral("De kaart kon niet worden afgedrukt.")), forms::vbExclamation);
}

} // namespace mapcontrol
