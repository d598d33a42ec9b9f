// The window's language: the planner's own catalogue and Qt's, chosen by the
// locale's language.
#pragma once

#include <QLocale>

// Chinese, the program's own language, for zh and for the C and POSIX
// locales; English for every other language. Reinstalls on each call, so a
// test can switch languages.
void InstallTranslations(const QLocale& locale);

// Whether the planner speaks English under the locale.
bool PlannerInEnglish(const QLocale& locale);
