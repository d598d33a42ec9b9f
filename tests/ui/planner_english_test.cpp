// The planner in English: under an English or a German locale no Chinese is
// left in it, its answers and status messages read as English, its accelerator
// letters stay unique, and a decimal comma does not upset its own defaults.
// Qt's catalogue follows the language too. Expected figures are rows of
// tests/reference/planner_reference.tsv.
#include "mnemonics.h"
#include "overflow_inputs.h"
#include "planner_chart.h"
#include "planner_table.h"
#include "translations.h"
#include "ui_support.h"

#include <QAbstractAxis>
#include <QAbstractButton>
#include <QAbstractSeries>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

#include <algorithm>
#include <map>
#include <vector>

namespace {

bool HasCjk(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) {
        return (c.unicode() >= 0x3000 && c.unicode() <= 0x9FFF) ||
               (c.unicode() >= 0xFF00 && c.unicode() <= 0xFFEF);
    });
}

const QLocale kEnglish(QLocale::English, QLocale::UnitedStates);
const QLocale kGerman(QLocale::German, QLocale::Germany);
const QLocale kChinese(QLocale::Chinese, QLocale::China);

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
std::vector<Form> EveryForm() {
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

} // namespace

class PlannerEnglishTest : public QObject {
    Q_OBJECT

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

private slots:
    // Chinese again for whatever runs next.
    void cleanup() {
        w.reset();
        p = nullptr;
        InstallTranslations(QLocale::c());
        QLocale::setDefault(QLocale::c());
    }

    void noChineseLeft_data() { everyForm(); }
    void noChineseLeft() {
        QFETCH(int, model);
        QFETCH(int, goal);
        QFETCH(int, unit);
        QFETCH(QString, status);
        open(kEnglish);
        choose(model, goal, unit);
        QCOMPARE(p.status()->text(), status);
        if (status.isEmpty()) { // the table and the chart are there to read
            QVERIFY(p.tableModel()->columnCount() > 0);
            QVERIFY(!p.chart()->chart()->series().isEmpty());
            QVERIFY(!p.chart()->chart()->axes().isEmpty());
        }
        for (const QString& text : shownTexts()) {
            QVERIFY2(!HasCjk(text), qPrintable(text));
        }
    }

    // Each caption shown at once claims a letter of its own, in either
    // language.
    void lettersUnique_data() {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<int>("model");
        QTest::addColumn<int>("goal");
        QTest::addColumn<int>("unit");
        for (const auto& [language, locale] : {std::pair{"en", kEnglish}, {"zh", kChinese}}) {
            for (const Form& f : EveryForm()) {
                QTest::addRow("%s/%s", language, f.tag.constData())
                    << locale << f.model << f.goal << f.unit;
            }
        }
    }
    void lettersUnique() {
        QFETCH(QLocale, locale);
        QFETCH(int, model);
        QFETCH(int, goal);
        QFETCH(int, unit);
        open(locale);
        choose(model, goal, unit);
        std::map<QChar, QString> owners;
        int captions = 0;
        for (const QWidget* widget : p->findChildren<QWidget*>()) {
            if (!widget->isVisibleTo(p)) {
                continue;
            }
            QString caption;
            if (const auto* label = qobject_cast<const QLabel*>(widget); label && label->buddy()) {
                caption = label->text();
            } else if (const auto* button = qobject_cast<const QPushButton*>(widget)) {
                caption = button->text();
            } else {
                continue;
            }
            ++captions;
            const QChar letter = Mnemonics::LetterOf(caption);
            QVERIFY2(!letter.isNull(), qPrintable(caption));
            const auto [it, fresh] = owners.emplace(letter, caption);
            QVERIFY2(fresh, qPrintable(caption + QStringLiteral(" and ") + it->second));
        }
        QVERIFY(captions >= 8); // model, goal, range, the table and three buttons at least
    }

