// Tavik, the Erlang B traffic calculator.
#include "Memo.h"
#include "about.h"
#include "application.h"
#include "glyphs.h"
#include "planner_window.h"
#include "tavik_main.h"

#include "tavik/extended.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// --help and --version answer on the terminal, with no display needed.
bool AnsweredOnTheTerminal(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::printf("Usage: tavik [--help | --version]\n\n"
                        "Tavik (爱尔兰表), the Erlang B traffic calculator, with its memo and\n"
                        "its planner window. erlangb(1) answers the same questions on the\n"
                        "command line.\n");
            return true;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("tavik (Tavik) %s\n", TAVIK_VERSION);
            return true;
        }
    }
    return false;
}

// Whether Qt has somewhere to show a window: a platform chosen by the user,
// or an X or Wayland display. Qt itself would abort without one.
bool HasDisplay(int argc, char** argv) {
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value && *value) {
            return true;
        }
    }
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0) {
            return true;
        }
    }
    return false;
}

} // namespace

int main(int argc, char** argv) {
    if (AnsweredOnTheTerminal(argc, argv)) {
        return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
    }
    if (!HasDisplay(argc, argv)) {
        std::fprintf(stderr, "tavik: no display found: set DISPLAY to an X display, or run "
                             "it with a virtual one: xvfb-run tavik\n");
        return 1;
    }
    // The engine's rounding is part of its results: fix it before anything.
    tavik::InitFloatingPoint();
    // Past a file-size limit a save then fails with EFBIG and the memo says
    // so ("Stream write error."), where the signal would kill the program
    // and lose the unsaved text.
    std::signal(SIGXFSZ, SIG_IGN);
    TApplication app(argc, argv);
    TApplication::setDesktopFileName(QStringLiteral("org.tavik.Tavik"));
    TApplication::setWindowIcon(ProgramWindowIcon());

    TForm1 form;
    auto* about = new TAboutBox(&form);
    auto* memo = new TfrmMemo(&form);
    form.setCompanions(about, memo);
    form.setPlanner(new PlannerWindow(&form));
    form.show();
    return app.exec();
}
