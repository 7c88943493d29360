#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "cli/batch.h"
#include "cli/io.h"
#include "cli/sheets.h"
#include "table/platform.h"
#ifdef ZENTORRA_PDF_BOOKS
#include <QGuiApplication>
#include <memory>

#include "sheet/pdf.h"

namespace {
// Where main keeps the application a PDF book brings up, so that it ends before main returns.
std::unique_ptr<QGuiApplication>* application = nullptr;

// Qt comes up only here, for a PDF book: a table without one never starts it.
std::unique_ptr<zentorra::sheet::BookFormat> pdfBooks(std::string path)
{
    if (application && !*application)
        *application = zentorra::sheet::makeGuiApplication();
    return zentorra::sheet::pdfBook(std::move(path));
}
} // namespace
#endif

namespace {

// Set aside at start and given back when memory runs out, so that the program can still say why it
// stops.
char* memoryReserve = nullptr;

// Memory run out is not the table's fault: said apart from unusable input, with what was answered
// so far written out. Nothing unwinds to main, which the WebAssembly build could not do.
[[noreturn]] void stopWithoutMemory()
{
    delete[] memoryReserve;
    memoryReserve = nullptr;
    std::set_new_handler(nullptr);
    std::fflush(stdout);
    zentorra::batch::writeToStandardError("zentorra-batch: stopped: std::bad_alloc\n");
    std::_Exit(1);
}

} // namespace

int main(int argc, char** argv)
{
    memoryReserve = new char[64 * 1024];
    std::set_new_handler(stopWithoutMemory);
#ifdef ZENTORRA_PDF_BOOKS
    std::unique_ptr<QGuiApplication> pdfApplication;
    application = &pdfApplication;
    zentorra::batch::setPdfBookFactory(pdfBooks);
#endif
    zentorra::batch::useBinaryStandardStreams();
    const std::vector<std::string> arguments = zentorra::batch::utf8Arguments(argc, argv);
    const std::vector<std::string_view> args(arguments.begin(), arguments.end());
    zentorra::batch::FileSource input(stdin);
    zentorra::batch::FileSink output(stdout);
    std::string error;
    int status = zentorra::batch::runCommand(args, input, output, error);
    // Bytes still buffered may fail to go out after the command thought its writes done.
    if (std::fflush(stdout) != 0 && error.empty()) {
        error = "cannot write to standard output";
        status = zentorra::batch::kExitUnusable;
    }
    if (!error.empty())
        zentorra::batch::writeToStandardError("zentorra-batch: " + error + "\n");
    return status;
}
