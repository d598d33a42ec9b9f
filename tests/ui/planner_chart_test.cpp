// The planner's chart as a planner reads it: a few round ticks on each axis
// at any size of traffic, ranges that end with the curves, labels in the
// locale's numbers, every curve and target named, and a word in place of an
// empty chart.
#include "planner_chart.h"
#include "ui_support.h"

#include <QComboBox>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QLabel>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QValueAxis>

#include <cmath>
#include <set>

// Each test builds fresh Windows in init and drops them in cleanup, and p is taken from w->planner
// each time, so no field text, model choice or chart state carries from one test to the next.
class PlannerChartTest : public QObject {
    Q_OBJECT

    std::unique_ptr<Windows> w;
    // Reassigned from w->planner in every init, so it refers to the planner of the current test's
    // windows.
    PlannerProbe p;

    // QVERIFY2 returns only from this helper on a missing field, naming the field; the calling
    // test then goes on with that field unset.
    void set(const QString& name, const QString& text) {
        QLineEdit* edit = p->field(name);
        QVERIFY2(edit, qPrintable(name));
        edit->setText(text);
    }

    // Shows the window and lets the chart lay out its axes.
    void lay() {
        // A fixed 1000 by 700 size gives the axes the same room on every run, so tick counts and
        // elided labels do not depend on the screen.
        p->resize(1000, 700);
        p->show();
        QVERIFY(QTest::qWaitForWindowExposed(p));
        // A few passes let queued show and resize events run; grab then paints the chart view,
        // which lays out axes and labels before texts() reads them.
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
        }
        p.chart()->grab();
    }

    // TAVIK_SHOTS names a folder for pictures of the window, to be looked at.
    void shot(const QString& name) const {
        // An unset or empty variable takes no picture, so ordinary runs write nothing.
        if (const QString shots = qEnvironmentVariable("TAVIK_SHOTS"); !shots.isEmpty()) {
            p->grab().save(shots + QLatin1Char('/') + name + QStringLiteral(".png"));
        }
    }

    // Gathers the visible text items of the chart's scene: axis labels, titles and legend names.
    // Hidden items are skipped, so only what a reader can see is checked.
    QStringList texts() const {
        QStringList all;
        for (QGraphicsItem* item : p.chart()->scene()->items()) {
            if (auto* text = dynamic_cast<QGraphicsTextItem*>(item); text && text->isVisible()) {
                all << text->toPlainText();
            }
        }
        return all;
    }

    // The ticks of a linear axis with round ticks, or of a log axis.
    static int Ticks(QAbstractAxis* axis) {
        // Counts the whole decades from min to max: min 0.001 and max 1 give floor(0) - ceil(-3) +
        // 1 = 4. The 1e-9 keeps a log10 that lands just under an exact power from dropping that
        // decade's tick.
        if (auto* log = qobject_cast<QLogValueAxis*>(axis)) {
            return static_cast<int>(std::floor(std::log10(log->max()) + 1e-9) -
                                    std::ceil(std::log10(log->min()) - 1e-9)) +
                   1;
        }
        auto* linear = qobject_cast<QValueAxis*>(axis);
        // With fixed ticks Qt spreads tickCount ticks over the range, so the count is the answer.
        if (linear->tickType() != QValueAxis::TicksDynamic) {
            return linear->tickCount();
        }
        // Dynamic ticks fall at anchor + k * step. With anchor 0, step 20, min 15 and max 110,
        // first is 0 + ceil(0.75) * 20 = 20, and floor(90 / 20) + 1 = 5 ticks: 20, 40, 60, 80 and
        // 100.
        const double step = linear->tickInterval();
        const double first = linear->tickAnchor() +
                             std::ceil((linear->min() - linear->tickAnchor()) / step - 1e-9) * step;
        return static_cast<int>(std::floor((linear->max() - first) / step + 1e-9)) + 1;
    }

