/*
 * Counts a chosen file on disk and shows the result in a box. CountFile opens the file once, takes
 * its size from the file system and feeds all its bytes to a form scanner that settles the charset
 * and line end. It then runs pages, lines and words as three more passes through CountingPass,
 * each reopening the file and decoding it in that form while a notice is up. FileInfoText turns
 * the counts into the box's text, and ShowFileInfo joins the file dialog, the counting and the
 * box.
 */
#include "tools/file_info.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string_view>

#include "dialogs/file_dialog_runner.h"
#include "dialogs/history_ids.h"
#include "framework/app/program.h"
#include "framework/core/cp850.h"
#include "framework/core/text_form.h"
#include "framework/dialogs/button.h"
#include "framework/dialogs/dialog.h"
#include "framework/dialogs/file/file_dialog.h"
#include "framework/dialogs/static_text.h"
#include "framework/system/posix_file.h"
#include "framework/system/shortened_path.h"
#include "help/help_contexts.h"
#include "tools/file_counter.h"
#include "tools/notice_dialog.h"

namespace {

// An open regular file, closed when it goes; Fd() is -1 when it could not be opened.
class TOpenFile {
public:
    explicit TOpenFile(const std::string& fileName)
        : fd_(::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC))
    {
        struct stat st {};
        // Devices and pipes are not counted: reading them may never end.
        if (fd_.Valid() && (::fstat(fd_.Get(), &st) != 0 || !S_ISREG(st.st_mode))) fd_.Close();
        if (fd_.Valid()) size_ = static_cast<uint64_t>(st.st_size);
    }

    int Fd() const { return fd_.Get(); }
    uint64_t Size() const { return size_; }

private:
    TFileHandle fd_;
    uint64_t size_ = 0;
};

// One counting pass over the file with its notice; 0 when the file cannot be opened.
uint64_t CountingPass(const std::string& fileName, const TTextForm& form, std::string_view notice,
                      uint64_t (*count)(TByteSource&))
{
    // Each pass opens the file anew and so reads from its first byte; if the file has gone since
    // the first open, this pass gives 0.
    TOpenFile file(fileName);
    if (file.Fd() < 0) return 0;
    // The notice goes up only once the file is open and comes down when the count returns, so none
    // is left when the result box appears.
    ShowNotice(30, 5, notice);
    TByteSource source(file.Fd(), form);
    const uint64_t n = count(source);
    HideNotice();
    return n;
}

}  // namespace

TFileCounts CountFile(const std::string& fileName)
{
    TFileCounts counts;
    TTextForm form;
    {
        TOpenFile file(fileName);
        if (file.Fd() >= 0) {
            counts.Size = file.Size();
            // The file's form, as the editor would recognise it.
            TFormScanner scanner;
            // The file is read 64 KiB at a time, and ReadAll hands each piece it reads to the
            // scanner, which has seen every byte before Finish.
            std::string chunk(65536, '\0');
            ReadAll(file.Fd(), chunk, [&scanner](std::string_view piece) {
                scanner.Feed(piece);
                return 0;
            });
            const TFormScan scan = scanner.Finish();
            form = RecogniseForm(scan, TTextForm{TCharset::Cp850, false, TLineEnd::CrLf, false});
            // If no line end of any kind was found, the name says ohne Zeilenende whatever line
            // end the form holds; if the charset was left open, as for the plain ASCII files in
            // the tests, the name is ASCII.
            const bool lineEnds = scan.CrLf + scan.BareLf + scan.BareCr > 0;
            counts.Form = (form.CharsetOpen ? std::string("ASCII") : CharsetName(form)) + ", " +
                          (lineEnds ? LineEndName(form.LineEnd) : "ohne Zeilenende");
        }
    }
    counts.Pages = CountingPass(fileName, form, "\r   Moment, z\x84hle Seiten...", CountPages);
    counts.Lines = CountingPass(fileName, form, "\r   Moment, z\x84hle Zeilen...", CountLines);
    counts.Words = CountingPass(fileName, form, "\r   Moment, z\x84hle W\x94rter...", CountWords);
    return counts;
}

// The twelve cells of " Dateiname: " and at most 46 of the path fill the 58. Each line starts with
// a CR and the centring mark, so the text begins with an empty line.
std::string FileInfoText(const std::string& fileName, const TFileCounts& counts)
{
    // The name keeps to its one line of the box (58 cells), or the lines of the counts
    // would be pushed out of it.
    return "\r\x03 Dateiname: " + ShortenedPath(NameForDisplay(fileName), 46) +                  //
           "\r\x03 Dateigr\x94\xE1" "e: " + GroupThousands(counts.Size) + " Bytes" +  //
           "\r\x03 Format: " + (counts.Form.empty() ? std::string("-") : counts.Form) +   //
           "\r\x03 Anzahl W\x94rter: " + GroupThousands(counts.Words) +             //
           "\r\x03 Anzahl Seiten: " + GroupThousands(counts.Pages) +                //
           "\r\x03 Anzahl Zeilen: " + GroupThousands(counts.Lines);
}

void ShowFileInfo()
{
    TProgram* app = TProgram::Application;
    if (app == nullptr) return;
    std::string fileName = "*.*";
    // fileName starts as *.* and holds the chosen path when the dialog returns; on cancel no box
    // is shown.
    if (ExecuteFileDialog(fileName, "*.*", "\x99" "ffnen", fdOpenButton, hiOpenFile, hcDateiinformation) == cmCancel) return;

    auto* dialog = new TDialog(TRect(0, 0, 60, 12), "Dateiinformation");
    dialog->HelpCtx = hcDateiinformationDialog;
    dialog->Options |= ofCentered;
    // The counting and its notices run before the box is executed, so the notices are gone once
    // the result shows.
    const TFileCounts counts = CountFile(fileName);
    dialog->Insert(new TStaticText(TRect(1, 1, 59, 8), FileInfoText(fileName, counts)));
    dialog->Insert(new TButton(TRect(25, 9, 35, 11), "~O~K", cmOK, bfDefault));
    app->ExecuteDialog(dialog, nullptr);
}
