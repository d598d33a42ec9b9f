// Tavik, the Erlang B traffic calculator.
#include "Memo.h"
#include "about.h"
#include "application.h"
#include "glyphs.h"
#include "planner.h"
#include "tavik_main.h"

#include "tavik/extended.h"

int main(int argc, char** argv) {
    // The engine's rounding is part of its results: fix it before anything.
    tavik::InitFloatingPoint();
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