private slots:
    // The C locale makes the fields take a decimal point, as every row's text is written.
    void init() {
        QLocale::setDefault(QLocale::c());
        w = std::make_unique<Windows>();
        p = w->planner;
    }
    // Reset here as well, so a failed labelsInTheLocale cannot leave its German locale to the next
    // test.
    void cleanup() {
        w.reset();
        QLocale::setDefault(QLocale::c());
    }

    // Traffic spans six orders of magnitude; the spacing between the three expected curves grows
    // with it, from 1 channel at 10 E to 6, 63 and 629.
    void readableAtAnySize_data() {
        QTest::addColumn<QString>("traffic");
        // The answer's count (as erlangb gives it) and its neighbours.
        QTest::addColumn<QStringList>("curves");
        QTest::newRow("10 E") << "10" << QStringList{"17 条信道", "18 条信道", "19 条信道"};
        QTest::newRow("1000 E") << "1000"
                                << QStringList{"1023 条信道", "1029 条信道", "1035 条信道"};
        QTest::newRow("1e5 E") << "100000"
                               << QStringList{"99029 条信道", "99092 条信道", "99155 条信道"};
        QTest::newRow("1e7 E") << "10000000"
                               << QStringList{"9899470 条信道", "9900099 条信道", "9900728 条信道"};
    }

    void readableAtAnySize() {
        QFETCH(QString, traffic);
        QFETCH(QStringList, curves);
        set("traffic", traffic);
        set("loss", "0.01");
        // An empty status means the inputs were accepted and the chart has curves to read.
        QCOMPARE(p.status()->text(), QString());
        lay();
        QChart* c = p.chart()->chart();

        QStringList names;
        // Sentinels far outside any traffic, so the first point sets both bounds.
        double xLow = 1e300, xHigh = -1e300;
        // Three distinct y vectors prove the three names label three different curves, not one
        // curve drawn three times.
        std::set<std::vector<double>> shapes;
        for (QAbstractSeries* s : c->series()) {
            // Only the channel curves end in this suffix; target lines and other series are left
            // out of the names and x span.
            if (!s->name().endsWith(QStringLiteral("条信道"))) {
                continue;
            }
            names << s->name();
            std::vector<double> ys;
            for (const QPointF& point : static_cast<QLineSeries*>(s)->points()) {
                xLow = std::min(xLow, point.x());
                xHigh = std::max(xHigh, point.x());
                ys.push_back(point.y());
            }
            shapes.insert(ys);
        }
        // Compared as lists, so the curves must also come in the expected order.
        QCOMPARE(names, curves);
        QCOMPARE(shapes.size(), std::size_t{3});

        // value(0) gives null when there is no horizontal axis, and the cast gives null for a log
        // axis; either fails the next check.
        auto* x = qobject_cast<QValueAxis*>(c->axes(Qt::Horizontal).value(0));
        QVERIFY(x);
        // The x range must lie within the curves' own x span, so the axis ends where the curves
        // end, with no empty margin.
        QVERIFY2(x->min() >= xLow && x->max() <= xHigh,
                 qPrintable(QStringLiteral("%1..%2 past %3..%4")
                                .arg(x->min())
                                .arg(x->max())
                                .arg(xLow)
                                .arg(xHigh)));
        for (QAbstractAxis* axis : c->axes()) {
            // Every axis, the log y axis included, must have between 2 and 8 ticks.
            QVERIFY2(Ticks(axis) >= 2 && Ticks(axis) <= 8, qPrintable(axis->titleText()));
            // A log axis may span at most five decades.
            if (auto* log = qobject_cast<QLogValueAxis*>(axis)) {
                QVERIFY2(log->max() / log->min() <= 1e5,
                         qPrintable(QStringLiteral("%1..%2").arg(log->min()).arg(log->max())));
            }
        }
        shot(QStringLiteral("chart-") + traffic);
        for (const QString& text : texts()) {
            // Both three full stops and U+2026 mark a label elided for lack of room.
            QVERIFY2(!text.contains(QStringLiteral("...")) && !text.contains(QChar(0x2026)),
                     qPrintable(text));
        }
    }

    // The labels follow the locale's decimal mark, as the table does.
    void labelsInTheLocale_data() {
        QTest::addColumn<QString>("locale");
        // The label is how the locale writes 0.01; the foreign form is the other locale's, which
        // must not appear.
        QTest::addColumn<QString>("label"); // the target's decade on the log axis
        QTest::addColumn<QString>("foreign");
        QTest::newRow("C") << "C"
                           << "0.01"
                           << "0,01";
        QTest::newRow("de_DE") << "de_DE"
                               << "0,01"
                               << "0.01";
    }

    void labelsInTheLocale() {
        QFETCH(QString, locale);
        QFETCH(QString, label);
        QFETCH(QString, foreign);
        // Set before the fields, so the loss is typed in the same locale's decimal mark.
        QLocale::setDefault(QLocale(locale));
        set("traffic", "1000");
        set("loss", locale == QLatin1String("C") ? "0.01" : "0,01");
        QCOMPARE(p.status()->text(), QString());
        lay();
        const QStringList all = texts();
        QVERIFY2(all.contains(label), qPrintable(all.join('|')));
        QVERIFY2(!all.contains(foreign), qPrintable(all.join('|')));
    }

    // Erlang C's two targets, each named in a colour of its own.
    void queueTargetsNamed() {
        p.modelBox()->setCurrentIndex(2);
        set("traffic", "10");
        set("asa", "15");
        QCOMPARE(p.status()->text(), QString());
        QStringList names;
        // Colours are read before lay(), so each target's pen colour is set when the series is
        // made, not at paint time.
        std::set<QRgb> colours;
        for (QAbstractSeries* s : p.chart()->chart()->series()) {
            if (s->name().endsWith(QStringLiteral("目标"))) {
                names << s->name();
                colours.insert(static_cast<QLineSeries*>(s)->pen().color().rgb());
            }
        }
        // Exactly these two targets, in this order.
        QCOMPARE(names, (QStringList{"服务水平目标", "平均应答时间目标"}));
        lay();
        shot(QStringLiteral("queue"));
        QCOMPARE(colours.size(), std::size_t{2});
    }

    // In place of the curves, the reason there are none.
    void emptyChartSaysWhy() {
        p.modelBox()->setCurrentIndex(2);
        p.goalBox()->setCurrentIndex(1);
        set("traffic", "10");
        set("channels", "10");
        // Ten channels against ten erlangs is refused: no series is drawn, and the status holds
        // the reason.
        QVERIFY(p.chart()->chart()->series().isEmpty());
        QVERIFY(!p.status()->text().isEmpty());
        // The chart's title repeats the status, so the reason sits where the curves would be.
        QCOMPARE(p.chart()->chart()->title(), p.status()->text());
        lay();
        shot(QStringLiteral("error"));
        set("channels", "14");
        // Fourteen channels is accepted, and the title clears once curves are back.
        QCOMPARE(p.chart()->chart()->title(), QString());
    }
};

int main(int argc, char** argv) {
    return RunWindowTests<PlannerChartTest>(argc, argv);
}
#include "planner_chart_test.moc"
