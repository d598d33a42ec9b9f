// Tavik, the Erlang B traffic calculator.
#include "Memo.h"
#include "about.h"
#include "application.h"
#include "glyphs.h"
#include "planner.h"
#include "tavik_main.h"

#include "tavik/extended.h"

#include <csignal>

int main(int argc, char** argv) {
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
    form.setPlanner(new TfrmPlanner(&form));
    form.show();
    return app.exec();
}
