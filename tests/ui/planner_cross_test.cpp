// The same questions asked in the planner window's fields and by erlangb's
// options: core builds and checks both, so the window must give erlangb's
// answer to the digits it shows, and mark the field of the option erlangb
// blames.
#include "tavik/planning/planner_form.h"
#include "ui_support.h"

#include <QComboBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

using tavik::planning::Goal;
using tavik::planning::Model;
using tavik::planning::TrafficForm;

// Position of value in any range, or -1 when absent; a combo box given -1 shows no selection.
int IndexOf(const auto& list, auto value) {
    const auto at = std::find(std::begin(list), std::end(list), value);
    return at == std::end(list) ? -1 : static_cast<int>(at - std::begin(list));
}

// The model box's row for a model is that model's Question entry in kFormChoices, so the box is
// taken to list the choices in their order. Returns -1 when the model has no such entry.
int ModelIndex(Model model) {
    for (int i = 0; i < static_cast<int>(std::size(tavik::planning::kFormChoices)); ++i) {
        const auto& c = tavik::planning::kFormChoices[i];
        if (c.view == tavik::planning::FormView::Question && c.model == model) {
            return i;
        }
    }
    return -1;
}

// status stays -1 when erlangb does not finish, so a hung run fails the status check instead of
// being read as an answer.
struct Run {
    int status = -1;
    QJsonObject answer;
    QString error;
};

// Runs erlangb with the given options plus --json and waits up to a minute. Standard output is
// read as a JSON object (empty when it is not valid JSON, so every value reads as 0); standard
// error is kept for refusals.
Run Erlangb(const QStringList& args) {
    QProcess process;
    process.start(QStringLiteral(ERLANGB_PATH), args + QStringList{QStringLiteral("--json")});
    Run run;
    if (!process.waitForFinished(60000)) {
        return run;
    }
    run.status = process.exitCode();
    run.answer = QJsonDocument::fromJson(process.readAllStandardOutput()).object();
    run.error = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// The first number of a label's text, and half a unit of its last digit.
bool Shown(const QString& text, double& value, double& halfUlp) {
    // Optional sign, digits, an optional fraction (group 2 holds its digits) and an optional
    // exponent (group 3). Only a point is taken as the decimal mark, and group separators end the
    // number.
    static const QRegularExpression number(QStringLiteral("-?[0-9]+(\\.([0-9]+))?(e-?[0-9]+)?"));
    const QRegularExpressionMatch m = number.match(text);
    if (!m.hasMatch()) {
        return false;
    }
    value = m.captured(0).toDouble();
    // Counts the fraction digits; with no fraction, group 2 is empty and the count is 0.
    const int decimals = static_cast<int>(m.captured(2).size());
    // mid(1) drops the leading e, leaving the signed exponent.
    const int exponent = m.captured(3).isEmpty() ? 0 : m.captured(3).mid(1).toInt();
    // "12.34" gives 0.5 * 10^-2 = 0.005; "1.5e-3" gives 0.5 * 10^(-3-1) = 5e-5; "14" gives 0.5.
    halfUlp = 0.5 * std::pow(10.0, exponent - decimals);
    return true;
}

} // namespace

// Registers the enums as metatypes, so they can be QTest data columns and read with QFETCH.
Q_DECLARE_METATYPE(Model)
Q_DECLARE_METATYPE(Goal)
Q_DECLARE_METATYPE(TrafficForm)

class PlannerCrossTest : public QObject {
    Q_OBJECT

    std::unique_ptr<Windows> w;
    PlannerProbe p;

    // The model is set first because the goal and unit lists come from GoalsOf(model) and
    // UnitsOf(model). Each field is "name=value", split at the first =, so "asa=" clears that
    // field.
    void ask(Model model, Goal goal, TrafficForm unit, const QStringList& fields) {
        p.modelBox()->setCurrentIndex(ModelIndex(model));
        p.goalBox()->setCurrentIndex(IndexOf(tavik::planning::GoalsOf(model), goal));
        p.unitBox()->setCurrentIndex(IndexOf(tavik::planning::UnitsOf(model), unit));
        for (const QString& pair : fields) {
            QLineEdit* edit = p->field(pair.section('=', 0, 0));
            QVERIFY2(edit, qPrintable(pair));
            edit->setText(pair.section('=', 1));
        }
    }

private slots:
    void init() {
        w = std::make_unique<Windows>();
        p = w->planner;
    }
    void cleanup() { w.reset(); }

