#include "qt/printer.h"

#include <sys/stat.h>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPrinterInfo>

#include <cmath>

#include "platform/text.h"
#include "qt/fonts.h"
#include "qt/qt_text.h"

namespace bextu {
namespace {

// The printer the system names as its default, else the first one installed; null for none.
QPrinterInfo ChosenPrinter() {
  QPrinterInfo chosen = QPrinterInfo::defaultPrinter();
  if (chosen.isNull()) {
    const QList<QPrinterInfo> all = QPrinterInfo::availablePrinters();
    if (!all.isEmpty()) chosen = all.first();
  }
  return chosen;
}

}  // namespace

// A monospaced Japanese face keeps the columns of a log where they are.
QtPrinter::QtPrinter() : font_(ToQFont(Font{u"Terminal", 10.5f})) {}

QtPrinter::~QtPrinter() {
  abort();
}

void QtPrinter::begin(const QString& pdfPath, const std::filesystem::path& source) {
  abort();
  pdfPath_ = pdfPath;
  // The PDF holds the source's text: whom the source keeps out, the PDF keeps out too.
  struct stat st {};
  pdfModes_ =
      !source.empty() && ::stat(source.c_str(), &st) == 0 ? (st.st_mode & 0666) | 0600 : 0666;
  const QPrinterInfo info = ChosenPrinter();
  if (!info.isNull()) {
    printer_ = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
  } else {
    printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer_->setOutputFormat(QPrinter::PdfFormat);
  }
  printer_->setDocName(QStringLiteral("bexTU"));
}

bool QtPrinter::open() {
  if (!printer_) return false;
  if (printer_->outputFormat() == QPrinter::PdfFormat) {
    if (!openPart()) return false;
    // Qt writes the PDF through the descriptor's own file, never through a name that another
    // user could replace in a shared folder.
    printer_->setOutputFileName(QStringLiteral("/proc/self/fd/") + QString::number(part_.Get()));
  }
  if (!painter_.begin(printer_.get())) {
    dropPart();
    return false;
  }
  painter_.setFont(font_);
  y_ = 0;
  sheetPending_ = false;
  return true;
}

int QtPrinter::dpi() const {
  return printer_ ? printer_->resolution() : 1200;
}

bool QtPrinter::line(const QString& text, int32_t left) {
  if (!printer_) return false;
  if (!painter_.isActive() && !open()) return false;
  const QFontMetricsF metrics(font_, printer_.get());
  const qreal height = printer_->pageLayout().paintRectPixels(dpi()).height();
  if (sheetPending_ || (y_ > 0 && y_ + metrics.lineSpacing() > height)) {
    if (!printer_->newPage()) return false;
    y_ = 0;
    sheetPending_ = false;
  }
  const qreal x = static_cast<qreal>(left) * dpi() / 1440.0;
  painter_.drawText(QPointF(x, y_ + metrics.ascent()), text);
  y_ += metrics.lineSpacing();
  return printer_->printerState() != QPrinter::Error;
}

bool QtPrinter::newSheet() {
  if (!printer_) return false;
  if (painter_.isActive()) sheetPending_ = true;
  return true;
}

PrintEnd QtPrinter::end() {
  PrintEnd result;
  if (painter_.isActive()) {
    result.ok = painter_.end() && printer_->printerState() != QPrinter::Error;
    if (part_.Get() >= 0) {
      if (result.ok) {
        const QString placed = placePdf();
        result.ok = !placed.isEmpty();
        result.pdfPath = FromQString(placed);
      }
    }
  }
  dropPart();
  printer_.reset();
  return result;
}

void QtPrinter::abort() {
  if (painter_.isActive()) {
    printer_->abort();
    painter_.end();
  }
  dropPart();
  printer_.reset();
}

int32_t QtPrinter::charWidth() {
  if (!printer_) return 0;
  const QFontMetricsF metrics(font_, printer_.get());
  qreal width = metrics.averageCharWidth();
  if (width <= 0) width = metrics.horizontalAdvance(QLatin1Char('0'));
  return static_cast<int32_t>(std::lround(width * 1440.0 / dpi()));
}

bool QtPrinter::openPart() {
  return !part_.Create(ToFsPath(FromQString(QFileInfo(pdfPath_).absoluteFilePath()))).Failed();
}

void QtPrinter::dropPart() {
  part_.Discard();
}

QString QtPrinter::placePdf() {
  // The PDF gets the permissions of a new file within the source's, and a free name beside it.
  std::filesystem::path placed;
  if (part_.Place(0666 & pdfModes_, placed).Failed()) return {};
  return ToQString(FromFsPath(placed));
}

}  // namespace bextu
