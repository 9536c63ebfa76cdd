#pragma once
// LPT1 as "pdf DIR" or "lp-pdf [QUEUE]", each with an optional paper word: every job is
// drawn as a continuous-form dot-matrix printer would have put it on paper, into one PDF
// that becomes a file in DIR or an ordinary lp job.

#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/printer/dot_matrix.h"
#include "platform/printer/queue_paper.h"
#include "platform/printer_face.h"

namespace katalox::platform {

// The paper a word names ("a4" or "letter", in any case), or none.
std::optional<Paper> PaperNamed(std::string_view word);

// "katalox-YYYYMMDD-HHMMSS.pdf" by the local time t; the n-th name (n > 1) of that second
// has "-n" before the ".pdf".
std::string PdfJobName(std::time_t t, int n);

// Each job is drawn into a hidden temporary file in dir while it runs and takes its name
// (PdfJobName of the time the job began, the first one free) only when it is complete, so
// that no half-written PDF ever appears; a job that fails leaves nothing behind.  A folder
// that is missing or cannot be written fails the job at once.  clock gives the time; the
// system's when empty.
std::unique_ptr<PrinterFace> MakePdfFolderPrinter(std::filesystem::path dir, Paper paper,
                                                  std::function<std::time_t()> clock = {});

// Each job's PDF is handed to the system's lp (for the queue, or the default one) when the
// job ends, as an ordinary job that the print system converts for its printer, titled with
// what it is and when.  Without a paper the job begins by asking queue_paper for the
// queue's own (in a child process, so that a hung print server cannot hang the program);
// with no answer it is letter.  lp missing fails the job at once (ENOENT); lp failing fails
// its end (EIO).
std::unique_ptr<PrinterFace> MakeLpPdfPrinter(std::optional<std::string> queue,
                                              std::optional<Paper> paper,
                                              QueuePaperSource queue_paper = QueuePaperFromCups);

}  // namespace katalox::platform
