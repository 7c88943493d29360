#include <cstdio>
#include <exception>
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

int main(int argc, char** argv)
{
#ifdef ZENTORRA_PDF_BOOKS
    std::unique_ptr<QGuiApplication> pdfApplication;
    application = &pdfApplication;
    zentorra::batch::setPdfBookFactory(pdfBooks);
#endif
    std::string error;
    int status = zentorra::batch::kExitUnusable;
    zentorra::batch::useBinaryStandardStreams();
    try {
        const std::vector<std::string> arguments = zentorra::batch::utf8Arguments(argc, argv);
        const std::vector<std::string_view> args(arguments.begin(), arguments.end());
        zentorra::batch::FileSource input(stdin);
        zentorra::batch::FileSink output(stdout);
        status = zentorra::batch::runCommand(args, input, output, error);
        // Bytes still buffered may fail to go out after the command thought its writes done.
        if (std::fflush(stdout) != 0 && error.empty()) {
            error = "cannot write to standard output";
            status = zentorra::batch::kExitUnusable;
        }
    } catch (const std::exception& failure) {
        // Not the table's fault (memory ran out, say): said apart from unusable input.
        std::fflush(stdout);
        error = std::string("stopped: ") + failure.what();
        status = 1;
    }
    if (!error.empty())
        zentorra::batch::writeToStandardError("zentorra-batch: " + error + "\n");
    return status;
}
