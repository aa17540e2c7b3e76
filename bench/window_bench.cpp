// The window's commands on a 6000 x 4000 picture, driven through the real
// main window offscreen with the dialogs answered at once, as a user sees
// them: each command's wall time (repaint included), best of a few, and its
// ratio to one memory copy of the picture measured in the same run.
//
//   window_bench [DATA_FOLDER] [RUNS] [ONLY]
// (defaults: the source tree's data folder, 3 runs; ONLY picks the
// commands whose name contains it)
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "app/main_window.h"
#include "app/prompts.h"
#include "bench/bench_picture.h"
#include "frame/frame_page.h"
#include "mask/mask_page.h"
#include "tools/canvas_size_dialog.h"
#include "tools/image_size_dialog.h"

namespace {

using namespace qm;
using Clock = std::chrono::steady_clock;

// Plays the user: every dialog is filled in by `fill` and accepted; Save as
// answers with `savePath`; errors are printed.
class BenchPrompts : public Prompts {
public:
    std::function<void(QDialog&)> fill = [](QDialog&) {};
    QString savePath;
    // `fill` sets the dialog's fields; the dialog is then reported accepted without ever running a
    // modal loop.
    int exec(QDialog& dialog) override {
        fill(dialog);
        return QDialog::Accepted;
    }
    std::optional<QString> saveFile(QWidget*, const QString&, const QString&, codecs::SaveOptions&) override {
        return savePath;
    }
    bool confirm(QWidget*, const QString&, const QString&) override { return true; }
    void error(QWidget*, const QString& text) override { std::fprintf(stderr, "error: %s\n", qPrintable(text)); }
    // Warnings are printed the same way as errors.
    void warning(QWidget*, const QString&, const QString& text) override { error(nullptr, text); }
};

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Best wall time of `runs` runs of `command`, each after `prepare`.
double best(int runs, const std::function<void()>& prepare, const std::function<void()>& command) {
    // Starting at 1e9 seconds means the first run always becomes the least.
    double least = 1e9;
    for (int run = 0; run < runs; ++run) {
        prepare();
        // Events queued by `prepare`, such as the repaint after loading the picture, are handled
        // before the clock starts, so they do not count towards the command.
        QApplication::processEvents();
        const auto start = Clock::now();
        command();
        QApplication::processEvents();  // the repaint the user waits for
        least = std::min(least, seconds(Clock::now() - start));
    }
    return least;
}

}  // namespace

