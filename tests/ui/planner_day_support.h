// The planner's day-plan tests' fixture: a small day and its plan as
// erlangb writes it, a day file written to a folder of the test's own and
// opened in the day view, and the views' texts.
#pragma once

#include "day_table.h"
#include "planner_chart.h"
#include "planner_table.h"
#include "translations.h"
#include "ui_support.h"

#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

inline const char kSmall[] = "queue,interval,calls,aht\n"
                             "A,09:00,100,180\n"
                             "A,09:30,0,180\n"
                             "B,09:00,50,240\n"
                             "B,09:30,80,240\n";

// The small day as erlangb agents --intervals --answer-time 20
// --service-level 0.8 --shrinkage 0.3 --csv writes it.
inline const QByteArray kCsv =
    "interval,queue,calls,hold,traffic,fractional,agents,scheduled,FTE hours,service level,"
    "ASA (s),occupancy,true service level,true P(wait),true ASA (s),true occupancy,"
    "queue at end\n"
    "09:00,A,100,180,10.0000,13.0372,14,20,10.00,0.88835,7.84,0.714286,"
    "0.923608,0.123867,5.10,0.639869,0.43\n"
    "09:30,A,0,180,0.0000,0.0000,0,0,0.00,1,0.00,0,0,1,-,-,10.42\n"
    "09:00,B,50,240,6.6667,9.3904,10,15,7.50,0.86776,12.57,0.666667,"
    "0.917473,0.112584,7.20,0.573687,0.33\n"
    "09:30,B,80,240,10.6667,13.9346,14,20,10.00,0.807089,18.34,0.761905,"
    "0.860387,0.191997,11.90,0.719905,0.75\n"
    "\n"
    "totals,calls,FTE hours,peak agents,peak interval,service level,ASA (s),"
    "true service level,true ASA (s),intervals below target\n"
    "A,100,10.00,14,09:00,0.88835,7.84,0.923608,5.10,0\n"
    "B,130,17.50,14,09:30,0.830424,16.12,0.882343,10.09,0\n"
    "all queues,230,27.50,24,09:00,0.855609,12.52,0.900285,7.92,0\n";

inline QByteArray Bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

class PlannerDayFixture {
protected:
    std::unique_ptr<Windows> w;
    PlannerProbe p;
    QTemporaryDir dir_;

    QString write(const QString& name, const QByteArray& text) {
        const QString path = dir_.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size()) {
            return {};
        }
        return path;
    }

    // The windows anew, the planner in its day view.
    void dayPage() {
        w = std::make_unique<Windows>();
        p = w->planner;
        p.modelBox()->setCurrentIndex(6);
        QCOMPARE(p->view(), tavik::planning::FormView::Day);
    }

    void open(const QByteArray& text, const QString& name = QStringLiteral("day.csv")) {
        dayPage();
        QVERIFY(p->openDay(write(name, text)));
        settle();
    }

    // A large day takes seconds on a loaded machine.
    void settle() { QTRY_VERIFY_WITH_TIMEOUT(!p->busy(), 120000); }

    QString cell(const QAbstractItemModel* m, int row, int column) const {
        return m->index(row, column).data().toString();
    }

    QStringList seriesNames() const {
        QStringList names;
        for (QAbstractSeries* s : p.chart()->chart()->series()) {
            names << s->name();
        }
        return names;
    }

    void shoot(const QString& name) {
        // TAVIK_SHOTS names a folder for a picture of the window, to be looked at.
        if (const QString shots = qEnvironmentVariable("TAVIK_SHOTS"); !shots.isEmpty()) {
            p->resize(1280, 900);
            p->show();
            QVERIFY(QTest::qWaitForWindowExposed(p));
            QCoreApplication::processEvents();
            p->grab().save(shots + QLatin1Char('/') + name);
        }
    }

    // The same of any widget as it stands.
    static void shoot(QWidget* widget, const QString& name) {
        if (const QString shots = qEnvironmentVariable("TAVIK_SHOTS"); !shots.isEmpty()) {
            widget->grab().save(shots + QLatin1Char('/') + name);
        }
    }

    void closeWindows() {
        w.reset();
        InstallTranslations(QLocale::c());
        QLocale::setDefault(QLocale::c());
    }
};
