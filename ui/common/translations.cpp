/*
 * Installs two translators on the application: the planner's own English catalogue and Qt's qtbase
 * catalogue, both chosen by the locale's language. Each is kept in a static slot for the program's
 * lifetime. Install removes a slot's previous translator before it stores and installs the new
 * one, so repeated calls replace the old translators rather than stacking new ones.
 */
#include "translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

namespace {

std::unique_ptr<QTranslator>& Installed(int which) {
    static std::unique_ptr<QTranslator> translators[2]; // ours, Qt's
    return translators[which];
}

void Install(int which, std::unique_ptr<QTranslator> translator) {
    if (Installed(which)) {
        QCoreApplication::removeTranslator(Installed(which).get());
    }
    Installed(which) = std::move(translator);
    if (Installed(which)) {
        QCoreApplication::installTranslator(Installed(which).get());
    }
}

} // namespace

bool PlannerInEnglish(const QLocale& locale) {
    // The C locale counts as Chinese here, so QLocale::c() gives false and keeps the planner's
    // untranslated text.
    return locale.language() != QLocale::Chinese && locale.language() != QLocale::C;
}

void InstallTranslations(const QLocale& locale) {
    const QString qtPath = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    auto qt = std::make_unique<QTranslator>();
    bool qtLoaded = false;
    auto ours = std::make_unique<QTranslator>();
    bool oursLoaded = false;
    if (PlannerInEnglish(locale)) {
        oursLoaded = ours->load(QStringLiteral(":/tavik/translations/tavik_planner_en.qm"));
        // Qt's own for the locale's language; English needs none.
        qtLoaded = qt->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), qtPath);
    } else {
        // The standard buttons and dialogs in Chinese, as the windows are.
        qtLoaded = qt->load(QStringLiteral("qtbase_zh_CN"), qtPath);
    }
    // A catalogue that failed to load is passed as null, which empties its slot and drops whatever
    // an earlier call had installed there.
    Install(0, oursLoaded ? std::move(ours) : nullptr);
    Install(1, qtLoaded ? std::move(qt) : nullptr);
}