int main(int argc, char** argv) {
    // The last argument 0 keeps a QT_QPA_PLATFORM that is already set.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    // An empty first argument also falls back to the source tree's data folder, so RUNS and ONLY
    // can be given without naming a folder.
    const std::filesystem::path data = argc > 1 && *argv[1] ? argv[1] : QUILLMOUNT_DATA_DIR;
    // A RUNS that is not a number reads as 0 and is raised to 1.
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    const std::string only = argc > 3 ? argv[3] : "";
    QTemporaryDir saves;

    // The unique_ptr hands the prompts to the window, while this raw pointer lets each row change
    // `fill` and `savePath`.
    auto* prompts = new BenchPrompts;
    TfFrame frame(data, std::unique_ptr<Prompts>(prompts));
    frame.resize(1200, 800);
    frame.show();
    if (frame.FrameSheet->FramePatternFiles.empty())
        std::fprintf(stderr, "no frame patterns in %s: the frame rows build nothing\n", data.c_str());
    const Image photo = bench::photoLike(6000, 4000);
    // Each run reloads the same 6000 x 4000 photo, so a command never works on the previous run's
    // result.
    const auto fresh = [&] { frame.newPictureSequence(photo, "photo.png"); };
    const auto action = [&](const char* name) { return frame.findChild<QAction*>(name); };

    // One memory copy of the picture, the unit of the table.
    double copy = 1e9;
    for (int run = 0; run < 5; ++run) {
        const auto start = Clock::now();
        // `copied` is destroyed only after the time is taken, so freeing it is not measured.
        Image copied = photo;
        copy = std::min(copy, seconds(Clock::now() - start));
    }

    // Rows default to editing; the Save rows set it to false and are judged by another target.
    struct Row { const char* what; std::function<void()> prepare, command; bool editing = true; };
    // An empty `fill` accepts each dialog with its defaults.
    const auto acceptAll = [&] { prompts->fill = [](QDialog&) {}; };
    const Row rows[] = {
        {"rotate 90", fresh, [&] { action("N90Clockwise1")->trigger(); }},
        {"flip horizontal", fresh, [&] { action("FlipHorizontal")->trigger(); }},
        {"Undo", [&] { fresh(); action("N90Clockwise1")->trigger(); }, [&] { frame.UndoMenuClick(); }},
        {"Reload Image", [&] { fresh(); action("N90Clockwise1")->trigger(); }, [&] { frame.btnSourceImageClick(); }},
        {"crop to a selection", [&] { fresh(); frame.document().setSelection(Selection{500, 400, 4499, 3399}); },
         [&] { frame.CropToSel(); }},
        {"border (defaults)", [&] { fresh(); acceptAll(); }, [&] { frame.Border1Click(); }},
        {"shadow (defaults)", [&] { fresh(); acceptAll(); }, [&] { frame.Shadow1Click(); }},
        {"frame inside", [&] {
             fresh();
             frame.PageControl1->setCurrentWidget(frame.FrameSheet);
             frame.FrameSheet->RadioButtonFrameInsideImage->setChecked(true);
         }, [&] { frame.btnApplyClick(); }},
        {"frame outside", [&] {
             fresh();
             frame.PageControl1->setCurrentWidget(frame.FrameSheet);
             frame.FrameSheet->RadioButtonFrameOutsideImage->setChecked(true);
         }, [&] { frame.btnApplyClick(); }},
        {"mask", [&] { fresh(); frame.PageControl1->setCurrentWidget(frame.MaskSheet); },
         [&] { frame.btnApplyClick(); }},
        {"image size Lanczos3 to 3000x2000", [&] {
             fresh();
             prompts->fill = [](QDialog& dialog) {
                 auto& size = static_cast<TfImageSize&>(dialog);
                 size.EditW->setText("3000");
                 size.EditH->setText("2000");
                 size.ComboBox102->setCurrentIndex(5);
             };
         }, [&] { frame.ImageSize(); }},
        {"canvas size +200 x +200", [&] {
             fresh();
             prompts->fill = [](QDialog& dialog) {
                 auto& canvas = static_cast<TfCanvasSize&>(dialog);
                 // 6200 x 4200 is the 6000 x 4000 photo with 200 added to each side, as the row's
                 // name says.
                 canvas.SpinEdit201->setValue(6200);
                 canvas.SpinEdit202->setValue(4200);
             };
         }, [&] { frame.CanvasSize1Click(); }},
        {"Save as JPEG", [&] { fresh(); prompts->savePath = saves.filePath("photo.jpg"); },
         [&] { action("Saveas1")->trigger(); }, false},
        {"Save as PNG", [&] { fresh(); prompts->savePath = saves.filePath("photo.png"); },
         [&] { action("Saveas1")->trigger(); }, false},
    };

    std::printf("one memory copy of the 6000 x 4000 picture: %.1f ms\n", copy * 1000);
    std::printf("%-34s %9s %8s  %-11s %s\n", "command", "ms", "copies", "result", "target");
    for (const Row& row : rows) {
        // An empty ONLY is found at position 0 in every name, so every row runs.
        if (std::string(row.what).find(only) == std::string::npos) continue;
        const double t = best(runs, row.prepare, row.command);
        // An editing row meets its target at 15 memory copies or fewer; for example, a 20 ms copy
        // and a 250 ms command give 12.5 copies, which meets it. Save as PNG must finish within 1
        // s. Save as JPEG counts as meeting, but nothing is printed for it in the last column.
        const bool meets = row.editing ? t / copy <= 15 : (std::string(row.what) != "Save as PNG" || t <= 1.0);
        // The size shown is the working image after the last run; for the Save rows that is the
        // picture that was saved.
        const Image& result = frame.document().working();
        const std::string size = std::to_string(result.width()) + "x" + std::to_string(result.height());
        std::printf("%-34s %9.1f %8.1f  %-11s %s %s\n", row.what, t * 1000, t / copy, size.c_str(),
                    row.editing ? "<= 15 copies" : (std::string(row.what) == "Save as PNG" ? "<= 1 s" : "-"),
                    row.editing || std::string(row.what) == "Save as PNG" ? (meets ? "meets" : "MISSES") : "");
        // `fill` is reset after every row, so a row's field values never reach the dialogs of a
        // later row.
        acceptAll();
    }
    return 0;
}