    // Each row asks the window and erlangb the same question; figure is the JSON key that holds
    // erlangb's answer.
    void answersAreErlangbs_data() {
        QTest::addColumn<Model>("model");
        QTest::addColumn<Goal>("goal");
        QTest::addColumn<TrafficForm>("unit");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("figure"); // erlangb's JSON key of the answer
        const auto E = TrafficForm::Erlangs;
        QTest::newRow("channels for a loss")
            << Model::ErlangB << Goal::Count << E << QStringList{"traffic=1000", "loss=0.01"}
            << QStringList{"channels", "--traffic", "1000", "--loss", "0.01"} << "channels";
        QTest::newRow("traffic of channels")
            << Model::ErlangB << Goal::Traffic << E << QStringList{"channels=15", "loss=0.01"}
            << QStringList{"traffic", "--channels", "15", "--loss", "0.01"} << "traffic";
        QTest::newRow("blocking") << Model::ErlangB << Goal::Figures << E
                                  << QStringList{"channels=100", "traffic=80"}
                                  << QStringList{"blocking", "--channels", "100", "--traffic", "80"}
                                  << "blocking";
        QTest::newRow("retries: channels")
            << Model::Retry << Goal::Count << E
            << QStringList{"traffic=35", "loss=0.03", "retry=0.6"}
            << QStringList{"channels", "--traffic", "35", "--loss", "0.03", "--retry", "0.6"}
            << "channels";
        QTest::newRow("retries: traffic")
            << Model::Retry << Goal::Traffic << E
            << QStringList{"channels=32", "loss=0.01", "retry=0.3"}
            << QStringList{"traffic", "--channels", "32", "--loss", "0.01", "--retry", "0.3"}
            << "traffic";
        QTest::newRow("engset: channels")
            << Model::Engset << Goal::Count << E
            << QStringList{"traffic=5", "loss=0.01", "sources=30"}
            << QStringList{"channels", "--traffic", "5", "--loss", "0.01", "--sources", "30"}
            << "channels";
        QTest::newRow("engset: call congestion")
            << Model::Engset << Goal::Figures << E
            << QStringList{"channels=10", "traffic=5", "sources=20"}
            << QStringList{"blocking", "--channels", "10", "--traffic", "5", "--sources", "20"}
            << "call_congestion";
        // 300 calls of 120 s in 1800 s is 300 * 120 / 1800 = 20 erlangs.
        QTest::newRow("calls per period")
            << Model::ErlangB << Goal::Count << TrafficForm::Calls
            << QStringList{"calls=300", "hold=120", "period=1800", "loss=0.05"}
            << QStringList{"channels", "--calls", "300", "--hold", "120", "--period", "1800"}
            << "channels";
        // Empty asa and maxOccupancy clear those fields, so only the service-level target drives
        // the answer.
        QTest::newRow("erlang c: agents")
            << Model::ErlangC << Goal::Count << E
            << QStringList{"traffic=10", "hold=180",      "answerTime=20", "serviceLevel=0.8",
                           "asa=",       "maxOccupancy=", "shrinkage=0.3"}
            << QStringList{"agents", "--traffic",     "10", "--hold",
                           "180",    "--answer-time", "20", "--service-level",
                           "0.8",    "--shrinkage",   "0.3"}
            << "agents";
        QTest::newRow("erlang a: agents")
            << Model::ErlangA << Goal::Count << E
            << QStringList{"traffic=10",       "hold=180",     "answerTime=20",
                           "serviceLevel=0.8", "asa=",         "maxOccupancy=",
                           "maxAbandon=0.02",  "patience=300", "shrinkage=0"}
            << QStringList{"agents", "--traffic",       "10",  "--hold",     "180", "--answer-time",
                           "20",     "--service-level", "0.8", "--patience", "300", "--max-abandon",
                           "0.02"}
            << "agents";
        // The window's channels field is erlangb's --agents here.
        QTest::newRow("erlang c: figures")
            << Model::ErlangC << Goal::Figures << E
            << QStringList{"channels=12", "traffic=10", "hold=180", "answerTime=20"}
            << QStringList{"queue", "--agents",      "12", "--traffic", "10", "--hold",
                           "180",   "--answer-time", "20"}
            << "service_level";
        QTest::newRow("erlang a: figures")
            << Model::ErlangA << Goal::Figures << E
            << QStringList{"channels=11", "traffic=10", "hold=180", "answerTime=20", "patience=120"}
            << QStringList{"queue", "--agents",      "11", "--traffic",  "10", "--hold",
                           "180",   "--answer-time", "20", "--patience", "120"}
            << "service_level";
    }

    void answersAreErlangbs() {
        QFETCH(Model, model);
        QFETCH(Goal, goal);
        QFETCH(TrafficForm, unit);
        QFETCH(QStringList, fields);
        QFETCH(QStringList, options);
        QFETCH(QString, figure);
        // erlangb must answer first, with exit status 0, before the window is asked.
        const Run run = Erlangb(options);
        QCOMPARE(run.status, 0);
        ask(model, goal, unit, fields);
        // An empty status means the window accepted the same inputs.
        QCOMPARE(p.status()->text(), QString());
        double shown = 0, half = 0;
        QVERIFY2(Shown(p.result()->text(), shown, half), qPrintable(p.result()->text()));
        // A missing key reads as 0 and so fails the comparison below, unless the window also shows
        // 0.
        const double want = run.answer.value(figure).toDouble();
        // The window's rounding may move the value by at most half a unit of its last digit. For
        // example, shown 0.888 against 0.88835 differs by 0.00035, within 0.0005. The 1e-12
        // absorbs rounding in the bound itself.
        QVERIFY2(std::fabs(shown - want) <= half * (1 + 1e-12),
                 qPrintable(QStringLiteral("window %1, erlangb %2")
                                .arg(p.result()->text())
                                .arg(want, 0, 'g', 17)));
    }