    void answersInEnglish_data() {
        QTest::addColumn<int>("model");
        QTest::addColumn<int>("goal");
        QTest::addColumn<QStringList>("inputs"); // name=value
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("details");
        const QStringList queue{"traffic=10", "hold=180",      "answerTime=20", "serviceLevel=0.8",
                                "asa=",       "maxOccupancy=", "shrinkage=0"};
        const QString queueDetails =
            "P(wait) 0.174132; Service level 0.88835; ASA 7.84 s; Occupancy 0.714286; Scheduled 14";
        QTest::newRow("Erlang B channels")
            << 0 << 0 << QStringList{"traffic=1000", "loss=0.01"} << "1029 channels"
            << "Exact 1028.8499; Blocking 0.00994189; Traffic 1000.0000 Erl";
        QTest::newRow("Erlang B traffic")
            << 0 << 1 << QStringList{"channels=15", "loss=0.01"} << "8.1080 Erl"
            << "Blocking 0.01";
        QTest::newRow("Erlang B blocking")
            << 0 << 2 << QStringList{"traffic=10", "channels=15"} << "Blocking 0.0364969"
            << "Blocking 0.0364969; Traffic 10.0000 Erl";
        QTest::newRow("retry channels")
            << 1 << 0 << QStringList{"traffic=35", "loss=0.03", "retry=0.6"} << "44 channels"
            << "Exact 43.4088; Blocking 0.0253463; Total offered 35.5405 Erl; Lost 0.3603 Erl; "
               "Traffic 35.0000 Erl";
        QTest::newRow("Erlang C agents") << 2 << 0 << queue << "14 agents" << queueDetails;
        QTest::newRow("Erlang C figures") << 2 << 1 << (QStringList(queue) << "channels=14")
                                          << "Service level 0.88835" << queueDetails;
        QTest::newRow("Erlang A agents")
            << 3 << 0 << (QStringList(queue) << "patience=300") << "13 agents"
            << "Erlang C would need 14\nP(wait) 0.225797; P(abandon) 0.0249633; Service level "
               "0.858178; Service level (answered) 0.880149; ASA 6.91 s; Mean wait of all callers "
               "7.49 s; Mean queue length 0.416055; Occupancy 0.750028; Scheduled 13";
        QTest::newRow("Engset blocking")
            << 4 << 2 << QStringList{"traffic=50", "channels=60", "sources=100"}
            << "Call congestion 0.00879169"
            << "Call congestion 0.00879169; Time congestion 0.0110381; Traffic 50.0000 Erl";
    }
    void answersInEnglish() {
        QFETCH(int, model);
        QFETCH(int, goal);
        QFETCH(QStringList, inputs);
        QFETCH(QString, result);
        QFETCH(QString, details);
        open(kEnglish);
        choose(model, goal, 0);
        for (const QString& pair : inputs) {
            set(pair.section('=', 0, 0), pair.section('=', 1));
        }
        QCOMPARE(p.status()->text(), QString());
        QCOMPARE(p.result()->text(), result);
        QCOMPARE(p.details()->text(), details);
    }

    // The unit beside a field, in the third column of the field's row.
    void unitsInEnglish_data() {
        QTest::addColumn<int>("model");
        QTest::addColumn<int>("goal");
        QTest::addColumn<int>("unit"); // the traffic's
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("expected");
        QTest::newRow("channels") << 0 << 2 << 0 << "channels"
                                  << "channels";
        QTest::newRow("agents") << 2 << 1 << 0 << "channels"
                                << "agents";
        QTest::newRow("erlangs") << 0 << 0 << 0 << "traffic"
                                 << "Erl";
        QTest::newRow("CCS") << 0 << 0 << 2 << "traffic"
                             << "CCS";
        QTest::newRow("calls") << 0 << 0 << 1 << "calls"
                               << "calls";
        QTest::newRow("hold") << 2 << 0 << 0 << "hold"
                              << "s";
        QTest::newRow("sources") << 4 << 0 << 0 << "sources"
                                 << "sources";
        QTest::newRow("loss") << 0 << 0 << 0 << "loss"
                              << "";
    }
    void unitsInEnglish() {
        QFETCH(int, model);
        QFETCH(int, goal);
        QFETCH(int, unit);
        QFETCH(QString, field);
        QFETCH(QString, expected);
        open(kEnglish);
        choose(model, goal, unit);
        QWidget* edit = p->field(field);
        auto* grid = qobject_cast<QGridLayout*>(edit->parentWidget()->layout());
        QVERIFY(grid);
        int row = 0, column = 0, rows = 0, columns = 0;
        grid->getItemPosition(grid->indexOf(edit), &row, &column, &rows, &columns);
        auto* label = qobject_cast<QLabel*>(grid->itemAtPosition(row, 2)->widget());
        QVERIFY(label && label->isVisibleTo(p));
        QCOMPARE(label->text(), expected);
    }

