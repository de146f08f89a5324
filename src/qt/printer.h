// The printer behind QtPlatform: the system's default printer through Qt Print Support, or, with
// no printer installed, a PDF file. A document is opened at its first line, so a document without
// lines sends nothing, and a new sheet is begun only when a line follows it.
#pragma once

#include <sys/types.h>
#include <QFont>
#include <QPainter>
#include <QPrinter>
#include <QString>

#include <filesystem>
#include <memory>

#include "platform/free_name_file.h"
#include "platform/platform.h"

namespace bextu {

class QtPrinter {
 public:
  QtPrinter();
  // A document still open is discarded.
  ~QtPrinter();

  // Begins a document of the text of `source` (empty for none); the PDF file, when one is written,
  // goes to `pdfPath` or a free name beside it, readable by no one who may not read `source`.
  void begin(const QString& pdfPath, const std::filesystem::path& source);
  // Prints one line `left` twips right of the printable area's edge.
  [[nodiscard]] bool line(const QString& text, int32_t left);
  // The next line goes to a new sheet.
  [[nodiscard]] bool newSheet();
  // Sends the document; the PDF file written, if any.
  PrintEnd end();
  // Discards the document.
  void abort();
  // The average character width of the printer's font, in twips.
  int32_t charWidth();
  // True from begin() until the document is ended or discarded.
  bool printing() const { return printer_ != nullptr; }

 private:
  // Starts painting the document; false when the printer or the file cannot be opened.
  [[nodiscard]] bool open();
  // The device's resolution, in pixels per inch.
  int dpi() const;
  // Opens the working file of the PDF in its folder: unnamed where the system allows.
  [[nodiscard]] bool openPart();
  // Closes the working file and removes it.
  void dropPart();
  // Gives the complete PDF the requested name, or a free one beside it; the name, empty on failure.
  QString placePdf();

  QFont font_;
  std::unique_ptr<QPrinter> printer_;
  QPainter painter_;
  QString pdfPath_;         // the name asked for
  mode_t pdfModes_ = 0666;  // the permission bits the PDF may have at most
  FreeNameFile part_;       // the PDF being written; none when printing to a printer
  qreal y_ = 0;             // the next line's top, in device pixels
  bool sheetPending_ = false;
};

}  // namespace bextu