    // Each row is refused by both sides; blamed is the window field to be marked, and option is
    // the flag erlangb must name first.
    void refusalsBlameWhatErlangbBlames_data() {
        QTest::addColumn<Model>("model");
        QTest::addColumn<Goal>("goal");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("blamed"); // the window's field, then erlangb's option
        QTest::addColumn<QString>("option");
        QTest::newRow("offered with retries past the range")
            << Model::Retry << Goal::Figures
            << QStringList{"channels=1", "traffic=9e7", "retry=0.999999"}
            << QStringList{"blocking", "--channels", "1", "--traffic", "9e7", "--retry", "0.999999"}
            << "retry"
            << "--retry";
        QTest::newRow("more channels than sources")
            << Model::Engset << Goal::Figures
            << QStringList{"channels=12", "traffic=5", "sources=10"}
            << QStringList{"blocking", "--channels", "12", "--traffic", "5", "--sources", "10"}
            << "sources"
            << "--sources";
        QTest::newRow("an unstable queue")
            << Model::ErlangC << Goal::Figures
            << QStringList{"channels=10", "traffic=10", "hold=180", "answerTime=20"}
            << QStringList{"queue", "--agents",      "10", "--traffic", "10", "--hold",
                           "180",   "--answer-time", "20"}
            << "channels"
            << "--agents";
        QTest::newRow("a negative traffic")
            << Model::ErlangB << Goal::Count << QStringList{"traffic=-1", "loss=0.01"}
            << QStringList{"channels", "--traffic", "-1", "--loss", "0.01"} << "traffic"
            << "--traffic";
        // 1e309 is past the largest double, so the traffic does not read as a finite number.
        QTest::newRow("a traffic past the doubles")
            << Model::ErlangB << Goal::Count << QStringList{"traffic=1e309", "loss=0.01"}
            << QStringList{"channels", "--traffic", "1e309", "--loss", "0.01"} << "traffic"
            << "--traffic";
        QTest::newRow("a service level without an answer time")
            << Model::ErlangC << Goal::Count
            << QStringList{"traffic=10", "hold=180",      "answerTime=", "serviceLevel=0.8",
                           "asa=",       "maxOccupancy=", "shrinkage=0"}
            << QStringList{"agents", "--traffic", "10", "--hold", "180", "--service-level", "0.8"}
            << "serviceLevel"
            << "--service-level";
        QTest::newRow("a service level of 1")
            << Model::ErlangC << Goal::Count
            << QStringList{"traffic=10", "hold=180",      "answerTime=20", "serviceLevel=1",
                           "asa=",       "maxOccupancy=", "shrinkage=0"}
            << QStringList{"agents", "--traffic",       "10", "--hold", "180", "--answer-time",
                           "20",     "--service-level", "1"}
            << "serviceLevel"
            << "--service-level";
        QTest::newRow("a patience past its range")
            << Model::ErlangA << Goal::Figures
            << QStringList{"channels=11", "traffic=10", "hold=180", "answerTime=20",
                           "patience=0.001"}
            << QStringList{"queue", "--agents",      "11", "--traffic",  "10",   "--hold",
                           "180",   "--answer-time", "20", "--patience", "0.001"}
            << "patience"
            << "--patience";
        QTest::newRow("a loss of 1")
            << Model::ErlangB << Goal::Count << QStringList{"traffic=10", "loss=1"}
            << QStringList{"channels", "--traffic", "10", "--loss", "1"} << "loss"
            << "--loss";
    }

    void refusalsBlameWhatErlangbBlames() {
        QFETCH(Model, model);
        QFETCH(Goal, goal);
        QFETCH(QStringList, fields);
        QFETCH(QStringList, options);
        QFETCH(QString, blamed);
        QFETCH(QString, option);
        const Run run = Erlangb(options);
        // erlangb exits with status 2 when it refuses its options.
        QCOMPARE(run.status, 2);
        // The first option erlangb's line names.
        static const QRegularExpression named(QStringLiteral("--[a-z-]+"));
        // When standard error names no option, captured(0) is empty and the compare fails.
        QCOMPARE(named.match(run.error).captured(0), option);
        // Every row gives traffic in erlangs.
        ask(model, goal, TrafficForm::Erlangs, fields);
        QVERIFY(!p.status()->text().isEmpty());
        for (const QString& pair : fields) {
            const QString name = pair.section('=', 0, 0);
            // Among the fields the row sets, the invalid property is true only on the blamed one;
            // fields the row leaves alone are not checked.
            QCOMPARE(p->field(name)->property("invalid").toBool(), name == blamed);
        }
    }
};

QTEST_MAIN(PlannerCrossTest)
#include "planner_cross_test.moc"