    void statusInEnglish_data() {
        QTest::addColumn<int>("model");
        QTest::addColumn<int>("goal");
        QTest::addColumn<QStringList>("inputs"); // name=value
        QTest::addColumn<QString>("field");      // the one marked
        QTest::addColumn<QString>("status");
        QTest::newRow("retry of 1") << 1 << 0 << QStringList{"retry=1"} << "retry"
                                    << "Retry rate must be below 1";
        QTest::newRow("retry not a number") << 1 << 0 << QStringList{"retry=x"} << "retry"
                                            << "Retry rate is not a number";
        QTest::newRow("no traffic") << 0 << 0 << QStringList{"traffic="} << "traffic"
                                    << "Traffic is required";
        QTest::newRow("negative shrinkage")
            << 2 << 0 << QStringList{"shrinkage=-0.1"} << "shrinkage"
            << "Shrinkage must be 0 or more";
        QTest::newRow("loss of 1") << 0 << 0 << QStringList{"loss=1"} << "loss"
                                   << "Blocking must be between 0 and 1";
        QTest::newRow("no hold") << 2 << 0 << QStringList{"hold=0"} << "hold"
                                 << "Average handling time must be above 0";
        QTest::newRow("queue never served")
            << 2 << 1 << QStringList{"traffic=10", "channels=10"} << "channels"
            << "Agents must exceed the traffic: with 10 Erl on 10 agents the queue grows "
               "without limit";
        QTest::newRow("more channels than sources")
            << 4 << 2 << QStringList{"channels=120", "sources=100"} << "sources"
            << "Channels cannot exceed the number of sources, 100";
    }
    void statusInEnglish() {
        QFETCH(int, model);
        QFETCH(int, goal);
        QFETCH(QStringList, inputs);
        QFETCH(QString, field);
        QFETCH(QString, status);
        open(kEnglish);
        choose(model, goal, 0);
        for (const QString& pair : inputs) {
            set(pair.section('=', 0, 0), pair.section('=', 1));
        }
        QCOMPARE(p.status()->text(), status);
        QVERIFY(p->field(field)->property("invalid").toBool());
    }

    // German words nothing of the planner's: it speaks English, writes its
    // defaults with a decimal comma and reads them back.
    void germanDefaults_data() { everyForm(); }
    void germanDefaults() {
        QFETCH(int, model);
        QFETCH(int, goal);
        QFETCH(int, unit);
        QFETCH(QString, status);
        open(kGerman);
        QCOMPARE(p->field("loss")->text(), QStringLiteral("0,01"));
        QCOMPARE(p->field("serviceLevel")->text(), QStringLiteral("0,8"));
        QCOMPARE(p->field("period")->text(), QStringLiteral("3600"));
        choose(model, goal, unit);
        QCOMPARE(p.status()->text(), status);
        for (const QString& text : shownTexts()) {
            QVERIFY2(!HasCjk(text), qPrintable(text));
        }
    }

    void germanAnswer() {
        open(kGerman);
        QCOMPARE(p->windowTitle(), QStringLiteral("Tavik — Planner"));
        set("traffic", "1000");
        set("loss", "0,01");
        QCOMPARE(p.status()->text(), QString());
        QCOMPARE(p.result()->text(), QStringLiteral("1029 channels"));
        QCOMPARE(p.details()->text(),
                 QStringLiteral("Exact 1028,8499; Blocking 0,00994189; Traffic 1000,0000 Erl"));
        set("loss", "0.01"); // the other mark is no number here
        QCOMPARE(p.status()->text(), QStringLiteral("Blocking is not a number"));
    }

    // Each language's catalogues, ours and Qt's, as InstallTranslations
    // leaves them.
    void catalogues_data() {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("context");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("expected");
        QTest::newRow("zh Qt's button") << kChinese << "QPlatformTheme"
                                        << "&Yes"
                                        << "是(&Y)";
        QTest::newRow("zh Qt's file dialog") << kChinese << "QFileDialog"
                                             << "Save As"
                                             << "另存为";
        QTest::newRow("zh planner") << kChinese << "PlannerWindow"
                                    << "复制(&Y)"
                                    << "复制(&Y)";
        QTest::newRow("C planner") << QLocale::c() << "PlannerWindow"
                                   << "复制(&Y)"
                                   << "复制(&Y)";
        QTest::newRow("C Qt's button") << QLocale::c() << "QPlatformTheme"
                                       << "&Yes"
                                       << "是(&Y)";
        QTest::newRow("en planner") << kEnglish << "PlannerWindow"
                                    << "复制(&Y)"
                                    << "Cop&y";
        QTest::newRow("en Qt's button") << kEnglish << "QPlatformTheme"
                                        << "&Yes"
                                        << "&Yes";
        QTest::newRow("de planner") << kGerman << "PlannerMessages"
                                    << "%1应 < 1"
                                    << "%1 must be below 1";
        QTest::newRow("de Qt's button") << kGerman << "QPlatformTheme"
                                        << "&Yes"
                                        << "&Ja";
    }
    void catalogues() {
        QFETCH(QLocale, locale);
        QFETCH(QString, context);
        QFETCH(QString, source);
        QFETCH(QString, expected);
        InstallTranslations(locale);
        QCOMPARE(QCoreApplication::translate(qPrintable(context), qPrintable(source)), expected);
    }
};

int main(int argc, char** argv) {
    return RunWindowTests<PlannerEnglishTest>(argc, argv);
}
#include "planner_english_test.moc"
