// The planner's English tests' fixture: the windows opened under a locale,
// every form the window has, and the texts it shows.
#pragma once

#include "overflow_inputs.h"
#include "planner_chart.h"
#include "planner_table.h"
#include "translations.h"
#include "ui_support.h"

#include <QAbstractAxis>
#include <QAbstractButton>
#include <QAbstractSeries>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <memory>
#include <vector>

inline bool HasCjk(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) {
        return (c.unicode() >= 0x3000 && c.unicode() <= 0x9FFF) ||
               (c.unicode() >= 0xFF00 && c.unicode() <= 0xFFEF);
    });
}

inline const QLocale kEnglish(QLocale::English, QLocale::UnitedStates);
inline const QLocale kGerman(QLocale::German, QLocale::Germany);
inline const QLocale kChinese(QLocale::Chinese, QLocale::China);

// Overflow routing's place in the model box.
constexpr int kOverflow = 5;

// One of the window's forms: a model, one of its goals and a traffic unit.
struct Form {
    QByteArray tag;
    int model, goal, unit;
};

// Every model, each of its goals, under each traffic unit: the rows shown
// differ with all three. Overflow routing has parcels in erlangs, and goals
// of its own.
inline std::vector<Form> EveryForm() {
    const struct {
        const char* name;
        std::vector<const char*> goals;
    } models[] = {
        {"Erlang B", {"channels", "traffic", "blocking"}},
        {"retry", {"channels", "traffic", "blocking"}},
        {"Erlang C", {"agents", "figures"}},
        {"Erlang A", {"agents", "figures"}},
        {"Engset", {"channels", "traffic", "blocking"}},
    };
    const char* units[] = {"Erl", "calls", "CCS", "carried"};
    std::vector<Form> forms;
    for (int m = 0; m < 5; ++m) {
        for (int g = 0; g < static_cast<int>(models[m].goals.size()); ++g) {
            // Erlang B alone takes a carried traffic.
            for (int u = 0; u < (m == 0 ? 4 : 3); ++u) {
                forms.push_back(
                    {QByteArray(models[m].name) + '/' + models[m].goals[g] + '/' + units[u], m, g,
                     u});
            }
        }
    }
    forms.push_back({"overflow/loss", kOverflow, 0, 0});
    forms.push_back({"overflow/channels", kOverflow, 1, 0});
    return forms;
}

class PlannerEnglishFixture {
protected:
    std::unique_ptr<Windows> w;
    PlannerProbe p;

    // The windows made as the program makes them under the locale.
    void open(const QLocale& locale) {
        InstallTranslations(locale);
        QLocale::setDefault(locale);
        w = std::make_unique<Windows>();
        p = w->planner;
    }

    void set(const QString& name, const QString& text) {
        QLineEdit* edit = p->field(name);
        QVERIFY2(edit, qPrintable(name));
        edit->setText(text);
    }

    // Every text the planner shows as it stands, each named by where it is.
    QStringList shownTexts() const {
        QStringList texts{QStringLiteral("title: ") + p->windowTitle()};
        for (const QWidget* widget : p->findChildren<QWidget*>()) {
            if (!widget->isVisibleTo(p)) {
                continue;
            }
            if (!widget->toolTip().isEmpty()) {
                texts << widget->objectName() + QStringLiteral(" tip: ") + widget->toolTip();
            }
            if (const auto* label = qobject_cast<const QLabel*>(widget)) {
                texts << QStringLiteral("label: ") + label->text();
            } else if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
                texts << QStringLiteral("button: ") + button->text();
            } else if (const auto* box = qobject_cast<const QComboBox*>(widget)) {
                for (int i = 0; i < box->count(); ++i) {
                    texts << box->objectName() + QStringLiteral(" item: ") + box->itemText(i);
                }
            }
        }
        for (int c = 0; c < p.tableModel()->columnCount(); ++c) {
            texts << QStringLiteral("header: ") +
                         p.tableModel()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        }
        for (const QAbstractAxis* axis : p.chart()->chart()->axes()) {
            texts << QStringLiteral("axis: ") + axis->titleText();
        }
        for (const QAbstractSeries* series : p.chart()->chart()->series()) {
            texts << QStringLiteral("series: ") + series->name();
        }
        return texts;
    }

    // Every form, with the status its defaults give: they solve but for one,
    // where 360 calls of 180 s in an hour are 18 Erl, too much for 15 agents.
    static void everyForm() {
        QTest::addColumn<int>("model");
        QTest::addColumn<int>("goal");
        QTest::addColumn<int>("unit");
        QTest::addColumn<QString>("status");
        for (const Form& f : EveryForm()) {
            const bool overloaded = f.model == 2 && f.goal == 1 && f.unit == 1;
            QTest::newRow(f.tag.constData())
                << f.model << f.goal << f.unit
                << (overloaded ? QStringLiteral("Agents must exceed the traffic: with 18 Erl on 15 "
                                                "agents the queue grows without limit")
                               : QString());
        }
    }

    void choose(int model, int goal, int unit) {
        p.modelBox()->setCurrentIndex(model);
        if (model == kOverflow) {
            p.overflowInputs()->goalBox->setCurrentIndex(goal);
            QCOMPARE(p.overflowInputs()->goalBox->currentIndex(), goal);
            QTRY_VERIFY(!p->busy()); // the exact chain's answer
            return;
        }
        p.goalBox()->setCurrentIndex(goal);
        p.unitBox()->setCurrentIndex(unit);
        QCOMPARE(p.modelBox()->currentIndex(), model);
        QCOMPARE(p.goalBox()->currentIndex(), goal);
    }

    // Chinese again for whatever runs next.
    void closeWindows() {
        w.reset();
        p = nullptr;
        InstallTranslations(QLocale::c());
        QLocale::setDefault(QLocale::c());
    }
};
