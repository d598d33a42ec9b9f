// The planner's day plan at 100,000 intervals: the chart's lines made off
// the window's thread and thinned to its width with every peak kept, and
// the window answering while they are made.
#include "planner_chart.h"
#include "ui_support.h"

#include <QComboBox>
#include <QFile>
#include <QLineSeries>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

constexpr int kRows = 100000;

// One queue over kRows intervals, 50 to 149 calls, with one peak of 900
// calls and one trough of 0 in the middle of the day.
QByteArray LargeDay() {
    QByteArray text = "interval,calls,aht\n";
    for (int i = 0; i < kRows; ++i) {
        const int calls = i == 54321 ? 900 : i == 65432 ? 0 : 50 + (i * 37) % 100;
        text += QByteArray::number(i) + ',' + QByteArray::number(calls) + ",180\n";
    }
    return text;
}

// Holds the making of the chart's lines until the window says so, for at
// most half a minute; records on which thread they are made.
struct Latch {
    std::atomic<bool> reached{false}, released{false}, done{false}, offThread{true};
    void hold() {
        reached = true;
        if (QThread::currentThread() == qApp->thread()) {
            offThread = false;
        }
        for (int i = 0; i < 30000 && !released; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        done = true;
    }
};

} // namespace

class PlannerDayLargeTest : public QObject {
    Q_OBJECT

    std::unique_ptr<Windows> w;
    PlannerProbe p;
    QTemporaryDir dir_;

    void openLarge() {
        const QString path = dir_.filePath(QStringLiteral("large.csv"));
        QFile file(path);
        const QByteArray text = LargeDay();
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(text) == text.size());
        file.close();
        w = std::make_unique<Windows>();
        p = w->planner;
        p->show();
        QVERIFY(QTest::qWaitForWindowExposed(p));
        p.modelBox()->setCurrentIndex(6);
        QVERIFY(p->openDay(path));
        settle();
    }

    void settle() { QTRY_VERIFY_WITH_TIMEOUT(!p->busy(), 120000); }

    QString cell(int row, int column) const {
        return p.dayModel()->index(row, column).data().toString();
    }

private slots:
    void initTestCase() { QVERIFY(dir_.isValid()); }
    void cleanup() {
        PlannerChart::SetLinesProbe({});
        w.reset();
    }

    // A point or two for each of the chart's pixels across (as wide as it
    // was when the staffing began: at most the window's), the peak and the
    // trough among them.
    void theLinesAreThinnedToTheChart() {
        openLarge();
        QCOMPARE(p.dayModel()->rowCount(), kRows);
        const QList<QAbstractSeries*> series = p.chart()->chart()->series();
        QCOMPARE(series.size(), 2);
        const auto* calls = static_cast<QLineSeries*>(series.at(0));
        QVERIFY2(calls->count() <= 2 * p->width(), qPrintable(QString::number(calls->count())));
        QVERIFY(calls->count() > p.chart()->width() / 2);
        double high = 0, low = 1e9;
        for (const QPointF& point : calls->points()) {
            high = std::max(high, point.y());
            low = std::min(low, point.y());
        }
        QCOMPARE(high, 900.0);
        QCOMPARE(low, 0.0);
        QVERIFY(calls->points().contains(QPointF(54321, 900)));
        QVERIFY(calls->points().contains(QPointF(65432, 0)));
        const auto* agents = static_cast<QLineSeries*>(series.at(1));
        QVERIFY(agents->count() <= 2 * p->width());
        // TAVIK_SHOTS names a folder for a picture of the window, to be looked at.
        if (const QString shots = qEnvironmentVariable("TAVIK_SHOTS"); !shots.isEmpty()) {
            p->grab().save(shots + QStringLiteral("/large-day.png"));
        }
    }

    // Typed into the shrinkage while the lines of 100,000 intervals are
    // held: the window runs a queued event and takes keys in the field
    // typed into before the plan is done.
    void theWindowAnswersWhileALargeDayIsMade() {
        openLarge();
        Latch latch;
        PlannerChart::SetLinesProbe([&latch] { latch.hold(); });
        TypeInto(p->field("shrinkage"), QStringLiteral("0.25"));
        QTRY_VERIFY_WITH_TIMEOUT(latch.reached, 60000);
        std::atomic<bool> ranWhileHeld{false}, ran{false};
        QMetaObject::invokeMethod(
            qApp,
            [&] {
                ranWhileHeld = !latch.done;
                ran = true;
            },
            Qt::QueuedConnection);
        QTRY_VERIFY(ran);
        QVERIFY(ranWhileHeld);
        QVERIFY(p->busy());
        QCOMPARE(p->field("shrinkage")->text(), QStringLiteral("0.25"));
        latch.released = true;
        settle();
        QVERIFY(latch.offThread);
        QCOMPARE(p.status()->text(), QString());
        // 50 calls of 180 s in 30 minutes for 80 % in 20 s: 8 agents, 11 with
        // a quarter away (as erlangb staffs them).
        QCOMPARE(cell(0, 5), QStringLiteral("8"));
        QCOMPARE(cell(0, 6), QStringLiteral("11"));
    }
};

int main(int argc, char** argv) {
    return RunWindowTests<PlannerDayLargeTest>(argc, argv);
}

#include "planner_day_large_test.moc"
